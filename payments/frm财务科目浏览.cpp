/*
 * Offers the budget subjects that the handover's department may book for its reimbursement type,
 * expense category and purpose as of today, shown as a tree of codes under their parents.
 * takeHandover fills the code and name boxes from the opener's subject. Each activation merges the
 * allowed subjects into the tree and, when opened from a payment, selects the opener's subject.
 * Clicking a leaf, or choosing one from the keyboard, fills the boxes. 选择 passes them to the
 * hand-back and closes the window.
 */
#include "payments/frm财务科目浏览.h"

#include <QHash>
#include <QLabel>

#include "app/Helpers.h"
#include "payments/PaymentStore.h"
#include "payments/SubjectBrowserLayout.h"
#include "platform/KeyboardChoice.h"
#include "platform/Services.h"
#include "platform/Widgets.h"

namespace corvane {

using namespace payments;

frm财务科目浏览::frm财务科目浏览()
{
    buildLayout();
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n) { TreeView1_NodeClick(n); });
    // Keyboard choice shares the click handler, so moving through the tree with keys updates the
    // boxes the same way.
    chooseFromKeyboard(*TreeView1, KeyChoice::MoveAndTake, [this](QTreeWidgetItem* n) { TreeView1_NodeClick(n); });
}

void frm财务科目浏览::buildLayout()
{
    const SubjectBrowserControls c = layOutSubjectBrowser(*this, QStringLiteral("frm财务科目浏览"),
                                                          QStringLiteral("财务科目浏览"), QStringLiteral("退出"));
    TreeView1 = c.tree;
    Text1 = c.text;
    Command1 = c.choose;
    Command2 = c.close;
}

void frm财务科目浏览::takeHandover(const BudgetSubjectHandover& h)
{
    m_handover = h;
    Text1[0]->setText(h.current.code);
    Text1[1]->setText(h.current.name);
}

void frm财务科目浏览::Form_Load() { CenterForm(*this); }

void frm财务科目浏览::Form_Activate()
{
    预算科目列表();
    // The opener's subject is selected only when it came from a payment and has a code; its node
    // is found by the key built from that code.
    if (!m_handover.fromPayment || m_handover.current.code.isEmpty()) return;
    if (QTreeWidgetItem* node = nodeOf(subjectKey(m_handover.current.code))) {
        TreeView1->setCurrentItem(node);
        TreeView1->scrollToItem(node);
    }
}

QTreeWidgetItem* frm财务科目浏览::nodeOf(const QString& key) const
{
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
        if ((*it)->data(0, kKeyRole).toString() == key) return *it;
    return nullptr;
}

void frm财务科目浏览::预算科目列表()
{
    const auto allowed = allowedSubjects(m_handover.department, m_handover.reimbursementType,
                                         m_handover.expenseCategory, m_handover.purpose, Today());
    // When the allowed list cannot be read, the error is reported and the tree keeps whatever it
    // already holds.
    if (!allowed) {
        reportDbError(allowed.error());
        return;
    }
    DbError lookupError;
    const auto lookup = [&lookupError](const QString& code) -> std::optional<SubjectRow> {
        // After the first failed lookup, later codes return nothing without querying, so only one
        // error is reported for the whole build.
        if (lookupError.isValid()) return std::nullopt;
        const auto s = subjectByCode(code);
        if (!s) {
            lookupError = s.error();
            return std::nullopt;
        }
        return *s;
    };
    const std::vector<SubjectNode> nodes = buildSubjectTree(*allowed, lookup);
    if (lookupError.isValid()) reportDbError(lookupError);
    // The tree keeps what earlier activations put in it: a node is added once.
    // Nodes are found by key in one pass over the tree, made whole before
    // they join it, and new roots join it together at the end.
    QHash<QString, QTreeWidgetItem*> byKey;
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it) {
        const QString key = (*it)->data(0, kKeyRole).toString();
        // Only the first node is kept for a key that appears twice.
        if (!byKey.contains(key)) byKey.insert(key, *it);
    }
    QList<QTreeWidgetItem*> roots;
    for (const SubjectNode& n : nodes) {
        if (byKey.contains(n.key)) continue;
        // A parent must already be in the tree or earlier in nodes. An empty or unknown parent key
        // yields null, and the node becomes a new root.
        QTreeWidgetItem* parent = n.parentKey.isEmpty() ? nullptr : byKey.value(n.parentKey);
        auto* item = new QTreeWidgetItem();
        item->setText(0, n.text);
        item->setData(0, kKeyRole, n.key);
        if (parent) parent->addChild(item);
        else roots.append(item);
        byKey.insert(n.key, item);
    }
    TreeView1->addTopLevelItems(roots);
}

void frm财务科目浏览::TreeView1_NodeClick(QTreeWidgetItem* node)
{
    if (!node) return;
    // A group node clears both boxes, so 选择 finds an empty code and hands nothing back.
    if (node->childCount() > 0) {
        Text1[0]->clear();
        Text1[1]->clear();
        return;
    }
    // The code and the name are both split out of the node's single display text.
    Text1[0]->setText(subjectCodeOf(node->text(0)));
    Text1[1]->setText(subjectNameOf(node->text(0)));
}

void frm财务科目浏览::Command1_Click()
{
    QTreeWidgetItem* node = TreeView1->currentItem();
    // A group subject is no subject to book on: nothing is handed back for it.
    if (!node || node->childCount() > 0 || Text1[0]->text().isEmpty()) return;
    // The hand-back is optional; the window closes either way once a leaf was chosen.
    if (m_handBack) m_handBack({Text1[0]->text(), Text1[1]->text()});
    Unload();
}

void frm财务科目浏览::Command2_Click() { Unload(); }

}  // namespace corvane
