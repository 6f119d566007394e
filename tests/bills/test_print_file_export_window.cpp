// The print-file export window on both engines: settings panel, the single
// export, the completion panel (books, bills, the printed number, voids) and
// the batch grid with its editors, bill assignment and completion.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "../receipts/ReceiptFixture.h"
#include "bills/frm打印文件导出.h"
#include "platform/TextFile.h"
#include "platform/Xlsx.h"
#include "receipts/frm合同收款.h"
#include "testsupport/InputCheck.h"
#include "testsupport/KeyboardDrive.h"
#include "testsupport/LayoutCheck.h"
#include "testsupport/TestEnvironment.h"

namespace corvane::test {
namespace {

using namespace corvane::receipts;
using Export = frm打印文件导出;
using Mode = frm打印文件导出::Mode;

class PrintFileExport : public ReceiptTest {
protected:
    void SetUp() override
    {
        ReceiptTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_dir.isValid());
        // The temporary directory must exist before any path is built from it; a failed assertion
        // here ends SetUp, and gtest then skips the test body.
        m_template = m_dir.filePath(QStringLiteral("模板.xlsx"));
        // The template has one sheet named kPrintSheet, with a header in row 0 and a placeholder
        // in row 1. An export that writes row 1 replaces the placeholder, which is how the
        // single-export test reads back its values.
        xlsx::SheetContent sheet(kPrintSheet);
        sheet.setText(0, 0, QStringLiteral("序号"));
        sheet.setText(1, 0, QStringLiteral("旧"));
        ASSERT_TRUE(xlsx::writeWorkbook(m_template, {sheet}));
        // The trailing slash lets tests append a file name directly. The folder itself is not
        // created, so the refusal test can check that a refused export leaves it absent.
        m_folder = m_dir.filePath(QStringLiteral("导出")) + u'/';
    }
    void TearDown() override
    {
        // Unloading here makes the next test's Forms::get build a fresh window. Tests also unload
        // and reopen within their body to make the window read the settings file again.
        Forms::unload<frm打印文件导出>();
        ReceiptTest::TearDown();
    }
    QString iniPath() const { return programFolder() + QStringLiteral("/") + kExportSettingsFile; }
    // The settings file is written line by line in GBK. An ASSERT inside this void helper returns
    // only from the helper, so the calling test keeps running after a failed write.
    void writeIni(const QStringList& lines) { ASSERT_TRUE(writeGbkLines(iniPath(), lines)); }
    void writeSettings()
    {
        // Line order matters: template path, export folder, then six values that fill the settings
        // boxes in order. The first test counts eight line breaks once the settings are saved.
        writeIni({m_template, m_folder, QStringLiteral("0706 租赁业"), QStringLiteral("10000004 广东"),
                  QStringLiteral("翠湖物业"), QStringLiteral("9144"), QStringLiteral("广州市税务局"),
                  QStringLiteral("6 身份证")});
    }
    frm打印文件导出* open(Mode mode = Mode::Other, 发票打印数据* batch = nullptr)
    {
        auto* w = Forms::get<frm打印文件导出>();
        // A null batch puts the window into single-invoice export. A batch pointer fills the grid
        // instead, and edits in the grid are written straight into the caller's records.
        w->beginExport(mode, batch, QStringLiteral("01"), QStringLiteral("地税通用发票"));
        w->activate();
        return w;
    }
    void fillInvoice(frm打印文件导出* w)
    {
        // The payer name has a leading space, an inner space and a trailing CRLF. The exported
        // file is still named "翠湖商贸.xlsx", so the export strips that whitespace when it builds the
        // file name.
        w->Text6->setText(QStringLiteral(" 翠湖 商贸\r\n"));
        w->Text8->setText(QStringLiteral("440106198001011234"));
        // Text12[0] and Text12[5] are the first detail line's item and amount; Text14 is the
        // total.
        w->Text12[0]->setText(QStringLiteral("房租"));
        w->Text12[5]->setText(QStringLiteral("100.00"));
        w->Text14->setText(QStringLiteral("100.00"));
    }
    // Message boxes pile up in the double's list until a test clears it, so value(n) indexes count
    // every box since the last clear.
    QStringList shown() const { return doubles().boxes->texts(); }
    static int comboIndex(frm打印文件导出* w, const QString& book)
    {
        for (int i = 0; i < w->Combo1->count(); ++i)
            if (w->Combo1->itemText(i).startsWith(book + u' ')) return i;
        return -1;
    }
    void chooseBook(frm打印文件导出* w, const QString& book)
    {
        const int index = comboIndex(w, book);
        w->Combo1->setCurrentIndex(index);
        // QComboBox emits activated only on user interaction, not on setCurrentIndex, so the
        // signal is raised by hand as a real pick would. An unknown book passes -1 through both
        // calls.
        emit w->Combo1->activated(index);
    }
    // The list's row clicked.
    static void choose(QListWidget* list, int row)
    {
        list->setCurrentRow(row);
        // Setting the current row alone raises no itemClicked, and the form reacts to the click,
        // so the signal is sent explicitly.
        emit list->itemClicked(list->item(row));
    }
    static void clickCell(frm打印文件导出* w, int row, int col)
    {
        w->MSFlexGrid1->setRow(row);
        w->MSFlexGrid1->setCol(col);
        // The grid acts on its current row and column, so both are set before Click is raised.
        emit w->MSFlexGrid1->Click();
    }
    // The export file 浏览导出文件 opens.
    static QString exportedFile(frm打印文件导出* w)
    {
        w->Command5->click();
        // QStringList::value returns an empty string for index -1, so nothing opened yields an
        // empty path rather than a crash.
        return doubles().shell->opened.value(doubles().shell->opened.size() - 1);
    }
    // The invoice on the form, or the batch handed over, exported, so that
    // 处理结束 can be pressed; the boxes shown so far are forgotten.
    void exportFirst(frm打印文件导出* w)
    {
        // Picture7 is the batch grid; while it is visible the batch supplies the data and the
        // form's invoice boxes stay untouched.
        if (!w->Picture7->isVisibleTo(w)) fillInvoice(w);
        w->Command4->click();
        // Command1 (处理结束) becomes enabled only after a successful export; on failure, the message
        // boxes are printed to explain why.
        ASSERT_TRUE(w->Command1->isEnabled()) << shown().join(u'\n').toStdString();
        doubles().boxes->shown.clear();
    }
    // The batch's bills assigned from one lent book, after which its grid
    // edits bills, no longer payers.
    void assignBills(frm打印文件导出* w)
    {
        // The book's bills are numbered 1 through 10, enough for any batch built with batchOf in
        // these tests.
        addLentBook(QStringLiteral("A01"), QStringLiteral("01"), QStringLiteral("D01"), 1, 10);
        exportFirst(w);
        w->Command1->click();
        chooseBook(w, QStringLiteral("A01"));
        w->Command10->click();
        // Picture6 is the completion panel; it hides only once every invoice in the batch holds a
        // bill.
        ASSERT_TRUE(w->Picture6->isHidden());
    }
    QTemporaryDir m_dir;
    QString m_template, m_folder;
};

发票打印数据 batchOf(int n)
{
    // Index 0 is left empty and records run from 1 to n, matching the grid's one-based invoice
    // numbering used by the tests, for example records[2] for the second invoice.
    发票打印数据 records(size_t(n) + 1);
    for (int i = 1; i <= n; ++i) {
        发票打印记录& r = records[size_t(i)];
        r.开票项目 = QStringLiteral("0706 租赁业");
        r.付款方类型 = QStringLiteral("0 个人");
        r.付款方名称 = QStringLiteral("业主%1").arg(i);
        r.付款方证件类型 = QStringLiteral("6 身份证");
        // Appending 10000 + i gives each record its own ID number of the same length.
        r.付款方证件号码 = QStringLiteral("4401061980010%1").arg(10000 + i);
        r.合计金额 = QStringLiteral("150.00");
        // Detail lines are separated by '|' and fields by ','; this value yields two lines, 房租
        // 100.00 and 物业费 50.00.
        r.明细 = QStringLiteral("房租,100.00,一月|物业费,50.00,|");
        // This field is never shown or edited, so the batch test can check it survives completion
        // unchanged.
        r.其他[0] = QStringLiteral("keep");
    }
    return records;
}

// ------------------------------------------------------------------ settings

TEST_F(PrintFileExport, FirstStartShowsTheSettingsUntilBothPathsAreSaved)
{
    // With no settings file, the settings panel opens and export stays disabled until the paths
    // are saved.
    auto* w = open();
    EXPECT_FALSE(w->Picture2->isHidden());
    EXPECT_FALSE(w->Command4->isEnabled());
    EXPECT_EQ(w->Label1[3]->text(), QStringLiteral("2026-12-10"));
    // The dialog double hands out its answers in order: the template first, then one file for each
    // of the two folder picks.
    doubles().dialogs->answers = {m_template, m_dir.filePath(QStringLiteral("a/b.xlsx")),
                                  m_dir.filePath(QStringLiteral("导出/x.xls"))};
    w->Command6->click();
    w->Command3->click();
    w->Command3->click();
    EXPECT_EQ(doubles().dialogs->filters.value(0), excelFileFilter());
    EXPECT_EQ(w->Text1[1]->text(), m_folder);  // only the second folder
    w->Text9->setText(QStringLiteral("甲公司,乙分公司"));
    w->Command7->click();
    EXPECT_TRUE(w->Command4->isEnabled());
    EXPECT_FALSE(w->Picture2->isHidden());  // the panel stays open
    const auto text = readGbkFile(iniPath());
    ASSERT_TRUE(text);
    // Eight line breaks mean one line for each saved setting, matching the order writeSettings
    // uses.
    EXPECT_EQ(text->count(u'\n'), 8);

    Forms::unload<frm打印文件导出>();
    w = open();
    // The comma in the saved name reads back into a single box, unlike the old unquoted file in
    // the next test.
    EXPECT_EQ(w->Text9->text(), QStringLiteral("甲公司,乙分公司"));
    EXPECT_EQ(w->Text10->text(), QString());
    // Now that a settings file exists, the settings panel starts hidden.
    EXPECT_TRUE(w->Picture2->isHidden());
    // Cancelling the template dialog empties the path; 取消 keeps it for this window only.
    w->Command8->click();
    // No dialog answers are left, so the template dialog behaves as cancelled.
    w->Command6->click();
    EXPECT_EQ(w->Text1[0]->text(), QString());
    w->Command2->click();
    EXPECT_TRUE(w->Picture2->isHidden());
    // Cancelling the panel leaves the file on disk with the template path saved earlier.
    EXPECT_TRUE(readGbkFile(iniPath())->startsWith(m_template));
}

TEST_F(PrintFileExport, ShortAndOldSettingsFiles)
{
    writeIni({m_template, m_folder});
    auto* w = open();
    // Template and folder are enough to enable export; the six missing values simply leave their
    // boxes empty.
    EXPECT_TRUE(w->Command4->isEnabled());
    EXPECT_EQ(w->Text3->text(), QString());
    Forms::unload<frm打印文件导出>();
    // An old file with an unquoted comma: the later values move one box on.
    writeIni({m_template, m_folder, QStringLiteral("i"), QStringLiteral("k"), QStringLiteral("甲公司,乙分公司"),
              QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")});
    w = open();
    EXPECT_EQ(w->Text9->text(), QStringLiteral("甲公司"));
    EXPECT_EQ(w->Text10->text(), QStringLiteral("乙分公司"));
    EXPECT_EQ(w->Text11->text(), QStringLiteral("6"));
    EXPECT_EQ(w->Text7->text(), QStringLiteral("7"));
}

TEST_F(PrintFileExport, FixedListsAndArrows)
{
    auto* w = open();
    // The list sizes are fixed by the form, not by the settings file; List2's last entry confirms
    // the end of the item list.
    EXPECT_EQ(w->List1->count(), 2);
    EXPECT_EQ(w->List3->count(), 9);
    EXPECT_EQ(w->List2->count(), 47);
    EXPECT_EQ(w->List5->count(), 2);
    EXPECT_EQ(w->List2->item(46)->text(), QStringLiteral("0899 其他转让无形资产"));
    clickOn(*w->Picture5);
    EXPECT_FALSE(w->List3->isHidden());
    EXPECT_EQ(w->List3->x(), w->Text7->x());
    // The drop-down sits directly under its box, two pixels below its bottom edge.
    EXPECT_EQ(w->List3->y(), w->Text7->y() + w->Text7->height() + 2);
    // Row 5 is the sixth entry, which carries the code "6".
    choose(w->List3, 5);
    EXPECT_EQ(w->Text7->text(), QStringLiteral("6 身份证"));
    EXPECT_TRUE(w->List3->isHidden());
    clickOn(*w->Picture3);
    EXPECT_FALSE(w->List1->isHidden());
    // Clicking the form anywhere else closes an open list.
    clickOn(*w);
    EXPECT_TRUE(w->List1->isHidden());
}

// ------------------------------------------------------------------ single export

TEST_F(PrintFileExport, SingleExportCreatesTheFolderAndNamesTheFileAfterThePayer)
{
    writeSettings();
    auto* w = open();
    fillInvoice(w);
    w->Command4->click();
    // The file name is the payer with its spaces and line break removed, plus the .xlsx suffix.
    const QString file = m_folder + QStringLiteral("翠湖商贸.xlsx");
    EXPECT_EQ(shown().value(0), QStringLiteral("打印文件已保存为：") + file +
                                    QStringLiteral("\r\n\r\n您可以在票据打印软件中用该文件打印票据了"));
    EXPECT_TRUE(w->Command5->isEnabled() && w->Command1->isEnabled());
    EXPECT_FALSE(w->Text2->isHidden());
    xlsx::WorkbookReader r;
    ASSERT_TRUE(r.open(file));
    const auto sheet = r.sheet(kPrintSheet);
    EXPECT_EQ(sheet->text(1, 0), QStringLiteral("1"));
    // fillInvoice sets no payer type, so the sheet holds "1 单位" in column 3.
    EXPECT_EQ(sheet->text(1, 3), QStringLiteral("1 单位"));
    EXPECT_EQ(sheet->text(1, 7), QStringLiteral("440106198001011234"));
    EXPECT_EQ(sheet->text(1, 10), QStringLiteral("房租"));
    w->Command5->click();
    // Command5 opens exactly the exported file through the shell double.
    EXPECT_EQ(doubles().shell->opened, QStringList{file});
    // 取消打印 leaves the workbook.
    w->Command9->click();
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(PrintFileExport, ExportRefusals)
{
    // The template path points at a file that does not exist, and the settings stop after four
    // lines.
    writeIni(
        {m_dir.filePath(QStringLiteral("无.xlsx")), m_folder, QStringLiteral("0706 租赁业"), QStringLiteral("1000")});
    auto* w = open();
    fillInvoice(w);
    // The ID type is set by hand because the short settings file leaves that box without a full
    // entry.
    w->Text7->setText(QStringLiteral("6 身份证"));
    w->Command4->click();
    EXPECT_EQ(shown().value(0), QStringLiteral("未找到 ") + m_dir.filePath(QStringLiteral("无.xlsx")) +
                                    QStringLiteral(" 模板文件，请核对"));
    // The missing template is reported before the export folder is created.
    EXPECT_FALSE(QDir(m_folder).exists());

    // A legacy binary template cannot be filled here.
    const QString legacy = m_dir.filePath(QStringLiteral("旧模板.xls"));
    QFile f(legacy);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file starts with a fixed header and is padded with zero bytes, which is enough for the
    // form to tell this template from a workbook it can fill.
    f.write(QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(504, '\0'));
    f.close();
    w->Text1[0]->setText(legacy);
    w->Command4->click();
    EXPECT_EQ(shown().value(1), QStringLiteral("模板文件不是Excel 2007及以上格式，无法导出：") + legacy);
    // A refused export leaves completion disabled.
    EXPECT_FALSE(w->Command1->isEnabled());

    // A template without the sheet: the copy stays unfilled, as the outside program would refuse it too.
    xlsx::SheetContent other(QStringLiteral("gddsfp"));
    const QString wrong = m_dir.filePath(QStringLiteral("别的.xlsx"));
    ASSERT_TRUE(xlsx::writeWorkbook(wrong, {other}));
    w->Text1[0]->setText(wrong);
    w->Command4->click();
    // The shown messages are not cleared between attempts, so each refusal takes the next index, 1
    // through 4.
    EXPECT_EQ(shown().value(2), QStringLiteral("模板文件不是票据打印模板文件，请核对"));
    EXPECT_FALSE(w->Command1->isEnabled());

    // A template that is a zip but no workbook: the reason is shown and no copy is left.
    const QString broken = m_dir.filePath(QStringLiteral("坏.xlsx"));
    QFile b(broken);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.write(QByteArray("PK\x03\x04", 4) + QByteArray(100, 'x'));
    b.close();
    w->Text1[0]->setText(broken);
    w->Command4->click();
    EXPECT_TRUE(shown().value(3).startsWith(QStringLiteral("打印文件生成失败：")));
    // The failed export leaves no file under the payer's name.
    EXPECT_FALSE(QFile::exists(m_folder + QStringLiteral("翠湖商贸.xlsx")));

    // The check runs before any file is touched.
    w->Text1[0]->setText(m_template);
    // A valid template with an empty payer proves the payer check is reported ahead of any file
    // work.
    w->Text6->clear();
    w->Command4->click();
    EXPECT_EQ(shown().value(4), QStringLiteral("没有输入付款方名称"));
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened yields an empty array, so a deleted file compares unequal to
    // any non-empty content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The export path is folder + payer + suffix: it must never reach the
// template, nor a file some other program left there.
TEST_F(PrintFileExport, AnExportNeverOverwritesTheTemplateOrAFileItDidNotMake)
{
    ASSERT_TRUE(QDir().mkpath(m_folder));
    // The template is copied into the export folder under a name that a payer can produce.
    const QString tpl = m_folder + QStringLiteral("Cuihu.xlsx");
    ASSERT_TRUE(QFile::copy(m_template, tpl));
    const QByteArray original = bytesOf(tpl);
    writeIni({tpl, m_folder, QStringLiteral("0706 租赁业"), QStringLiteral("10000004 广东"), QStringLiteral("翠湖物业"),
              QStringLiteral("9144"), QStringLiteral("广州市税务局"), QStringLiteral("6 身份证")});
    auto* w = open();
    fillInvoice(w);
    const QString isTemplate = QStringLiteral("导出文件“%1”就是模板文件，不能覆盖模板，未导出").arg(tpl);
    // The payers differ only in letter case and spaces, and each maps onto the template's name, so
    // the comparison ignores both.
    for (const char* payer : {"Cuihu", "CUIHU", " cui hu "}) {
        // Clearing before each attempt makes shown() hold exactly this attempt's message.
        doubles().boxes->shown.clear();
        w->Text6->setText(QString::fromUtf8(payer));
        w->Command4->click();
        EXPECT_EQ(shown(), QStringList{isTemplate}) << payer;
        EXPECT_EQ(bytesOf(tpl), original) << payer;
        EXPECT_FALSE(w->Command5->isEnabled()) << payer;
        EXPECT_FALSE(w->Command1->isEnabled()) << payer;
    }

    // A file another program left under the payer's name stays as it was.
    const QString foreign = m_folder + QStringLiteral("翠湖商贸.xlsx");
    QFile other(foreign);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("not a print file");
    other.close();
    doubles().boxes->shown.clear();
    fillInvoice(w);
    w->Command4->click();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("导出文件“%1”已存在，它不是本程序导出的文件，未导出。"
                                                  "请移走该文件或核对导出文件夹后再导出")
                                       .arg(foreign)});
    // The foreign file's bytes are unchanged after the refusal.
    EXPECT_EQ(bytesOf(foreign), QByteArray("not a print file"));

    // The window's own export is replaced by its next one.
    ASSERT_TRUE(QFile::remove(foreign));
    doubles().boxes->shown.clear();
    w->Command4->click();
    // Two exports in a row: the second replaces the file the first one wrote, and its message is
    // the second one shown.
    w->Command4->click();
    ASSERT_EQ(shown().size(), 2);
    EXPECT_TRUE(shown()[1].startsWith(QStringLiteral("打印文件已保存为：") + foreign));
    EXPECT_EQ(exportedFile(w), foreign);
    EXPECT_EQ(bytesOf(tpl), original);
    // Refused after an export, the window keeps that export's path, never the template's.
    w->Text6->setText(QStringLiteral("Cuihu"));
    w->Command4->click();
    EXPECT_EQ(shown().last(), isTemplate);
    EXPECT_EQ(exportedFile(w), foreign);
}

// The settings file and the template as other programs named them, and a
// settings file too large to be one.
TEST_F(PrintFileExport, SettingsAndTemplateWhateverTheirLetterCase)
{
    // Only the extension's letter case changes, so the path names the same template file on a
    // case-insensitive file system.
    const QString typed = m_template.left(m_template.size() - 4) + QStringLiteral("XLSX");
    writeIni({typed, m_folder, QStringLiteral("0706 租赁业"), QStringLiteral("10000004 广东"),
              QStringLiteral("翠湖物业"), QStringLiteral("9144"), QStringLiteral("广州市税务局"),
              QStringLiteral("6 身份证")});
    const QString upper = programFolder() + QStringLiteral("/票据模板文件.INI");
    // The settings file now exists only under an upper-case name, and the window still finds and
    // reads it.
    ASSERT_TRUE(QFile::rename(iniPath(), upper));
    auto* w = open();
    EXPECT_EQ(w->Text1[0]->text(), typed);
    EXPECT_TRUE(w->Command4->isEnabled());
    fillInvoice(w);
    w->Command4->click();
    EXPECT_TRUE(shown().value(0).startsWith(QStringLiteral("打印文件已保存为：") + m_folder))
        << shown().value(0).toStdString();
    // Saving replaces that file rather than writing a second beside it.
    w->Command8->click();
    w->Command7->click();
    // After saving, no file with the standard name appears, so the save wrote to the file that was
    // found.
    EXPECT_FALSE(QDir(programFolder()).entryList().contains(kExportSettingsFile));
    Forms::unload<frm打印文件导出>();

    QFile f(upper);
    ASSERT_TRUE(f.open(QIODevice::Append));
    // Appending kSmallFileMaxBytes spaces pushes the file past the size limit, whatever it held
    // before.
    f.write(QByteArray(kSmallFileMaxBytes, ' '));
    f.close();
    doubles().boxes->shown.clear();
    w = open();
    ASSERT_EQ(shown().size(), 1);
    EXPECT_TRUE(shown()[0].contains(QStringLiteral("文件“%1”超过1 MB，不予读取").arg(upper)))
        << shown()[0].toStdString();
    // The oversized file is not read at all, so the template box stays empty and the settings
    // panel opens as on a first start.
    EXPECT_EQ(w->Text1[0]->text(), "");
    EXPECT_TRUE(w->Picture2->isVisibleTo(w));
}

// ------------------------------------------------------------------ completion

TEST_F(PrintFileExport, BooksWithFreeBillsAndTheirCount)
{
    addLentBook(QStringLiteral("A01"), QStringLiteral("01"), QStringLiteral("D01"), 1, 3);
    // The single bill of A02 is voided below, so A02 has no free bill and is left out of the
    // combo.
    addLentBook(QStringLiteral("A02"), QStringLiteral("01"), QStringLiteral("D01"), 1, 1);  // all used
    exec(QStringLiteral("UPDATE 票据 SET 作废日期 = ? WHERE 入库单编号 = 'A02'"),
         {QDateTime(kReceiptToday, QTime(8, 0))});
    // A written-off bill with neither issue nor void date is free here.
    exec(QStringLiteral("UPDATE 票据 SET 核销日期 = ? WHERE 入库单编号 = 'A01' AND 票据编号 = '00000001'"),
         {kReceiptToday});
    writeSettings();
    auto* w = open();
    exportFirst(w);
    w->Command1->click();
    EXPECT_FALSE(w->Picture6->isHidden());
    // Only A01 remains, listed as the book number followed by the bill type name passed to
    // beginExport.
    ASSERT_EQ(w->Combo1->count(), 1);
    EXPECT_EQ(w->Combo1->itemText(0), QStringLiteral("A01 地税通用发票"));
    // No book is preselected, so confirming at once asks for one.
    EXPECT_EQ(w->Combo1->currentIndex(), -1);
    w->Command10->click();
    EXPECT_EQ(shown().value(0), QStringLiteral("请选择票据簿"));
    chooseBook(w, QStringLiteral("A01"));
    EXPECT_EQ(w->Label1[7]->text(), QStringLiteral("票据剩余张数：3"));
    EXPECT_EQ(w->List4->count(), 3);
    // The first free bill is offered in Text16, and the void button is enabled now that a bill is
    // chosen.
    EXPECT_EQ(w->Text16->text(), QStringLiteral("00000001"));
    EXPECT_TRUE(w->Command12->isEnabled());
}

// The bill list its ▼ drops takes the keyboard from the button and gives it back.
TEST_F(PrintFileExport, TheBillListItsButtonDropsTakesTheKeyboard)
{
    addLentBook(QStringLiteral("A01"), QStringLiteral("01"), QStringLiteral("D01"), 1, 3);
    writeSettings();
    auto* w = open();
    // The window is shown and made active so that focus and key presses reach its widgets.
    w->Show();
    QApplication::setActiveWindow(w->window());
    exportFirst(w);
    w->Command1->click();
    chooseBook(w, QStringLiteral("A01"));
    ASSERT_EQ(w->List4->count(), 3);
    w->Command11->setFocus(Qt::TabFocusReason);
    // Space on the ▼ button drops the list and moves the keyboard into it, with row 0 current.
    pressKeysAtFocus(*w, {Qt::Key_Space});
    ASSERT_FALSE(w->List4->isHidden());
    EXPECT_EQ(keyboardAt(*w), w->List4);
    EXPECT_EQ(w->List4->currentRow(), 0);
    // Down then Return picks row 1, closes the list and gives the keyboard back to the button.
    pressKeysAtFocus(*w, {Qt::Key_Down, Qt::Key_Return});
    EXPECT_TRUE(w->List4->isHidden());
    EXPECT_EQ(w->Text16->text(), w->List4->item(1)->text());
    EXPECT_EQ(keyboardAt(*w), w->Command11);
    // Escape closes the list without changing the chosen bill, and the completion panel stays
    // open.
    pressKeysAtFocus(*w, {Qt::Key_Space, Qt::Key_Escape});
    EXPECT_TRUE(w->List4->isHidden());
    EXPECT_FALSE(w->Picture6->isHidden());
}

TEST_F(PrintFileExport, ConfirmRecordsThePrintedNumberAndHandsTheBillBack)
{
    // This book's bills start at number 12345, and it holds four of them.
    addLentBook(QStringLiteral("A01"), QStringLiteral("01"), QStringLiteral("D01"), 12345, 4);
    writeSettings();
    // Each mode hands the bill to its own opener: 装修登记 as text it reads,
    // 前台收款 as a value.
    for (const Mode mode : {Mode::Renovation, Mode::FrontDesk}) {
        SCOPED_TRACE(mode == Mode::Renovation ? "装修登记" : "前台收款");
        // Each iteration opens the window again in a different mode; the book still has free bills
        // because completing one records nothing that uses it up.
        auto* w = open(mode);
        std::optional<BillHandBack> handedBack;
        // The second callback, for batch completion, is left empty because this is a single
        // export.
        w->handFrontDeskBackTo([&](const std::optional<BillHandBack>& bill) { handedBack = bill; }, {});
        fillInvoice(w);
        w->Command4->click();
        const QString file = exportedFile(w);
        EXPECT_EQ(file, m_folder + QStringLiteral("翠湖商贸.xlsx"));
        w->Command1->click();
        chooseBook(w, QStringLiteral("A01"));
        // The bill's ID is stored as the list item's user data, and its number is the first
        // space-separated token of the item text.
        const qint64 id = w->List4->item(0)->data(Qt::UserRole).toLongLong();
        const QString number = w->List4->item(0)->text().section(QLatin1Char(' '), 0, 0);
        w->Command10->click();
        EXPECT_EQ(shown().last(), QStringLiteral("打印处理完成！"));
        if (mode == Mode::Renovation) {
            EXPECT_EQ(w->装修登记结果, QStringLiteral("A01,%1,%2").arg(number).arg(id));
            EXPECT_EQ(handedBack, std::nullopt);
        } else {
            EXPECT_EQ(handedBack, (BillHandBack{QStringLiteral("A01"), number, id}));
        }
        // Completion deletes the exported workbook.
        EXPECT_FALSE(QFile::exists(file));
        // Text2 was left empty, so no printed number is stored; column() shows the null as an
        // empty string, and the next check confirms it is null.
        EXPECT_EQ(column(QStringLiteral("SELECT 实际票据编号 FROM 票据 WHERE ID = ?"), {id}), QStringList{QString()});
        EXPECT_TRUE(selectFirst(QStringLiteral("SELECT 实际票据编号 FROM 票据 WHERE ID = ?"), {id})
                        ->isNull(QStringLiteral("实际票据编号")));
        EXPECT_TRUE(selectFirst(QStringLiteral("SELECT 开票日期 FROM 票据 WHERE ID = ?"), {id})
                        ->isNull(QStringLiteral("开票日期")));
    }
}

TEST_F(PrintFileExport, ConfirmOnABillTakenMeanwhileWritesNothing)
{
    addLentBook(QStringLiteral("A01"), QStringLiteral("01"), QStringLiteral("D01"), 1, 2);
    writeSettings();
    auto* w = open(Mode::Renovation);
    fillInvoice(w);
    w->Command4->click();
    w->Command1->click();
    chooseBook(w, QStringLiteral("A01"));
    // A printed number is typed, so a successful confirm would have written it; the count below
    // shows it was not.
    w->Text2->setText(QStringLiteral("X9"));
    const qint64 id = w->List4->item(0)->data(Qt::UserRole).toLongLong();
    // Setting the issue date behind the window's back stands for a bill another workstation used
    // after the list was filled.
    exec(QStringLiteral("UPDATE 票据 SET 开票日期 = ? WHERE ID = ?"), {QDateTime(kReceiptToday, QTime(9, 0)), id});
    w->Command10->click();
    EXPECT_EQ(shown().last(), QStringLiteral("该票据已被使用或作废"));
    EXPECT_TRUE(w->装修登记结果.isEmpty());
    // The refusal keeps the window loaded so another bill can be chosen.
    EXPECT_TRUE(Forms::isLoaded<frm打印文件导出>());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 票据 WHERE 实际票据编号 IS NOT NULL")), 0);
}

TEST_F(PrintFileExport, VoidingTheChosenBill)
{
    addLentBook(QStringLiteral("A01"), QStringLiteral("01"), QStringLiteral("D01"), 1, 3);
    writeSettings();
    auto* w = open();
    exportFirst(w);
    w->Command1->click();
    chooseBook(w, QStringLiteral("A01"));
    const qint64 id = w->List4->item(0)->data(Qt::UserRole).toLongLong();
    // The first box answer is No, so the confirmation is shown but nothing is voided.
    doubles().boxes->answers = {vbNo};
    w->Command12->click();
    EXPECT_EQ(shown().value(0), QStringLiteral("确定要作废 00000001 这张票据？"));
    EXPECT_EQ(w->List4->count(), 3);
    doubles().boxes->answers = {vbYes};
    w->Command12->click();
    EXPECT_EQ(w->List4->count(), 2);
    EXPECT_EQ(w->Label1[7]->text(), QStringLiteral("票据剩余张数：2"));
    // The combo item's data holds the book's free count, and it drops from 3 to 2 along with the
    // label.
    EXPECT_EQ(w->Combo1->itemData(0).toInt(), 2);
    EXPECT_TRUE(w->Text16->text().isEmpty());
    EXPECT_FALSE(w->Command12->isEnabled());
    // column() joins a row's fields with '/', so this reads as the void reason and the voider.
    EXPECT_EQ(column(QStringLiteral("SELECT 作废原因, 作废人 FROM 票据 WHERE ID = ?"), {id}),
              QStringList{"打印错误/1001"});

    // A bill issued by another workstation since the list was filled is not voided.
    w->Command11->click();
    choose(w->List4, 0);
    const qint64 issued = w->List4->currentItem()->data(Qt::UserRole).toLongLong();
    exec(QStringLiteral("UPDATE 票据 SET 开票日期 = ? WHERE ID = ?"), {QDateTime(kReceiptToday, QTime(9, 0)), issued});
    doubles().boxes->answers = {vbYes};
    w->Command12->click();
    // The shown boxes so far are the No question, the first Yes question and the second question,
    // so the refusal is at index 3.
    EXPECT_EQ(shown().value(3), QStringLiteral("该票据已被使用或作废"));
    EXPECT_TRUE(selectFirst(QStringLiteral("SELECT 作废日期 FROM 票据 WHERE ID = ?"), {issued})
                    ->isNull(QStringLiteral("作废日期")));
    // The bill refused because it was taken is also removed from the list.
    EXPECT_EQ(w->List4->count(), 1);
}

// ------------------------------------------------------------------ batch

TEST_F(PrintFileExport, BatchGridShowsFiveRowsPerInvoice)
{
    writeSettings();
    发票打印数据 records = batchOf(3);
    // Without the closing bar, only the first detail line is read; the test expects row 7, that
    // invoice's second line, to be empty.
    records[2].明细 = QStringLiteral("房租,100.00,一月|物业费,50.00,");  // no closing bar: one line
    // Seven lines are given, but each invoice has five grid rows, so only a through e are shown.
    records[3].明细 = QStringLiteral("a,1,|b,2,|c,3,|d,4,|e,5,|f,6,|g,7,|");
    // Two invoices share a payer; the per-row keys checked below keep their merged cells apart.
    records[3].付款方名称 = records[2].付款方名称;
    auto* w = open(Mode::Other, &records);
    FlexGrid& g = *w->MSFlexGrid1;
    EXPECT_FALSE(w->Picture7->isHidden());
    // Three invoices times five rows, plus the header row: 16 rows.
    ASSERT_EQ(g.Rows(), 16);
    EXPECT_EQ(g.TextMatrix(1, Export::项目), QStringLiteral("房租"));
    EXPECT_EQ(g.TextMatrix(2, Export::金额), QStringLiteral("50.00"));
    EXPECT_EQ(g.TextMatrix(3, Export::项目), QString());
    EXPECT_EQ(g.TextMatrix(7, Export::项目), QString());  // invoice 2 has one line
    EXPECT_EQ(g.TextMatrix(15, Export::项目), QStringLiteral("e"));
    // Each invoice's info cell holds spaces, as many as its first row number (6 for invoice 2, 11
    // for invoice 3), so neighbouring invoices never merge even when their payers match.
    EXPECT_EQ(g.TextMatrix(6, Export::开票信息), QString(6, u' '));
    EXPECT_EQ(g.TextMatrix(11, Export::票据信息), QString(11, u' '));
    EXPECT_EQ(g.MergeCells(), 3);
    // Merging is on for columns 0, 1 and 5 and off for column 2.
    EXPECT_TRUE(g.MergeCol(0) && g.MergeCol(1) && g.MergeCol(5) && !g.MergeCol(2));
    g.setRow(1), g.setCol(1);
    // The payer cell shows a drawn picture rather than text.
    EXPECT_FALSE(g.CellPicture().isNull());

    // Export: the grid's lines, invoice columns on the first written row.
    w->Command4->click();
    xlsx::WorkbookReader r;
    const QString file = exportedFile(w);
    ASSERT_TRUE(r.open(file));
    EXPECT_TRUE(file.endsWith(QStringLiteral("批处理票据打印文件20261210093015.xlsx")));
    const auto sheet = r.sheet(kPrintSheet);
    // The sheet gets one row for each filled detail line: rows 1–2 for invoice 1, row 3 for
    // invoice 2 and rows 4–8 for invoice 3, with the invoice fields only on each invoice's first
    // row.
    EXPECT_EQ(sheet->text(1, 5), QStringLiteral("业主1"));
    EXPECT_EQ(sheet->text(3, 0), QStringLiteral("2"));
    EXPECT_EQ(sheet->text(4, 0), QStringLiteral("3"));
    EXPECT_EQ(sheet->text(8, 10), QStringLiteral("e"));
    // The sixth and seventh lines of invoice 3 are not written, matching the grid's five rows.
    EXPECT_EQ(sheet->text(9, 10), QString());
}

TEST_F(PrintFileExport, PayerEditorBeforeAssignmentBillEditorAfter)
{
    writeSettings();
    发票打印数据 records = batchOf(2);
    auto* w = open(Mode::Other, &records);
    // Before bills are assigned, the bill column opens no editor.
    clickCell(w, 8, Export::票据信息);
    EXPECT_TRUE(w->Picture11->isHidden());
    clickCell(w, 8, Export::开票信息);
    EXPECT_FALSE(w->Picture8->isHidden());
    // Clicking row 8 in invoice 2 moves the current row to that invoice's first row, 6.
    EXPECT_EQ(w->MSFlexGrid1->Row(), 6);
    EXPECT_EQ(w->Text15[2]->text(), QStringLiteral("业主2"));
    w->Picture9[2]->click();
    // Row 1 of List5 is "1 单位".
    choose(w->List5, 1);
    w->Picture9[3]->click();
    choose(w->List3, 0);
    w->Text15[2]->setText(QStringLiteral("新业主"));
    w->Picture9[0]->click();
    EXPECT_TRUE(w->Picture8->isHidden());
    // The editor's 确定 writes into the caller's record for invoice 2, not into the form's boxes,
    // and the batch neither grows nor shrinks.
    EXPECT_EQ(records[2].付款方类型, QStringLiteral("1 单位"));
    EXPECT_EQ(records[2].付款方证件类型, QStringLiteral("1 护照"));
    EXPECT_EQ(records[2].付款方名称, QStringLiteral("新业主"));
    EXPECT_EQ(w->Text7->text(), QStringLiteral("6 身份证"));  // the form's box is untouched
    EXPECT_EQ(records.size(), 3u);
}

// How wide the opaque picture drawn in the middle of a cell is.
int drawnWidth(const QImage& cell)
{
    int width = 0;
    // Only row 0 is scanned; any pixel with non-zero alpha counts as drawn.
    for (int x = 0; x < cell.width(); ++x)
        if (cell.pixelColor(x, 0).alpha() > 0) ++width;
    return width;
}

TEST_F(PrintFileExport, PayerPictureIsRedrawnWhole)
{
    writeSettings();
    发票打印数据 records = batchOf(1);
    auto* w = open(Mode::Other, &records);
    FlexGrid& g = *w->MSFlexGrid1;
    // The payer's cell after the editor's 确定 with only this name in it.
    const auto payerCell = [&](const QString& name) {
        clickCell(w, 1, Export::开票信息);
        EXPECT_FALSE(w->Picture8->isHidden());
        // Every payer box is cleared so that only the given name reaches the picture.
        for (QLineEdit* t : w->Text15) t->clear();
        w->Text15[2]->setText(name);
        w->Picture9[0]->click();
        g.setRow(1);
        g.setCol(Export::开票信息);
        return g.CellPicture().toImage();
    };
    const QImage empty = payerCell(QString());
    EXPECT_NE(payerCell(QStringLiteral("很长的付款方名称")), empty);
    // Going back to an empty name gives the same image as the first empty one, so nothing from the
    // long name is left over.
    EXPECT_EQ(payerCell(QString()), empty);
    EXPECT_EQ(drawnWidth(empty), 3645 / 15);

    Forms::unload<frm打印文件导出>();
    records = batchOf(1);
    w = open(Mode::Other, &records);
    // After bills are assigned, the bill column holds a picture of its own fixed width.
    assignBills(w);
    w->MSFlexGrid1->setRow(1);
    w->MSFlexGrid1->setCol(Export::票据信息);
    EXPECT_EQ(drawnWidth(w->MSFlexGrid1->CellPicture().toImage()), 1725 / 15);
}

TEST_F(PrintFileExport, BillsAreAssignedInOrderAcrossBooks)
{
    addLentBook(QStringLiteral("A01"), QStringLiteral("01"), QStringLiteral("D01"), 1, 3);
    // The second book's bills start at number 101; with three in A01, five invoices need both
    // books.
    addLentBook(QStringLiteral("A02"), QStringLiteral("01"), QStringLiteral("D01"), 101, 4);
    writeSettings();
    发票打印数据 records = batchOf(5);
    doubles().boxes->shown.clear();
    auto* w = open(Mode::FrontDesk, &records);
    // The opener hears of the finished batch, and of no single bill.
    bool batchFinished = false, billHandedBack = false;
    // In front-desk mode a batch reports through the second callback; the bill callback must stay
    // unused.
    w->handFrontDeskBackTo([&](const std::optional<BillHandBack>&) { billHandedBack = true; },
                           [&] { batchFinished = true; });
    w->Command13->click();
    // Completing before any bill is assigned stops at the first invoice.
    EXPECT_EQ(shown().value(0), QStringLiteral("第1份票据没有确认票据编号"));
    w->Command4->click();
    w->Command1->click();
    chooseBook(w, QStringLiteral("A01"));
    w->Command10->click();
    // A01 covers invoices 1 to 3 and then runs out, leaving invoice 4 without a bill.
    EXPECT_EQ(shown().last(), QStringLiteral("A01 地税通用发票 的票据已经用完，请选择另外的票据簿"));
    EXPECT_EQ(records[3].票据编号, QStringLiteral("00000003"));
    EXPECT_EQ(records[3].入库单编号, QStringLiteral("A01"));
    EXPECT_TRUE(records[4].票据编号.isEmpty());
    EXPECT_FALSE(w->Picture6->isHidden());
    // The combo moves on to the next book with free bills, so pressing confirm again carries on.
    EXPECT_TRUE(w->Combo1->currentText().startsWith(QStringLiteral("A02 ")));
    w->Command10->click();
    EXPECT_EQ(records[4].票据编号, QStringLiteral("00000101"));
    EXPECT_EQ(records[5].票据编号, QStringLiteral("00000102"));
    EXPECT_EQ(records[5].入库单编号, QStringLiteral("A02"));
    // The second book goes on where the first ran out.
    EXPECT_EQ(records[1].票据编号, QStringLiteral("00000001"));
    EXPECT_EQ(records[3].票据编号, QStringLiteral("00000003"));
    EXPECT_EQ(records[3].入库单编号, QStringLiteral("A01"));
    EXPECT_TRUE(w->Picture6->isHidden());

    // Payer editing is over; the bill editor opens on column 5, and a bill another invoice holds is refused.
    clickCell(w, 1, Export::开票信息);
    EXPECT_TRUE(w->Picture8->isHidden());
    // Row 23 lies in invoice 5 (rows 21–25), whose bill is 00000102.
    clickCell(w, 23, Export::票据信息);
    ASSERT_FALSE(w->Picture11->isHidden());
    EXPECT_EQ(w->Text17[0]->text(), QStringLiteral("00000102"));
    w->Picture9[4]->click();
    EXPECT_FALSE(w->List6->isHidden());
    // Row 0 is 00000101, which invoice 4 already holds, so the pick is refused and the editor
    // keeps 00000102.
    choose(w->List6, 0);  // 00000101, held by invoice 4
    EXPECT_EQ(shown().last(), QStringLiteral("00000101号票据已经被选择，请选择其他编号票据"));
    EXPECT_EQ(w->Text17[0]->text(), QStringLiteral("00000102"));
    // Row 2 is 00000103; row 1 is invoice 5's own bill.
    choose(w->List6, 2);
    w->Text17[1]->setText(QStringLiteral("实印5"));
    w->Picture9[5]->click();
    EXPECT_EQ(records[5].票据编号, QStringLiteral("00000103"));
    EXPECT_EQ(records[5].实际票据编号, QStringLiteral("实印5"));

    const QString file = exportedFile(w);
    w->Command13->click();
    EXPECT_EQ(shown().last(), QStringLiteral("打印处理完成！"));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(column(QStringLiteral("SELECT 票据编号, 实际票据编号 FROM 票据 WHERE 实际票据编号 IS NOT NULL")),
              QStringList{"00000103/实印5"});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 票据 WHERE 开票日期 IS NOT NULL")), 0);
    EXPECT_EQ(records[1].其他[0], QStringLiteral("keep"));
    EXPECT_TRUE(batchFinished);
    EXPECT_FALSE(billHandedBack);
}

TEST_F(PrintFileExport, BatchCompletionIsAllOrNothing)
{
    addLentBook(QStringLiteral("A01"), QStringLiteral("01"), QStringLiteral("D01"), 1, 3);
    writeSettings();
    发票打印数据 records = batchOf(3);
    auto* w = open(Mode::Other, &records);
    exportFirst(w);
    w->Command1->click();
    chooseBook(w, QStringLiteral("A01"));
    w->Command10->click();
    // Every invoice gets a printed number, so a partial write would show up in the count below.
    for (int n = 1; n <= 3; ++n) records[size_t(n)].实际票据编号 = QStringLiteral("P%1").arg(n);
    // Voiding bill 3 behind the window's back makes invoice 3 fail the check at completion.
    exec(QStringLiteral("UPDATE 票据 SET 作废日期 = ? WHERE 票据编号 = '00000003'"),
         {QDateTime(kReceiptToday, QTime(9, 0))});
    w->Command13->click();
    EXPECT_EQ(shown().last(), QStringLiteral("第3份发票的票据已被使用或作废，请重新选择票据"));
    // Invoices 1 and 2 passed the check, yet nothing is written for them either.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 票据 WHERE 实际票据编号 IS NOT NULL")), 0);
    EXPECT_TRUE(Forms::isLoaded<frm打印文件导出>());
}

TEST_F(PrintFileExport, BatchCompletionInSingleModeSaysSo)
{
    writeSettings();
    auto* w = open();
    // Without a batch, batch completion only reports that there is nothing to do.
    w->Command13->click();
    EXPECT_EQ(shown().value(0), QStringLiteral("没有需要处理的批打印票据"));
}

TEST_F(PrintFileExport, EveryPanelHoldsTogether)
{
    writeSettings();
    发票打印数据 records = batchOf(2);
    auto* w = open();
    EXPECT_EQ(w->Caption(), QStringLiteral("打印文件导出"));
    EXPECT_EQ(w->size(), QSize(12525 / 15, 8940 / 15));
    w->show();
    EXPECT_EQ(layoutProblems(w), QStringList());
    // Each panel is checked on its own, then hidden again so the next panel's check is not
    // affected by it.
    for (QWidget* panel : {static_cast<QWidget*>(w->Picture2), static_cast<QWidget*>(w->Picture6)}) {
        panel->show();
        EXPECT_EQ(layoutProblems(w), QStringList()) << qPrintable(panel->objectName());
        panel->hide();
    }
    // These are the controls a finished export shows, checked together with the completion panel.
    w->Label1[2]->show();
    w->Text2->show();
    w->Picture6->show();
    EXPECT_EQ(layoutProblems(w), QStringList());
    w->Picture6->hide();
    Forms::unload<frm打印文件导出>();
    w = open(Mode::Other, &records);
    w->show();
    // The payer editor is checked while open, then hidden before bills are assigned.
    clickCell(w, 1, Export::开票信息);
    EXPECT_EQ(layoutProblems(w), QStringList());
    w->Picture8->hide();
    assignBills(w);
    clickCell(w, 6, Export::票据信息);
    EXPECT_EQ(layoutProblems(w), QStringList());
}

// On a 1024x768 screen the window fits; the settings and the two cell
// editors lie inside it and close with Esc as with their 取消. The panel
// that records the printed bills asks for a decision and has no 取消.
TEST_F(PrintFileExport, OnTheSmallScreenEveryPanelAndTheWindowCloseWithEsc)
{
    writeSettings();
    发票打印数据 records = batchOf(2);
    auto* w = open(Mode::Other, &records);
    EXPECT_EQ(screenProblems(*w), QStringList());
    // Each panel is opened and closed by Esc and by the button given, and both must leave the same
    // state.
    EXPECT_EQ(panelProblems(*w, w->Picture2, w->Command2), QStringList());
    clickCell(w, 1, Export::开票信息);
    ASSERT_FALSE(w->Picture8->isHidden());
    EXPECT_EQ(panelProblems(*w, w->Picture8, w->Picture9[1]), QStringList());
    assignBills(w);
    clickCell(w, 6, Export::票据信息);
    ASSERT_FALSE(w->Picture11->isHidden());
    EXPECT_EQ(panelProblems(*w, w->Picture11, w->Picture9[6]), QStringList());
    // Esc on the window itself must act as Command9 does.
    EXPECT_EQ(escapeProblems(*w, w->Command9), QStringList());
}

TEST_F(PrintFileExport, EveryBoxTakesNoMoreThanItsColumnHolds)
{
    writeSettings();
    auto* w = open();
    // What goes into the outside program's workbook, the paths, and the bill chosen from a list.
    QSet<QString> unstored = {"Text3",  "Text4",  "Text5",  "Text6",   "Text7",   "Text8",  "Text9",   "Text10",
                              "Text11", "Text13", "Text14", "Text1_0", "Text1_1", "Text16", "Text17_0"};
    for (int i = 0; i < 15; ++i) unstored << QStringLiteral("Text12_%1").arg(i);
    for (int i = 0; i < 5; ++i) unstored << QStringLiteral("Text15_%1").arg(i);
    // The number actually printed is written to the bill's row.
    EXPECT_EQ(inputProblems(w, {{"Text2", "票据.实际票据编号"}, {"Text17_1", "票据.实际票据编号"}}, unstored)
                  .join(u'\n')
                  .toStdString(),
              "");
}

}  // namespace
}  // namespace corvane::test
