/*
 * Keeps the one shared ContractHandovers, created on first use, and shows a notice when a contract
 * window named by its caption is unavailable.
 */
#include "contracts/ContractHandovers.h"

#include "platform/Services.h"

namespace corvane::contract {

ContractHandovers& contractHandovers()
{
    static ContractHandovers h;
    return h;
}

QString windowNotAvailableText(const QString& windowCaption)
{
    return QStringLiteral("“") + windowCaption + QStringLiteral("”窗口尚未提供，暂时无法使用。");
}

void showMissing(const QString& windowCaption) { MsgBox(windowNotAvailableText(windowCaption), vbInformation); }

}  // namespace corvane::contract
