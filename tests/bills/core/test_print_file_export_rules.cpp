// The print-file export without its window: checks, file names, the values
// of the sheet's cells, the batch's sheet rows, the settings file and the
// filled template read back.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "bills/PrintFileExport.h"
#include "platform/TextFile.h"
#include "platform/Xlsx.h"
#include "platform/Zip.h"
#include "testsupport/NeededTools.h"
#include "testsupport/Workbooks.h"

namespace corvane::test {
namespace {

using namespace corvane::receipts;

// Builds an invoice that passes every check with no detail row filled, so each case below only has
// to break the one field it tests.
SingleInvoice completeInvoice()
{
    SingleInvoice f;
    f.开票项目 = QStringLiteral("0706 租赁业");
    f.发票种类 = QStringLiteral("10000004 广东省地方税收通用发票（电子-单联平推式）");
    f.付款方类型 = QStringLiteral("1 单位");
    f.名称 = QStringLiteral("翠湖商贸");
    f.证件类型 = QStringLiteral("6 身份证");
    return f;
}

// The cases show the order of the checks: item or kind first, both giving one shared message, then
// payer name, then document type, then the detail rows. The case that clears both kind and name
// gets the kind message, which shows kind is checked before name.
TEST(PrintFileExportChecks, SingleInvoiceChecksInTheirOrder)
{
    // what labels a failing case in the output, change edits a fresh complete invoice, and an
    // empty message means the invoice is accepted.
    struct Case {
        const char* what;
        std::function<void(SingleInvoice&)> change;
        std::optional<QString> message;
    };
    const std::vector<Case> cases{
        {"complete, no detail row", [](SingleInvoice&) {}, std::nullopt},
        {"no item", [](SingleInvoice& f) { f.开票项目.clear(); }, QStringLiteral("请选择开票项目及发票种类")},
        {"no kind before no name",
         [](SingleInvoice& f) {
             f.发票种类.clear();
             f.名称.clear();
         },
         QStringLiteral("请选择开票项目及发票种类")},
        {"no name", [](SingleInvoice& f) { f.名称.clear(); }, QStringLiteral("没有输入付款方名称")},
        {"a blank is a name", [](SingleInvoice& f) { f.名称 = QStringLiteral(" "); }, std::nullopt},
        {"no document type", [](SingleInvoice& f) { f.证件类型.clear(); }, QStringLiteral("没有选择付款方证件")},
        {"rows 1 and 3, row 2 empty",
         [](SingleInvoice& f) {
             // The cases use 明细 with descriptions at indices 0 to 2 for rows 1 to 3, amounts at 5
             // and 7 for rows 1 and 3, and a remark at 10 for row 1. Leaving row 2 wholly empty
             // between two complete rows is accepted, so an empty row is skipped, not counted as
             // incomplete.
             f.明细[0] = QStringLiteral("房租"), f.明细[5] = QStringLiteral("100");
             f.明细[2] = QStringLiteral("水费"), f.明细[7] = QStringLiteral("5");
         },
         std::nullopt},
        {"row 1 only a remark", [](SingleInvoice& f) { f.明细[10] = QStringLiteral("一月"); },
         QStringLiteral("第1行发票明细数据不完整")},
        {"row 2 without amount",
         [](SingleInvoice& f) {
             // Row 1 is complete, but row 2 has a description at index 1 and no amount at index 6,
             // so the message names row 2.
             f.明细[0] = QStringLiteral("房租"), f.明细[5] = QStringLiteral("1"), f.明细[1] = QStringLiteral("水费");
         },
         QStringLiteral("第2行发票明细数据不完整")},
        {"an amount that is a blank",
         [](SingleInvoice& f) { f.明细[0] = QStringLiteral("房租"), f.明细[5] = QStringLiteral(" "); }, std::nullopt},
    };
    // Each case starts again from completeInvoice, so no change carries over into the next case.
    for (const Case& c : cases) {
        SingleInvoice f = completeInvoice();
        c.change(f);
        EXPECT_EQ(checkSingleInvoice(f), c.message) << c.what;
    }
}

// Returns n+1 records with index 0 left default. Invoices are numbered from 1, matching the first
// field of BatchGridRow and the numbers in the 第N份 messages.
发票打印数据 batchOf(int n)
{
    发票打印数据 records(size_t(n) + 1);
    for (int i = 1; i <= n; ++i) {
        records[size_t(i)].开票项目 = QStringLiteral("0706 租赁业");
        records[size_t(i)].付款方类型 = QStringLiteral("0 个人");
        records[size_t(i)].付款方名称 = QStringLiteral("业主%1").arg(i);
        records[size_t(i)].付款方证件类型 = QStringLiteral("6 身份证");
        // Each payer gets its own number: for i = 1 the tail is 1001, giving 440106198001011001.
        records[size_t(i)].付款方证件号码 = QStringLiteral("44010619800101%1").arg(1000 + i);
        records[size_t(i)].付款方手机号码 = QStringLiteral("1380000%1").arg(1000 + i);
        records[size_t(i)].合计金额 = QStringLiteral("150.00");
        // Detail lines end with '|' and their parts are split by ','. The second line has an empty
        // remark after its last comma.
        records[size_t(i)].明细 = QStringLiteral("房租,100.00,一月|物业费,50.00,|");
    }
    return records;
}

// Against a grid whose invoice-3 row has an amount but no description, the grid error appears only
// while every record is sound. Once any record fails, the record error is returned instead.
TEST(PrintFileExportChecks, BatchRecordsAreCheckedBeforeTheGrid)
{
    const QString item = QStringLiteral("0706 租赁业"), kind = QStringLiteral("10000004");
    发票打印数据 records = batchOf(3);
    // Fields are invoice number, description, amount and remark. The row for invoice 3 has an
    // amount and no description.
    std::vector<BatchGridRow> grid{{1, "房租", "100", ""}, {3, "", "5", ""}};
    EXPECT_EQ(checkBatch(QString(), kind, records, grid), QStringLiteral("请选择开票项目及发票种类"));
    EXPECT_EQ(checkBatch(item, kind, records, grid), QStringLiteral("第3份发票明细数据不完整"));
    records[2].付款方名称.clear();
    records[1].付款方证件类型.clear();
    // Record 1's missing document type wins over record 2's missing name, so records are checked
    // in order and the first failing record decides.
    EXPECT_EQ(checkBatch(item, kind, records, grid), QStringLiteral("第1份发票没有选择付款方证件"));
    records[1].付款方证件类型 = QStringLiteral("6 身份证");
    EXPECT_EQ(checkBatch(item, kind, records, grid), QStringLiteral("第2份发票没有输入付款方名称"));
    records[2].付款方类型.clear();
    // Clearing record 2's payer type replaces its missing-name message, so payer type is checked
    // before the name within one record.
    EXPECT_EQ(checkBatch(item, kind, records, grid), QStringLiteral("第2份发票的收款方式没有选择"));
}

TEST(PrintFileExportNames, PayerNameBecomesAPlainFileName)
{
    // Spaces and line breaks are removed anywhere in the name, not only at the ends: " 翠湖 商贸\r\n"
    // becomes "翠湖商贸".
    EXPECT_EQ(singleExportFileName(QStringLiteral(" 翠湖 商贸\r\n"), QStringLiteral("xlsx")),
              QStringLiteral("翠湖商贸.xlsx"));
    EXPECT_EQ(singleExportFileName(QStringLiteral("a\nb"), QStringLiteral("xlsm")), QStringLiteral("ab.xlsm"));
    // Separators and the characters no file name may hold cannot reach outside the folder.
    EXPECT_EQ(singleExportFileName(QStringLiteral("..\\../x:y*z?\"<>|"), QStringLiteral("xlsx")),
              QStringLiteral(".._.._x_y_z_____.xlsx"));
    // The batch name is a fixed prefix plus the time as year, month, day, hour, minute and second,
    // each field zero-padded, with no separators.
    EXPECT_EQ(batchExportFileName(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)), QStringLiteral("xlsx")),
              QStringLiteral("批处理票据打印文件20260102030405.xlsx"));
}

TEST(PrintFileExportNames, PickedFileGivesItsFolder)
{
    // The folder keeps everything up to and including the last separator. Both '\' and '/' count
    // as separators, and an empty path gives an empty folder.
    EXPECT_EQ(folderOfPickedFile(QStringLiteral("D:\\票据\\导出\\a.xls")), QStringLiteral("D:\\票据\\导出\\"));
    EXPECT_EQ(folderOfPickedFile(QStringLiteral("D:\\a.xls")), QStringLiteral("D:\\"));
    EXPECT_EQ(folderOfPickedFile(QStringLiteral("/home/u/导出/a.xlsx")), QStringLiteral("/home/u/导出/"));
    EXPECT_EQ(folderOfPickedFile(QString()), QString());
    EXPECT_EQ(excelFileFilter(), QStringLiteral("Excel 文件 (*.xls *.xlsx);;所有文件 (*.*)"));
}

TEST(PrintFileExportCells, PlainNumbersBecomeNumbersOutsideTextColumns)
{
    // The second argument marks a text column. Outside text columns, a whole-string decimal such
    // as "100.50" or "-3" becomes a number cell.
    EXPECT_EQ(sheetValue(QStringLiteral("100.50"), false).kind, xlsx::Cell::Kind::Number);
    EXPECT_EQ(sheetValue(QStringLiteral("-3"), false).number, -3);
    EXPECT_EQ(sheetValue(QStringLiteral("100.50"), true).kind, xlsx::Cell::Kind::Text);
    // Thousands separators, units, exponents, a leading space, a code followed by a name, and the
    // empty string all stay text.
    for (const char* text : {"1,000", "12元", "1e5", " 12", "0104 管道运输", ""})
        EXPECT_EQ(sheetValue(QString::fromUtf8(text), false).kind, xlsx::Cell::Kind::Text) << text;
}

TEST(PrintFileExportDetail, LinesEndWithABar)
{
    // Only pieces closed by '|' count as lines: without the final bar, the second piece is
    // dropped.
    EXPECT_EQ(detailLines(QStringLiteral("房租,100.00,一月|物业费,50.00,|")).size(), 2);
    EXPECT_EQ(detailLines(QStringLiteral("房租,100.00,一月|物业费,50.00,")).size(), 1);
    EXPECT_TRUE(detailLines(QString()).isEmpty());
    // detailParts always gives at least three parts, padding the missing ones with empty strings.
    // A fourth part is not merged into the third.
    const auto parts = detailParts(QStringLiteral("房租"));
    EXPECT_EQ(parts[0], QStringLiteral("房租"));
    EXPECT_TRUE(parts[1].isEmpty() && parts[2].isEmpty());
    EXPECT_EQ(detailParts(QStringLiteral("a,b,c,d"))[2], QStringLiteral("c"));
}

TEST(PrintFileExportRows, BatchWritesInvoiceColumnsOnTheFirstWrittenRow)
{
    发票打印数据 records = batchOf(3);
    // Invoice 1: a line, an amount without description, a line; invoice 2 no
    // line at all; invoice 3 one line.
    const std::vector<BatchGridRow> grid{
        {1, "房租", "100", "一月"}, {1, "", "5", ""}, {1, "水费", "5", ""}, {2, "", "", ""}, {3, "电费", "7.5", "x"}};
    // Each invoice's columns (序号 in column 0, payer name in 5) go on the first row that invoice
    // writes. Its later rows leave them blank and carry only the description (10), amount (11) and
    // remark.
    const auto rows = batchSheetRows(QStringLiteral("10000004"), records, grid);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0].number, 1);
    EXPECT_EQ(rows[0][10].text, QStringLiteral("房租"));
    EXPECT_EQ(rows[1][0].kind, xlsx::Cell::Kind::Blank);
    EXPECT_EQ(rows[1][10].text, QStringLiteral("水费"));
    // Invoice 2 wrote no line, so invoice 3's columns took its row.
    EXPECT_EQ(rows[2][0].number, 3);
    EXPECT_EQ(rows[2][5].text, QStringLiteral("业主3"));
    EXPECT_EQ(rows[2][11].number, 7.5);
    // Column 4 holds the phone number. It is marked as a text column, so its digits are not turned
    // into a number.
    EXPECT_EQ(rows[2][4].kind, xlsx::Cell::Kind::Text);  // E stays text
}

// Rows 1 and 3 are described with row 2 empty, but only row 1 is exported. Once row 1 loses its
// description, nothing is exported, even though row 3 is still described.
TEST(PrintFileExportRows, SingleExportsTheLeadingRunOfDescribedRows)
{
    SingleInvoice f = completeInvoice();
    f.明细[0] = QStringLiteral("房租"), f.明细[5] = QStringLiteral("100");
    f.明细[2] = QStringLiteral("水费"), f.明细[7] = QStringLiteral("5");
    EXPECT_EQ(singleSheetRows(f).size(), 1u);
    f.明细[0].clear();
    EXPECT_TRUE(singleSheetRows(f).empty());
}

// ------------------------------------------------------------------ settings file

TEST(PrintFileExportSettings, ValuesWithCommasComeBackWhole)
{
    QTemporaryDir dir;
    // The settings file is GBK text with one value per line, each ended by CRLF.
    const QString path = dir.filePath(kExportSettingsFile);
    const QStringList values{QStringLiteral("D:\\模板\\a.xlsx"), QStringLiteral("D:\\导出\\"),
                             QStringLiteral("0706 租赁业"),      QStringLiteral("10000004 广东"),
                             QStringLiteral("甲公司,乙分公司"),  QStringLiteral("9144"),
                             QStringLiteral("广州市税务局"),     QStringLiteral("6 身份证")};
    ASSERT_TRUE(writeExportSettings(path, values));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Eight values give exactly eight CRLFs, so the last line is terminated too and no extra line
    // is added.
    EXPECT_EQ(bytes.count("\r\n"), 8);
    // Only a value holding a comma is written in double quotes, so it reads back as one value.
    EXPECT_TRUE(bytes.contains(toGbk(QStringLiteral("\"甲公司,乙分公司\"\r\n"))));
    EXPECT_EQ(readExportSettings(path), values);
}

TEST(PrintFileExportSettings, OldUnquotedFilesReadAsBefore)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(kExportSettingsFile);
    // A file in the unquoted layout: a padded path, a comma-separated pair, an empty line and an
    // already quoted value.
    ASSERT_TRUE(writeGbkLines(
        path, {QStringLiteral("  a.xlsx"), QStringLiteral("甲公司,乙分公司"), QString(), QStringLiteral("\"x\"")}));
    // Unquoted lines are trimmed and split at commas into separate values. An empty line stays as
    // one empty value, and the surrounding quotes are removed from "x".
    EXPECT_EQ(readExportSettings(path), (QStringList{QStringLiteral("a.xlsx"), QStringLiteral("甲公司"),
                                                     QStringLiteral("乙分公司"), QString(), QStringLiteral("x")}));
    // A missing file gives no value at all, not an empty list.
    EXPECT_FALSE(readExportSettings(dir.filePath(QStringLiteral("missing.ini"))).has_value());
}

// ------------------------------------------------------------------ the workbook

// A template of the outside program: a first sheet, then GDDSFP with its
// heading, old invoices, a cell beyond M and a formatted row.
QString makeTemplate(const QTemporaryDir& dir, const QString& sheetName = kPrintSheet, int oldFrom = 1)
{
    // The first sheet holds one known cell so the test can check that it survives the fill
    // untouched.
    xlsx::SheetContent readme(QStringLiteral("说明"));
    readme.setText(0, 0, QStringLiteral("票据打印模板"));
    xlsx::SheetContent sheet(sheetName);
    const QStringList heads{"序号",     "发票种类", "开票项目", "付款方类型",   "手机", "付款方名称", "证件类型",
                            "证件号码", "合计金额", "附注",     "开票项目说明", "金额", "备注",       "校验"};
    // The 14 headings fill columns A to N. N (校验) lies beyond the A to M block that the export
    // owns.
    for (int c = 0; c < heads.size(); ++c) sheet.setText(0, c, heads[c]);
    // A width of 30 on column 5 lets the test see that column settings survive the fill.
    sheet.setColumn(5, 30);
    // Four old rows start at oldFrom. A to M hold "旧r" and N holds "保留r", so the test can tell
    // cleared cells from kept ones.
    for (int r = oldFrom; r < oldFrom + 4; ++r) {
        for (int c = 0; c < 13; ++c) sheet.setText(r, c, QStringLiteral("旧%1").arg(r));
        sheet.setText(r, 13, QStringLiteral("保留%1").arg(r));
    }
    const QString path = dir.filePath(QStringLiteral("模板.xlsx"));
    QString error;
    EXPECT_TRUE(xlsx::writeWorkbook(path, {readme, sheet}, &error)) << qPrintable(error);
    return path;
}

// The template filled with a batch of two invoices, the second payer's
// identity number long enough to be shown as a rounded number if taken for one.
PrintFileOutcome fillWithBatch(const QString& path)
{
    发票打印数据 records = batchOf(2);
    // Record 1 is the first invoice. Its 18-digit number is read back in row 1, column 7, where it
    // must stay text in full.
    records[1].付款方证件号码 = QStringLiteral("440106198001011234");
    const std::vector<BatchGridRow> grid{
        {1, "房租", "100.00", "一月"}, {1, "物业费", "50.00", ""}, {2, "房租", "100.00", ""}};
    return fillPrintFile(path, batchSheetRows(QStringLiteral("10000004"), records, grid));
}

TEST(PrintFileExportWorkbook, FillsTheSheetAndLeavesEverythingElse)
{
    QTemporaryDir dir;
    // Old rows at 5 to 8 lie below empty rows 1 to 4, so clearing must go past the first empty
    // row.
    const QString path = makeTemplate(dir, kPrintSheet, 5);  // old rows below an empty stretch
    xlsx::WorkbookReader before;
    ASSERT_TRUE(before.open(path));
    // The parts are saved now so they can be compared byte for byte after the fill.
    const auto partsBefore = before.parts();

    ASSERT_EQ(fillWithBatch(path), PrintFileOutcome::Done);

    xlsx::WorkbookReader after;
    ASSERT_TRUE(after.open(path));
    EXPECT_EQ(after.sheetNames(), (QStringList{"说明", "GDDSFP"}));
    const auto sheet = after.sheet(kPrintSheet);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->text(0, 0), QStringLiteral("序号"));
    EXPECT_EQ(sheet->text(0, 13), QStringLiteral("校验"));
    ASSERT_TRUE(sheet->cell(1, 0));
    // The 序号 cell is a real number, while the identity number in column 7 is text with the "@"
    // format.
    EXPECT_TRUE(sheet->cell(1, 0)->isNumber);
    EXPECT_EQ(sheet->text(1, 0), QStringLiteral("1"));
    EXPECT_EQ(sheet->text(1, 7), QStringLiteral("440106198001011234"));
    EXPECT_FALSE(sheet->cell(1, 7)->isNumber);
    EXPECT_EQ(sheet->cell(1, 7)->format.numberFormat, QStringLiteral("@"));
    // The phone column 4 also gets the "@" text format.
    EXPECT_EQ(sheet->cell(1, 4)->format.numberFormat, QStringLiteral("@"));
    EXPECT_TRUE(sheet->cell(1, 8)->isNumber);   // 150.00
    EXPECT_TRUE(sheet->cell(1, 11)->isNumber);  // 100.00
    // Row 2 is the second line of invoice 1: it has the description but blank invoice columns and
    // an empty remark.
    EXPECT_EQ(sheet->text(2, 10), QStringLiteral("物业费"));
    EXPECT_EQ(sheet->text(2, 0), QString());
    EXPECT_EQ(sheet->text(2, 12), QString());
    // Invoice 2 starts at row 3 because invoice 1 used rows 1 and 2.
    EXPECT_EQ(sheet->text(3, 0), QStringLiteral("2"));
    // Old invoices are gone in A to M however far down they lay; N keeps its cells.
    for (int r = 4; r <= 8; ++r)
        for (int c = 0; c < 13; ++c) EXPECT_EQ(sheet->text(r, c), QString()) << r << ',' << c;
    EXPECT_EQ(sheet->text(5, 13), QStringLiteral("保留5"));
    EXPECT_EQ(sheet->text(8, 13), QStringLiteral("保留8"));
    ASSERT_TRUE(sheet->column(5));
    EXPECT_NEAR(sheet->column(5)->width, 30, 0.5);
    // The first sheet and every other part are byte for byte as they were.
    EXPECT_EQ(after.sheet(QStringLiteral("说明"))->text(0, 0), QStringLiteral("票据打印模板"));
    const auto partsAfter = after.parts();
    for (const auto& [name, bytes] : partsBefore) {
        // These are the parts the fill may rewrite: the filled sheet's part and the style part,
        // where the new cell formats live. Every other part must be present and unchanged.
        if (name.contains(QStringLiteral("sheet2")) || name.endsWith(QStringLiteral("styles.xml"))) continue;
        ASSERT_TRUE(partsAfter.count(name)) << qPrintable(name);
        EXPECT_EQ(partsAfter.at(name), bytes) << qPrintable(name);
    }
}

// Read by a spreadsheet program, as the outside program's clerk sees it: the
// identity number whole (not 4.40106E+17), the kept column beside it.
TEST(PrintFileExportWorkbook, ASpreadsheetProgramShowsTheFilledSheet)
{
    // The test is skipped when no spreadsheet program is installed to render the sheet as
    // comma-separated text.
    CORVANE_NEEDS_TOOL(test::spreadsheetProgramMissing());
    QTemporaryDir dir;
    const QString path = makeTemplate(dir, kPrintSheet, 5);
    ASSERT_EQ(fillWithBatch(path), PrintFileOutcome::Done);
    QString error;
    const QString text = test::sheetAsSpreadsheetProgramShowsIt(path, kPrintSheet, &error);
    // An empty result means the program could not render the sheet, and error says why.
    ASSERT_FALSE(text.isEmpty()) << error.toStdString();
    const QStringList lines = text.split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 4) << text.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("序号,"))) << text.toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("校验"))) << text.toStdString();
    // The identity number appears whole between commas, not shortened to a rounded number.
    EXPECT_TRUE(text.contains(QStringLiteral(",440106198001011234,"))) << text.toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral("物业费"))) << text.toStdString();
    // Row 5's A to M cells are empty after the fill, and its line still ends with the kept N cell.
    EXPECT_TRUE(lines[5].endsWith(QStringLiteral("保留5"))) << text.toStdString();
}

TEST(PrintFileExportWorkbook, TemplateWithoutTheExactSheetIsNotFilled)
{
    QTemporaryDir dir;
    // The sheet name differs from kPrintSheet only by case, so the template is refused.
    const QString path = makeTemplate(dir, QStringLiteral("gddsfp"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    // NotTemplate leaves the file byte for byte as it was. The rows passed are empty because the
    // fill never starts.
    EXPECT_EQ(fillPrintFile(path, {}), PrintFileOutcome::NotTemplate);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST(PrintFileExportWorkbook, HiddenSheetAndWindowAreShown)
{
    QTemporaryDir dir;
    const QString path = makeTemplate(dir);
    xlsx::WorkbookReader reader;
    ASSERT_TRUE(reader.open(path));
    auto parts = reader.parts();
    // The template's workbook part is edited to hide the print sheet and the workbook window, then
    // repacked into a new file.
    QString workbook = QString::fromUtf8(parts.at(QStringLiteral("xl/workbook.xml")));
    workbook.replace(QStringLiteral("<sheet name=\"GDDSFP\""),
                     QStringLiteral("<sheet name=\"GDDSFP\" state=\"hidden\""));
    workbook.replace(QStringLiteral("<workbookView "), QStringLiteral("<workbookView visibility=\"hidden\" "));
    // This guard makes sure both replacements actually matched, or the test would pass without
    // anything being hidden.
    ASSERT_TRUE(workbook.contains(QStringLiteral("state=\"hidden\"")) &&
                workbook.contains(QStringLiteral("visibility=")));
    parts[QStringLiteral("xl/workbook.xml")] = workbook.toUtf8();
    const QString hidden = dir.filePath(QStringLiteral("隐藏.xlsx"));
    {
        QFile out(hidden);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        zip::Writer writer(out);
        for (const auto& [name, bytes] : parts) ASSERT_TRUE(writer.add(name.toUtf8(), bytes, nullptr));
        ASSERT_TRUE(writer.finish(nullptr));
    }
    ASSERT_EQ(fillPrintFile(hidden, {}), PrintFileOutcome::Done);
    xlsx::WorkbookReader after;
    ASSERT_TRUE(after.open(hidden));
    const QString filled = QString::fromUtf8(after.parts().at(QStringLiteral("xl/workbook.xml")));
    // After the fill, no "hidden" text is left in the workbook part, and the first sheet is still
    // listed.
    EXPECT_FALSE(filled.contains(QStringLiteral("hidden")));
    EXPECT_TRUE(filled.contains(QStringLiteral("<sheet name=\"说明\"")));
}

TEST(PrintFileExportWorkbook, EmptyFillClearsTheOldRowsOnly)
{
    QTemporaryDir dir;
    const QString path = makeTemplate(dir);
    ASSERT_EQ(fillPrintFile(path, {}), PrintFileOutcome::Done);
    xlsx::WorkbookReader after;
    ASSERT_TRUE(after.open(path));
    const auto sheet = after.sheet(kPrintSheet);
    // An empty fill keeps the heading row and clears row 1 in A to M, while N keeps "保留1".
    EXPECT_EQ(sheet->text(0, 12), QStringLiteral("备注"));
    EXPECT_EQ(sheet->text(1, 0), QString());
    EXPECT_EQ(sheet->text(1, 13), QStringLiteral("保留1"));
    // A path that does not exist is not an Open XML package.
    EXPECT_FALSE(xlsx::isOpenXmlPackage(dir.filePath(QStringLiteral("none.xls"))));
    EXPECT_TRUE(xlsx::isOpenXmlPackage(path));
    // A missing file gives Failed, not NotTemplate.
    EXPECT_EQ(fillPrintFile(dir.filePath(QStringLiteral("none.xlsx")), {}), PrintFileOutcome::Failed);
}

}  // namespace
}  // namespace corvane::test
