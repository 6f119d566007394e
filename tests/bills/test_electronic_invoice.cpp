// The electronic invoice: the request body, byte for byte, as a server on
// 127.0.0.1 receives it; the service's replies (issued with GBK Base64 and
// CDATA, refused, empty, none at all, content in lines); and the issued
// invoice stored whole or not at all.
#include <gtest/gtest.h>

#include <QUrlQuery>

#include "BillAfterReceiptFixture.h"
#include "bills/BillFinishing.h"
#include "bills/ElectronicInvoice.h"
#include "platform/Http.h"
#include "platform/TextFile.h"
#include "testsupport/LocalHttpServer.h"

namespace corvane::test {
namespace {

using namespace corvane::receipts;

const QString kIssuedText = QStringLiteral("成功");
const QString kServerDown = QStringLiteral("电子发票开具失败，可能是服务器没有工作，请改用纸质发票开具");
const QString kBadSettings = QStringLiteral("电子发票开具失败，可能是设置参数不正确，请改用纸质发票开具");
const QString kDone = QStringLiteral("收款处理完成,电子发票已开具!");

// The service's reply: a message and the invoice as GBK text in Base64.
QByteArray serviceReply(const QString& message, const QString& invoiceXml, int lineLength = 0)
{
    // Encoding to GBK before Base64 matches how parseIssuedInvoice reads the content back, as the
    // reply test at the end shows with the same two steps.
    QByteArray b64 = toGbk(invoiceXml).toBase64();
    // Each step jumps lineLength plus the two inserted bytes, so every line keeps lineLength
    // characters: with 16, breaks go in at 16, then 34, then 52, leaving characters 18 to 33 as
    // the second line.
    if (lineLength > 0)
        for (qsizetype at = lineLength; at < b64.size(); at += lineLength + 2) b64.insert(at, "\r\n");
    // The message is placed as raw UTF-8, unescaped, under returnStateInfo/returnMessage, and the
    // Base64 under data/content.
    return "<interface><returnStateInfo><returnMessage>" + message.toUtf8() +
           "</returnMessage></returnStateInfo><data><content>" + b64 + "</content></data></interface>";
}

// The code and PDF address come wrapped in CDATA and the SP address in square brackets; the stored
// bill expects both without the wrapping, and the PDF address with its Chinese file name intact.
const QString kInvoice = QStringLiteral(
    "<FPQQLSH>Q1</FPQQLSH><FP_DM><![CDATA[044031900111]]></FP_DM><FP_HM>12345678</FP_HM><JYM>J</JYM>"
    "<PDF_URL><![CDATA[http://e.example/发票.pdf?id=7]]></PDF_URL><SP_URL>[http://e.example/sp]</SP_URL>");

// Every test here points the invoice service setting at the fixture's local server and starts from
// a prepared bill after receipt.
class ElectronicInvoice : public BillAfterReceipt {
protected:
    void SetUp() override
    {
        BillAfterReceipt::SetUp();
        // Without this return, a failed base SetUp would go on to write the setting into a
        // database that may not be there.
        if (HasFatalFailure()) return;
        exec(QStringLiteral("INSERT INTO 系统设置表 (名称, 值) VALUES ('电子发票接口URL', ?)"), {server.url()});
        // eInvoiceTimeoutMs() is assignable shared state, so both SetUp and TearDown put it back
        // to 60000; otherwise a case that lowers it to 400 would leak into later tests.
        eInvoiceTimeoutMs() = 60000;
    }
    void TearDown() override
    {
        eInvoiceTimeoutMs() = 60000;
        BillAfterReceipt::TearDown();
    }
    // setChecked emits no clicked signal in Qt, so clickedAsSet is called after it to run what a
    // click on the first Option2 button would.
    frm合同收款* electronicBill()
    {
        auto* w = preparedBill();
        w->Option2[0]->setChecked(true);
        clickedAsSet(w->Option2[0]);
        return w;
    }
    // Replies are queued and handed out in order, one per request; the fields are whether to
    // answer, status, content type and body.
    void reply(const QByteArray& body, const QByteArray& type = "text/xml; charset=utf-8")
    {
        server.replies.push_back({true, 200, type, body});
    }
    // Both counts skip the fixture's own book 'B1', so they count only what an invoice added.
    int bills() const { return count(QStringLiteral("SELECT COUNT(*) FROM 票据 WHERE 入库单编号 <> 'B1'")); }
    int books() const { return count(QStringLiteral("SELECT COUNT(*) FROM 票据入库单 WHERE 入库单编号 <> 'B1'")); }
    LocalHttpServer server;
};

// Exactly what the server must receive after the form prefix, including the space before KPLX and
// the unescaped apostrophe. The 800.00 total splits at rate 0.06 into 800 / 1.06 = 754.716981 as
// unit price, 754.72 net and 45.28 tax. The second item carries only the extra line's 摘要 in GGXH.
const QString kPlainBody = QStringLiteral(
    "nextContent=<GMF_NSRSBH></GMF_NSRSBH><GMF_MC>O'Brien 物业</GMF_MC><GMF_DZDH></GMF_DZDH><GMF_YHZH>建设银行 "
    "6217</GMF_YHZH>"
    "<KPR>王芳</KPR><SKR>王芳</SKR><FHR>王芳</FHR> <KPLX>0</KPLX><YFP_DM></YFP_DM><YFP_HM></YFP_HM>"
    "<JSHJ>800.00</JSHJ><HJJE>754.72</HJJE><HJSE>45.28</HJSE><KCE></KCE><BZ></BZ><GMF_SJH>13800000000</GMF_SJH>"
    "<GMF_DZYX></GMF_DZYX><FPT_ZH></FPT_ZH><HYLX>0</HYLX><BY1></BY1><BY2></BY2><BY3></BY3><BY4></BY4><BY5></BY5>"
    "<BY6></BY6><BY7></BY7><BY8></BY8><BY9></BY9><BY10></BY10>"
    "<COMMON_FPKJ_XMXXS class='COMMON_FPKJ_XMXX' size='2'>"
    "<COMMON_FPKJ_XMXX><FPHXZ>0</FPHXZ><SPBM>SKWY01</SPBM><ZXBM></ZXBM><YHZCBS></YHZCBS><LSLBS></LSLBS><ZZSTSGL></"
    "ZZSTSGL>"
    "<XMMC>税控物业服务费</XMMC><GGXH></GGXH><DW></DW><XMSL>1</XMSL><XMDJ>754.716981</XMDJ><XMJE>754.72</XMJE>"
    "<SL>0.06</SL><SE>45.28</SE><BY1></BY1><BY2></BY2><BY3></BY3><BY4></BY4><BY5></BY5><BY6></BY6></COMMON_FPKJ_XMXX>"
    "<COMMON_FPKJ_XMXX><FPHXZ>0</FPHXZ><SPBM></SPBM><ZXBM></ZXBM><YHZCBS></YHZCBS><LSLBS></LSLBS><ZZSTSGL></ZZSTSGL>"
    "<XMMC></XMMC><GGXH>2026年1月</GGXH><DW></DW><XMSL></XMSL><XMDJ></XMDJ><XMJE></XMJE>"
    "<SL></SL><SE></SE><BY1></BY1><BY2></BY2><BY3></BY3><BY4></BY4><BY5></BY5><BY6></BY6></COMMON_FPKJ_XMXX>"
    "</COMMON_FPKJ_XMXXS></REQUEST_COMMON_FPKJ>");

TEST_F(ElectronicInvoice, IssuedInvoiceIsRequestedExactlyAndStoredWithBookBillLinesAndReceipts)
{
    reply(serviceReply(QStringLiteral("开具成功"), kInvoice));
    auto* w = electronicBill();
    w->Text1[4]->setText(QStringLiteral("13800000000"));
    // A line without an item is sent but gets no line stored.
    changeLinesBeforeFinishing([](std::vector<InvoiceLine>& lines) {
        // A line holding only 摘要 is still sent as a second item, which is why kPlainBody has
        // size='2', but it gets no row in 票据开票数据.
        InvoiceLine noItem;
        noItem.摘要 = QStringLiteral("2026年1月");
        lines.push_back(noItem);
    });
    bool disabledWhileWaiting = false;
    // onRequest runs while the request is being served, so it records whether the window is
    // disabled during the wait.
    server.onRequest = [&] { disabledWhileWaiting = !w->isEnabled(); };
    w->Command1->click();

    ASSERT_EQ(server.received.size(), 1);
    const ReceivedRequest& r = server.received[0];
    EXPECT_EQ(QString::fromUtf8(r.body), kPlainBody);
    // Content-Length must be the UTF-8 byte count, which is larger than the character count
    // because each Chinese character takes three bytes.
    EXPECT_EQ(r.header("Content-Length"), QList<QByteArray>{QByteArray::number(kPlainBody.toUtf8().size())});
    EXPECT_EQ(r.header("Content-Type"), QList<QByteArray>{"application/x-www-form-urlencoded"});
    EXPECT_TRUE(disabledWhileWaiting);
    EXPECT_TRUE(w->isEnabled());
    EXPECT_EQ(boxTexts(), QStringList{kDone});

    // The book is named after the invoice code and takes its type from 票据类型 code '03'; the column
    // helper joins fields with '/'.
    EXPECT_EQ(column(QStringLiteral("SELECT 入库单编号, 票据类型编号 FROM 票据入库单 WHERE 入库单编号 <> 'B1'")),
              QStringList{"044031900111/03"});
    EXPECT_EQ(
        dateTimeOf(
            selectFirst(QStringLiteral("SELECT 入库时间 FROM 票据入库单 WHERE 入库单编号 = '044031900111'"))->value(0)),
        "2026-12-10 09:30:15");
    // One row is read back; every column except the ID is checked below.
    const auto bill = selectFirst(QStringLiteral(
        "SELECT ID, 入库单编号, 票据编号, 开票部门编号, 开票日期, 付款人, 金额, 预开, 收款日期, 开票人, 收款人, "
        "收款方式, 管理处,"
        " 地址, DJ_ID, ZH_ID, 合同编号, CW_ID, 无需打印票据, 税额, 税号, 账号, PDFURL, SPURL, 手机号码, 邮箱地址, 备注"
        " FROM 票据 WHERE 入库单编号 = '044031900111'"));
    ASSERT_TRUE(bill && bill->count() > 0);
    QStringList values;
    // Starting at 1 skips the ID. Columns 4 and 8 are the two dates and 6 and 19 are amount and
    // tax, formatted as money; a NULL shows as the text "NULL", so empty text and NULL stay apart.
    for (int i = 1; i < bill->count(); ++i) {
        const QVariant v = bill->value(i);
        if (i == 4 || i == 8) values << dateTimeOf(v);
        else if (i == 6 || i == 19) values << centsText(*centsOf(v));
        else values << (v.isNull() ? QStringLiteral("NULL") : v.toString());
    }
    // 地址 is empty text while the DJ, ZH and CW ids stay NULL; 税号 is empty because GMF_NSRSBH was
    // sent empty; the e-mail is NULL because none was typed.
    EXPECT_EQ(values, (QStringList{"044031900111",
                                   "12345678",
                                   "D01",
                                   "2026-12-10 09:30:15",
                                   "O'Brien 物业",
                                   "800.00",
                                   "0",
                                   "2026-12-10 09:30:15",
                                   "王芳",
                                   "王芳",
                                   "现金",
                                   "GL01",
                                   "",
                                   "NULL",
                                   "NULL",
                                   "HT-1",
                                   "NULL",
                                   "0",
                                   "45.28",
                                   "",
                                   "建设银行 6217",
                                   "http://e.example/发票.pdf?id=7",
                                   "http://e.example/sp",
                                   "13800000000",
                                   "NULL",
                                   "NULL"}));
    // The stored line must point at this bill's ID; only the first item is stored, as the extra
    // line has no item.
    const qint64 id = bill->value(0).toLongLong();
    EXPECT_EQ(column(QStringLiteral(
                  "SELECT 票据ID, 项目, 摘要, 不含税金额 FROM 票据开票数据 WHERE 入库单编号 = '044031900111'")),
              QStringList{QStringLiteral("%1/物业服务费//754.72").arg(id)});
    // Both instalments' receipts carry the issued number and the invoice code as their book.
    EXPECT_EQ(receipts(), (QStringList{receipt(a, "30000", "12345678", "044031900111"),
                                       receipt(b, "50000", "12345678", "044031900111")}));
    // After success the grid is reset to one row and Picture4 is hidden; every failing test below
    // expects it still visible.
    EXPECT_EQ(w->MSFlexGrid2->Rows(), 1);
    EXPECT_FALSE(w->Picture4->isVisibleTo(w));
}

TEST_F(ElectronicInvoice, ASecondInvoiceOfTheSameCodeAddsNoBookAndWithoutATypeTheBookHasNone)
{
    // With type '03' gone, the book is still written but its type stays empty.
    exec(QStringLiteral("DELETE FROM 票据类型 WHERE 票据类型代号 = '03'"));
    // Same invoice code, new number, so the second receipt reuses the first book.
    const QString second = QString(kInvoice).replace(QStringLiteral("12345678"), QStringLiteral("12345679"));
    reply(serviceReply(kIssuedText, kInvoice));
    reply(serviceReply(kIssuedText, second));
    electronicBill()->Command1->click();
    FormRegistry::instance().unloadAll();
    exec(QStringLiteral("DELETE FROM 合同收款记录"));  // the same instalments again
    auto* w = electronicBill();
    // An e-mail but no mobile: 邮箱地址 is stored and 手机号码 stays NULL.
    w->Text1[5]->setText(QStringLiteral("a@b.cn"));
    w->Text5[4]->setText(QStringLiteral("请开专票"));
    // The quantity shows as the clerk typed it and is sent as the number it
    // is; an amount no clerk could leave empty with its tax.
    typeIntoLine(w, 1, col::数量, QStringLiteral("\uFF12.\uFF15"));
    EXPECT_EQ(w->MSFlexGrid2->TextMatrix(1, col::数量), QStringLiteral("\uFF12.\uFF15"));
    // An empty amount is stored as zero, as the 0.000000 below shows.
    changeLinesBeforeFinishing([](std::vector<InvoiceLine>& lines) { lines[0].金额 = LineValue(); });
    w->Command1->click();
    ASSERT_EQ(server.received.size(), 2);
    // The remark is sent as BZ, yet 备注 on the stored bill stays NULL.
    EXPECT_TRUE(server.received[1].body.contains("<BZ>请开专票</BZ>"));
    EXPECT_TRUE(server.received[1].body.contains("<XMSL>2.5</XMSL>"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 票据 WHERE 票据编号 = '12345679' AND 备注 IS NULL")), 1);
    const auto line = selectFirst(QStringLiteral("SELECT 数量, 金额 FROM 票据开票数据 WHERE 票据编号 = '12345679'"));
    // numberOf gives six decimals, so the full-width 2.5 is stored as 2.500000.
    EXPECT_EQ(numberOf(line->value(0)), "2.500000");
    EXPECT_EQ(numberOf(line->value(1)), "0.000000");
    EXPECT_EQ(boxTexts(), (QStringList{kDone, kDone}));
    EXPECT_EQ(column(QStringLiteral("SELECT 入库单编号, 票据类型编号 FROM 票据入库单 WHERE 入库单编号 <> 'B1'")),
              QStringList{"044031900111/"});
    EXPECT_EQ(bills(), 2);
    EXPECT_EQ(column(QStringLiteral("SELECT 手机号码, 邮箱地址 FROM 票据 WHERE 票据编号 = '12345679'")),
              QStringList{"/a@b.cn"});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 票据 WHERE 票据编号 = '12345679' AND 手机号码 IS NULL")), 1);
}

TEST_F(ElectronicInvoice, RepliesThatIssueNothingWriteNothing)
{
    // Each case pairs a scripted reply with the boxes the clerk must see. The over-large case pads
    // a valid reply with kMaxReplyBytes spaces, so it passes the limit by the reply's own length,
    // and the message names the address and the limit.
    struct Case {
        const char* what;
        ScriptedReply reply;
        QStringList boxes;
    } cases[] = {
        {"an error reply", {true, 200, "text/xml", serviceReply(QStringLiteral("参数错误"), kInvoice)}, {kBadSettings}},
        {"成功 without an invoice",
         {true, 200, "text/xml", "<returnMessage>开具不成功</returnMessage>"},
         {kBadSettings}},
        {"成功 without a number",
         {true, 200, "text/xml", serviceReply(kIssuedText, QStringLiteral("<FP_DM>0440</FP_DM><FP_HM></FP_HM>"))},
         {kBadSettings}},
        {"an empty reply", {true, 200, "text/xml", ""}, {kServerDown}},
        {"no reply", {false, 200, "text/xml", ""}, {kEInvoiceTimeoutText, kServerDown}},
        {"a reply over 16 MB",
         {true, 200, "text/xml", serviceReply(kIssuedText, kInvoice) + QByteArray(kMaxReplyBytes, ' ')},
         {replyTooLargeText(server.url(), kMaxReplyBytes), kServerDown}},
    };
    for (const Case& c : cases) {
        // The reply that never comes is waited for briefly; every other is
        // given all the time it needs (SetUp's), however busy the machine.
        if (!c.reply.answer) eInvoiceTimeoutMs() = 400;
        server.replies.push_back(c.reply);
        auto* w = electronicBill();
        w->Command1->click();
        EXPECT_EQ(boxTexts(), c.boxes) << c.what;
        // Neither a bill nor a book is left behind, so nothing was half written.
        EXPECT_EQ(bills() + books(), 0) << c.what;
        EXPECT_TRUE(receipts().isEmpty()) << c.what;
        EXPECT_TRUE(w->isEnabled()) << c.what;
        EXPECT_TRUE(w->Picture4->isVisibleTo(w)) << c.what;
        // Forms, shown boxes and the timeout are reset, so every case starts as the first did.
        FormRegistry::instance().unloadAll();
        doubles().boxes->shown.clear();
        eInvoiceTimeoutMs() = 60000;
    }
}

// Nothing listens at the service's address: the clerk reads why, then the
// message that names the server, and nothing is written.
TEST_F(ElectronicInvoice, AServiceThatIsNotThereIsReported)
{
    // Port 1 on the loopback address has no listener here, so the connection itself fails.
    exec(QStringLiteral("UPDATE 系统设置表 SET 值 = 'http://127.0.0.1:1/fpkj' WHERE 名称 = '电子发票接口URL'"));
    auto* w = electronicBill();
    w->Command1->click();
    const QStringList shown = boxTexts();
    ASSERT_EQ(shown.size(), 2) << shown.join(QLatin1Char('|')).toStdString();
    // The first box carries the network error's own text, so only its presence is checked.
    EXPECT_FALSE(shown[0].trimmed().isEmpty());
    EXPECT_EQ(shown[1], kServerDown);
    EXPECT_EQ(bills() + books(), 0);
    EXPECT_TRUE(receipts().isEmpty());
    EXPECT_TRUE(w->isEnabled());
    EXPECT_TRUE(w->Picture4->isVisibleTo(w));
}

// The setting is there but names no service: the clerk reads that, and
// nothing is sent or written.
TEST_F(ElectronicInvoice, ASettingWithoutAnAddressIsNamed)
{
    // An empty value and one of only spaces both count as no address; the server must receive no
    // request in either case.
    for (const char* address : {"", "  "}) {
        exec(QStringLiteral("UPDATE 系统设置表 SET 值 = ? WHERE 名称 = '电子发票接口URL'"),
             {QString::fromUtf8(address)});
        auto* w = electronicBill();
        w->Command1->click();
        EXPECT_EQ(boxTexts(), QStringList{kEInvoiceNoAddressText}) << '"' << address << '"';
        EXPECT_TRUE(server.received.isEmpty());
        EXPECT_EQ(bills() + books(), 0);
        EXPECT_TRUE(receipts().isEmpty());
        EXPECT_TRUE(w->isEnabled());
        EXPECT_TRUE(w->Picture4->isVisibleTo(w));
        FormRegistry::instance().unloadAll();
        doubles().boxes->shown.clear();
    }
}

TEST_F(ElectronicInvoice, ContentInLinesIsDecodedWhole)
{
    // Content broken into 16-character CRLF lines, served as text/xml with no charset, must still
    // decode to the whole invoice.
    reply(serviceReply(kIssuedText, kInvoice, 16), "text/xml");
    electronicBill()->Command1->click();
    EXPECT_EQ(boxTexts(), QStringList{kDone});
    EXPECT_EQ(column(QStringLiteral("SELECT 入库单编号, 票据编号, PDFURL FROM 票据 WHERE 入库单编号 <> 'B1'")),
              QStringList{"044031900111/12345678/http://e.example/发票.pdf?id=7"});
}

TEST_F(ElectronicInvoice, NoOfficeSendsNothing)
{
    auto* w = electronicBill();
    // With no office chosen, the check runs before any request, so the server receives nothing.
    w->Combo3->clear();
    w->Command1->click();
    EXPECT_EQ(boxTexts(), QStringList{"请选择对应管理处"});
    EXPECT_TRUE(server.received.isEmpty());
}

TEST_F(ElectronicInvoice, AnInvoiceThatCannotBeStoredLeavesNothingAndIsNamedForTheClerk)
{
    // The book and the bill are written first, then a line is refused.
    failEvery(QStringLiteral("INSERT"), QStringLiteral("票据开票数据"));
    reply(serviceReply(kIssuedText, kInvoice));
    auto* w = electronicBill();
    w->Command1->click();
    // The first box is the 提示 one; the second gives the code, number and PDF address for the clerk
    // to record by hand.
    ASSERT_EQ(doubles().boxes->shown.size(), 2);
    EXPECT_EQ(doubles().boxes->shown[0].title, "提示");
    EXPECT_EQ(
        doubles().boxes->shown[1].text,
        "电子发票已开具但未能保存，请记录：发票代码044031900111，发票号码12345678，http://e.example/发票.pdf?id=7");
    // Although the book and bill were written before the line failed, none of them remains, so all
    // three writes are undone together.
    EXPECT_EQ(books(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 票据开票数据")), 0);
    EXPECT_TRUE(receipts().isEmpty());
    EXPECT_TRUE(w->Picture4->isVisibleTo(w));
}

// The service hands back an invoice that is stored already (a request sent
// again): the clerk is told so in the program's words, not in the
// database's, and this receipt writes nothing.
TEST_F(ElectronicInvoice, AnInvoiceStoredAlreadyIsToldSoAndWritesNothing)
{
    // Both requests get the same invoice back, so the second one finds code and number stored
    // already.
    reply(serviceReply(kIssuedText, kInvoice));
    reply(serviceReply(kIssuedText, kInvoice));
    electronicBill()->Command1->click();
    FormRegistry::instance().unloadAll();
    // The line count after the first receipt is kept, so it can show that the second adds no line.
    const int lines = count(QStringLiteral("SELECT COUNT(*) FROM 票据开票数据"));
    exec(QStringLiteral("DELETE FROM 合同收款记录"));  // the same instalments again
    doubles().boxes->shown.clear();
    auto* w = electronicBill();
    w->Command1->click();
    ASSERT_EQ(server.received.size(), 2);
    EXPECT_EQ(boxTexts(),
              QStringList{QStringLiteral(
                  "发票代码044031900111、发票号码12345678的电子发票已经保存过，不能重复保存，本次收款未记录")});
    // The first receipt's book and bill remain; the second adds neither, and writes no receipts.
    EXPECT_EQ(books(), 1);
    EXPECT_EQ(bills(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM 票据开票数据")), lines);
    EXPECT_TRUE(receipts().isEmpty());
    EXPECT_TRUE(w->Picture4->isVisibleTo(w));
}

TEST(EInvoiceRequestBody, SpecialCharactersReachTheServiceWholeAndLineBreaksAsThePartSays)
{
    EInvoiceRequest r;
    // In 付款人, &, < and > become entities and the CRLF is dropped, while 备注 keeps its line break
    // and apostrophe.
    r.付款人 = QStringLiteral("甲&乙<丙>\r\n公司");
    r.备注 = QStringLiteral("50% + 1\r\n第二行'");
    r.lines.resize(1);
    // A typed but empty unit price is sent as an empty XMDJ.
    r.lines[0].不含税单价 = LineValue::typed(QString(), col::不含税单价);
    const QString body = eInvoiceRequestBody(r);
    ASSERT_TRUE(body.startsWith(QStringLiteral("nextContent=")));
    // What the service reads once it has decoded the form value.
    const QString xml = QUrlQuery(body).queryItemValue(QStringLiteral("nextContent"), QUrl::FullyDecoded);
    EXPECT_TRUE(xml.contains(QStringLiteral("<GMF_MC>甲&amp;乙&lt;丙&gt;公司</GMF_MC>"))) << qPrintable(xml);
    EXPECT_TRUE(xml.contains(QStringLiteral("<BZ>50% + 1\r\n第二行'</BZ>"))) << qPrintable(xml);
    EXPECT_TRUE(body.contains(QStringLiteral("<BZ>50%25 %2B 1\r\n第二行'</BZ>")));
    EXPECT_TRUE(body.contains(QStringLiteral("size='1'")));
    EXPECT_TRUE(body.contains(QStringLiteral("<XMDJ></XMDJ>")));

    // A request without lines still closes the item list, with size='0' and no item element.
    EInvoiceRequest none;
    const QString empty = eInvoiceRequestBody(none);
    EXPECT_TRUE(empty.contains(QStringLiteral("size='0'></COMMON_FPKJ_XMXXS></REQUEST_COMMON_FPKJ>")));
    EXPECT_FALSE(empty.contains(QStringLiteral("<COMMON_FPKJ_XMXX>")));
}

TEST(IssuedInvoiceReply, TheLastContentAndTheLastElementOfANameWin)
{
    // Two content elements: only the last is decoded, even though it has no closing tag.
    const QString first = QString::fromLatin1(toGbk(QStringLiteral("<FP_DM>1</FP_DM>")).toBase64());
    const QString last = QString::fromLatin1(
        toGbk(QStringLiteral("<FP_DM>2</FP_DM><FP_HM>8</FP_HM><FP_HM>9</FP_HM><PDF_URL>[a]b</PDF_URL>")).toBase64());
    const IssuedInvoice i =
        parseIssuedInvoice(QStringLiteral("<content>") + first + QStringLiteral("</content>成功<content>") + last);
    // With a name given twice, the last wins: number 9, not 8. The brackets are dropped from
    // "[a]b", giving "ab", and a missing SP_URL reads as empty.
    EXPECT_EQ(i.code, "2");
    EXPECT_EQ(i.number, "9");
    EXPECT_EQ(i.pdfUrl, "ab");
    EXPECT_EQ(i.spUrl, "");
    // Being issued depends on the message: "成功" counts with this invoice, "success" does not.
    EXPECT_TRUE(isIssued(QStringLiteral("成功"), i));
    EXPECT_FALSE(isIssued(QStringLiteral("success"), i));
    // Text without a content tag is returned whole; with several, the last one's text is returned.
    EXPECT_EQ(replyContent(QStringLiteral("abc")), "abc");
    EXPECT_EQ(replyContent(QStringLiteral("x<content>a</content>y<content>b</content>")), "b");
}

}  // namespace
}  // namespace corvane::test
