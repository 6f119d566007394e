#pragma once
// The messages and small helpers that the record window's rooms share
// (Frm合同信息*.cpp), each said once.

#include <QString>
#include <QStringList>

#include "contracts/ContractHandovers.h"
#include "contracts/RecordSheet.h"
#include "platform/Services.h"

namespace corvane::contract::record {

inline const QString kNumberTaken = QStringLiteral("编号的合同已经存在，请输入其他的合同编号");
inline const QString kChangedMeanwhile =
    QStringLiteral("该合同已被他人修改，本次保存没有执行，您输入的内容仍在窗口中。请核对后重新打开该合同再修改。");
// A contract deleted on another workstation, found so on opening it and on
// a save.
inline const QString kDeletedNotOpened = QStringLiteral("该合同已被删除。");
inline const QString kDeletedNotSaved = QStringLiteral("该合同已被删除，本次保存没有执行。");
inline const QString kBadTerm = QStringLiteral("请输入正确合同的起止日期");
inline const QString kBadAmount = QStringLiteral("请输入正确的合同金额（数字，最多两位小数）");
inline const QString kChooseType = QStringLiteral("请选择合同类型");
inline const QString kNoDepartment = QStringLiteral("请选择合同所属部门");
inline const QString kEndBeforeStart = QStringLiteral("合同终止日期不能早于开始日期");

// The type code: the text before the first blank of "code name".
inline QString codeOf(const QString& codeAndName) { return codeAndName.section(QLatin1Char(' '), 0, 0); }
// The type name: the text after the first blank, the whole text without one.
inline QString nameOf(const QString& codeAndName)
{
    const int blank = codeAndName.indexOf(QLatin1Char(' '));
    return blank < 0 ? codeAndName : codeAndName.mid(blank + 1);
}

}  // namespace corvane::contract::record
