/*
 * Writes cents, whole numbers and date-times into a caller's CellTextBuffer, and packs dates and
 * times into one qint64 of seconds. Each writer resets out.at to 32 and puts characters from the
 * end towards the front, lowest digit first, then returns out.view(). A packed value is the Julian
 * day times 86400 plus the second of the day. packStoredDate reads "yyyy-MM-dd", optionally with a
 * time, and writeDateTime writes the same form, leaving the time out at midnight.
 */
#include "platform/CellText.h"

namespace corvane {

namespace {

constexpr qint64 kDay = 86400;

// Writing starts at index 31. The longest text here, the smallest qint64 as cents with its sign,
// is 21 characters.
void put(CellTextBuffer& out, char16_t c) { out.chars[--out.at] = c; }

void putDigits(CellTextBuffer& out, qint64 v, int digits)
{
    for (int i = 0; i < digits; ++i, v /= 10) put(out, char16_t(u'0' + v % 10));
}

// A whole number's digits, at least one, then its sign, before what `out` holds.
void putWhole(CellTextBuffer& out, quint64 magnitude, bool negative)
{
    do {
        put(out, char16_t(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude);
    if (negative) put(out, u'-');
}

// Negating in unsigned arithmetic gives the smallest qint64 a magnitude that qint64 itself cannot
// hold.
quint64 magnitudeOf(qint64 v) { return v < 0 ? quint64(0) - quint64(v) : quint64(v); }

// Gives -1 at the first non-digit; the caller has already checked the length.
int digits(QStringView t, int from, int count)
{
    int v = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9') return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

}  // namespace

QStringView writeCents(qint64 cents, CellTextBuffer& out)
{
    // Worked: -5 writes "5", "0", ".", then whole 0 and the sign, giving "-0.05".
    out.at = 32;
    quint64 a = magnitudeOf(cents);
    put(out, char16_t(u'0' + a % 10));
    a /= 10;
    put(out, char16_t(u'0' + a % 10));
    a /= 10;
    put(out, u'.');
    putWhole(out, a, cents < 0);
    return out.view();
}

QStringView writeWhole(qint64 v, CellTextBuffer& out)
{
    out.at = 32;
    putWhole(out, magnitudeOf(v), v < 0);
    return out.view();
}

qint64 packDateTime(const QDate& date, const QTime& time)
{
    // An invalid time adds nothing, so a date alone packs to its midnight.
    return date.toJulianDay() * kDay + (time.isValid() ? time.msecsSinceStartOfDay() / 1000 : 0);
}

std::optional<qint64> packStoredDate(QStringView t)
{
    if (t.size() != 10 && t.size() != 19) return std::nullopt;
    const int y = digits(t, 0, 4), m = digits(t, 5, 2), d = digits(t, 8, 2);
    if (y < 0 || m < 0 || d < 0 || t[4] != u'-' || t[7] != u'-') return std::nullopt;
    const QDate date(y, m, d);
    // QDate rejects impossible days such as month 13.
    if (!date.isValid()) return std::nullopt;
    if (t.size() == 10) return packDateTime(date);
    const int hh = digits(t, 11, 2), mm = digits(t, 14, 2), ss = digits(t, 17, 2);
    // The separator may be a blank or 'T', and each field is range-checked before the QTime is
    // built.
    if ((t[10] != u' ' && t[10] != u'T') || t[13] != u':' || t[16] != u':' || hh < 0 || hh > 23 || mm < 0 || mm > 59 ||
        ss < 0 || ss > 59)
        return std::nullopt;
    return packDateTime(date, QTime(hh, mm, ss));
}

QDate packedDate(qint64 packed) { return QDate::fromJulianDay(packed / kDay); }

QStringView writeDateTime(qint64 packed, CellTextBuffer& out)
{
    out.at = 32;
    // Worked: second 3725 is written "01:02:05".
    const qint64 second = packed % kDay;
    if (second != 0) {
        putDigits(out, second % 60, 2);
        put(out, u':');
        putDigits(out, second / 60 % 60, 2);
        put(out, u':');
        putDigits(out, second / 3600, 2);
        put(out, u' ');
    }
    int y = 0, m = 0, d = 0;
    packedDate(packed).getDate(&y, &m, &d);
    putDigits(out, d, 2);
    put(out, u'-');
    putDigits(out, m, 2);
    put(out, u'-');
    putDigits(out, y, 4);
    return out.view();
}

}  // namespace corvane
