#include "platform/KeyboardChoice.h"

#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>
#include <QTreeWidget>

#include "platform/FlexGrid.h"

namespace corvane {

namespace {

constexpr const char* kMarker = "choosesFromKeyboard";

bool movesCurrent(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:  // in a tree, to the parent; in a grid, the row stays
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: return true;
    default: return false;
    }
}

bool takes(const QKeyEvent& key)
{
    const int k = key.key();
    return (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Space) &&
           !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

// Watches one list's keys. `where` names the current row so a move can be
// told from a key that left it where it was.
class KeyChooser : public QObject {
public:
    KeyChooser(QWidget& list, KeyChoice how, std::function<QVariant()> where, std::function<void()> choose)
        : QObject(&list), m_list(&list), m_how(how), m_where(std::move(where)), m_choose(std::move(choose))
    {
        list.setProperty(kMarker, true);
        list.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_list || event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (takes(*key)) {
            if (!m_where().isValid()) return false;
            m_choose();
            return true;
        }
        if (m_how != KeyChoice::MoveAndTake || !movesCurrent(key->key())) return false;
        const QVariant before = m_where();
        // The list moves first (the filter is passed over on this call), then
        // the row it moved to is chosen.
        static_cast<QObject*>(m_list)->event(event);
        const QVariant after = m_where();
        if (after.isValid() && after != before) {
            QPointer<QWidget> list = m_list;
            m_choose();
            // A choice that puts the cursor in the first box of its row leaves
            // the next arrow with the list.
            if (list && list->isVisible()) list->setFocus(Qt::OtherFocusReason);
        }
        return true;
    }

private:
    QWidget* m_list;
    KeyChoice m_how;
    std::function<QVariant()> m_where;
    std::function<void()> m_choose;
};

}  // namespace

void chooseFromKeyboard(FlexGrid& grid, KeyChoice how, std::function<void()> choose)
{
    new KeyChooser(
        grid, how,
        [&grid]() -> QVariant {
            if (grid.Rows() <= grid.FixedRows() || grid.Row() < grid.FixedRows()) return {};
            return grid.Row();
        },
        std::move(choose));
}

void chooseFromKeyboard(QListWidget& list, KeyChoice how, std::function<void()> choose)
{
    new KeyChooser(
        list, how,
        [&list]() -> QVariant {
            if (list.currentRow() < 0) return {};
            return list.currentRow();
        },
        std::move(choose));
}

void chooseFromKeyboard(QTreeWidget& tree, KeyChoice how, std::function<void(QTreeWidgetItem*)> choose)
{
    new KeyChooser(
        tree, how,
        [&tree]() -> QVariant {
            if (!tree.currentItem()) return {};
            return QVariant::fromValue(static_cast<void*>(tree.currentItem()));
        },
        [&tree, choose = std::move(choose)] { choose(tree.currentItem()); });
}

bool choosesFromKeyboard(const QObject& list) { return list.property(kMarker).toBool(); }

}  // namespace corvane
