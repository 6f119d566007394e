#pragma once
// Money, in one home: amounts as integer hundredths (what a DECIMAL(18,2)
// column keeps, read from what users type or a database returns, and written
// "0.00"), and Decimal below for arithmetic that divides or takes shares.
// Never through binary floating point, so "0.285" is 0.29 as written.

#include <QString>
#include <QStringView>
#include <QVariant>
#include <optional>

namespace corvane {

// A plain decimal text (blanks around it, an optional sign, digits, at most
// one point) in hundredths, halves of a hundredth rounded away from zero. No
// value for any other text, an empty one included, or for an amount that
// DECIMAL(18,2) cannot hold (more than sixteen digits before the point).
std::optional<qint64> parseCents(QStringView text);

// What a clerk typed or pasted into a box for a number of a money column,
// as the plain ASCII text of the number it wholly is, or no value. Taken:
// blanks around it, an optional sign, digits, at most one point and at most
// `decimals` decimals, and no more than `wholeDigits` digits before the point
// (leading zeros take no room); thousands separators between groups of three
// ("1,000.00"); full-width digits, point,
// comma and signs, as an input method types them, read as their ASCII forms.
// Refused: an empty text, an exponent, anything before or after the number,
// a misplaced separator, a decimal more than the column keeps. Every box
// where money is entered reads its text through this, typed or pasted alike.
std::optional<QString> wholeNumberText(QStringView text, int decimals, int wholeDigits);
// The ASCII form of a full-width digit, point, comma or sign, and of the
// ideographic blank; any other character as it is.
QChar asciiForm(QChar c);

// Significant digits a typed number keeps exactly on every engine: SQLite's
// numeric affinity stores a DECIMAL as a binary float, exact to fifteen. A
// number typed with two decimals has thirteen before the point, one with six
// nine.
constexpr int kKeptSignificantDigits = 15;

// An amount typed or pasted into a box for a DECIMAL(18,2) column, in
// hundredths: wholly an amount as wholeNumberText takes it, two decimals at
// most and thirteen digits before the point, so that every engine keeps it as
// typed (SQLite's numeric affinity stores DECIMAL as a binary float, exact to
// fifteen significant digits). No value for anything else.
std::optional<qint64> parseTypedCents(QStringView text);
// The same amount as the plain text of its number ("1,000.00" gives
// "1000.00", "１０００" gives "1000"), as a box whose keys take digits and a
// point only shows it pasted.
std::optional<QString> typedAmountText(QStringView text);

// The amount a database returned (a number or its text) in hundredths; no
// value for NULL or a text that is not a number.
std::optional<qint64> centsOf(const QVariant& amount);

// "0.00": at least one digit before the point, two after.
QString centsText(qint64 cents);
// "#.00": no leading zero before the point (0 gives ".00").
QString amountTextNoLeadingZero(qint64 cents);

// The number at the start of a text (blanks skipped, a sign, digits, a
// decimal part; full-width digits and point as their ASCII forms), whatever
// follows it; 0 when there is none.
double leadingNumber(const QString& text);

// Money and percentages as the plans and receipts compute them: a signed
// fixed-point value of ten-thousandths, rounded only where a value is shown
// or divided, once, from the exact value. Binary floating point never takes part,
// so 10000 / 3 shown "0.00" is 3333.33 and 0.125 at two places is 0.13.
// A stored amount (DECIMAL(18,2)) is its hundredths: Decimal::fromCents and
// Decimal::cents() cross between the two.
enum class Rounding {
    HalfAwayFromZero,  // what "0.00" shows
    HalfToEven,        // where the rules ask for the even neighbour
};

class Decimal {
public:
    static constexpr int kPlaces = 4;
    static constexpr qint64 kScale = 10000;
    // The largest magnitude held: fourteen digits before the point.
    static constexpr qint64 kLargestRaw = 99999999999999'9999;

    constexpr Decimal() = default;
    static constexpr Decimal fromRaw(qint64 raw) { return Decimal(raw); }
    static constexpr Decimal whole(qint64 units) { return Decimal(units * kScale); }
    static constexpr Decimal fromCents(qint64 cents) { return Decimal(cents * 100); }

    constexpr qint64 raw() const { return m_raw; }
    constexpr bool isZero() const { return m_raw == 0; }
    constexpr bool isNegative() const { return m_raw < 0; }
    // Hundredths, when the value has no finer part.
    std::optional<qint64> cents() const;
    // The whole number, when the value has no fraction.
    std::optional<qint64> wholeNumber() const;

    // The value rounded to `places` decimals (0 to 4).
    Decimal rounded(int places, Rounding rule) const;
    // numerator / denominator rounded once to `places` decimals; no value for
    // a zero denominator or a result too large to hold.
    static std::optional<Decimal> quotient(Decimal numerator, qint64 denominator, int places, Rounding rule);
    // a × b / denominator rounded once to `places` decimals (a total times a
    // percentage over 100); no value as for quotient.
    static std::optional<Decimal> scaled(Decimal a, Decimal b, qint64 denominator, int places, Rounding rule);

    // "0.00" for places 2: rounded half away from zero, at least one digit
    // before the point.
    QString fixed(int places) const;
    // "#.00": as fixed(2), without a lone zero before the point (0.5 gives ".50").
    QString hashFixed2() const;
    // The value as a plain number: no trailing zeros, no point when whole
    // (1000 gives "1000", 1000.5 gives "1000.5").
    QString plain() const;

    friend constexpr Decimal operator+(Decimal a, Decimal b) { return Decimal(a.m_raw + b.m_raw); }
    friend constexpr Decimal operator-(Decimal a, Decimal b) { return Decimal(a.m_raw - b.m_raw); }
    friend constexpr Decimal operator-(Decimal a) { return Decimal(-a.m_raw); }
    friend constexpr Decimal operator*(Decimal a, qint64 n) { return Decimal(a.m_raw * n); }
    Decimal& operator+=(Decimal b)
    {
        m_raw += b.m_raw;
        return *this;
    }
    Decimal& operator-=(Decimal b)
    {
        m_raw -= b.m_raw;
        return *this;
    }
    friend constexpr auto operator<=>(Decimal a, Decimal b) = default;

private:
    constexpr explicit Decimal(qint64 raw) : m_raw(raw) {}
    qint64 m_raw = 0;
};

// The number a text begins with, as typed numbers are read: blanks skipped,
// an optional sign, digits and one decimal point up to the first character
// that cannot continue the number; a text that does not begin with a number
// reads as 0. Decimals past the fourth are rounded half away from zero. No
// value only when the number is too large to hold.
std::optional<Decimal> leadingDecimal(QStringView text);

// The number a text begins with, 0 when there is none or it is too large to
// hold: for a number column a database hands back as text, never for what a
// clerk typed (typedAmount reads that).
Decimal leadingAmount(QStringView text);

// The amount typed as parseTypedCents takes it, as money. A box whose window
// reads an empty text as 0 passes EmptyText::ReadsAsZero; the window refuses
// every other text that is not wholly an amount, in its own words.
enum class EmptyText { Refused, ReadsAsZero };
std::optional<Decimal> typedAmount(QStringView text, EmptyText empty = EmptyText::Refused);

// Whether a store may write the amount as it stands into a DECIMAL(18,2)
// column on every engine: whole hundredths, thirteen digits before the point
// at most. A store refuses any other rather than round it, so a caller that
// skipped the window's check cannot make a form, its records and the
// balances they lower disagree.
bool keptWhole(Decimal amount);

// A stored amount (a number or its text) as money: 0 for NULL or a text that
// is not a number.
Decimal amountOf(const QVariant& amount);

// A text that is a number and nothing else (blanks around it allowed): an
// optional sign, digits, at most one point, at most four decimals. No value
// for anything else, an empty text included.
std::optional<Decimal> plainDecimal(QStringView text);

// A number of a bill line (quantity, unit prices with or without tax, amount,
// rate, tax) and the bill's totals, held to twelve decimals so that a unit
// price shown with six reads back as shown, and written at the precision of
// the column or box it goes to. A bill's numbers are never held in binary
// floating point.
class LineNumber {
public:
    static constexpr int kPlaces = 12;
    LineNumber() = default;
    // The number a text begins with (0 when none): a plain number the program
    // wrote or a database handed back; a clerk's cell is read whole first
    // (receipts' LineValue::typed).
    static LineNumber of(const QString& text);
    static LineNumber of(Decimal d);
    bool isZero() const { return m_raw == 0; }
    LineNumber operator+(LineNumber b) const { return fromRaw(m_raw + b.m_raw); }
    LineNumber operator-(LineNumber b) const { return fromRaw(m_raw - b.m_raw); }
    LineNumber operator*(LineNumber b) const;
    // No value for a zero divisor.
    std::optional<LineNumber> operator/(LineNumber b) const;
    // Rounded half away from zero to `places` decimals.
    LineNumber rounded(int places) const;
    QString fixed(int places) const;
    // As a Decimal, rounded to four places.
    Decimal decimal() const;
    __int128 raw() const { return m_raw; }

private:
    static LineNumber fromRaw(__int128 raw)
    {
        LineNumber n;
        n.m_raw = raw;
        return n;
    }
    __int128 m_raw = 0;
};

// keptWhole for a bill line's amount.
bool keptWhole(LineNumber amount);

}  // namespace corvane
