/*
 * Pure computations for a payment request, with no database and no window: choosing instalments
 * and spreading a total over them, form numbers, budget periods and the budget balance, picture
 * reduction, and the picker's subject tree. The picture functions work as a chain. workReduction
 * gives the canvas and step for a loaded picture and reducePicture draws it. iconReduction,
 * followed by a second reducePicture, then makes the icon from that work copy. The text of each
 * node from buildSubjectTree is split back by subjectCodeOf and subjectNameOf.
 */
#include "payments/PaymentRules.h"

#include <QFileInfo>
#include <QSet>
#include <QStringBuilder>
#include <algorithm>
#include <cmath>

namespace corvane::payments {

bool fallsDue(const std::optional<QDate>& due, const QDate& today)
{
    // A missing or invalid due date always falls due.
    if (!due || !due->isValid()) return true;
    // Year·100 + month orders months across years and ignores the day. December of one year gives
    // 100·Y + 12, which is below January of the next year at 100·(Y+1) + 1.
    return due->year() * 100 + due->month() <= today.year() * 100 + today.month();
}

bool chosenByRefresh(const std::optional<QDate>& due, const QDate& today, Decimal outstanding)
{
    // An instalment due this month with 0 outstanding is not chosen.
    return fallsDue(due, today) && !outstanding.isZero();
}

std::vector<Share> apportion(const std::vector<Decimal>& outstanding, Decimal total)
{
    std::vector<Share> out(outstanding.size());
    Decimal remaining = total;
    // Example: outstanding amounts 30, 0, 50, 40 with a total of 60 give 30 (chosen), the zero row
    // passed over, 30 (chosen), and a last row that is never reached. A total larger than
    // everything outstanding gives each nonzero row its full amount and leaves the rest
    // unassigned.
    for (size_t i = 0; i < outstanding.size(); ++i) {
        const Decimal o = outstanding[i];
        if (!o.isZero()) {
            if (o < remaining) {
                out[i].amount = o;
                remaining -= o;
            } else {
                out[i].amount = remaining;
                remaining = Decimal();
            }
            out[i].chosen = true;
        }
        // The check follows every row, zero rows too. With a zero total the walk therefore ends at
        // the first row, which is chosen with 0 only if something is outstanding on it.
        if (remaining.isZero()) break;
    }
    return out;
}

QString formNumber(int year, const QString& department, qint64 serial)
{
    // Padding never cuts digits off: serial 42 gives "000042", while serial 1234567 stays seven
    // digits. With department "D1" and serial 42 the number ends in "-D1-000042" after the padded
    // year.
    return QString::number(year).rightJustified(4, QLatin1Char('0')) % QLatin1Char('-') % department %
           QLatin1Char('-') % QString::number(serial).rightJustified(6, QLatin1Char('0'));
}

const QStringList& monthNames()
{
    // Built on the first call and shared after that; position i holds month i + 1.
    static const QStringList names = {QStringLiteral("一月"), QStringLiteral("二月"),   QStringLiteral("三月"),
                                      QStringLiteral("四月"), QStringLiteral("五月"),   QStringLiteral("六月"),
                                      QStringLiteral("七月"), QStringLiteral("八月"),   QStringLiteral("九月"),
                                      QStringLiteral("十月"), QStringLiteral("十一月"), QStringLiteral("十二月")};
    return names;
}

QString planSumExpression(int k)
{
    QStringList parts;
    // planSumExpression(3) gives "COALESCE(一月, 0)+COALESCE(二月, 0)+COALESCE(三月, 0)". mid stops at
    // the twelfth name when k is larger.
    for (const QString& m : monthNames().mid(0, k)) parts << QStringLiteral("COALESCE(") + m + QStringLiteral(", 0)");
    return parts.join(QLatin1Char('+'));
}

QStringList monthList(int k) { return monthNames().mid(0, k); }

BudgetPeriod budgetPeriod(int year, int k)
{
    // k must be 1 to 12 for the dates to be valid. For k = 2, end is the day before March 1, so it
    // is right in leap years too, and endExclusive is March 1. For k = 12, endExclusive is January
    // 1 of the next year.
    const QDate first(year, k, 1);
    return {QDate(year, 1, 1), first.addMonths(1).addDays(-1), first.addMonths(1)};
}

Decimal budgetBalance(const QString& 数据来源, const BudgetSources& s)
{
    // Example: plan 100, adjustment 10, 支出额 20 and 收入数 5 give 125 for 收入预算. For 支出预算 the same
    // figures give 100 + 10 + 5 − 20 − 支出数.
    if (数据来源 == QStringLiteral("收入预算")) return s.计划数 + s.调整数 + s.支出额 - s.收入数;
    if (数据来源 == QStringLiteral("支出预算") || 数据来源 == QStringLiteral("代收代付"))
        return s.计划数 + s.调整数 + s.收入数 - s.支出额 - s.支出数;
    return Decimal();
}

// ---------------------------------------------------------------- pictures

void huoRGB(int& red, int& green, int& blue, qint64 colour)
{
    // Example: colour 3·65536 + 2·256 + 1 splits into red 1, green 2 and blue 3; rgbColour packs
    // them back the same way.
    red = int(colour % 256);
    green = int((colour / 256) % 256);
    blue = int(colour / 65536);
}

qint64 rgbColour(int red, int green, int blue) { return qint64(red) + qint64(green) * 256 + qint64(blue) * 65536; }

namespace {

// Rounds to the nearest pixel, with a minimum of 1, so a very thin picture keeps a side of at
// least one pixel.
int whole(double v) { return std::max(1, int(std::lround(v))); }

}  // namespace

Reduction workReduction(QSize picture)
{
    const int w = picture.width(), h = picture.height();
    if (w <= 0 || h <= 0) return {picture, 0};
    // A ratio above 1 is landscape. A square picture counts as portrait and is checked against the
    // height limit.
    if (double(w) / h > 1) {
        if (w > kWorkWidth) {
            // Example: 2048×1000 gives f = 2, a 1024×500 canvas and step 2. 1500×900 gives f ≈
            // 1.46, a 1024×614 canvas and step 1, because int() drops the fraction.
            const double f = double(w) / kWorkWidth;
            return {QSize(kWorkWidth, whole(h / f)), int(f)};
        }
    } else if (h > kWorkHeight) {
        const double f = double(h) / kWorkHeight;
        return {QSize(whole(w / f), kWorkHeight), int(f)};
    }
    // A size that is not positive, or one within the limit on its deciding side, is copied at its
    // own size.
    return {picture, 0};
}

Reduction iconReduction(QSize work)
{
    const int w = work.width(), h = work.height();
    if (w > 0 && h > 0) {
        if (double(w) / h > 1) {
            // Example: a 1024×768 work copy gives f ≈ 13.65, a 75×56 canvas and step 13. A 768×768
            // copy is judged by its height: f ≈ 13.71 and a 56×56 canvas.
            const double f = double(w) / kIconWidth;
            if (f > 1) return {QSize(kIconWidth, whole(h / f)), int(f)};
        } else {
            const double f = double(h) / kIconHeight;
            if (f > 1) return {QSize(whole(w / f), kIconHeight), int(f)};
        }
    }
    // A work copy with no size, or one already within the icon's side, gets a full 75×56 canvas
    // and step 0.
    return {QSize(kIconWidth, kIconHeight), 0};
}

QImage reducePicture(const QImage& source, QSize canvas, int step)
{
    QImage out(canvas, QImage::Format_RGB32);
    // The white fill shows wherever the source does not reach, for example beside a small picture
    // on a full-size icon canvas.
    out.fill(Qt::white);
    const int sw = source.width(), sh = source.height();
    if (sw <= 0 || sh <= 0 || canvas.isEmpty()) return out;
    // Step 0 samples one pixel for each output pixel.
    const int n = std::max(1, step);
    // One ratio for both directions: the canvas's other side was rounded to
    // whole pixels, which must not shift the blocks.
    const double f = std::max(double(sw) / canvas.width(), double(sh) / canvas.height());
    // Each output pixel samples the last n pixels of its span of the source,
    // which for a whole ratio n is the block (n·i, n·j) itself and for any
    // other ratio still reaches the source's last row and column.
    const auto start = [f, n](int k, int size) { return std::clamp(int(std::floor((k + 1) * f)) - n, 0, size - 1); };
    for (int j = 0; j < canvas.height(); ++j) {
        // Example: ratio 2 and step 2 give start(0) = 0 and start(1) = 2. The clamp keeps every
        // start inside the source, so the first sample is always taken and `taken` is at least 1.
        const int y = start(j, sh);
        for (int i = 0; i < canvas.width(); ++i) {
            const int x = start(i, sw);
            qint64 r = 0, g = 0, b = 0;
            int taken = 0;
            for (int k = 0; k < n; ++k) {
                if (x + k >= sw || y + k >= sh) break;
                const QRgb p = source.pixel(x + k, y + k);
                int pr, pg, pb;
                // Each sample is split into its channels through the packed colour; any alpha is
                // dropped.
                huoRGB(pr, pg, pb, rgbColour(qRed(p), qGreen(p), qBlue(p)));
                r += pr;
                g += pg;
                b += pb;
                ++taken;
            }
            // std::nearbyint under the default rounding mode rounds half to even. A sum of 5 over
            // 2 samples gives 2; a sum of 7 over 2 gives 4.
            const auto avg = [taken](qint64 sum) { return int(std::nearbyint(double(sum) / taken)); };
            out.setPixel(i, j, qRgb(avg(r), avg(g), avg(b)));
        }
    }
    return out;
}

QString pictureBaseName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    // Example: "scan.page1.jpg" gives "scan"; a name without a dot is returned whole.
    return dot < 0 ? name : name.left(dot);
}

QString uniquePictureBase(const QString& base, const QStringList& listedBases)
{
    // Names compare case-insensitively. "Photo", with "photo" and "PHOTO_2" already listed, gives
    // "Photo_3".
    if (!listedBases.contains(base, Qt::CaseInsensitive)) return base;
    for (int n = 2;; ++n) {
        const QString candidate = base + QLatin1Char('_') + QString::number(n);
        if (!listedBases.contains(candidate, Qt::CaseInsensitive)) return candidate;
    }
}

QString documentSuffix(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Example: "scan.page1.jpg" gives "jpg", with its case kept. For "dir.v2/readme" the file name
    // "readme" has no dot, so the suffix is empty.
    return dot < 0 ? QString() : name.mid(dot + 1);
}

// ---------------------------------------------------------------- subjects

QString subjectKey(const QString& code) { return code + QStringLiteral(" K"); }

std::vector<SubjectNode> buildSubjectTree(const std::vector<SubjectRow>& allowed,
                                          const std::function<std::optional<SubjectRow>(const QString&)>& lookup)
{
    std::vector<SubjectNode> nodes;
    QSet<QString> shown;
    // Each key added is recorded in `shown`, so a subject reached both as an ancestor and as an
    // allowed row gets only one node.
    const auto add = [&](const SubjectRow& s, const QString& parentKey) {
        const QString key = subjectKey(s.code);
        if (shown.contains(key)) return;
        shown.insert(key);
        nodes.push_back({key, s.code + QLatin1Char(' ') + s.name, parentKey});
    };
    // AddShangJi: the subject's node under its parent's, ancestors first; the
    // code of the node added, or nothing when the subject is unknown. `path`
    // holds the codes on the way up, so a loop ends instead of recursing.
    std::function<std::optional<QString>(const QString&, QSet<QString>&)> addShangJi =
        [&](const QString& code, QSet<QString>& path) -> std::optional<QString> {
        // An ancestor that is already shown ends the climb, and its code becomes the parent.
        if (shown.contains(subjectKey(code))) return code;
        if (path.contains(code)) return std::nullopt;
        path.insert(code);
        const std::optional<SubjectRow> s = lookup(code);
        if (!s) return std::nullopt;
        QString parentKey;
        if (s->parent && !s->parent->isEmpty()) {
            // An ancestor that cannot be found, or that closes a loop, leaves parentKey empty and
            // puts the subject at the top.
            if (const auto p = addShangJi(*s->parent, path)) parentKey = subjectKey(*p);
        }
        add(*s, parentKey);
        return s->code;
    };
    for (const SubjectRow& s : allowed) {
        if (shown.contains(subjectKey(s.code))) continue;
        QString parentKey;
        // A subject that names itself as its parent goes to the top without a lookup.
        if (s.parent && !s.parent->isEmpty() && *s.parent != s.code) {
            QSet<QString> path{s.code};
            // Example: allowed subject C has parent B, and lookup gives B under A with A at the
            // top. The nodes come out as A, then B under A, then C under B.
            if (const auto p = addShangJi(*s.parent, path)) parentKey = subjectKey(*p);
        }
        add(s, parentKey);
    }
    return nodes;
}

// Example: "1001 现金 备用" gives code "1001" and name "现金 备用". Only the first blank splits, so a name
// may contain blanks; text without any blank gives an empty name.
QString subjectCodeOf(const QString& nodeText) { return nodeText.section(QLatin1Char(' '), 0, 0); }

QString subjectNameOf(const QString& nodeText)
{
    const qsizetype blank = nodeText.indexOf(QLatin1Char(' '));
    return blank < 0 ? QString() : nodeText.mid(blank + 1);
}

}  // namespace corvane::payments
