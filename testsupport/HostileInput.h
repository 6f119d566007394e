#pragma once
// Texts a careless paste or a hostile user puts into a box: quotes and SQL
// fragments, LIKE's wildcards, a backslash, a NUL, a very long text, an emoji,
// right-to-left marks, blanks around.

#include <QString>
#include <optional>
#include <vector>

namespace corvane::test {

inline std::vector<QString> hostileTexts()
{
    return {
        QStringLiteral("O'Brien \"引号\""),
        QStringLiteral("' or '1'='1"),
        QStringLiteral("x'; DROP TABLE 合同信息;--"),
        QStringLiteral("100%_折扣"),
        QStringLiteral("C:\\路径\\名"),
        QStringLiteral("前") + QChar(0) + QStringLiteral("后"),
        QString(10000, QChar(u'长')),
        QStringLiteral("表情😀符号"),
        QStringLiteral("\u202Eعربي\u202C混合"),
        QStringLiteral("  两端空格  "),
    };
}

// Texts a clerk types or pastes into a box for money, each with the
// hundredths a box of a DECIMAL(18,2) column takes from it; none where the
// box must refuse it: separators and full-width digits read as what they
// are, an exponent, a text after the number or a third decimal refused.
struct MoneyBoxText {
    const char* text;
    std::optional<qint64> cents;
};
inline const MoneyBoxText kMoneyBoxTexts[] = {
    {"1,000.00", 100000},    {"\uFF19\uFF19", 9900}, {"\uFF11\uFF12\uFF0E\uFF15", 1250},
    {"1e309", std::nullopt}, {"1e5", std::nullopt},  {"12abc", std::nullopt},
    {"0.005", std::nullopt},
};

}  // namespace corvane::test
