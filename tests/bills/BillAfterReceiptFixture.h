#pragma once
// The receipt window with a bill ready to issue: two instalments ticked
// (300 and 500), one line of 物业服务费 at 6 %, payment method 现金; the
// bill types include 03 电子发票 and 01 (VAT) with book B1 of free bills
// 00000011 to 00000015.

#include <functional>

#include "../receipts/ReceiptWindowFixture.h"
#include "platform/Amounts.h"
#include "platform/Dates.h"
#include "receipts/BillPanel.h"

namespace corvane::test {

class BillAfterReceipt : public ReceiptWindowTest {
protected:
    void SetUp() override
    {
        ReceiptWindowTest::SetUp();
        if (HasFatalFailure()) return;
        exec(QStringLiteral("INSERT INTO 收款方式列表 (收款方式) VALUES ('现金'), ('微信支付'), ('银行转账')"));
        exec(
            QStringLiteral("INSERT INTO 票据类型 (票据类型代号, 票据类型, 无票据编号, 定额) VALUES "
                           "('01', '增值税普通发票', 0, 0), ('03', '电子发票', NULL, 0)"));
        addLentBook(QStringLiteral("B1"), QStringLiteral("01"), QStringLiteral("D01"), 11, 5);
        c = addInstalment(QStringLiteral("HT-1"), QDate(2026, 3, 10), QStringLiteral("400.00"));
    }

    // The bill's lines as the finishing of a printed VAT invoice and of an
    // electronic invoice receive them, changed by `change` first: a bill of
    // several lines, or of numbers no clerk could type, which the window's
    // one line never makes.
    static void changeLinesBeforeFinishing(const std::function<void(std::vector<receipts::InvoiceLine>&)>& change)
    {
        auto& seams = receipts::billWindowSeams();
        seams.票据最终处理 = [finish = seams.票据最终处理, change](const receipts::BillHandBack& bill,
                                                                   const receipts::BillPanel& panel) {
            receipts::BillPanel changed = panel;
            change(changed.lines);
            return finish(bill, changed);
        };
        seams.电子发票处理 = [issue = seams.电子发票处理, change](const receipts::EInvoiceOrder& order) {
            receipts::EInvoiceOrder changed = order;
            change(changed.panel.lines);
            return issue(changed);
        };
    }
    // plan id / cents / number / book of every receipt record
    QStringList receipts() const
    {
        QStringList out;
        const auto rows = selectRows(
            QStringLiteral("SELECT 合同收款计划ID, 收款金额, 票据编号, 入库单编号 FROM 合同收款记录 ORDER BY ID"));
        for (const Row& r : *rows)
            out << QStringList{r.text(0), QString::number(centsOf(r.value(1)).value_or(-1)), r.text(2), r.text(3)}.join(
                QLatin1Char('/'));
        return out;
    }
    QString receipt(qint64 plan, const char* cents, const QString& number, const QString& book) const
    {
        return QStringLiteral("%1/%2/%3/%4").arg(plan).arg(QString::fromUtf8(cents), number, book);
    }
    static qint64 billId(const QString& book, const QString& number)
    {
        return selectFirst(QStringLiteral("SELECT ID FROM 票据 WHERE 入库单编号 = ? AND 票据编号 = ?"), {book, number})
            ->value(0)
            .toLongLong();
    }
    static QString dateTimeOf(const QVariant& v)
    {
        return v.isNull() ? QStringLiteral("NULL") : storedDateTimeText(toDateTime(v));
    }
    // A number column as its value to six places, "NULL" for NULL.
    static QString numberOf(const QVariant& v)
    {
        return v.isNull() ? QStringLiteral("NULL") : LineNumber::of(v.toString()).fixed(6);
    }
    // Every insert into `table` is refused from now on.
    void failInsertsInto(const QString& table)
    {
        if (testingOnPostgres()) {
            exec(
                QStringLiteral("CREATE OR REPLACE FUNCTION injected_failure() RETURNS trigger AS $$ "
                               "BEGIN RAISE EXCEPTION 'injected failure'; END $$ LANGUAGE plpgsql"));
            exec(QStringLiteral(
                     "CREATE TRIGGER injected BEFORE INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION injected_failure()")
                     .arg(table));
        } else {
            exec(QStringLiteral(
                     "CREATE TRIGGER injected BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
                     .arg(table));
        }
    }
    qint64 c = 0;
};

}  // namespace corvane::test
