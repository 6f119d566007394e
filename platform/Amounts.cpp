/*
 * Reads money from typed, pasted and stored forms and holds it as exact integers: hundredths in a
 * qint64, Decimal in ten-thousandths, and LineNumber in 128-bit units of 10^-12. Typed text goes
 * through wholeNumberText, which maps and checks it, then through parseCents, which turns the
 * clean text into hundredths. Database values go through centsOf. Decimal and LineNumber widen to
 * 128 bits to divide or scale, and round once, with roundedDivision or lineQuotient, when a value
 * is divided, rounded or written.
 */
#include "platform/Amounts.h"

#include "platform/CellText.h"

#include <algorithm>
#include <cmath>

namespace corvane {

std::optional<qint64> parseCents(QStringView t)
{
    // The sign is read once and the magnitude is built and rounded before the sign is applied, so
    // halves round away from zero.
    t = t.trimmed();
    bool negative = false;
    if (!t.isEmpty() && (t.front() == QLatin1Char('-') || t.front() == QLatin1Char('+'))) {
        negative = t.front() == QLatin1Char('-');
        t = t.mid(1);
    }
    qint64 whole = 0;
    int wholeDigits = 0, fracDigits = 0, digits = 0;
    // Only the first three decimals are kept: two become cents and the third decides rounding, so
    // "1.2849" gives 128.
    int frac[3] = {0, 0, 0};
    bool point = false;
    for (const QChar c : t) {
        if (c == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        // A second point or a blank inside the number refuses the whole text, so "1.2.3" and "1
        // 000" give no value.
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        const int d = c.unicode() - '0';
        ++digits;
        if (!point) {
            // Leading zeros take no room; sixteen digits are what DECIMAL(18,2) keeps.
            if (whole == 0 && d == 0) continue;
            // Sixteen digits times 100 stays below the qint64 limit of about 9.2e18, so the cents
            // below cannot overflow.
            if (++wholeDigits > 16) return std::nullopt;
            whole = whole * 10 + d;
        } else if (fracDigits < 3) {
            frac[fracDigits++] = d;
        }
    }
    // A sign or point alone, such as "-" or ".", gives no value; "5." gives 500.
    if (digits == 0) return std::nullopt;
    // Worked: "-1.285" has whole 1 and decimals 2, 8, 5, so the cents are 100 + 20 + 8 + 1 = 129,
    // returned as -129.
    const qint64 cents = whole * 100 + frac[0] * 10 + frac[1] + (frac[2] >= 5 ? 1 : 0);
    return negative ? -cents : cents;
}

QChar asciiForm(QChar c)
{
    const char16_t u = c.unicode();
    if (u == u'\x3000') return QLatin1Char(' ');
    // The full-width forms sit 0xFEE0 above their ASCII ones, so U+FF10 becomes '0' and U+FF0E
    // becomes '.'. Other full-width characters are returned unchanged.
    if ((u >= u'\xFF10' && u <= u'\xFF19') || u == u'\xFF0E' || u == u'\xFF0C' || u == u'\xFF0B' || u == u'\xFF0D')
        return QChar(char16_t(u - 0xFEE0));
    return c;
}

namespace {

// Only space and tab count here; the ideographic blank counts once asciiForm has made it a space.
bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

std::optional<QString> wholeNumberText(QStringView text, int decimals, int wholeDigits)
{
    QString t;
    t.reserve(text.size());
    // Every character is mapped before any check, so full-width digits, signs, commas and points
    // follow the same rules as ASCII.
    for (const QChar c : text) t += asciiForm(c);
    qsizetype i = 0, end = t.size();
    while (i < end && isBlank(t[i])) ++i;
    while (end > i && isBlank(t[end - 1])) --end;
    QString out;
    // A '+' is accepted but dropped; only '-' is carried into the result.
    if (i < end && (t[i] == u'-' || t[i] == u'+')) {
        if (t[i] == u'-') out += QLatin1Char('-');
        ++i;
    }
    // The digits before the point, each group after a separator three long.
    QString whole;
    int group = 0;
    bool grouped = false;
    // group counts the digits since the last comma. whole drops leading zeros, so its size is what
    // wholeDigits limits.
    for (; i < end && t[i] != u'.'; ++i) {
        if (t[i] == u',') {
            // The first group begins with a digit other than 0: "0,125" and
            // "012,345" are no amounts.
            if (group == 0 || (grouped && group != 3) || (!grouped && (group > 3 || whole.size() != group)))
                return std::nullopt;
            grouped = true;
            group = 0;
            continue;
        }
        if (!isDigit(t[i])) return std::nullopt;
        ++group;
        if (!whole.isEmpty() || t[i] != u'0') whole += t[i];
    }
    // The last group must be three long too, so "1,23" and "1,2345" are refused.
    if (grouped && group != 3) return std::nullopt;
    QString fraction;
    bool point = false;
    // Only a point stops the loop early, so the fraction follows. A second point there is a
    // non-digit and refuses the text.
    if (i < end) {
        point = true;
        for (++i; i < end; ++i) {
            if (!isDigit(t[i])) return std::nullopt;
            fraction += t[i];
        }
    }
    // "5." passes with an empty fraction and is written "5".
    const bool anyDigit = group > 0 || grouped || !fraction.isEmpty();
    // Limits apply to the normalized parts: "0001.5" with wholeDigits 1 passes, since whole never
    // stored the zeros.
    if (!anyDigit || fraction.size() > decimals || whole.size() > wholeDigits) return std::nullopt;
    // Worked: " ＋1,234.50 " becomes "1234.50", and "-.5" becomes "-0.5".
    out += whole.isEmpty() ? QStringLiteral("0") : whole;
    if (point && !fraction.isEmpty()) out += QLatin1Char('.') + fraction;
    return out;
}

namespace {

// Thirteen digits before the point and two after: what every engine keeps
// exactly in DECIMAL(18,2).
constexpr int kKeptWholeDigits = kKeptSignificantDigits - 2;
// Fifteen nines: the largest magnitude in hundredths with thirteen whole digits, the bound
// keptWhole checks.
constexpr qint64 kLargestKeptCents = 9999999999999'99;

std::optional<qint64> typedCents(QStringView text)
{
    // After this check parseCents sees only plain ASCII, well inside its own sixteen-digit limit.
    const auto plain = wholeNumberText(text, 2, kKeptWholeDigits);
    return plain ? parseCents(*plain) : std::nullopt;
}

}  // namespace

std::optional<qint64> parseTypedCents(QStringView text) { return typedCents(text); }

std::optional<QString> typedAmountText(QStringView text) { return wholeNumberText(text, 2, kKeptWholeDigits); }

std::optional<qint64> centsOf(const QVariant& amount)
{
    if (amount.isNull()) return std::nullopt;
    switch (amount.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    // Integer types are whole units and only need scaling to hundredths.
    case QMetaType::ULongLong: return amount.toLongLong() * 100;
    case QMetaType::Double: {
        // A stored amount of whole hundredths (SQLite's REAL for DECIMAL)
        // lies far closer to them than the text below could tell apart, so
        // it is read without making that text.
        const double v = amount.toDouble();
        // Values at or beyond 1e13, infinities and NaN skip the shortcut.
        if (std::isfinite(v) && std::fabs(v) < 1e13) {
            // Worked: a stored 12.34 scales to within noise of 1234 and returns 1234. 0.285 scales
            // to about 28.4999999999, which is too far from 28, so it takes the text path.
            const double scaled = v * 100.0, whole = std::round(scaled);
            if (std::fabs(scaled - whole) < 1e-6) return qint64(whole);
        }
        // The shortest text of the stored value: a double 0.285 reads "0.285"
        // and is rounded as written, not as its binary neighbour.
        const QString t = QString::number(amount.toDouble(), 'g', 15);
        // Under 'g', very large or very small values print with an exponent, which parseCents
        // refuses. Six fixed decimals avoid it: 1e-7 reads "0.000000", which is 0 cents, while
        // 1e20 has too many whole digits and gives no value.
        if (t.contains(QLatin1Char('e'), Qt::CaseInsensitive))
            return parseCents(QString::number(amount.toDouble(), 'f', 6));
        return parseCents(t);
    }
    // Texts and other types are parsed as plain amounts: "12.345" gives 1235 and "abc" gives no
    // value.
    default: return parseCents(amount.toString());
    }
}

QString centsText(qint64 cents)
{
    CellTextBuffer buf;
    return writeCents(cents, buf).toString();
}

QString amountTextNoLeadingZero(qint64 cents) { return Decimal::fromCents(cents).hashFixed2(); }

double leadingNumber(const QString& given)
{
    // A full-width digit or point, as an input method types it, is the one it stands for.
    QString text = given;
    // Only the copy is mapped; the caller's text is unchanged.
    for (QChar& c : text) c = asciiForm(c);
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
    const int start = i;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) ++i;
    bool digits = false;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) ++i, digits = true;
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) ++i, digits = true;
    }
    // With no digit, "-" and ".x" both read as 0.
    if (!digits) return 0;
    // Only the matched prefix is converted, so "12.5kg" gives 12.5 and "-.5" gives -0.5.
    return text.mid(start, i - start).toDouble();
}

namespace {

using Wide = __int128;

constexpr qint64 kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// n / d rounded to a whole number by `rule`; d > 0.
Wide roundedDivision(Wide n, Wide d, Rounding rule)
{
    // The magnitude is rounded and the sign restored, so -25 / 10 under HalfAwayFromZero gives -3.
    const bool negative = n < 0;
    const Wide a = negative ? -n : n;
    Wide q = a / d;
    const Wide r = a % d;
    const Wide twice = r * 2;
    // An exact half rounds up under HalfAwayFromZero. Under HalfToEven it rounds up only when q is
    // odd: 25 / 10 gives 2 and 35 / 10 gives 4.
    if (twice > d || (twice == d && (rule == Rounding::HalfAwayFromZero || q % 2 == 1))) ++q;
    return negative ? -q : q;
}

std::optional<Decimal> held(Wide raw)
{
    // A wide result past the fourteen-digit bound gives no value rather than being cut to qint64.
    if (raw > Decimal::kLargestRaw || raw < -Decimal::kLargestRaw) return std::nullopt;
    return Decimal::fromRaw(qint64(raw));
}

QString digitsOf(quint64 v) { return QString::number(v); }

// One scan's result; the fifth decimal is kept apart so valueOf rounds once.
struct Reading {
    bool negative = false;
    bool anyDigit = false;
    // Set once the whole part passes kLargestRaw. Later whole digits are skipped, so raw cannot
    // overflow however long the text.
    bool tooLarge = false;
    Wide raw = 0;  // ten-thousandths, before rounding the fifth decimal
    int fifth = 0;
    // Counts every decimal read, past the fifth too, so plainDecimal can refuse more than four.
    int decimals = 0;
    // Index just past the number, for checking that nothing follows.
    qsizetype end = 0;
};

// Reads sign, digits and one point from `from`; stops at the first
// character that cannot continue the number.
Reading readNumber(QStringView t, qsizetype from)
{
    Reading r;
    qsizetype i = from;
    // The sign must sit at `from`; callers skip blanks first.
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        r.negative = t[i] == u'-';
        ++i;
    }
    bool point = false;
    int decimals = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9') break;
        const int d = c.unicode() - u'0';
        r.anyDigit = true;
        if (!point) {
            if (r.tooLarge) continue;
            // Whole digits enter already scaled: "12" gives 120000.
            r.raw = r.raw * 10 + Wide(d) * Decimal::kScale;
            if (r.raw > Wide(Decimal::kLargestRaw)) r.tooLarge = true;
        } else if (decimals < Decimal::kPlaces) {
            // The n-th decimal is worth 10^(4-n): "0.25" adds 2000, then 500.
            r.raw += Wide(d) * kPow10[Decimal::kPlaces - 1 - decimals];
            ++decimals;
        } else {
            if (decimals == Decimal::kPlaces) r.fifth = d;
            ++decimals;
        }
    }
    r.decimals = decimals;
    r.end = i;
    return r;
}

std::optional<Decimal> valueOf(const Reading& r)
{
    if (r.tooLarge) return std::nullopt;
    // The one is added to the magnitude, so "1.23456" gives 12346 and "-1.23455" gives -12346. A
    // value at the bound can round past it, and held then refuses it.
    const Wide raw = r.raw + (r.fifth >= 5 ? 1 : 0);
    return held(r.negative ? -raw : raw);
}

}  // namespace

std::optional<qint64> Decimal::cents() const
{
    // C++'s remainder truncates, so raw -15000 gives -150 and raw -15050 gives no value.
    if (m_raw % 100 != 0) return std::nullopt;
    return m_raw / 100;
}

std::optional<qint64> Decimal::wholeNumber() const
{
    if (m_raw % kScale != 0) return std::nullopt;
    return m_raw / kScale;
}

Decimal Decimal::rounded(int places, Rounding rule) const
{
    // places must be 0 to 4; step is the raw size of the last kept decimal, 100 for two places.
    const qint64 step = kPow10[kPlaces - places];
    // Worked: 0.125 (raw 1250) at two places is 12 with remainder 50, a tie. HalfAwayFromZero
    // gives raw 1300; HalfToEven gives 1200.
    return Decimal(qint64(roundedDivision(m_raw, step, rule) * step));
}

std::optional<Decimal> Decimal::quotient(Decimal numerator, qint64 denominator, int places, Rounding rule)
{
    if (denominator == 0) return std::nullopt;
    Wide n = numerator.m_raw;
    Wide d = denominator;
    // The sign moves to the numerator because roundedDivision needs d > 0.
    if (d < 0) n = -n, d = -d;
    const qint64 step = kPow10[kPlaces - places];
    // Worked: 10000 / 3 at two places is 100000000 / 300, rounded to 333333, giving raw 33333300.
    return held(roundedDivision(n, d * step, rule) * step);
}

std::optional<Decimal> Decimal::scaled(Decimal a, Decimal b, qint64 denominator, int places, Rounding rule)
{
    if (denominator == 0) return std::nullopt;
    // a × b carries eight decimals; four of them go with the scale.
    Wide n = Wide(a.m_raw) * Wide(b.m_raw);
    Wide d = Wide(denominator) * kScale;
    if (d < 0) n = -n, d = -d;
    const qint64 step = kPow10[kPlaces - places];
    // Worked: 200.00 × 7.5 / 100 at two places is 2000000 × 75000 over 100 × 10000 × 100. That is
    // 1500, raw 150000, or 15.00.
    return held(roundedDivision(n, d * step, rule) * step);
}

QString Decimal::fixed(int places) const
{
    const qint64 step = kPow10[kPlaces - places];
    // A tiny negative such as -0.004 rounds to 0 units and is written "0.00", not "-0.00".
    const qint64 units = qint64(roundedDivision(m_raw, step, Rounding::HalfAwayFromZero));
    const bool negative = units < 0;
    const quint64 a = negative ? quint64(-units) : quint64(units);
    const quint64 scale = quint64(kPow10[places]);
    QString out = digitsOf(a / scale);
    // Worked: raw -1234567 at two places gives units -12346, written "-123.46".
    if (places > 0) out += QLatin1Char('.') + digitsOf(a % scale).rightJustified(places, QLatin1Char('0'));
    return negative ? QLatin1Char('-') + out : out;
}

QString Decimal::hashFixed2() const
{
    QString t = fixed(2);
    // A negative keeps its sign: -0.5 gives "-.50".
    if (t.startsWith(QLatin1String("0."))) t.remove(0, 1);
    else if (t.startsWith(QLatin1String("-0."))) t.remove(1, 1);
    return t;
}

QString Decimal::plain() const
{
    // fixed(kPlaces) always has a point, so zero-stripping stops there, and the point goes too
    // when nothing remains after it.
    QString t = fixed(kPlaces);
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

std::optional<Decimal> leadingDecimal(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\x3000')) ++i;
    const Reading r = readNumber(text, i);
    // No digit, an empty text included, reads as 0 rather than no value.
    if (!r.anyDigit) return Decimal();
    return valueOf(r);
}

Decimal leadingAmount(QStringView text) { return leadingDecimal(text).value_or(Decimal()); }

std::optional<Decimal> typedAmount(QStringView text, EmptyText empty)
{
    // An empty text passes all_of too and reads as 0.
    if (empty == EmptyText::ReadsAsZero &&
        std::all_of(text.begin(), text.end(), [](QChar c) { return isBlank(asciiForm(c)); }))
        return Decimal();
    const auto cents = typedCents(text);
    if (!cents) return std::nullopt;
    return Decimal::fromCents(*cents);
}

bool keptWhole(Decimal amount)
{
    const auto cents = amount.cents();
    // Worked: 0.125 has no whole hundredths and fails; 10^13 has fourteen whole digits and fails
    // the bound.
    return cents && *cents <= kLargestKeptCents && *cents >= -kLargestKeptCents;
}

Decimal amountOf(const QVariant& amount)
{
    const auto cents = centsOf(amount);
    return cents ? Decimal::fromCents(*cents) : Decimal();
}

std::optional<Decimal> plainDecimal(QStringView text)
{
    const QStringView t = text.trimmed();
    const Reading r = readNumber(t, 0);
    // The number must fill the trimmed text, so "1.2.3" and "5 kg" give no value.
    if (!r.anyDigit || r.end != t.size()) return std::nullopt;
    // With at most four decimals fifth stays 0, so valueOf only checks the range.
    if (r.decimals > Decimal::kPlaces) return std::nullopt;
    return valueOf(r);
}

// ---- LineNumber

namespace {

constexpr __int128 lineTen(int n)
{
    __int128 v = 1;
    for (int i = 0; i < n; ++i) v *= 10;
    return v;
}
// 10^12 raw units per one.
constexpr __int128 kLineScale = lineTen(LineNumber::kPlaces);
// Digits kept before the point; a longer number is read as far as this.
constexpr int kLineWholeDigits = 24;

__int128 lineQuotient(__int128 numerator, __int128 denominator)
{
    // All LineNumber rounding goes through here, half away from zero: 5 / 10 gives 1, -5 / 10
    // gives -1. The denominator must not be zero.
    const bool negative = (numerator < 0) != (denominator < 0);
    const __int128 n = numerator < 0 ? -numerator : numerator;
    const __int128 d = denominator < 0 ? -denominator : denominator;
    __int128 q = n / d;
    if ((n % d) * 2 >= d) ++q;
    return negative ? -q : q;
}

QString lineDigits(__int128 v)
{
    // For v >= 0; callers pass magnitudes.
    if (v == 0) return QStringLiteral("0");
    QString digits;
    while (v > 0) {
        digits.prepend(QChar(char16_t(u'0' + int(v % 10))));
        v /= 10;
    }
    return digits;
}

}  // namespace


LineNumber LineNumber::of(const QString& text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    __int128 whole = 0, fraction = 0;
    int wholeDigits = 0, places = 0;
    bool point = false, roundUp = false, seenRoundDigit = false;
    for (; i < n; ++i) {
        const QChar ch = asciiForm(text[i]);
        if (ch == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) break;
        const int digit = ch.unicode() - u'0';
        if (!point) {
            // At most 24 whole digits are gathered, and leading zeros don't count. So whole ×
            // 10^12 stays within 10^36, below the __int128 limit of about 1.7e38.
            if (wholeDigits < kLineWholeDigits) whole = whole * 10 + digit;
            if (whole != 0) ++wholeDigits;
        } else if (places < kPlaces) {
            fraction = fraction * 10 + digit;
            ++places;
        } else if (!seenRoundDigit) {
            roundUp = digit >= 5;
            seenRoundDigit = true;
        }
    }
    // Worked: "2.5" gives 2×10^12 + 5×10^11. A text with no number reads as 0.
    __int128 raw = whole * kLineScale + fraction * lineTen(kPlaces - places) + (roundUp ? 1 : 0);
    return fromRaw(negative ? -raw : raw);
}

// Four decimals widen to twelve by 10^8, exactly.
LineNumber LineNumber::of(Decimal d) { return fromRaw(__int128(d.raw()) * lineTen(kPlaces - Decimal::kPlaces)); }

LineNumber LineNumber::operator*(LineNumber b) const
{
    __int128 product = 0;
    // The raw product has 24 decimals, and dividing by kLineScale brings it back to 12. A product
    // past __int128 gives 0.
    if (__builtin_mul_overflow(m_raw, b.m_raw, &product)) return LineNumber();
    return fromRaw(lineQuotient(product, kLineScale));
}

std::optional<LineNumber> LineNumber::operator/(LineNumber b) const
{
    if (b.m_raw == 0) return std::nullopt;
    __int128 scaled = 0;
    // Twelve extra decimals go on first: 1 / 3 gives 0.333333333333. An overflow here gives a
    // value of 0, not no value.
    if (__builtin_mul_overflow(m_raw, kLineScale, &scaled)) return LineNumber();
    return fromRaw(lineQuotient(scaled, b.m_raw));
}

LineNumber LineNumber::rounded(int places) const
{
    // places must be 0 to 12.
    const __int128 unit = lineTen(kPlaces - places);
    return fromRaw(lineQuotient(m_raw, unit) * unit);
}

QString LineNumber::fixed(int places) const
{
    const __int128 r = lineQuotient(m_raw, lineTen(kPlaces - places));
    const bool negative = r < 0;
    const __int128 a = negative ? -r : r;
    const __int128 unit = lineTen(places);
    QString out = lineDigits(a / unit);
    if (places > 0) {
        QString frac = lineDigits(a % unit);
        // The fraction is zero-padded to `places`: 1.05 at three places is "1.050".
        out += QLatin1Char('.') + QString(places - frac.size(), QLatin1Char('0')) + frac;
    }
    return negative ? QLatin1Char('-') + out : out;
}

bool keptWhole(LineNumber amount)
{
    // One hundredth is 10^10 raw. The amount must be whole hundredths within the same
    // fifteen-nines bound as for Decimal.
    const __int128 cent = lineTen(LineNumber::kPlaces - 2);
    const __int128 largest = __int128(kLargestKeptCents) * cent;
    return amount.raw() % cent == 0 && amount.raw() <= largest && amount.raw() >= -largest;
}

Decimal LineNumber::decimal() const
{
    // Divides by 10^8, half away from zero.
    return Decimal::fromRaw(qint64(lineQuotient(m_raw, lineTen(kPlaces - Decimal::kPlaces))));
}

}  // namespace corvane
