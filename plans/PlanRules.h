#pragma once
// Rules of the plan windows that need no window: how a stored amount is
// shown, what a generated row holds, and the check of the plan grid's rows
// before they are saved. A date typed or generated reads as yearFirstDate
// (platform/TypedDate.h) reads it.

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "plans/Generators.h"
#include "plans/PlanStore.h"

namespace corvane::plans {

// A stored amount as the plan grid shows it: 1000 as "1000", 1000.5 as
// "1000.5"; "" for NULL.
QString storedAmountText(const std::optional<qint64>& cents);

// The captions naming the date, amount and balance columns in a refusal.
struct PlanCaptions {
    QString date, amount, balance;
};

// A row of the plan grid: its values as loaded, typed into the edit frame
// (read there, refused there when they do not read) or generated. A
// generated date or amount is text that may read as none (a due day typed
// as "005", an amount past what the database keeps): the row shows it as
// made, keeps its value empty and which value did not read, and the save
// refuses it.
struct PlanRow {
    enum class Unread { None, Date, Amount };
    InstalmentToSave value;
    Unread unread = Unread::None;
};
// A generator's row read once: its balance starts equal to its amount.
PlanRow generatedRow(const GeneratedRow& made);

struct CheckedPlan {
    std::vector<InstalmentToSave> rows;
    QString refusal;  // "第n行的<caption>不正确！" for the first row with a value that did not read
};
// Every row, in grid order, before anything is written.
CheckedPlan checkPlan(const std::vector<const PlanRow*>& rows, const PlanCaptions& captions);
// The amount and balance typed into the edit frame, held to the save's rule
// before they go into the grid: the caption of the first the save would
// refuse, or nothing when both read.
std::optional<QString> unreadableTypedAmount(const QString& amount, const QString& balance,
                                             const PlanCaptions& captions);

}  // namespace corvane::plans
