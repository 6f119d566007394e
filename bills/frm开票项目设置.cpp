/*
 * Edits the invoicing settings of one 管理处 at a time: for each active fee item, the tax subject,
 * SKDH, SKXM and rate stored in 税控盘收费项目设置. Form_Load fills the subject tree, the office list and
 * one grid row per fee item. Choosing an office in Combo1 runs loadSettings, which writes the
 * stored settings into the grid and into the ItemRow tied to each row, and snapshots them in
 * m_loaded. Cells are edited through the floating Text1, and Command1 saves against that snapshot.
 * Side panels hold the other tasks: applying settings to other offices, the interface folders and
 * their file, export numbering, and picking a subject.
 */
#include "bills/frm开票项目设置.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMouseEvent>

#include "app/LoginContext.h"
#include "bills/InvoicingItemRules.h"
#include "bills/VatExchange.h"
#include "bills/VatStore.h"
#include "db/TextLength.h"
#include "platform/InputRules.h"
#include "platform/KeyboardEntry.h"
#include "platform/Services.h"
#include "platform/Widgets.h"
#include "receipts/ReceiptRules.h"

namespace corvane {

using namespace receipts;

namespace {

// True when of is node itself or one of node's ancestors; it walks up the parent chain.
bool isDescendant(QTreeWidgetItem* node, QTreeWidgetItem* of)
{
    for (QTreeWidgetItem* p = node; p; p = p->parent())
        if (p == of) return true;
    return false;
}

}  // namespace

frm开票项目设置::frm开票项目设置()
{
    buildLayout();
    // Ties the item rows to MSFlexGrid1, which buildLayout must already have made.
    m_rows.emplace(*MSFlexGrid1);
    // Esc in a cell or a folder name being edited drops that edit, not the window.
    addFloatingControl(Text1, [this] {
        Text1->hide();
        Command3->hide();
    });
    // The folder Command9 made stays on disk; clearing m_newFolder stops Text4_KeyPress from
    // renaming it.
    addFloatingControl(Text4, [this] {
        Text4->hide();
        m_newFolder.clear();  // made, under the name it was given
    });
}

// The office code is the combo text's first word, and the name is everything after the first
// space. For example, "01 东区" gives the code "01" and the name "东区".
QString frm开票项目设置::officeCode() const { return firstWord(Combo1->currentText()); }
QString frm开票项目设置::configFileName() const
{
    return interfaceFolderFileName(officeCode(), Combo1->currentText().section(QLatin1Char(' '), 1));
}

// ---- Loading

void frm开票项目设置::Form_Load()
{
    科目列表();
    MSFlexGrid1->setRows(1);

    // Under m_filling, Combo1_Click ignores the refill and the reset to -1, so no settings load
    // until the user picks an office.
    m_filling = true;
    Combo1->clear();
    if (const auto offices = officesOfUser(Login().当前工号))
        for (const OfficeEntry& o : *offices) Combo1->addItem(o.text());
    else reportDbError(offices.error());
    Combo1->setCurrentIndex(-1);
    m_filling = false;

    m_rows->clear();
    const auto items = activeFeeItems();
    if (!items) return reportDbError(items.error());
    // Row 0 is the header, so fee item n sits on grid row n.
    MSFlexGrid1->setRows(int(items->size()) + 1);
    int r = 0;
    for (const FeeItem& item : *items) {
        ++r;
        // Settings start empty with id 0 until loadSettings fills them; the subject code is the
        // first word of the item's subject.
        m_rows->tie(r, ItemRow{item.code, item.name, firstWord(item.subject), {}, {}, {}, 0});
        MSFlexGrid1->setTextMatrix(r, 序, QString::number(r));
        MSFlexGrid1->setTextMatrix(r, 收费项目, item.code + QLatin1Char(' ') + item.name);
        MSFlexGrid1->setTextMatrix(r, 显示名称, item.display);
        MSFlexGrid1->setTextMatrix(r, 应税科目, item.subject);
    }
}

void frm开票项目设置::科目列表()
{
    TreeView1->clear();
    const auto subjects = subjectsByLevel();
    if (!subjects) return reportDbError(subjects.error());
    QHash<QString, QTreeWidgetItem*> byCode;
    std::vector<std::pair<QTreeWidgetItem*, QString>> nodes;
    // Built apart from the tree, which takes the subjects left at the top in
    // one go at the end: moving a node costs the view nothing.
    for (const Subject& s : *subjects) {
        auto* node = new QTreeWidgetItem(QStringList{s.code + QLatin1Char(' ') + s.name});
        node->setData(0, Qt::UserRole, QStringLiteral("$") + s.code);
        byCode.insert(s.code, node);
        nodes.emplace_back(node, s.superior);
    }
    // From the last to the first, so a superior takes its subordinates with it.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        auto [node, superior] = *it;
        // A subject with no superior stays at the top.
        if (superior.isEmpty()) continue;
        QTreeWidgetItem* parent = byCode.value(superior);
        // A missing superior leaves the subject at the top instead of stopping the load.
        if (!parent || isDescendant(parent, node)) continue;
        // Detaches the node from any holder first, so no node is held by two parents.
        if (QTreeWidgetItem* holder = node->parent()) holder->removeChild(node);
        parent->addChild(node);
    }
    QList<QTreeWidgetItem*> top;
    // The top-level subjects keep the order subjectsByLevel gave them.
    for (const auto& [node, superior] : nodes)
        if (!node->parent()) top.append(node);
    TreeView1->addTopLevelItems(top);
}

// ---- Choosing a 管理处

void frm开票项目设置::hidePanels()
{
    // Picture1 is not among these; callers hide it themselves.
    for (QFrame* p : {Picture2, Picture3, Picture4, Picture5}) p->hide();
}

// Selects the entry whose first word is code. With an empty code, no match, or the entry already
// current, nothing changes and no reload runs.
void frm开票项目设置::chooseOffice(const QString& code)
{
    if (code.isEmpty()) return;
    for (int i = 0; i < Combo1->count(); ++i)
        if (firstWord(Combo1->itemText(i)) == code) return Combo1->setCurrentIndex(i);  // runs Combo1_Click
}

void frm开票项目设置::Combo1_Click()
{
    // Index -1 means the list was just cleared or reset.
    if (m_filling || Combo1->currentIndex() < 0) return;
    // Typed settings not saved would be dropped by the reload without a word.
    if (m_unsaved && Combo1->currentIndex() != m_shownOffice &&
        MsgBox(QStringLiteral("当前管理处的设置已修改但尚未保存，切换后修改将丢失。") + kCrLf +
                   QStringLiteral("是否放弃修改并切换？"),
               vbYesNo + vbQuestion + vbDefaultButton2) != vbYes) {
        // Puts the shown office back under m_filling, so this handler does not run again for the
        // revert.
        m_filling = true;
        Combo1->setCurrentIndex(m_shownOffice);
        m_filling = false;
        return;
    }
    Text1->hide();
    Command3->hide();
    Picture1->hide();
    hidePanels();
    loadSettings();
}

// Works in two passes. The first clears every row's setting cells and values and maps each item
// code to the first row holding it. The second writes each stored setting into that row, so when
// two rows share an item, only the first gets the setting. m_loaded keeps each stored row by id
// for Command1's check against changes made by others.
void frm开票项目设置::loadSettings()
{
    const auto stored = storedSettingsOf(officeCode());
    if (!stored) return reportDbError(stored.error());
    MSFlexGrid1->hide();
    m_loaded.clear();
    QHash<QString, int> rowOfItem;
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
        // Relies on the columns from SKDH to ID being contiguous.
        for (int c = SKDH; c <= ID; ++c) MSFlexGrid1->setTextMatrix(r, c, QString());
        ItemRow* value = m_rows->find(r);
        if (!value) continue;
        value->skdh.clear();
        value->skxm.clear();
        value->rate.clear();
        value->id = 0;
        if (!rowOfItem.contains(value->item)) rowOfItem.insert(value->item, r);
    }
    for (const StoredSetting& s : *stored) {
        const int row = rowOfItem.value(s.item, -1);
        ItemRow* value = m_rows->find(row);
        if (!value) continue;  // the item is no longer in use: its row stays stored
        MSFlexGrid1->setTextMatrix(row, SKDH, s.skdh);
        MSFlexGrid1->setTextMatrix(row, SKXM, s.skxm);
        MSFlexGrid1->setTextMatrix(row, 税率, s.rate);
        // An empty stored subject leaves the row's subject cell and code as they stand.
        if (!s.subject.isEmpty()) {
            MSFlexGrid1->setTextMatrix(row, 应税科目, s.subject);
            value->subjectCode = firstWord(s.subject);
        }
        MSFlexGrid1->setTextMatrix(row, ID, QString::number(s.id));
        value->skdh = s.skdh;
        value->skxm = s.skxm;
        value->rate = s.rate;
        value->id = s.id;
        m_loaded.insert(s.id, {firstWord(s.subject), s.skdh, s.skxm, s.rate});
    }
    MSFlexGrid1->show();
    MSFlexGrid1->setEnabled(true);
    // Recorded so Combo1_Click can revert to this office when the user keeps unsaved edits.
    m_shownOffice = Combo1->currentIndex();
    m_unsaved = false;
    Command1->setEnabled(true);
    for (QLabel* link : Label2) link->setEnabled(true);
    // The apply panel offers every office except the one shown.
    List1->clear();
    for (int i = 0; i < Combo1->count(); ++i)
        if (i != Combo1->currentIndex()) List1->addItem(Combo1->itemText(i));
}

// ---- Editing

void frm开票项目设置::MSFlexGrid1_Click()
{
    Text1->hide();
    Command3->hide();
    hidePanels();
    const int row = MSFlexGrid1->Row(), column = MSFlexGrid1->Col();
    // Row 0 is the header.
    if (MSFlexGrid1->Rows() < 2 || row < 1) return;
    // The settings belong to a 管理处: until one is chosen there is nothing to edit.
    if (Combo1->currentIndex() < 0) return;
    // Only the columns from 应税科目 to 税率 are editable; this relies on their enum order.
    if (column >= 应税科目 && column <= 税率) openEditor(row, column);
}

void frm开票项目设置::openEditor(int row, int column)
{
    MSFlexGrid1->setRow(row);
    MSFlexGrid1->setCol(column);
    // The grid gives cell geometry in twips; px converts it to lay Text1 exactly over the cell.
    Text1->setGeometry(MSFlexGrid1->x() + px(MSFlexGrid1->CellLeft()), MSFlexGrid1->y() + px(MSFlexGrid1->CellTop()),
                       px(MSFlexGrid1->CellWidth()), px(MSFlexGrid1->CellHeight()));
    // A text cell takes what its column of 税控盘收费项目设置 holds, the rate
    // no more than a number box.
    const QString table = QStringLiteral("税控盘收费项目设置");
    applyLineRules(Text1, column == SKDH   ? schema::textLength(table, QStringLiteral("SKDH"))
                          : column == SKXM ? schema::textLength(table, QStringLiteral("SKXM"))
                                           : kNumberBoxLength);
    Text1->setText(editedText(row, column));
    // The subject cannot be typed: it is chosen through Command3, which sits at the editor's right
    // edge.
    Text1->setReadOnly(column == 应税科目);
    Text1->show();
    Text1->raise();
    Text1->setFocus();
    Text1->selectAll();
    if (column == 应税科目) {
        Command3->move(Text1->x() + Text1->width() - Command3->width(), Text1->y());
        Command3->resize(Command3->width(), Text1->height());
        Command3->show();
        Command3->raise();
    } else {
        Command3->hide();
    }
    hidePanels();
}

void frm开票项目设置::MSFlexGrid1_Scroll()
{
    Text1->hide();
    Command3->hide();
}

// What the editor opens with: a setting as the row holds it, the subject as shown.
QString frm开票项目设置::editedText(int row, int column) const
{
    const ItemRow* value = m_rows->find(row);
    switch (column) {
    case SKDH: return value ? value->skdh : QString();
    case SKXM: return value ? value->skxm : QString();
    case 税率: return value ? value->rate : QString();
    default: return MSFlexGrid1->TextMatrix(row, column);
    }
}

// Enter commits the typed text to the cell and the row's value, then moves the editor to the next
// column: 应税科目, then SKDH, then SKXM, then 税率, where it closes. The edit counts as unsaved only if
// the text differs from what the editor opened with.
void frm开票项目设置::Text1_KeyPress(int keyAscii)
{
    if (keyAscii != 13 || Text1->isHidden()) return;
    const int row = MSFlexGrid1->Row(), column = MSFlexGrid1->Col();
    ItemRow* value = m_rows->find(row);
    if (!value) return;
    const QString typed = Text1->text();
    if (editedText(row, column) != typed) m_unsaved = true;
    MSFlexGrid1->setTextMatrix(row, column, typed);
    switch (column) {
    case 应税科目: value->subjectCode = firstWord(typed); break;
    case SKDH: value->skdh = typed; break;
    case SKXM: value->skxm = typed; break;
    case 税率: value->rate = typed; break;
    default: break;
    }
    // After any commit, applying to other offices is locked until loadSettings runs again, so
    // settings are never applied while they differ from what is stored.
    Label2[0]->setEnabled(false);
    if (column == 税率) {
        Text1->hide();
        Command3->hide();
        return;
    }
    openEditor(row, column + 1);
    // An empty SKXM opens prefilled with the fee item's name.
    if (column + 1 == SKXM && Text1->text().isEmpty()) {
        Text1->setText(value->itemName);
        Text1->selectAll();
    }
}

// ---- Subjects

void frm开票项目设置::Command3_Click()
{
    // Toggles the subject picker and preselects the current subject by its exact full text,
    // searching nested nodes too.
    Picture5->setVisible(Picture5->isHidden());
    Picture5->raise();
    const QString current = MSFlexGrid1->TextMatrix(MSFlexGrid1->Row(), 应税科目);
    Text6->setText(current);
    if (current.isEmpty()) return;
    const auto found = TreeView1->findItems(current, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty()) return;
    TreeView1->setCurrentItem(found.front());
    TreeView1->scrollToItem(found.front());
}

void frm开票项目设置::TreeView1_NodeClick(QTreeWidgetItem* node)
{
    if (node) Text6->setText(node->text(0));
}

void frm开票项目设置::Command11_Click()
{
    // Commits the picked subject as Enter would, which moves the editor on to SKDH.
    Text1->setText(Text6->text());
    Text1_KeyPress(13);
    Picture5->hide();
}

// ---- Saving and applying

SettingRow frm开票项目设置::settingOf(const ItemRow& row)
{
    // An id of 0 marks a row not yet stored.
    return {row.id, row.item, row.subjectCode, row.skdh, row.skxm, row.rate};
}

void frm开票项目设置::Command1_Click()
{
    // Checks every grid row first; a row with no tied value is checked as empty cells.
    std::vector<SettingCells> cells;
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
        const ItemRow* value = m_rows->find(r);
        cells.push_back(value ? SettingCells{value->skdh, value->skxm, value->rate} : SettingCells{});
    }
    if (const auto refusal = incompleteRowRefusal(cells)) {
        MsgBox(*refusal);
        return;
    }
    std::vector<SettingRow> rows;
    std::vector<std::optional<LoadedSetting>> loaded;
    std::vector<int> gridRows;
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
        const ItemRow* value = m_rows->find(r);
        // Only rows with an SKDH are saved; each goes with its loaded snapshot, or none if it is
        // new.
        if (!value || value->skdh.isEmpty()) continue;
        rows.push_back(settingOf(*value));
        loaded.push_back(m_loaded.contains(value->id) ? std::optional<LoadedSetting>(m_loaded.value(value->id))
                                                      : std::nullopt);
        // Maps the outcome's row index back to a grid row. For example, if grid rows 2 and 5 are
        // saved and saved.row is 1, the message names row 5.
        gridRows.push_back(r);
    }
    // With no SKDH anywhere, nothing is saved and no message is shown.
    if (rows.empty()) return;
    const SettingsSaveOutcome saved = saveSettings(officeCode(), rows, loaded);
    if (saved.kind == SettingsSaveOutcome::Failed) return reportDbError(saved.error);
    // The grid keeps what the user typed; choosing the 管理处 again shows what is stored.
    if (saved.kind == SettingsSaveOutcome::RowGone) {
        MsgBox(QStringLiteral("第%1行的设置已被他人删除，请重新选择管理处！").arg(gridRows[saved.row]), vbExclamation);
        return;
    }
    if (saved.kind == SettingsSaveOutcome::RowChanged) {
        MsgBox(QStringLiteral("第%1行的设置已被他人修改，请重新选择管理处！").arg(gridRows[saved.row]), vbExclamation);
        return;
    }
    Text1->hide();
    Command3->hide();
    // The reload takes the stored ids and clears m_unsaved.
    loadSettings();
}

void frm开票项目设置::Command2_Click() { Unload(); }

void frm开票项目设置::Label2_Click(int index)
{
    if (!Label2[size_t(index)]->isEnabled()) return;
    hidePanels();
    switch (index) {
    case 0:
        // Index 0 is the apply panel; the grid is disabled while it is open.
        MSFlexGrid1->setEnabled(false);
        Picture1->show();
        Picture1->raise();
        Text1->hide();
        Command3->hide();
        return;
    case 1: {
        for (QLineEdit* box : Text2) box->clear();
        // Up to four folders are read from the interface file. With no path, the boxes stay empty;
        // any read error is shown after whatever values were read.
        if (const auto path = ProgramFilePath(configFileName())) {
            QString error;
            if (const auto values = readSettingFile(*path, &error))
                for (int i = 0; i < 4 && i < values->size(); ++i) Text2[size_t(i)]->setText(values->at(i));
            if (!error.isEmpty()) MsgBox(error);
        }
        Picture2->show();
        Picture2->raise();
        return;
    }
    case 2:
        // Index 2 is export numbering.
        获取编号();
        Picture4->show();
        Picture4->raise();
        return;
    }
}

// A box frame while the link is pressed.
void frm开票项目设置::Label2_MouseDown(int index) { Shape1[size_t(index)]->setFrameShape(QFrame::Box); }
void frm开票项目设置::Label2_MouseUp(int index) { Shape1[size_t(index)]->setFrameShape(QFrame::NoFrame); }

void frm开票项目设置::Command4_Click()
{
    QStringList targets;
    for (int i = 0; i < List1->count(); ++i)
        if (List1->item(i)->isSelected()) targets << firstWord(List1->item(i)->text());
    if (targets.isEmpty()) {
        MsgBox(QStringLiteral("您没有选择要应用的项目，请选择项目后再应用"));
        return;
    }
    if (MsgBox(
            QStringLiteral("一旦应用到所选项目，将会覆盖所选项目原有设置") + kCrLf + QStringLiteral("是否要继续应用？"),
            vbYesNo) != vbYes)
        return;
    std::vector<SettingRow> rows;
    for (int r = 1; r < MSFlexGrid1->Rows(); ++r) {
        const ItemRow* value = m_rows->find(r);
        // Only rows with stored settings (id not 0) are applied; the id is reset so each target
        // gets them inserted.
        if (!value || value->id == 0) continue;
        SettingRow setting = settingOf(*value);
        setting.id = 0;  // inserted for the target
        rows.push_back(setting);
    }
    // Targets are applied one after another; the first error stops the rest, and targets already
    // done keep the new settings.
    for (const QString& target : targets) {
        const auto applied = applySettings(target, rows);
        if (!applied) return reportDbError(applied.error());
    }
    MsgBox(QStringLiteral("应用到其他项目完成！"));
    Picture1->hide();
}

void frm开票项目设置::Image1_Click()
{
    Picture1->hide();
    MSFlexGrid1->setEnabled(true);
}

// ---- Numbering

void frm开票项目设置::获取编号()
{
    const auto n = exportNumberingOf(officeCode());
    if (!n) return reportDbError(n.error());
    // When the office has no numbering, or a field is unset, the boxes show 888 and 1.
    const ExportNumbering numbering = n->value_or(ExportNumbering());
    Text5[0]->setText(numbering.prefix ? QString::number(*numbering.prefix) : QStringLiteral("888"));
    Text5[1]->setText(numbering.start ? QString::number(*numbering.start) : QStringLiteral("1"));
    Text5_Change();
}

void frm开票项目设置::Text5_Change() { Label1[11]->setText(numberingNote(Text5[0]->text(), Text5[1]->text())); }

void frm开票项目设置::Command10_Click()
{
    if (Text5[0]->text().isEmpty() || Text5[1]->text().isEmpty()) {
        // Focuses the first empty box.
        refuseAt(*Text5[Text5[0]->text().isEmpty() ? 0 : 1], QStringLiteral("编号字和起始编号不能为空"));
        return;
    }
    bool ok1 = false, ok2 = false;
    // toLongLong fails on text that is not a number or is too large for qint64; both cases get the
    // same message.
    const qint64 prefix = Text5[0]->text().toLongLong(&ok1);
    const qint64 start = Text5[1]->text().toLongLong(&ok2);
    if (!ok1 || !ok2) {
        MsgBox(QStringLiteral("起始编号太大，请重新输入"));
        return;
    }
    const NumberingOutcome out = storeExportNumbering(officeCode(), prefix, start);
    switch (out.kind) {
    case NumberingOutcome::Done: Picture4->hide(); return;
    case NumberingOutcome::PrefixUsed:
        MsgBox(QStringLiteral("[") + Text5[0]->text() + QStringLiteral("]已经被其他项目使用，请设置另外的编号字"));
        return;
    case NumberingOutcome::TooLow: MsgBox(QStringLiteral("起始编号必须大于等于") + QString::number(out.lowest)); return;
    case NumberingOutcome::NoRow:
        ShowStandardError(0, QStringLiteral("设置管理处中没有") + officeCode() + QStringLiteral("这个管理处"));
        return;
    case NumberingOutcome::Failed: reportDbError(out.error); return;
    }
}

// ---- Folders

void frm开票项目设置::Command6_Click(int index)
{
    // Folder box i is named by caption Label1[4], [5], [6] or [13]. The picker starts at the box's
    // path when it is an existing folder, and m_folderIndex tells Command7 which box to fill.
    static const int labels[] = {4, 5, 6, 13};
    Label1[7]->setText(Label1[size_t(labels[index])]->text());
    Picture3->setVisible(Picture3->isHidden());
    Picture3->raise();
    const QString path = Text2[size_t(index)]->text();
    if (!path.isEmpty() && QFileInfo(path).isDir()) setDirPath(path);
    m_folderIndex = index;
}

void frm开票项目设置::setDirPath(const QString& path)
{
    m_dirPath = path;
    refreshDir(QString());
    Dir1_Change();
}

// Fills Dir1 with the chain from the root down to m_dirPath, which is selected, then its
// subfolders indented by four spaces; each item holds its absolute path. For example, "C:/a/b"
// gives "C:/", "a", "b", then "    x" for each subfolder x. select names a subfolder to select
// instead.
void frm开票项目设置::refreshDir(const QString& select)
{
    Dir1->hide();
    Dir1->clear();
    // The folder's ancestors from the root, the folder itself, then its subfolders.
    QStringList chain;
    for (QDir d(m_dirPath);;) {
        chain.prepend(d.absolutePath());
        // Stops at the root, or where cdUp cannot go higher.
        if (d.isRoot() || !d.cdUp()) break;
    }
    for (const QString& p : chain) {
        auto* item = new QListWidgetItem(QDir(p).isRoot() ? p : QFileInfo(p).fileName(), Dir1);
        item->setData(Qt::UserRole, p);
        if (p == QDir(m_dirPath).absolutePath()) Dir1->setCurrentItem(item);
    }
    const QDir here(m_dirPath);
    for (const QFileInfo& f : here.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        auto* item = new QListWidgetItem(QStringLiteral("    ") + f.fileName(), Dir1);
        item->setData(Qt::UserRole, f.absoluteFilePath());
        if (!select.isEmpty() && f.fileName() == select) Dir1->setCurrentItem(item);
    }
    Dir1->show();
}

void frm开票项目设置::Drive1_Change()
{
    if (Drive1->currentIndex() < 0) return;
    setDirPath(Drive1->currentText());
}

void frm开票项目设置::Dir1_Change()
{
    Text3->setText(QDir::toNativeSeparators(m_dirPath));
    Text4->hide();
}

void frm开票项目设置::Command7_Click()
{
    const int i = m_folderIndex;
    QStringList folders;
    for (QLineEdit* box : Text2) folders << box->text();
    // A folder already used by another box is refused.
    if (sameAsOtherFolder(i, Text3->text(), folders)) {
        MsgBox(QStringLiteral("不能与其他两个目录中任何目录相同，请重新选择"));
        return;
    }
    Text2[size_t(i)]->setText(Text3->text());
    Picture3->hide();
}

void frm开票项目设置::Command8_Click() { Picture3->hide(); }

void frm开票项目设置::Command9_Click()
{
    const QString parent = Text3->text();
    const QString name = newFolderName(parent);
    // The new folder is made inside the folder shown in Text3, under the name newFolderName gives,
    // and is then opened for renaming in Text4.
    const QString path = parent + QDir::separator() + name;
    if (!QDir().mkdir(path)) {
        ShowStandardError(0, QStringLiteral("无法创建文件夹：") + path);
        return;
    }
    refreshDir(name);
    m_newFolder = path;
    // Over the new entry of the folder list.
    QListWidgetItem* item = Dir1->currentItem();
    const QRect cell = item ? Dir1->visualItemRect(item) : QRect();
    Text4->setGeometry(Dir1->x() + cell.x() + 2, Dir1->y() + cell.y() + 2, Dir1->width() - cell.x() - 6,
                       std::max(cell.height() + 4, 22));
    Text4->setText(name);
    Text4->show();
    Text4->raise();
    Text4->setFocus();
    Text4->selectAll();
}

void frm开票项目设置::Text4_KeyPress(int keyAscii)
{
    // Acts only while a folder made by Command9 is waiting for its name.
    if (keyAscii != 13 || m_newFolder.isEmpty()) return;
    const QString target = m_dirPath + QDir::separator() + Text4->text();
    // Keeping the given name skips the rename.
    if (target != m_newFolder && !QDir().rename(m_newFolder, target)) {
        ShowStandardError(0, QStringLiteral("无法将文件夹改名为：") + target);
        return;
    }
    refreshDir(Text4->text());
    m_newFolder.clear();
    Text4->hide();
}

void frm开票项目设置::Command5_Click()
{
    const auto path = ProgramFilePath(configFileName());
    QStringList values;
    for (QLineEdit* box : Text2) values << box->text();
    QString error;
    // The file is written before any folder is created. Each missing, non-empty folder is then
    // made, and the first failure stops and keeps the panel open.
    if (!path || !writeSettingFile(*path, values, &error)) {
        ShowStandardError(0, error.isEmpty() ? QStringLiteral("接口配置文件无法写入") : error);
        return;
    }
    for (const QString& folder : values) {
        if (folder.isEmpty() || QFileInfo::exists(folder)) continue;
        if (!QDir().mkdir(folder)) {
            ShowStandardError(0, QStringLiteral("无法创建目录：") + folder);
            return;
        }
    }
    Picture2->hide();
}

// ---- Events the controls give

bool frm开票项目设置::eventFilter(QObject* watched, QEvent* event)
{
    // Turns a press and a release on any of the first three enabled Label2 links into MouseDown,
    // then MouseUp and Click. Every event is still passed on to Form::eventFilter.
    for (int i = 0; i < 3; ++i) {
        if (watched != Label2[size_t(i)] || !Label2[size_t(i)]->isEnabled()) continue;
        if (event->type() == QEvent::MouseButtonPress) Label2_MouseDown(i);
        if (event->type() == QEvent::MouseButtonRelease) {
            Label2_MouseUp(i);
            Label2_Click(i);
        }
    }
    return Form::eventFilter(watched, event);
}

}  // namespace corvane
