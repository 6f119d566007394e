// What the approval subsystem offers in the record window: the contract's
// attachments, its submission (提交) and its circulation list (流转情况).

#include "contracts/Frm合同信息.h"

#include <QDir>
#include <QFile>

#include "app/FileColumns.h"
#include "contracts/ContractRecordRules.h"
#include "contracts/ContractRecordWindow.h"
#include "contracts/ContractStore.h"
#include "contracts/Frm合同信息Texts.h"
#include "platform/Services.h"
#include "platform/Widgets.h"

namespace corvane {

using namespace contract;
using namespace contract::record;

namespace {

// An attachment deleted on another workstation while the grid showed it.
void reportAttachmentGone() { MsgBox(QStringLiteral("附件已不存在"), vbExclamation); }

}  // namespace

// Box 4 is read here and parsed by the namespace-level function of the same name. The qualified
// call keeps it from recursing into this member.
std::optional<Decimal> Frm合同信息::typedAmount() const { return corvane::typedAmount(Text1[4]->text()); }

// The index is not checked, so it must lie within Text1 (0..14). A box that parses to no date
// yields a default QDate, which reports itself invalid.
QDate Frm合同信息::typedDate(int index) const { return parseDateText(Text1[size_t(index)]->text()).value_or(QDate()); }

// Every field is taken from what the boxes, the list and the marks show now, not from the
// database, so typing not yet saved goes to the approval subsystem as it stands.
ApprovalHandover Frm合同信息::approvalHandover() const
{
    ApprovalHandover h;
    h.number = Text1[1]->text();
    h.id = m_contractId;
    h.name = Text1[0]->text();
    h.typeEntry = Text1[3]->text();
    // The code is taken only from an entry holding a space. Without one, typeCode keeps its
    // default while typeName is still read from the entry.
    if (h.typeEntry.contains(QLatin1Char(' '))) h.typeCode = codeOf(h.typeEntry);
    h.typeName = nameOf(h.typeEntry);
    const int index = List1->currentRow();
    // The category comes from List1's selected row, looked up in 类型类别 by the same index. With no
    // selection (row -1) or a row past the list, category keeps its default.
    if (index >= 0 && index < 类型类别.size()) h.category = 类型类别[index];
    h.departmentText = Text3->text();
    h.counterparty = Text1[2]->text();
    h.qualified = m_qualified;
    h.amount = typedAmount();
    h.start = typedDate(5);
    h.end = typedDate(6);
    h.mainTerms = Text1[7]->text();
    h.administrativeNumber = m_administrativeNumber;
    h.font = font();
    // The grid's current width of column 4, the 意见 column of its format string, goes along with
    // the window's font.
    h.replyColumnWidth = MSFlexGrid1->ColWidth(4);
    return h;
}

void Frm合同信息::showCirculation(const CirculationList& list)
{
    FlexGrid& grid = *MSFlexGrid1;
    // Only the header row stays, so each showing starts from an empty list.
    grid.setRows(1);
    for (const int c : list.leftAligned) grid.setColAlignment(c, flexAlignLeftCenter);
    for (size_t i = 0; i < list.rows.size(); ++i) {
        grid.appendRow(list.rows[i]);
        // A long reply makes its row higher, never lower.
        const int r = grid.Rows() - 1;
        // heights may be shorter than rows or hold no value for a row; such rows keep the grid's
        // own height.
        if (i < list.heights.size() && list.heights[i] && *list.heights[i] > grid.RowHeight(r))
            grid.setRowHeight(r, *list.heights[i]);
    }
    const int inner = pixelsToTwips(Picture3->contentsRect().height());
    // The panel sits 45 twips above the bottom of Picture3's inner area. For example, an inner
    // height of 9870 twips and a panel 4000 high put its top at 5825.
    const int top = inner - pixelsToTwips(Picture10->height()) - 45;
    Picture10->move(px(30), px(top));
    Picture10->show();
    // Raised above the sheet's other children so no box covers the list.
    Picture10->raise();
}

void Frm合同信息::Command9_Click()
{
    auto& seams = recordWindowSeams();
    // The button's caption decides the action: "提交" submits, and any other caption shows the
    // circulation list.
    if (Command9->text() == QStringLiteral("提交")) {
        // An empty seam only names what is not available; nothing is submitted.
        if (!seams.提交) return showMissing(QStringLiteral("合同会签提交"));
        seams.提交(approvalHandover(), m_submission);
    } else {
        if (!seams.流转情况) return showMissing(QStringLiteral("流转情况"));
        // When the seam returns no list, the panel is left as it was.
        if (const auto list = seams.流转情况(approvalHandover())) showCirculation(*list);
    }
}

void Frm合同信息::Command27_Click() { Picture10->hide(); }


// ---------------------------------------------------------------- attachments

QString Frm合同信息::文件名(const QString& path)
{
    // Both separators are looked for, so backslash and slash paths each give their last part. A
    // path with neither comes back whole.
    const int cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return cut < 0 ? path : path.mid(cut + 1);
}

void Frm合同信息::addAttachmentRow(qint64 id, const QString& name)
{
    FlexGrid& g = *MSFlexGrid2;
    // Column 0 numbers the rows. With only the header, Rows() is 1, so the first attachment is
    // numbered 1.
    g.appendRow({QString::number(g.Rows()), name, QStringLiteral("浏览")});
    // m_attachments ties each grid row to its attachment id. It is emplaced in the constructor,
    // before any row can be added.
    m_attachments->tie(g.Rows() - 1, id);
    g.setRow(g.Rows() - 1);
    // Blue marks 浏览 as what a click opens.
    g.setCol(2);
    g.setCellForeColor(QColor(0, 0, 255));
}

void Frm合同信息::附件列表(qint64 contractId)
{
    WaitCursor wait;
    // The grid is hidden while it fills and shown again even after a database error, then left
    // empty.
    MSFlexGrid2->hide();
    MSFlexGrid2->setRows(1);
    // Grid rows and the row-to-id map are cleared together so they stay in step.
    m_attachments->clear();
    const auto attachments = attachmentsOf(contractId);
    if (!attachments) reportDbError(attachments.error());
    else
        for (const Attachment& a : *attachments) addAttachmentRow(a.id, a.name);
    MSFlexGrid2->show();
}

void Frm合同信息::Command11_Click()
{
    const QString path = Services::dialogs().openFileName(
        QStringLiteral("添加资料"),
        QStringLiteral(
            "所有文件 (*.pdf *.doc *.docx *.xls *.xlsx *.jpg *.jpeg *.bmp);;PDF文件 (*.pdf);;Word文件 (*.doc *.docx);;"
            "Excel文件 (*.xls *.xlsx);;图片文件 (*.jpg *.jpeg *.bmp)"),
        QString());
    if (path.isEmpty()) return;
    const auto id = contractId();
    // With no contract id (a contract not saved yet), no file is read and nothing is written.
    if (!id) return;
    QVariant bytes;
    QString unreadable;
    // The file is read into a QVariant first; an unreadable file stops before any database write.
    if (!文件存入字段(bytes, path, &unreadable))
        return ShowStandardError(
            0, QStringLiteral("无法读取文件 ") + QDir::toNativeSeparators(path) + QStringLiteral("：") + unreadable);
    const QString name = 文件名(path);
    qint64 added = 0;
    const WriteOutcome out = addAttachment(*id, name, bytes, &added);
    if (out.kind == WriteOutcome::Failed) return reportDbError(out.error);
    // NoRow means the contract's row is gone. Only after a successful write does the grid get its
    // row.
    if (out.kind == WriteOutcome::NoRow) return reportNoRow();
    addAttachmentRow(added, name);
    Command8->setEnabled(true);
}

void Frm合同信息::MSFlexGrid2_Click()
{
    // Disabled first, so every early return leaves the delete button off.
    Command8->setEnabled(false);
    FlexGrid& g = *MSFlexGrid2;
    if (g.Rows() <= 1) return;
    // A file can be taken away only while one can be added: a contract in
    // approval keeps its papers.
    Command8->setEnabled(Command11->isEnabled());
    // Row 0 is the header; a click there counts as row 1.
    const int r = std::max(1, g.Row());
    const qint64* id = m_attachments->find(r);
    // Only a click on column 2 (浏览) of a row tied to an id fetches and opens the file.
    if (g.Col() == 2 && id) {
        const auto file = attachmentFile(*id);
        if (!file) return reportDbError(file.error());
        if (!file->found) {
            reportAttachmentGone();
            return;
        }
        const QString target = QDir(TempFolder()).filePath(文件名(file->name));
        // The copy in the temp folder takes the file's own name, replacing any earlier copy with
        // that name.
        QFile::remove(target);
        QString saveError, openError;
        if (!字段存为文件(file->bytes, target, &saveError)) {
            // A failed save with an empty message shows no box.
            if (!saveError.isEmpty()) MsgBox(saveError, vbCritical | vbOKOnly, QStringLiteral("下载文件出错!"));
        } else if (!Services::shell().open(target, &openError))
            MsgBox(QStringLiteral("附件已保存到 ") + QDir::toNativeSeparators(target) +
                       QStringLiteral("，但没有能打开它的程序") +
                       (openError.isEmpty() ? QString() : QStringLiteral("：") + openError),
                   vbInformation);
    }
    g.setRow(r);
    g.setCol(0);
    // The clicked row is selected across all columns. An error return above skips this.
    g.setColSel(g.Cols() - 1);
}

void Frm合同信息::Command8_Click()
{
    // Off during the deletion; the clerk's "no" turns it back on.
    Command8->setEnabled(false);
    FlexGrid& g = *MSFlexGrid2;
    if (g.Rows() <= 1) return;
    const int r = std::max(1, g.Row());
    const qint64* id = m_attachments->find(r);
    if (!id) return;
    if (MsgBox(QStringLiteral("确认要删除 ") + g.TextMatrix(r, 1) + QStringLiteral(" 这个文件？"),
               vbYesNo + vbQuestion) != vbYes) {
        Command8->setEnabled(true);
        return;
    }
    const AttachmentDeletion deletion = deleteAttachment(*id);
    const WriteOutcome& out = deletion.write;
    // A failed write shows the standard error box with the error's number and description.
    if (out.kind == WriteOutcome::Failed) return ShowStandardError(out.error.number, out.error.description);
    // A submitted contract keeps its attachments; the row stays in the grid.
    if (deletion.locked) {
        MsgBox(QStringLiteral("合同已提交审批，附件不能删除！"));
        return;
    }
    // Gone already: the row leaves the grid all the same, and the clerk is told.
    if (out.kind == WriteOutcome::NoRow) reportAttachmentGone();
    // The last data row is cleared by setRows(1) rather than by RemoveItem.
    if (g.Rows() == 2) {
        g.setRows(1);
        return;
    }
    g.RemoveItem(r);
    // Rows from the removed one down are renumbered. Removing row 2 of four data rows takes Rows()
    // from 5 to 4, and rows 2 and 3 are numbered "2" and "3". min keeps the start in range when
    // the last row went.
    for (int i = std::min(r, g.Rows() - 1); i < g.Rows(); ++i) g.setTextMatrix(i, 0, QString::number(i));
}

}  // namespace corvane
