// The budget subject picker and the files listed with a payment.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include "db/Schema.h"
#include "tests/payments/PaymentFixture.h"
#include "testsupport/InputCheck.h"
#include "testsupport/KeyboardDrive.h"
#include "testsupport/LayoutCheck.h"

namespace corvane::test {
namespace {

using W = frm合同付款处理;
using P = frm财务科目浏览;

// Walks every item of the picker's tree in the iterator's depth-first order, expanded or not, and
// puts two spaces in front of it for each ancestor. One list then pins both the order and the
// nesting: a grandchild such as 550102 comes out as "    550102 办公 用品".
QStringList treeTexts(const P& p)
{
    QStringList out;
    for (QTreeWidgetItemIterator it(p.TreeView1); *it; ++it) {
        QString prefix;
        for (QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent()) prefix += "  ";
        out << prefix + (*it)->text(0);
    }
    return out;
}

class PickerTest : public PaymentTest {
protected:
    void SetUp() override
    {
        PaymentTest::SetUp();
        // A fatal failure in the base setup leaves nothing ready to insert into, so the subject
        // rows are skipped rather than run against it.
        if (HasFatalFailure()) return;
        addSubject("550102", "办公 用品", "5501", 1);
        addSubject("5502", "水电费", "55", 1);
        addSubject("6601", "差旅费", QVariant(), 0);
        // Flagging 6601 as non-budget is what puts it under the 非预算 type and keeps it out of the
        // 预算 tree.
        exec("UPDATE 财务科目 SET 非预算 = 1 WHERE 科目代号 = '6601'");
        // 550102 has two identical mapping rows here. The expected trees list it once, so a
        // duplicate mapping must not yield two nodes.
        exec(
            "INSERT INTO 科目类别对应科目 (类别, 科目代号) VALUES ('管理费用', '550102'), ('管理费用', '550102'), "
            "('管理费用', '5502'), ('管理费用', '6601')");
        // The newest scheme row before the two inserted below; 550102 becomes its detail subject.
        const qint64 scheme = maxId("预算体系索引");
        exec("INSERT INTO 预算体系明细表 (体系ID, 明细科目代号) VALUES (?, '550102')", {scheme});
        // A second scheme in force lists 550102 again; one that ends today no longer applies.
        exec(
            "INSERT INTO 预算体系索引 (部门类别代号, 起始日期, 终止日期) VALUES ('C2', ?, NULL), ('C2', '2020-01-01', "
            "?)",
            {kPayToday, kPayToday});
        // maxId − 1 is the open-ended scheme starting today and maxId the one ending today, as
        // they were inserted in that order. 5502 is detailed only in the ended scheme, which is
        // why it is missing from the 预算 tree.
        exec("INSERT INTO 预算体系明细表 (体系ID, 明细科目代号) VALUES (?, '550102'), (?, '5502')",
             {maxId("预算体系索引") - 1, maxId("预算体系索引")});
    }
    // Drives one pick through the payment window. It chooses the type in Combo2, arms a modal
    // handler, clicks Command5, then reads back the code and name boxes and every instalment row's
    // subject column. It returns the tree as the picker showed it on opening.
    QStringList pick(const QString& type, const std::function<void(P&)>& then = {})
    {
        QStringList tree;
        openPayment([&](W& w) {
            w.Combo2->setCurrentIndex(w.Combo2->findText(type));
            // The handler must be armed before the click, since Command5 opens the picker modally
            // and the click returns only once it has closed; `then` therefore acts on the live
            // picker.
            onModal<P>([&](P& p) {
                tree = treeTexts(p);
                if (then) then(p);
            });
            w.Command5->click();
            m_code = w.Text10->text();
            m_name = w.Text9->text();
            m_rowSubjects.clear();
            // Row 0 is the grid's header, so instalment rows start at 1.
            for (int r = 1; r < w.MSFlexGrid1->Rows(); ++r)
                m_rowSubjects << w.MSFlexGrid1->TextMatrix(r, frm合同付款处理::PlanCol::科目代号);
        });
        return tree;
    }
    QString m_code, m_name;
    QStringList m_rowSubjects;  // column 7 of every instalment row after the pick
};

TEST_F(PickerTest, BudgetSubjectsOfTheDepartmentsSchemeUnderTheirParents)
{
    // 55 and 5501 are not detail subjects of any scheme, yet they show as the parents of 550102.
    // 6601 was added with no parent and so sits at the top level.
    EXPECT_EQ(pick("预算"), (QStringList{"55 管理费用", "  5501 维修费", "    550102 办公 用品"}));
    EXPECT_EQ(pick("非预算"), QStringList{"6601 差旅费"});
    EXPECT_EQ(pick("分摊"), QStringList());  // a type the picker does not know lists nothing
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_F(PickerTest, PreselectsAndHandsTheChoiceBack)
{
    addInstalment("HT-1", QDate(2026, 6, 1), "300.00");
    addInstalment("HT-1", QDate(2027, 1, 5), "400.00");
    pick("预算", [](P& p) {
        // The picker opens on the subject the payment already carries, 5501, and its boxes keep
        // those values until the tree is clicked.
        ASSERT_NE(p.TreeView1->currentItem(), nullptr);
        EXPECT_EQ(p.TreeView1->currentItem()->text(0), QStringLiteral("5501 维修费"));
        EXPECT_EQ(p.Text1[0]->text(), QStringLiteral("5501"));  // the opener's values until a click
        // A node with children empties the boxes and hands nothing back.
        emit p.TreeView1->itemClicked(p.TreeView1->currentItem(), 0);
        EXPECT_EQ(p.Text1[0]->text(), QString());
        // With the boxes empty, 选择 leaves the picker open instead of handing back a blank subject.
        p.Command1->click();
        EXPECT_TRUE(p.isLoaded());
        QTreeWidgetItem* leaf = p.nodeOf("550102 K");
        p.TreeView1->setCurrentItem(leaf);
        emit p.TreeView1->itemClicked(leaf, 0);
        EXPECT_EQ(p.Text1[1]->text(), QStringLiteral("办公 用品"));
        p.Command1->click();
    });
    EXPECT_EQ(m_code, QStringLiteral("550102"));
    EXPECT_EQ(m_name, QStringLiteral("办公 用品"));
    // Every instalment row names the subject the payment is now booked to.
    ASSERT_FALSE(m_rowSubjects.isEmpty());
    // Two instalments were added so the check shows the choice reaches more than the first row.
    EXPECT_EQ(m_rowSubjects, QStringList(m_rowSubjects.size(), QStringLiteral("550102")));
}

// The arrows choose what they highlight, and 选择 hands back what the boxes show.
TEST_F(PickerTest, TheKeyboardChoosesWhatAClickChooses)
{
    addInstalment("HT-1", QDate(2026, 6, 1), "300.00");
    pick("预算", [](P& p) {
        EXPECT_EQ(keyboardChoiceProblems(p), QStringList());
        p.TreeView1->expandAll();
        p.TreeView1->setFocus();
        // After expandAll, the Down arrow moves from the preselected 5501 to its only child
        // 550102. The boxes fill from the highlight alone, with no click.
        pressKeys(*p.TreeView1, {Qt::Key_Down});
        ASSERT_NE(p.TreeView1->currentItem(), nullptr);
        EXPECT_EQ(p.TreeView1->currentItem()->text(0), QStringLiteral("550102 办公 用品"));
        EXPECT_EQ(p.Text1[0]->text(), QStringLiteral("550102"));
        // Back up to the group: nothing to book on, and 选择 hands nothing back.
        pressKeys(*p.TreeView1, {Qt::Key_Up});
        EXPECT_EQ(p.Text1[0]->text(), QString());
        p.Command1->click();
        EXPECT_TRUE(p.isLoaded());
        // A click elsewhere, then Enter on the highlighted leaf, takes the leaf.
        p.TreeView1->setCurrentItem(p.nodeOf("550102 K"));
        pressKeys(*p.TreeView1, {Qt::Key_Return});
        EXPECT_EQ(p.Text1[1]->text(), QStringLiteral("办公 用品"));
        p.Command1->click();
    });
    EXPECT_EQ(m_code, QStringLiteral("550102"));
}

// A clerk without a mouse: the arrows to the leaf, Tab to 选择, Enter.
TEST_F(PickerTest, EnterOnChooseHandsTheChoiceBack)
{
    addInstalment("HT-1", QDate(2026, 6, 1), "300.00");
    bool closed = false;
    pick("预算", [&](P& p) {
        // The picker is made the active window so key presses sent to the focused widget reach it
        // as they would for a user.
        QApplication::setActiveWindow(p.window());
        p.TreeView1->expandAll();
        p.TreeView1->setFocus(Qt::TabFocusReason);
        pressKeysAtFocus(p, {Qt::Key_Down});
        p.Command1->setFocus(Qt::TabFocusReason);
        // Return goes to the widget holding focus, 选择 after the setFocus above, so Enter on the
        // button must act as its click and close the picker.
        pressKeysAtFocus(p, {Qt::Key_Return});
        // Read inside the handler, while the picker object still exists.
        closed = !p.isLoaded();
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(m_code, QStringLiteral("550102"));
}

TEST_F(PickerTest, NoCategoryOpensNothing)
{
    openPayment([](W& w) {
        // Index −1 leaves Combo3 with no category chosen.
        w.Combo3->setCurrentIndex(-1);
        w.Command5->click();
    });
    EXPECT_EQ(boxTexts(), QStringList{"请选择预算项目"});
    // The runner's log shows the picker form never ran; a message box naming the missing item is
    // all the click produces.
    EXPECT_TRUE(doubles().runner->ran.filter("财务科目浏览").isEmpty());
}

// ---------------------------------------------------------------- files

class FilesTest : public PaymentTest {
protected:
    QString writeFile(const QString& name, const QByteArray& content)
    {
        const QString path = QDir(programFolder()).filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return path;
    }
    // Saves a solid-colour BMP of the given pixel size into the program folder and returns its
    // path; the size drives the scaling checks below.
    QString writePicture(const QString& name, QSize size)
    {
        QImage img(size, QImage::Format_RGB32);
        img.fill(qRgb(10, 120, 200));
        const QString path = QDir(programFolder()).filePath(name);
        img.save(path, "BMP");
        return path;
    }
};

TEST_F(FilesTest, PicturesAndDocumentsAreListedAndStoredWhole)
{
    addInstalment("HT-1", QDate(2026, 1, 1), "100.00");
    // 2048 × 1000 is stored halved at 1024 × 500, and its icon at 75 × 37, since 75 × 1000 / 2048
    // ≈ 36.6 rounds to 37. The mixed-case "Docx" extension is kept as typed.
    const QString bmp = writePicture("扫描.1.bmp", {2048, 1000});
    const QString doc = writeFile("合同.Docx", "document bytes");
    openPayment([&](W& w) {
        w.Command8->click();
        EXPECT_TRUE(w.Picture6->isVisible());
        // The file dialogs answer in order: both picture additions get the same BMP and the
        // document addition gets the Docx.
        doubles().dialogs->answers = {bmp, bmp, doc};
        w.Command9->click();
        w.Command9->click();  // the same name again gets a copy of its own
        w.Command10->click();
        EXPECT_EQ(w.Label1[21]->text(), QStringLiteral("资料 3 份"));
        const QString work = w.MSFlexGrid4->TextMatrix(1, W::FileCol::路径);
        // The picture is listed under MyPictureFile as a Jpg whatever its source format was.
        EXPECT_TRUE(work.endsWith("MyPictureFile/扫描.Jpg")) << work.toStdString();
        EXPECT_TRUE(w.MSFlexGrid4->TextMatrix(2, W::FileCol::路径).endsWith("扫描_2.Jpg"));
        EXPECT_TRUE(w.MSFlexGrid4->TextMatrix(1, W::FileCol::图标).endsWith("扫描图标.Jpg"));
        EXPECT_EQ(QImage(work).size(), QSize(1024, 500));
        EXPECT_EQ(QImage(w.MSFlexGrid4->TextMatrix(1, W::FileCol::图标)).size(), QSize(75, 37));
        EXPECT_EQ(w.MSFlexGrid4->TextMatrix(3, W::FileCol::类型), QStringLiteral("文件"));
        // Double click opens the listed file through the shell.
        w.MSFlexGrid4->setRow(3);
        emit w.MSFlexGrid4->DblClick();
        completeEntry(w);
        w.Command1->click();
    });
    // No message box appears at all, so the three files saved without complaint.
    EXPECT_TRUE(boxes().isEmpty()) << boxTexts().join("|").toStdString();
    const auto rows = *selectRows("SELECT 附件ID, 后缀, J图片, J图标 FROM 报销附件图片 ORDER BY ID");
    ASSERT_EQ(rows.size(), 3u);
    const qint64 attachment = scalar("SELECT ID FROM 报销附件").toLongLong();
    EXPECT_EQ(rows[0].value(0).toLongLong(), attachment);
    EXPECT_EQ(rows[0].text(1), QStringLiteral("Jpg"));
    // FF D8 opens every JPEG stream, so the stored picture bytes are the converted Jpg and not the
    // BMP.
    EXPECT_TRUE(rows[0].value(2).toByteArray().startsWith("\xFF\xD8"));
    EXPECT_FALSE(rows[0].value(3).isNull());
    EXPECT_EQ(rows[2].text(1), QStringLiteral("Docx"));
    // A document is stored byte for byte and has no icon.
    EXPECT_EQ(rows[2].value(2).toByteArray(), QByteArray("document bytes"));
    EXPECT_TRUE(rows[2].value(3).isNull());
}

TEST_F(FilesTest, AFileThatCannotBeReadStopsTheRequestBeforeAnyWrite)
{
    addInstalment("HT-1", QDate(2026, 1, 1), "100.00");
    const QString doc = writeFile("说明.pdf", "x");
    openPayment([&](W& w) {
        doubles().dialogs->answers = {doc};
        w.Command10->click();
        // Removing the file after it is listed makes the read fail only when the request is saved.
        QFile::remove(doc);
        completeEntry(w);
        w.Command1->click();
        EXPECT_TRUE(w.Command1->isEnabled());
    });
    // The one box names the unreadable path. 报销单表 stays empty and the instalment table keeps its
    // single row, so nothing was written before the read failed.
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes()[0].text.contains(doc)) << boxes()[0].text.toStdString();
    EXPECT_EQ(count("报销单表"), 0);
    EXPECT_EQ(count("合同付款计划表"), 1);
}

TEST_F(FilesTest, RemovingRowsAsksAndRenumbers)
{
    openPayment([&](W& w) {
        doubles().dialogs->answers = {writeFile("a.pdf", "a"), writeFile("b.pdf", "b"), writeFile("c.pdf", "c")};
        w.Command10->click();
        w.Command10->click();
        w.Command10->click();
        w.MSFlexGrid4->setRow(1);
        // A click on a file row is what enables the remove button.
        emit w.MSFlexGrid4->Click();
        EXPECT_TRUE(w.Command11->isEnabled());
        // The first confirmation is answered No and the second Yes. After the first click the grid
        // still has its header plus three rows; after the second, two rows remain.
        doubles().boxes->answers = {vbNo, vbYes};
        w.Command11->click();
        EXPECT_EQ(w.MSFlexGrid4->Rows(), 4);
        w.Command11->click();
        ASSERT_EQ(w.MSFlexGrid4->Rows(), 3);
        // The remaining rows are renumbered from 1, so b.pdf now leads.
        EXPECT_EQ(w.MSFlexGrid4->TextMatrix(1, W::FileCol::序), QStringLiteral("1"));
        EXPECT_TRUE(w.MSFlexGrid4->TextMatrix(1, W::FileCol::路径).endsWith("b.pdf"));
        EXPECT_EQ(w.Label1[21]->text(), QStringLiteral("资料 3 份"));  // kept until the next addition
    });
    // The first box is the first confirmation, asked before any row was removed.
    EXPECT_TRUE(boxes()[0].text.startsWith("确认要删除 "));
}

}  // namespace
}  // namespace corvane::test

namespace corvane::test {
namespace {

TEST_F(PaymentTest, WindowsAreLaidOutWithoutCutCaptions)
{
    // A nine-digit amount gives the amount captions a long text to fit.
    addInstalment("HT-1", QDate(2026, 1, 1), "123456789.00");
    openPayment([](frm合同付款处理& w) {
        EXPECT_EQ(layoutProblems(&w), QStringList());
        w.Command8->click();
        // Command8 shows the file panel, so the layout is checked again with it on screen.
        EXPECT_EQ(layoutProblems(&w, {QStringLiteral("Frame3")}), QStringList());
        onModal<frm财务科目浏览>([](frm财务科目浏览& p) { EXPECT_EQ(layoutProblems(&p), QStringList()); });
        w.Command5->click();
    });
}

// The subject picker opens over the middle of the payment window: its edge
// cuts none of the buttons beneath (确定 among them), and Esc closes it as
// its 退出 does.
TEST_F(PaymentTest, ThePickerOpensClearOfThePaymentWindowsButtonsAndClosesWithEsc)
{
    addInstalment("HT-1", QDate(2026, 1, 1), "1000.00");
    bool ran = false;
    openPayment([&](frm合同付款处理& w) {
        onModal<frm财务科目浏览>([&](frm财务科目浏览& p) {
            ran = true;
            EXPECT_EQ(screenProblems(p), QStringList());
            EXPECT_EQ(coverProblems(p, w), QStringList());
            // The picker's Command2 is the button that Esc must act like.
            EXPECT_EQ(escapeProblems(p, p.Command2), QStringList());
        });
        w.Command5->click();
    });
    // Fails if the handler never ran, which would otherwise let the checks inside it pass unseen.
    EXPECT_TRUE(ran);
}

// The payee and the invoice number go to the reimbursement form and its
// attachment row: no paste makes them longer than those columns.
TEST_F(PaymentTest, EveryBoxTakesNoMoreThanItsColumnHolds)
{
    addInstalment("HT-1", QDate(2026, 1, 1), "1000.00");
    openPayment([](frm合同付款处理& w) {
        // Each box is paired with the table column its text is stored in, so inputProblems can
        // check the box limits against those columns.
        const std::map<QString, QString> stored = {{"Text4", "报销附件.票据编号"},
                                                   {"Text5", "报销单表.对方单位名称"},
                                                   {"Text6", "报销单表.对方银行"},
                                                   {"Text7", "报销单表.对方帐号"}};
        EXPECT_EQ(inputProblems(&w, stored, {"Text1", "Text2"}).join(u'\n').toStdString(), "");
        // The payee also names the attachment row's issuer.
        EXPECT_LE(w.Text5->maxLength() - 1, schema::textLength(QStringLiteral("报销附件"), QStringLiteral("出票单位")));
    });
}

}  // namespace
}  // namespace corvane::test
