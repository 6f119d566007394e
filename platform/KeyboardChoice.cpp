#include "platform/KeyboardChoice.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QTreeWidget>
#include <algorithm>

#include "platform/FlexGrid.h"

namespace corvane {

namespace {

constexpr const char* kMarker = "choosesFromKeyboard";
// A box with a button of its own beside it (buttonOfBox).
constexpr const char* kButtonBoxMarker = "corvaneButtonBox";

bool hasButtonOfBox(const QObject& box) { return box.property(kButtonBoxMarker).toBool(); }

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

// A list or calendar a button drops down: shown, it takes the keyboard from
// the button, with a row highlighted so
// the first arrow or Enter has something to act on; hidden, it gives the
// keyboard back, or Qt would hand it to whatever comes next in the Tab
// order, which may lie beneath where the list was. Esc in it closes it
// and nothing else.
class DropDownFocus : public QObject {
public:
    DropDownFocus(QWidget& list, std::function<void()> highlight)
        : QObject(&list), m_list(&list), m_highlight(std::move(highlight))
    {
        list.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_list) return false;
        if (event->type() == QEvent::KeyPress) {
            // Esc closes the list only: the panel or window under it stays.
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier) return false;
            m_list->hide();
            return true;
        }
        if (event->type() == QEvent::Show) {
            // Dropped by a button, or from a box by the button that belongs
            // to it, it takes the keyboard; shown beside a box the clerk has
            // just entered, it leaves the keyboard to the box.
            QWidget* had = m_list->window()->focusWidget();
            if (!qobject_cast<QAbstractButton*>(had) && !(had && hasButtonOfBox(*had))) return false;
            m_opener = had;
            m_highlight();
            m_list->setFocus(Qt::PopupFocusReason);
        } else if (event->type() == QEvent::Hide) {
            QWidget* has = m_list->window()->focusWidget();
            const bool hadKeyboard = has && (has == m_list || m_list->isAncestorOf(has));
            if (hadKeyboard && m_opener && m_opener->isVisible() && m_opener->isEnabled())
                m_opener->setFocus(Qt::PopupFocusReason);
            m_opener = nullptr;
        }
        return false;
    }

private:
    QWidget* m_list;
    std::function<void()> m_highlight;
    QPointer<QWidget> m_opener;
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
    if (how == KeyChoice::DropDown)
        new DropDownFocus(grid, [&grid] {
            if (grid.Rows() > grid.FixedRows() && grid.Row() < grid.FixedRows()) grid.setRow(grid.FixedRows());
        });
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
    if (how == KeyChoice::DropDown)
        new DropDownFocus(list, [&list] {
            if (list.count() == 0) return;
            // The row chosen last, shown as chosen again.
            list.setCurrentRow(std::max(0, list.currentRow()), QItemSelectionModel::ClearAndSelect);
        });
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
    if (how == KeyChoice::DropDown)
        new DropDownFocus(tree, [&tree] {
            QTreeWidgetItem* current = tree.currentItem() ? tree.currentItem() : tree.topLevelItem(0);
            if (current) tree.setCurrentItem(current, 0, QItemSelectionModel::ClearAndSelect);
        });
}

void chooseFromKeyboard(QCalendarWidget& calendar, std::function<void(const QDate&)> choose)
{
    // Enter in the calendar is its activation; Qt leaves it to the window.
    QObject::connect(&calendar, &QCalendarWidget::activated, &calendar, std::move(choose));
    new DropDownFocus(calendar, [] {});
}

bool choosesFromKeyboard(const QObject& list) { return list.property(kMarker).toBool(); }

bool opensDropDown(const QKeyEvent& key)
{
    if (key.key() == Qt::Key_F4) return !(key.modifiers() & Qt::ControlModifier);
    return key.key() == Qt::Key_Down && (key.modifiers() & Qt::AltModifier);
}

namespace {

// The box's key presses its button while the button is offered, and its
// tooltip names the key as long; a click on the button puts the keyboard in
// the box first.
class BoxButton : public QObject {
public:
    BoxButton(QWidget& box, QAbstractButton& button, const QString& action)
        : QObject(&box), m_box(&box), m_button(&button), m_action(action)
    {
        box.installEventFilter(this);
        button.installEventFilter(this);
        offer(!button.isHidden());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_button) return false;
        if (watched == m_button) {
            if (event->type() == QEvent::ShowToParent) offer(true);
            else if (event->type() == QEvent::HideToParent) offer(false);
            else if (event->type() == QEvent::MouseButtonPress && m_box->isEnabled() && m_box->isVisible())
                m_box->setFocus(Qt::MouseFocusReason);
            return false;
        }
        if (event->type() != QEvent::KeyPress || !opensDropDown(*static_cast<QKeyEvent*>(event))) return false;
        if (m_button->isHidden() || !m_button->isEnabled()) return false;
        m_button->click();
        return true;
    }

private:
    void offer(bool offered)
    {
        m_box->setToolTip(offered ? QStringLiteral("按 %1 %2").arg(QString::fromUtf8(kBoxButtonKeyName), m_action)
                                  : QString());
    }

    QWidget* m_box;
    QPointer<QAbstractButton> m_button;
    QString m_action;
};

}  // namespace

void buttonOfBox(QWidget& box, QAbstractButton& button, const QString& action)
{
    button.setFocusPolicy(Qt::NoFocus);
    box.setProperty(kButtonBoxMarker, true);
    new BoxButton(box, button, action);
}

void calendarOfBox(QWidget& box, QAbstractButton& button) { buttonOfBox(box, button, QStringLiteral("打开日历")); }

namespace {

// One key on a grid, with no Ctrl, Alt or Shift, runs `act` while a cell
// of the grid is current.
class GridKey : public QObject {
public:
    GridKey(FlexGrid& grid, int key, std::function<void()> act)
        : QObject(&grid), m_grid(&grid), m_key(key), m_act(std::move(act))
    {
        grid.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_grid || event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != m_key || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)))
            return false;
        if (m_grid->Cols() <= m_grid->FixedCols() || m_grid->Col() < m_grid->FixedCols()) return false;
        m_act();
        return true;
    }

private:
    FlexGrid* m_grid;
    int m_key;
    std::function<void()> m_act;
};

}  // namespace

void toggleFromKeyboard(FlexGrid& grid, std::function<void()> toggle)
{
    // Installed after chooseFromKeyboard's filter, so it sees Space first.
    new GridKey(grid, Qt::Key_Space, std::move(toggle));
}

void sortFromKeyboard(FlexGrid& grid, std::function<void(int column)> sort)
{
    new GridKey(grid, Qt::Key_F3, [&grid, sort = std::move(sort)] { sort(grid.Col()); });
    grid.fixedRowsView()->setToolTip(QStringLiteral("按 %1 以当前列排序").arg(QLatin1String(kSortKeyName)));
}

namespace {

constexpr char kLinkMarker[] = "corvanePressedFromKeyboard";

class LinkKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        auto* link = qobject_cast<QLabel*>(watched);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (!link || (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space)) return false;
        const QPointF at = QRectF(link->rect()).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, link->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(link, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, link->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(link, &release);
        return true;
    }
};

}  // namespace

void pressFromKeyboard(QLabel& link)
{
    link.setFocusPolicy(Qt::StrongFocus);
    link.setProperty(kLinkMarker, true);
    // Installed after the window's own filter, so it sees the key first.
    link.installEventFilter(new LinkKeys(&link));
    link.setStyleSheet(link.styleSheet() + QStringLiteral("QLabel:focus { border: 1px solid palette(highlight); }"));
}

bool pressesFromKeyboard(const QObject& control)
{
    return qobject_cast<const QAbstractButton*>(&control) || control.property(kLinkMarker).toBool() ||
           hasButtonOfBox(control);
}

}  // namespace corvane
