// The HTTP service and the decoders of the electronic-invoice exchange: the
// exact request on the wire, each reply mode, no server, no answer, and the
// Base64 and GBK decoders.
#include <gtest/gtest.h>

#include "platform/Http.h"
#include "platform/TextFile.h"
#include "testsupport/LocalHttpServer.h"
#include "testsupport/ServiceDoubles.h"

namespace corvane::test {
namespace {

// Each test starts from fresh services, so message boxes shown by an earlier test are not counted.
// Each test also owns a local server that takes its scripted replies in order and records the
// requests it receives.
class HttpPostTest : public ::testing::Test {
protected:
    void SetUp() override { resetServices(); }
    LocalHttpServer server;
};

TEST_F(HttpPostTest, SendsTheFormWithItsLengthInOctetsAndReturnsTheTextByItsCharset)
{
    // The reply is encoded in GBK and says so in its content type, so a correct result shows the
    // charset was honoured rather than UTF-8 assumed.
    server.replies.push_back({true, 200, "text/xml; charset=GBK", toGbk(QStringLiteral("<msg>开具成功</msg>"))});
    const QString body = QStringLiteral("nextContent=<GMF_MC>翠湖</GMF_MC>");
    const QVariant reply = HttpPost(server.url(), body, 1);
    EXPECT_EQ(reply.toString(), "<msg>开具成功</msg>");
    ASSERT_EQ(server.received.size(), 1);
    const ReceivedRequest& r = server.received[0];
    EXPECT_EQ(r.requestLine, "POST /fpkj HTTP/1.1");
    EXPECT_EQ(r.header("Content-Type"), QList<QByteArray>{"application/x-www-form-urlencoded"});
    // 31 characters, 35 octets: each Chinese character is three in UTF-8.
    EXPECT_EQ(r.header("Content-Length"), QList<QByteArray>{"35"});
    // The body goes out as the UTF-8 bytes of the text, with the angle brackets left unescaped.
    EXPECT_EQ(r.body, body.toUtf8());
    // A successful call shows no message box.
    EXPECT_TRUE(doubles().boxes->shown.isEmpty());
}

TEST_F(HttpPostTest, ModesGiveTextBytesOrGbkText)
{
    const QByteArray gbk = toGbk(QStringLiteral("成功"));
    // Four replies are queued for the four calls and taken in order: the first is UTF-8, the rest
    // are GBK.
    for (int mode : {1, 2, 3, 4})
        server.replies.push_back({true, 200, "text/plain", mode == 1 ? QByteArray("好") : gbk});
    EXPECT_EQ(HttpPost(server.url(), QStringLiteral("a"), 1).toString(), "好");  // UTF-8 without a charset
    // Mode 2 hands back the raw bytes untouched.
    EXPECT_EQ(HttpPost(server.url(), QStringLiteral("a"), 2).toByteArray(), gbk);
    // Mode 3 decodes as GBK even though the content type names no charset.
    EXPECT_EQ(HttpPost(server.url(), QStringLiteral("a"), 3).toString(), "成功");
    // Mode 4 yields an empty text for this reply.
    EXPECT_EQ(HttpPost(server.url(), QStringLiteral("a"), 4).toString(), "");
}

TEST_F(HttpPostTest, AnErrorStatusStillGivesTheReplyText)
{
    server.replies.push_back({true, 500, "text/plain", "failed"});
    // A 500 status is not treated as a failure: the body still comes back as text.
    EXPECT_EQ(HttpPost(server.url(), QStringLiteral("a"), 1).toString(), "failed");
}

TEST_F(HttpPostTest, NoServerOrABadAddressIsShownAndGivesAnEmptyText)
{
    // The server is destroyed at the end of the inner block, leaving a URL where nothing listens.
    QString closed;
    {
        LocalHttpServer gone;
        closed = gone.url();
    }
    EXPECT_EQ(HttpPost(closed, QStringLiteral("a"), 1).toString(), "");
    EXPECT_EQ(HttpPost(QStringLiteral("not an address"), QStringLiteral("a"), 1).toString(), "");
    // Each failing call shows one box, so two failures give two boxes; the second box is titled
    // with the application's title.
    ASSERT_EQ(doubles().boxes->shown.size(), 2);
    EXPECT_FALSE(doubles().boxes->shown[0].text.isEmpty());
    EXPECT_EQ(doubles().boxes->shown[1].title, AppTitle());
}

TEST_F(HttpPostTest, NoAnswerEndsAtTheTimeOutWithItsOwnText)
{
    ScriptedReply silent;
    silent.answer = false;
    server.replies.push_back(silent);
    // The extra arguments set the wait and the text shown when it runs out. The server still
    // records the request, so the failure lies in the missing answer, not in the sending.
    EXPECT_EQ(HttpPost(server.url(), QStringLiteral("a"), 1, 300, QStringLiteral("没有应答")).toString(), "");
    ASSERT_EQ(doubles().boxes->shown.size(), 1);
    EXPECT_EQ(doubles().boxes->shown[0].text, "没有应答");
    EXPECT_EQ(server.received.size(), 1);
}

// A reply longer than the limit is refused unread, the service named.
TEST_F(HttpPostTest, AReplyOverTheLimitIsRefusedNamingTheService)
{
    // One byte over the limit is refused, and the message names the URL that sent it.
    server.replies.push_back({true, 200, "text/plain", QByteArray(kMaxReplyBytes + 1, 'x')});
    EXPECT_EQ(HttpPost(server.url(), QStringLiteral("a"), 1).toString(), "");
    ASSERT_EQ(doubles().boxes->shown.size(), 1);
    EXPECT_EQ(doubles().boxes->shown[0].text, QStringLiteral("服务 %1 的回复超过 16 MB，不予处理").arg(server.url()));

    server.replies.push_back({true, 200, "text/plain", QByteArray(kMaxReplyBytes, 'x')});
    // A reply of exactly the limit is accepted whole, read here as bytes through mode 2.
    EXPECT_EQ(HttpPost(server.url(), QStringLiteral("a"), 2).toByteArray().size(), kMaxReplyBytes);

    // The transport gives up as soon as the reply is known to be too long.
    HttpRequest request;
    request.url = server.url();
    // A limit set on the request overrides the default, so the boundary can be tested with small
    // replies.
    request.maxReplyBytes = 100;
    for (int size : {100, 101}) {
        server.replies.push_back({true, 200, "text/plain", QByteArray(size, 'x')});
        const HttpResponse r = Http::service().post(request);
        // At 100 bytes the reply counts as answered; at 101 the service reports no answer, with
        // the same error text the public call shows.
        EXPECT_EQ(r.answered, size == 100) << size;
        EXPECT_EQ(r.error, size == 100 ? QString() : replyTooLargeText(request.url, 100)) << size;
    }

    // A transport of another kind is held to the same limit.
    struct Huge : HttpService {
        HttpResponse post(const HttpRequest&) override
        {
            HttpResponse r;
            r.answered = true;
            r.status = 200;
            r.body = QByteArray(kMaxReplyBytes + 1, 'x');
            return r;
        }
    };
    // The installed service is used by every HttpPost until it is cleared on the last line.
    Http::setService(std::make_unique<Huge>());
    EXPECT_EQ(HttpPost(QStringLiteral("http://e.example/fpkj"), QStringLiteral("a"), 1).toString(), "");
    EXPECT_EQ(doubles().boxes->shown.last().text,
              replyTooLargeText(QStringLiteral("http://e.example/fpkj"), kMaxReplyBytes));
    // Clears the installed service so that it does not outlive this test.
    Http::setService(nullptr);
}

TEST(Base64Decode, DecodesTheDataBeforeTheFirstEqualsSignSkippingOtherCharacters)
{
    struct Case {
        const char* text;
        QByteArray bytes;
    } cases[] = {
        {"", ""},
        {"TWFu", "Man"},
        {"TWE=", "Ma"},
        {"TQ==", "M"},
        {"TWE", "Ma"},               // a final group of three gives two bytes
        {"TQ", "M"},                 // of two, one
        {"T", ""},                   // a lone character gives nothing
        {"TWFu\r\nTWFu", "ManMan"},  // line breaks are skipped
        {" TW Fu ", "Man"},          // so are blanks
        {"TQ==TWFu", "M"},           // nothing after the first "="
        {"+/+/", QByteArray("\xfb\xff\xbf", 3)},
    };
    // Decoding stops at the first '=' and skips characters outside the Base64 alphabet. Blanks and
    // line breaks therefore vanish, and a short final group yields only the bytes it fully
    // carries.
    for (const Case& c : cases) EXPECT_EQ(Base64Decode(QString::fromLatin1(c.text)), c.bytes) << c.text;
    const QByteArray long_ = QByteArray(200, 'x') + toGbk(QStringLiteral("发票"));
    QString wrapped = QString::fromLatin1(long_.toBase64());
    // Inserts a CRLF after every 76 encoded characters; each insertion lengthens the text by two,
    // hence the step of 78.
    for (int at = 76; at < wrapped.size(); at += 78) wrapped.insert(at, QStringLiteral("\r\n"));
    EXPECT_EQ(Base64Decode(wrapped), long_);
}

TEST(BytesToBstr, ReadsGbkPairsAndDropsALoneLeadByte)
{
    // GBK pairs decode to their characters, while single ASCII bytes pass through as they are.
    EXPECT_EQ(BytesToBstr(toGbk(QStringLiteral("A发票1"))), "A发票1");
    // Three bytes keep the first character's pair plus a lone lead byte, which is dropped.
    EXPECT_EQ(BytesToBstr(toGbk(QStringLiteral("发票")).left(3)), "发");
    // An invalid pair becomes a single '?', and the byte after it still decodes.
    EXPECT_EQ(BytesToBstr(QByteArray("\xff\xff", 2) + "a"), "?a");
    EXPECT_EQ(BytesToBstr(QByteArray()), "");
}

TEST(DecodeReplyText, TakesTheCharsetOfTheContentType)
{
    const QString text = QStringLiteral("开具成功");
    // With no charset the reply is read as UTF-8. Quoted names, the gb2312 alias and no space
    // after the semicolon are all accepted, and an unknown charset falls back to UTF-8.
    EXPECT_EQ(decodeReplyText(text.toUtf8(), "text/xml"), text);
    EXPECT_EQ(decodeReplyText(text.toUtf8(), "text/xml; charset=utf-8"), text);
    EXPECT_EQ(decodeReplyText(toGbk(text), "text/xml;charset=\"gb2312\""), text);
    EXPECT_EQ(decodeReplyText(toGbk(text), "text/xml; charset=GBK"), text);
    EXPECT_EQ(decodeReplyText(text.toUtf8(), "text/xml; charset=x-unknown"), text);
    EXPECT_EQ(decodeReplyText("caf\xe9", "text/plain; charset=ISO-8859-1"), QString::fromLatin1("caf\xe9"));
}

}  // namespace
}  // namespace corvane::test
