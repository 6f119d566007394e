/*
 * Tests the record window's dates and main-terms templates. Covered are the day count of the term
 * label, and the single calendar MonthView1 that whichever "…" button was pressed last aims at its
 * box. Also covered are the term date buttons that follow the focus, and the templates kept as GBK
 * files in the program folder, named from the department and the type. The last tests check that
 * line breaks are stored as CRLF and shown as LF again, and that long texts open scrolled to their
 * beginning.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QScrollBar>

#include "RecordFixture.h"
#include "platform/TextFile.h"

using namespace corvane;
using namespace corvane::test;

// Both ends of the term are counted. 2020-01-01 to 2020-12-31 in the leap year 2020 is 365 days
// apart, plus one, giving 366. 2026-03-05 to 2026-03-01 is -4, plus one, giving -3.
TEST_F(RecordTest, TermLabelCountsDaysWhileBothDatesAreDates)
{
    auto* f = openRecord("新增");
    const struct {
        const char *start, *end, *label;
    } cases[] = {
        {"2020-01-01", "2020-12-31", "共 366 天"},
        {"2026-03-01", "2026-03-01", "共 1 天"},
        {"2026-03-01", "", "共 1 天"},  // a cleared date leaves the last count
        // Both ends counted: an end one day early is 0 days, earlier still negative.
        {"2026-03-02", "2026-03-01", "共 0 天"},
        {"2026-03-05", "2026-03-01", "共 -3 天"},
        {"2026-03-05", "2026-02-30", "共 -3 天"},  // not a date: the label stays
        {"2025-03-05", "2026-03-01", "共 362 天"},
        {"", "2026-03-01", "共 362 天"},
    };
    // The boxes are not reset between cases, so each case starts from the previous texts. That is
    // why a cleared or impossible date shows the previous count.
    for (const auto& c : cases) {
        f->Text1[5]->setText(c.start);
        f->Text1[6]->setText(c.end);
        EXPECT_EQ(f->Label1[17]->text(), QString::fromUtf8(c.label)) << c.start << " " << c.end;
    }
}

TEST_F(RecordTest, OneCalendarServesTheBoxThatOpenedItLast)
{
    auto* f = openRecord("新增");
    // Each box's "…" shows while the keyboard is in that box.
    tabTo(f->Text1[5]);
    press(f->Command13);
    EXPECT_TRUE(shown(f->MonthView1));
    EXPECT_EQ(f->MonthView1->selectedDate(), kToday);
    tabTo(f->Text1[6]);
    // With the calendar open for the start box, the end box's button aims the calendar at its own
    // box and closes it. The next press opens it again.
    press(f->Command14);  // retargeted and closed
    EXPECT_FALSE(shown(f->MonthView1));
    press(f->Command14);
    EXPECT_TRUE(shown(f->MonthView1));
    // The calendar opens just below the frame of the end date box.
    EXPECT_EQ(f->MonthView1->y(), f->Shape1[6]->y() + f->Shape1[6]->height());
    emit f->MonthView1->clicked(QDate(2027, 3, 4));
    EXPECT_EQ(f->Text1[6]->text(), "2027-03-04");
    EXPECT_FALSE(shown(f->MonthView1));
}

TEST_F(RecordTest, TermDateButtonsFollowTheFocusUntilSubmission)
{
    auto* f = openRecord("新增");
    tabTo(f->Text1[5]);
    EXPECT_TRUE(shown(f->Command13));
    EXPECT_FALSE(shown(f->Command14));
    tabTo(f->Text1[6]);
    EXPECT_FALSE(shown(f->Command13));
    EXPECT_TRUE(shown(f->Command14));
    // Giving Command9 the text 流转情况 makes the window treat the contract as submitted, and after
    // that neither term button shows.
    f->Command9->setText("流转情况");
    tabTo(f->Text1[5]);
    EXPECT_FALSE(shown(f->Command13));
    EXPECT_FALSE(shown(f->Command14));
}

TEST_F(RecordTest, MainTermsTemplatesAreGbkFilesPerDepartmentAndType)
{
    auto* f = openRecord("新增");
    f->Text1[7]->setText("第一条 付款\n第二条 工期\n");
    press(f->Command17);
    EXPECT_EQ(lastText(), "请选择合同类型");  // asked first, then refused

    f->Text1[3]->setText("T1 工程合同");
    press(f->Command17);
    // The file name joins the department text, the type text and 主要条款.TXT with no separator
    // between them.
    const QString path = QDir(programFolder()).filePath("D01 财务部T1 工程合同主要条款.TXT");
    EXPECT_TRUE(QFileInfo::exists(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Written in GBK with CRLF ending every line. The text's final newline leaves an empty last
    // line, hence the double CRLF at the end.
    EXPECT_EQ(file.readAll(), toGbk("第一条 付款\r\n第二条 工期\r\n\r\n"));
    file.close();

    // Into an empty box the same text comes back; a second use appends.
    f->Text1[7]->setText("");
    press(f->Command29);
    EXPECT_EQ(f->Text1[7]->text(), "第一条 付款\n第二条 工期\n");
    press(f->Command29);
    // A second load appends the template after an empty line.
    EXPECT_EQ(f->Text1[7]->text(), "第一条 付款\n第二条 工期\n\n第一条 付款\n第二条 工期\n");

    // Leading empty lines are dropped only while the box is empty; another
    // department reads another file, and a missing one says nothing.
    ASSERT_TRUE(writeGbkLines(path, {"", "", "甲", "", "乙"}));
    f->Text1[7]->setText("");
    press(f->Command29);
    // Only the leading empty lines are dropped; the empty line between 甲 and 乙 stays.
    EXPECT_EQ(f->Text1[7]->text(), "甲\n\n乙");
    f->Text3->setText("D02 工程部");
    boxes().clear();
    press(f->Command29);
    // D02 has no template file, so nothing is shown and the text is left as it was.
    EXPECT_TRUE(boxes().isEmpty());
    EXPECT_EQ(f->Text1[7]->text(), "甲\n\n乙");
}

// A template another program saved as ".txt" is the same file.
TEST_F(RecordTest, MainTermsTemplateIsFoundWhateverItsLetterCase)
{
    // Saved under a lower-case extension. Loading finds it, and saving rewrites the same file, so
    // no second .TXT appears.
    const QString lower = QDir(programFolder()).filePath("D01 财务部T1 工程合同主要条款.txt");
    ASSERT_TRUE(writeGbkLines(lower, {"第一条 付款"}));
    auto* f = openRecord("新增");
    f->Text1[3]->setText("T1 工程合同");
    press(f->Command29);
    EXPECT_EQ(f->Text1[7]->text(), "第一条 付款");
    f->Text1[7]->setText("第二条 工期");
    press(f->Command17);
    EXPECT_EQ(readGbkFile(lower).value(), "第二条 工期\n");
    EXPECT_EQ(QDir(programFolder()).entryList({"*主要条款*"}), QStringList{"D01 财务部T1 工程合同主要条款.txt"});
}

TEST_F(RecordTest, NameAndMainTermsAreStoredWithTheFamilysLineBreaks)
{
    auto* f = openRecord("新增");
    fillNew(*f);
    f->Text1[1]->setText("HT-1");
    f->Text1[0]->setText("保洁\n服务");
    f->Text1[7]->setText("一\n二");
    press(f->Command2);
    // The line breaks typed as LF are stored as CRLF, and Form_Activate shows them as LF again.
    EXPECT_EQ(contractRow("HT-1").text("合同名称"), "保洁\r\n服务");
    EXPECT_EQ(contractRow("HT-1").text("主要条款"), "一\r\n二");
    f->Form_Activate();
    EXPECT_EQ(f->Text1[0]->text(), "保洁\n服务");
}

TEST_F(RecordTest, ALongNameOpensAtItsBeginning)
{
    const QString name =
        QStringLiteral("某某物业管理有限公司第一分公司").repeated(4) + QStringLiteral("年度综合维修合同");
    // Names and terms long enough to scroll, so a window opened on the end of the text would show
    // a nonzero cursor position or scroll value.
    addContract("A", "D01", "T1", "未提交", {{"合同名称", name}, {"对方单位", name}, {"主要条款", name.repeated(8)}});
    auto* f = openRecord("修改", "A");
    f->show();
    QApplication::processEvents();
    for (const int box : {0, 2, 7}) {
        ASSERT_TRUE(f->Text1[size_t(box)]->toPlainText().startsWith(name));
        EXPECT_EQ(f->Text1[size_t(box)]->textCursor().position(), 0) << box;
        EXPECT_EQ(f->Text1[size_t(box)]->horizontalScrollBar()->value(), 0) << box;
        EXPECT_EQ(f->Text1[size_t(box)]->verticalScrollBar()->value(), 0) << box;
    }
}
