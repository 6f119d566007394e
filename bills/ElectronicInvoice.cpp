/*
 * Builds the form body that asks the service to issue an invoice, and reads the issued invoice
 * back from the reply. The body is XML elements concatenated in a fixed order, with empty
 * placeholder elements and one COMMON_FPKJ_XMXX block per line; it is then form-encoded after
 * "nextContent=". A reply goes through replyContent, Base64 and byte-to-text decoding, then a scan
 * over pieces split at "<". isIssued checks the reply text and the parsed code and number
 * together.
 */
#include "bills/ElectronicInvoice.h"

#include "bills/VatExchange.h"
#include "platform/Http.h"

namespace corvane::receipts {

namespace {

// Only CR LF pairs are removed: "a\r\nb" becomes "ab", while a lone "\n" stays.
QString withoutLineBreaks(QString text) { return text.remove(QStringLiteral("\r\n")); }

// A form value the service decodes back to `text`: only the characters form
// decoding would change or cut are encoded.
QString formValue(const QString& text)
{
    // Each character is looked at once, so an inserted "%25" is never encoded again. For example,
    // "A&B%" becomes "A%26B%25". Characters such as "<" pass unchanged.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('%')) out += QStringLiteral("%25");
        else if (c == QLatin1Char('&')) out += QStringLiteral("%26");
        else if (c == QLatin1Char('+')) out += QStringLiteral("%2B");
        else out += c;
    }
    return out;
}

QString element(const QString& name, const QString& value)
{
    // Only the value is escaped through xmlText; element names are constants written as they are.
    return QLatin1Char('<') + name + QLatin1Char('>') + xmlText(value) + QStringLiteral("</") + name + QLatin1Char('>');
}

// What is left of a CDATA section around a code once "<![CDATA" is gone.
QString withoutCdataRest(const QString& value)
{
    // After "<![CDATA" is removed, a value looks like "[1234]]". mid(1, 7 - 3) drops the leading
    // "[" and the trailing "]]", giving "1234". Values without that shape come back unchanged.
    if (value.startsWith(QLatin1Char('[')) && value.endsWith(QStringLiteral("]]")) && value.size() >= 3)
        return value.mid(1, value.size() - 3);
    return value;
}

QString withoutBrackets(QString value) { return value.remove(QLatin1Char('[')).remove(QLatin1Char(']')); }

}  // namespace

QString eInvoiceRequestBody(const EInvoiceRequest& r)
{
    QString x;
    // Only the four payer fields lose their line breaks.
    x += element(QStringLiteral("GMF_NSRSBH"), withoutLineBreaks(r.税号));
    x += element(QStringLiteral("GMF_MC"), withoutLineBreaks(r.付款人));
    x += element(QStringLiteral("GMF_DZDH"), withoutLineBreaks(r.地址));
    x += element(QStringLiteral("GMF_YHZH"), withoutLineBreaks(r.账号));
    x += element(QStringLiteral("KPR"), r.开票人);
    x += element(QStringLiteral("SKR"), r.收款人);
    x += element(QStringLiteral("FHR"), r.收款人) + QLatin1Char(' ');
    x += QStringLiteral("<KPLX>0</KPLX><YFP_DM></YFP_DM><YFP_HM></YFP_HM>");
    x += element(QStringLiteral("JSHJ"), r.合计.fixed(2));
    x += element(QStringLiteral("HJJE"), r.合计收入.fixed(2));
    x += element(QStringLiteral("HJSE"), r.合计税额.fixed(2));
    x += QStringLiteral("<KCE></KCE>");
    x += element(QStringLiteral("BZ"), r.备注);
    x += element(QStringLiteral("GMF_SJH"), r.手机);
    x += element(QStringLiteral("GMF_DZYX"), r.邮箱);
    x += QStringLiteral("<FPT_ZH></FPT_ZH><HYLX>0</HYLX>");
    for (int i = 1; i <= 10; ++i) x += QStringLiteral("<BY%1></BY%1>").arg(i);
    // The size attribute carries the number of line blocks that follow.
    x += QStringLiteral("<COMMON_FPKJ_XMXXS class='COMMON_FPKJ_XMXX' size='%1'>").arg(r.lines.size());
    for (const InvoiceLine& l : r.lines) {
        x += QStringLiteral("<COMMON_FPKJ_XMXX><FPHXZ>0</FPHXZ>");
        x += element(QStringLiteral("SPBM"), l.税控编号);
        x += QStringLiteral("<ZXBM></ZXBM><YHZCBS></YHZCBS><LSLBS></LSLBS><ZZSTSGL></ZZSTSGL>");
        x += element(QStringLiteral("XMMC"), l.税控名称);
        x += element(QStringLiteral("GGXH"), l.摘要);
        x += element(QStringLiteral("DW"), l.单位);
        // The quantity as the number its cell holds, the tax as its cell shows
        // it; the prices, the amount and the rate at the service's decimals.
        x += element(QStringLiteral("XMSL"), l.数量.numberText());
        x += element(QStringLiteral("XMDJ"), l.不含税单价.fixedOrEmpty(6));
        x += element(QStringLiteral("XMJE"), l.不含税金额.fixedOrEmpty(2));
        x += element(QStringLiteral("SL"), l.税率.fixedOrEmpty(2));
        x += element(QStringLiteral("SE"), l.税额.shown());
        for (int i = 1; i <= 6; ++i) x += QStringLiteral("<BY%1></BY%1>").arg(i);
        x += QStringLiteral("</COMMON_FPKJ_XMXX>");
    }
    x += QStringLiteral("</COMMON_FPKJ_XMXXS></REQUEST_COMMON_FPKJ>");
    return QStringLiteral("nextContent=") + formValue(x);
}

QString replyContent(const QString& reply)
{
    const QString open = QStringLiteral("<content>"), close = QStringLiteral("</content>");
    // The last "<content>" wins. The close tag is searched only after it, so
    // "a<content>X</content>" gives "X".
    const qsizetype at = reply.lastIndexOf(open);
    if (at < 0) return reply;
    const qsizetype from = at + open.size();
    const qsizetype end = reply.indexOf(close, from);
    return end < 0 ? reply.mid(from) : reply.mid(from, end - from);
}

IssuedInvoice parseIssuedInvoice(const QString& reply)
{
    QString text = BytesToBstr(Base64Decode(replyContent(reply)));
    // "<![CDATA" is removed before splitting, so its "<" does not start a piece of its own.
    text.remove(QStringLiteral("<![CDATA"));
    IssuedInvoice out;
    const QStringList pieces = text.split(QLatin1Char('<'));
    // Piece 0 is the text before the first "<" and is skipped. Closing tags such as "/FP_DM>"
    // match no name, and a later element of the same name overwrites an earlier one.
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QString& piece = pieces[i];
        const qsizetype gt = piece.indexOf(QLatin1Char('>'));
        const QString name = gt < 0 ? piece : piece.left(gt);
        QString value;
        if (gt >= 0) {
            const qsizetype next = piece.indexOf(QLatin1Char('>'), gt + 1);
            // A value ends at the next ">" in the piece, so a CDATA value keeps its "]]" for
            // withoutCdataRest.
            value = next < 0 ? piece.mid(gt + 1) : piece.mid(gt + 1, next - gt - 1);
        }
        if (name == QLatin1String("FP_DM")) out.code = withoutCdataRest(value);
        else if (name == QLatin1String("FP_HM")) out.number = withoutCdataRest(value);
        else if (name == QLatin1String("PDF_URL")) out.pdfUrl = withoutBrackets(value);
        else if (name == QLatin1String("SP_URL")) out.spUrl = withoutBrackets(value);
    }
    return out;
}

bool isIssued(const QString& reply, const IssuedInvoice& invoice)
{
    // All three conditions must hold: the text "成功" alone, without both code and number, is not an
    // issued invoice.
    return reply.contains(QStringLiteral("成功")) && !invoice.code.isEmpty() && !invoice.number.isEmpty();
}

}  // namespace corvane::receipts
