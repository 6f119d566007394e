/*
 * Builds each VAT test on top of the receipt fixture. It adds an office with its export numbering,
 * three bill types, two lent books of free type 01 bills for department D01, and four exchange
 * folders in a temporary directory that the office's setting file then names. SetUp stops early
 * when the base setup failed fatally, so nothing is added to a half-built database. billId reads
 * the first row of its lookup directly, so it expects the bill to exist.
 */
#pragma once
// A 管理处 with its export numbering and exchange folders, VAT bill types and
// two lent books of free VAT invoices, for the VAT invoice window and the
// invoicing item settings window.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "../receipts/ReceiptFixture.h"
#include "bills/VatExchange.h"
#include "platform/TextFile.h"
#include "testsupport/TestEnvironment.h"

namespace corvane::test {

class VatTest : public ReceiptTest {
protected:
    void SetUp() override
    {
        ReceiptTest::SetUp();
        if (HasFatalFailure()) return;
        addOffice();
        // Sets 编号字 to 888 and 起始编号 to 1 for office GL01.
        exec(QStringLiteral("UPDATE 设置管理处 SET 编号字 = 888, 起始编号 = 1 WHERE gyd_dh = 'GL01'"));
        exec(
            QStringLiteral("INSERT INTO 票据类型 (票据类型代号, 票据类型, 无票据编号, 定额) VALUES "
                           "('02', '增值税专用发票', 0, 0), ('01', '增值税普通发票', 0, 0), ('09', '定额发票', 0, 1)"));
        // B1 holds the free bills 00000011 to 00000015; B2 below holds 00000013 and 00000014, so
        // the two books share numbers and a bill is told apart only by book and number together.
        addLentBook(QStringLiteral("B1"), QStringLiteral("01"), QStringLiteral("D01"), 11, 5);
        addLentBook(QStringLiteral("B2"), QStringLiteral("01"), QStringLiteral("D01"), 13, 2);
        // The folders are made before writeConfig so the setting file names paths that exist.
        for (const char* f : {"export", "writeback", "backup", "manual"}) QDir(dir.path()).mkdir(QString::fromUtf8(f));
        writeConfig();
    }
    QString folder(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    void writeConfig()
    {
        // The setting file sits in the program folder and lists the folders in the order export,
        // writeback, backup, manual.
        receipts::writeSettingFile(QDir(programFolder()).filePath(QStringLiteral("翠湖管理处.Cfg")),
                                   {folder("export"), folder("writeback"), folder("backup"), folder("manual")});
    }
    qint64 billId(const QString& book, const QString& number)
    {
        return selectFirst(QStringLiteral("SELECT ID FROM 票据 WHERE 入库单编号 = ? AND 票据编号 = ?"), {book, number})
            ->value(0)
            .toLongLong();
    }
    // Reads the texts of the boxes from doubles(), with no window of the test's own.
    static QStringList boxTexts() { return doubles().boxes->texts(); }
    static bool exists(const QString& path) { return QFile::exists(path); }

    QTemporaryDir dir;
};

}  // namespace corvane::test
