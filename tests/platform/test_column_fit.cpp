/*
 * Checks that WidestText reports, per column, the same widest width as measuring every text, while
 * calling the measure far fewer times. UnevenMeasure installs the uneven measure for a test's
 * lifetime and clears it on destruction.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>

#include "platform/Amounts.h"
#include "platform/ColumnFit.h"
#include "platform/TextMeasure.h"

using namespace corvane;

namespace {

// Characters of different widths; lines measured apart, as the real measure does.
double uneven(const QFont&, const QString& s)
{
    double widest = 0;
    for (const QString& line : s.split(QLatin1Char('\n'))) {
        double w = 0;
        // Each character costs 15 × (code % 7 + 4), so 60 to 150; 'a' (97 % 7 = 6) costs 150.
        for (const QChar c : line) w += 15.0 * (c.unicode() % 7 + 4);
        // Only the widest line counts, so a two-line text is as wide as its longer line.
        widest = std::max(widest, w);
    }
    return widest;
}

struct UnevenMeasure {
    UnevenMeasure() { setTextWidthMeasure(uneven); }
    ~UnevenMeasure() { setTextWidthMeasure({}); }
};

}  // namespace

TEST(WidestText, AgreesWithMeasuringEveryTextAndMeasuresEachShapeOnce)
{
    UnevenMeasure m;
    QStringList texts;
    for (int i = 0; i < 2000; ++i) texts << QStringLiteral("WX-%1").arg(i, 8, 10, QLatin1Char('0'));
    texts << QStringLiteral("短") << QString() << QStringLiteral("甲\n乙丙丁戊己庚辛壬癸子丑寅卯")
          << QStringLiteral("第123号楼");
    WidestText w(QFont(), 1);
    double brute = 0;
    for (const QString& t : texts) {
        w.add(0, t);
        brute = std::max(brute, uneven(QFont(), t));
    }
    EXPECT_DOUBLE_EQ(w.widest(0), brute);
    // Fewer than 40 measurements for 2004 texts means most texts are never measured one by one.
    EXPECT_LT(w.measuredCount(), 40);
}

TEST(WidestText, EachColumnKeepsItsOwnWidest)
{
    UnevenMeasure m;
    WidestText w(QFont(), 2);
    w.add(0, QStringLiteral("abc"));
    w.add(1, QStringLiteral("abcdefgh"));
    EXPECT_DOUBLE_EQ(w.widest(0), uneven(QFont(), QStringLiteral("abc")));
    EXPECT_DOUBLE_EQ(w.widest(1), uneven(QFont(), QStringLiteral("abcdefgh")));
    // A column given no text reads 0.
    EXPECT_DOUBLE_EQ(WidestText(QFont(), 1).widest(0), 0);
}
