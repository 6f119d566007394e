// What a clerk types or pastes reaches the database as the box's rule says,
// or is refused with a message before anything is written.
#include <gtest/gtest.h>

#include "RecordFixture.h"
#include "contracts/ContractStore.h"
#include "contracts/RecordSheet.h"
#include "platform/InputRules.h"
#include "testsupport/HostileInput.h"

using namespace corvane;
using namespace corvane::test;

// Types each text from hostileTexts into four Text1 boxes. The expected value is what the box's
// single-line or multi-line rule keeps. When that exceeds maxLength, the box must stay empty and
// show tooLongMessage instead. Saving with Command2 must then show no box, and each column must
// hold toStoredText of its box.
TEST_F(RecordTest, HostileTextsAreStoredAsTheBoxesKeepThemOrRefused)
{
    struct Box {
        const char* column;
        int index;
        bool multiLine;
    };
    const Box boxes_[] = {{"合同名称", 0, true}, {"主要条款", 7, true}, {"对方签约人", 8, false}, {"签约人", 9, false}};
    int n = 0;
    for (const QString& hostile : hostileTexts()) {
        SCOPED_TRACE(hostile.left(20).toStdString());
        // Every hostile text gets a fresh window, so no earlier typing or refusal carries over.
        FormRegistry::instance().unloadAll();
        auto* f = openRecord("新增");
        fillNew(*f);
        const QString number = QStringLiteral("H-%1").arg(++n);
        f->Text1[1]->setText(number);
        std::map<QString, QString> expected;
        for (const Box& b : boxes_) {
            TextBox* box = f->Text1[size_t(b.index)];
            box->setText(QString());
            boxes().clear();
            box->insertTyped(hostile);
            const QString kept = b.multiLine ? multiLineText(hostile) : singleLineText(hostile);
            if (box->maxLength() > 0 && kept.size() > box->maxLength()) {
                EXPECT_EQ(box->text(), QString()) << b.column;
                EXPECT_EQ(lastText(), tooLongMessage(box->maxLength())) << b.column;
                // Only the name box is refilled after a refusal, so the save still has a name to
                // store.
                if (b.index == 0) box->setText(QStringLiteral("名称"));
            } else {
                EXPECT_EQ(box->text(), kept) << b.column;
            }
            expected[QString::fromUtf8(b.column)] = contract::toStoredText(box->text());
        }
        boxes().clear();
        press(f->Command2);
        EXPECT_TRUE(boxes().isEmpty()) << lastText().toStdString();
        const Row r = contractRow(number);
        for (const auto& [column, text] : expected) EXPECT_EQ(r.text(column), text) << column.toStdString();

        // The counterparty panel's one-line boxes.
        press(f->Command4);
        f->Text4[1]->clear();
        f->Text4[1]->insert(hostile);
        // The bank box ends empty when the filtered text is longer than 100 characters; otherwise
        // it holds the single-line text.
        const QString bank = singleLineText(hostile).size() > 100 ? QString() : singleLineText(hostile);
        EXPECT_EQ(f->Text4[1]->text(), bank);
        press(f->Command21);
        EXPECT_EQ(contractRow(number).text("对方开户行"), bank);
    }
}

// Refused template names write nothing. A department text that leads out of the program folder is
// refused with a message naming the file. Terms holding a character that GBK cannot encode are
// refused with a message that quotes that character.
TEST_F(RecordTest, TemplateNamesThatLeaveTheProgramFolderOrTextGbkCannotHoldWriteNothing)
{
    auto* f = openRecord("新增");
    f->Text1[3]->setText("T1 工程合同");
    f->Text1[7]->setText("第一条 付款");
    f->Text3->setText("../../x 部门");
    doubles().boxes->answers = {vbYes};
    press(f->Command17);
    // The refusal comes in the error box form, with error number 0 and the rejected file name in
    // the description.
    EXPECT_EQ(lastText(), "错误号：0\n错误描述：无法用“../../x 部门T1 工程合同主要条款.TXT”作为模板文件名");
    EXPECT_TRUE(QDir(programFolder()).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QDir(programFolder()).filePath("../../x 部门T1 工程合同主要条款.TXT")));

    f->Text3->setText("D01 财务部");
    f->Text1[7]->setText("第一条 付款😀");
    doubles().boxes->answers = {vbYes};
    press(f->Command17);
    EXPECT_TRUE(lastText().contains("😀")) << lastText().toStdString();
    EXPECT_TRUE(QDir(programFolder()).entryList(QDir::Files).isEmpty());
}
