#include "testsupport/LayoutCheck.h"

#include "platform/TextBox.h"
#include "testsupport/KeyboardDrive.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSizeGrip>
#include <QStatusBar>
#include <QStyle>
#include <algorithm>
#include <climits>
#include <utility>

namespace corvane::test {

namespace {

QString nameOf(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

bool skipped(const QWidget* w, const QWidget* window, const QSet<QString>& skip)
{
    // The inner parts of grids, lists and calendars are Qt's own to lay out.
    if (qobject_cast<const QSizeGrip*>(w)) return true;
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QCalendarWidget*>(p)) return true;
    for (const QWidget* p = w; p && p != window; p = p->parentWidget())
        if (skip.contains(p->objectName())) return true;
    return false;
}

// The room a control gives its caption, and the caption, when it shows one.
bool captionRoom(const QWidget* w, QString* text, int* room)
{
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->wordWrap() || !l->pixmap().isNull()) return false;
        *text = l->text();
        *room = l->contentsRect().width();
        return true;
    }
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
        *text = b->text();
        *room = b->width() - 6;
        if (qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b))
            *room = b->width() - b->style()->pixelMetric(QStyle::PM_IndicatorWidth) -
                    b->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
        return true;
    }
    if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
        *text = g->title();
        *room = g->width() - 16;
        return true;
    }
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
        // What a read-only box shows is all the clerk gets to see.
        if (!e->isReadOnly() || e->echoMode() != QLineEdit::Normal) return false;
        *text = e->text();
        *room = e->width() - 8;
        return true;
    }
    if (const auto* c = qobject_cast<const QComboBox*>(w)) {
        *text = c->currentText();
        *room = c->width() - c->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 8;
        return true;
    }
    return false;
}

}  // namespace

QStringList layoutProblems(const QWidget* window, const QSet<QString>& skip)
{
    QStringList problems;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || skipped(w, window, skip) || w->isWindow()) continue;
        const QWidget* parent = w->parentWidget();
        if (parent && !parent->rect().contains(w->geometry()))
            problems << nameOf(w) + QStringLiteral(": outside ") + nameOf(parent);
        // A status line lies along the window's edge, under nothing and over nothing.
        if (qobject_cast<const QStatusBar*>(w) && parent)
            for (const QWidget* sibling : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (sibling != w && sibling->isVisibleTo(window) && !sibling->isWindow() &&
                    sibling->geometry().intersects(w->geometry()))
                    problems << nameOf(w) + QStringLiteral(": over ") + nameOf(sibling);
        QString text;
        int room = 0;
        if (captionRoom(w, &text, &room)) {
            text.remove(QLatin1Char('&'));
            int widest = 0;
            for (const QString& line : text.split(QLatin1Char('\n')))
                widest = std::max(widest, w->fontMetrics().horizontalAdvance(line));
            if (widest > room)
                problems << nameOf(w) + QStringLiteral(": text cut (%1 > %2 px): ").arg(widest).arg(room) + text;
        }
    }
    // A list the mouse chooses from that the keyboard cannot is laid out for half the clerks.
    problems << keyboardChoiceProblems(*window);
    return problems;
}

// ---------------------------------------------------------------- the small screen

namespace {

void pressEscape(QWidget* target)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::processEvents();
}

// Whether the clerk can bring the control into view: it lies in the frame
// the screen shows, or in a scroll area's content.
bool inReach(const QWidget* control, const QWidget* frame)
{
    for (const QWidget* p = control->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QScrollArea*>(p)) return true;
        if (p == frame) break;
    }
    const QRect at(control->mapTo(frame, QPoint(0, 0)), control->size());
    return frame->rect().contains(at);
}

}  // namespace

namespace {

// The window manager's frame around a window of its own: borders and title bar.
const QSize kFrameExtra(8, 38);

// The part of the window a screen of that size shows, in the window's own
// coordinates: all of it when it fits; else what the scroll area as large as
// the screen holds shows of it at first, its scroll bars taking their room.
// Worked out for that screen, not read from where the test machine's own
// screen (of another size) has put the window.
QRect visibleArea(const Form& window, QSize screen)
{
    const QSize room = screen - kFrameExtra;
    const bool wider = window.width() > room.width(), taller = window.height() > room.height();
    // A maximised window is as large as whatever screen it is on and lays its
    // controls out for that size (the test machine's screen is of another).
    if (window.subWindow() || window.isMaximized() || (!wider && !taller)) return window.rect();
    const int bar = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return QRect(0, 0, std::min(window.width(), room.width() - (taller ? bar : 0)),
                 std::min(window.height(), room.height() - (wider ? bar : 0)));
}

// Every control shown inside `root` (root included) that lies wholly or partly
// outside what the screen shows of the window: cut at an edge, or behind the
// scroll bars of a window that scrolls.
QStringList outsideVisibleArea(const Form& window, const QWidget* root, QSize screen, const QSet<QString>& skip = {})
{
    QStringList problems;
    const QRect area = visibleArea(window, screen);
    QList<const QWidget*> controls{root};
    for (const QWidget* w : root->findChildren<QWidget*>()) controls << w;
    for (const QWidget* w : controls) {
        if (w == &window || !w->isVisibleTo(&window) || w->isWindow() || skipped(w, &window, skip)) continue;
        if (!area.contains(QRect(w->mapTo(&window, QPoint(0, 0)), w->size())))
            problems << nameOf(w) + QStringLiteral(": outside the visible area");
    }
    return problems;
}

}  // namespace

SmallScreenWorkArea::SmallScreenWorkArea()
{
    // About 1024x680 under the menus, the tool bar and the status bar.
    m_area.resize(kSmallScreen.width(), 680);
    FormRegistry::instance().setMdiArea(&m_area);
    m_area.show();
    QApplication::setActiveWindow(&m_area);
}

SmallScreenWorkArea::~SmallScreenWorkArea()
{
    FormRegistry::instance().unloadAll();
    FormRegistry::instance().setMdiArea(nullptr);
}

QStringList screenProblems(Form& window, QSize screen, const QSet<QString>& skip)
{
    QStringList problems;
    const QSize outer = window.size() + kFrameExtra;
    if (outer.width() > screen.width() || outer.height() > screen.height())
        problems << QStringLiteral("%1: %2x%3 does not fit %4x%5")
                        .arg(window.objectName())
                        .arg(outer.width())
                        .arg(outer.height())
                        .arg(screen.width())
                        .arg(screen.height());
    window.fitIntoRoom(QRect(QPoint(0, 0), screen));
    if (!window.isVisible()) window.presentModal();
    QApplication::processEvents();
    return problems << outsideVisibleArea(window, &window, screen, skip);
}

// ---------------------------------------------------------------- Tab

namespace {

// How far a control may reach into the next row and still stand in a row of its own.
constexpr int kRowReach = 3;

// The option group a button belongs to (one checked at a time), if any.
const QObject* optionGroup(const QWidget* w)
{
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    if (!b || !b->isCheckable()) return nullptr;
    if (b->group()) return b->group()->exclusive() ? b->group() : nullptr;
    return b->autoExclusive() ? b->parentWidget() : nullptr;
}

// Whether the control belongs to the window itself (not to a window inside it).
bool ownControl(const Form& window, const QWidget* w)
{
    for (const QWidget* p = w; p && p != &window; p = p->parentWidget())
        if (p->isWindow() || qobject_cast<const Form*>(p)) return false;
    return true;
}

// A control the clerk can see and Tab should stop on: shown, enabled,
// taking Tab (an option of a group: taking the keyboard at all), its middle
// not under another control.
bool shouldStop(const Form& window, const QWidget* w)
{
    if (!ownControl(window, w) || !w->isVisibleTo(&window) || !w->isEnabled() || w->focusProxy()) return false;
    if (optionGroup(w) ? w->focusPolicy() == Qt::NoFocus : !(w->focusPolicy() & Qt::TabFocus)) return false;
    // A one-line box that takes no typing is no stop; a read-only text of several lines is.
    if (const auto* line = qobject_cast<const QLineEdit*>(w); line && line->isReadOnly()) return false;
    if (const auto* box = qobject_cast<const TextBox*>(w); box && box->isReadOnly() && !box->multiLine()) return false;
    const QWidget* top = window.childAt(w->mapTo(&window, w->rect().center()));
    return top && (top == w || w->isAncestorOf(top) || top->isAncestorOf(w));
}

// The stops Tab walks from `start` until it comes back there, one press at a
// time where the keyboard is; `key` Tab or Shift+Tab.
QList<QWidget*> walk(Form& window, QWidget* start, int key, QStringList& problems, int most)
{
    start->setFocus(Qt::TabFocusReason);
    QList<QWidget*> ring{start};
    // A date box walks its parts before Tab leaves it: a few presses more.
    for (int i = 0; i < most * 4; ++i) {
        pressKeysAtFocus(window, {key});
        QWidget* now = keyboardAt(window);
        if (now == ring.last()) continue;
        if (now == start) return ring;
        if (!window.isAncestorOf(now)) {
            problems << nameOf(ring.last()) + QStringLiteral(": Tab leaves the window");
            return ring;
        }
        if (ring.contains(now)) {
            problems << nameOf(now) + QStringLiteral(": Tab comes round to it again, never back to ") + nameOf(start);
            return ring;
        }
        ring << now;
    }
    // One stop only: Tab stays on it.
    if (ring.size() > 1) problems << nameOf(start) + QStringLiteral(": Tab never comes back to it");
    return ring;
}

// The child of `common` that is or holds `w`.
const QWidget* childHolding(const QWidget* common, const QWidget* w)
{
    while (w->parentWidget() != common) w = w->parentWidget();
    return w;
}

const QWidget* commonAncestor(const QWidget* a, const QWidget* b)
{
    for (const QWidget* p = a->parentWidget(); p; p = p->parentWidget())
        if (p->isAncestorOf(b)) return p;
    return nullptr;
}

// The row of `common`'s controls (those holding stops) that `child` stands
// in: rows are cut where no control reaches across.
int rowOf(const QWidget* common, const QList<QWidget*>& stops, const QWidget* child)
{
    QList<const QWidget*> holders;
    for (const QWidget* s : stops)
        if (common->isAncestorOf(s)) {
            const QWidget* h = childHolding(common, s);
            if (!holders.contains(h)) holders << h;
        }
    std::stable_sort(holders.begin(), holders.end(),
                     [](const QWidget* a, const QWidget* b) { return a->geometry().top() < b->geometry().top(); });
    int row = -1, reach = INT_MIN;
    for (const QWidget* h : holders) {
        if (row < 0 || h->geometry().top() >= reach - kRowReach) {
            ++row;
            reach = INT_MIN;
        }
        reach = std::max(reach, h->geometry().bottom() + 1);
        if (h == child) return row;
    }
    return row;
}

// Whether `child` is one of command buttons standing one under another at
// the right of `common`'s other controls (a dialog's 确定 and 取消 beside its
// boxes), which are read after the boxes beside them.
bool inCommandColumn(const QWidget* common, const QList<QWidget*>& stops, const QWidget* child)
{
    if (!qobject_cast<const QPushButton*>(child)) return false;
    int buttons = 0, others = 0;
    for (const QWidget* s : stops) {
        if (!common->isAncestorOf(s)) continue;
        const QWidget* h = childHolding(common, s);
        if (h->geometry().right() > child->geometry().left() + kRowReach) {
            if (h != s || !qobject_cast<const QPushButton*>(h)) return false;
            ++buttons;
        } else if (!qobject_cast<const QPushButton*>(h)) {
            ++others;
        }
    }
    return buttons > 1 && others > 0;
}

// Each step of `order` reads on as the screen does: never back to an
// earlier row, never left within a row, never back up a column. Steps into
// or out of a control of `exempt` are not judged.
QStringList stepProblems(const QList<QWidget*>& order, const QList<const QWidget*>& exempt)
{
    QStringList problems;
    for (qsizetype i = 0; i + 1 < order.size(); ++i) {
        const QWidget *a = order[i], *b = order[i + 1];
        if (exempt.contains(a) || exempt.contains(b) || a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
        const QWidget* common = commonAncestor(a, b);
        if (!common) continue;
        const QWidget *ha = childHolding(common, a), *hb = childHolding(common, b);
        const QRect ra = ha->geometry(), rb = hb->geometry();
        const QString step = QStringLiteral("Tab goes from %1 ").arg(nameOf(a));
        const int rowA = rowOf(common, order, ha), rowB = rowOf(common, order, hb);
        if (rowB < rowA && inCommandColumn(common, order, hb) && !inCommandColumn(common, order, ha)) continue;
        if (rowB < rowA) problems << step + QStringLiteral("back up a row to ") + nameOf(b);
        else if (rowB > rowA || rb.top() >= ra.bottom() - kRowReach)
            continue;  // a later row, or the next line of a column in this one
        else if (rb.bottom() <= ra.top() + kRowReach) {
            // Up to the top of the next column only.
            if (rb.left() < ra.right() - kRowReach) problems << step + QStringLiteral("back up to ") + nameOf(b);
        } else if (rb.right() <= ra.left() + kRowReach) problems << step + QStringLiteral("left to ") + nameOf(b);
    }
    return problems;
}

// The stops inside each frame or panel follow one another.
QStringList runProblems(const Form& window, const QList<QWidget*>& order, const QList<const QWidget*>& exempt)
{
    QStringList problems;
    QList<const QWidget*> frames;
    for (const QWidget* s : order)
        for (const QWidget* p = s->parentWidget(); p && p != &window; p = p->parentWidget())
            if (!frames.contains(p)) frames << p;
    for (const QWidget* frame : frames) {
        qsizetype first = -1, last = -1;
        for (qsizetype i = 0; i < order.size(); ++i)
            if (!exempt.contains(order[i]) && frame->isAncestorOf(order[i])) {
                if (first < 0) first = i;
                last = i;
            }
        for (qsizetype i = first; i >= 0 && i <= last; ++i)
            if (!exempt.contains(order[i]) && !frame->isAncestorOf(order[i])) {
                problems << nameOf(frame) + QStringLiteral(": Tab leaves it for ") + nameOf(order[i]) +
                                QStringLiteral(" and comes back");
                break;
            }
    }
    return problems;
}

// The ring turned so that it ends with `last`.
QList<QWidget*> endingWith(QList<QWidget*> ring, const QWidget* last)
{
    const qsizetype at = ring.indexOf(const_cast<QWidget*>(last));
    if (at < 0) return ring;
    return ring.mid(at + 1) + ring.mid(0, at + 1);
}

// The stops Tab walks, from the control that has the keyboard, once round,
// with what a clerk would find wrong on the way round and back.
QList<QWidget*> tabRing(Form& window, QStringList& problems)
{
    QApplication::setActiveWindow(window.window());
    QList<QWidget*> expected;
    QList<const QObject*> groups;
    for (QWidget* w : window.findChildren<QWidget*>())
        if (shouldStop(window, w)) {
            expected << w;
            if (const QObject* g = optionGroup(w); g && !groups.contains(g)) groups << g;
        }
    if (expected.isEmpty()) return {};
    QWidget* start = window.focusWidget();
    if (!start || !expected.contains(start) || optionGroup(start)) start = expected.first();
    const int most = int(expected.size()) + 5;
    QList<QWidget*> ring = walk(window, start, Qt::Key_Tab, problems, most);
    QList<QWidget*> back = walk(window, start, Qt::Key_Backtab, problems, most);
    std::reverse(back.begin() + 1, back.end());
    // Both ways reach the same controls (a button shown only while the box
    // before it has the keyboard is reached by Tab alone, and a date typed
    // after the Tab lands in it), in the same order.
    QList<QWidget*> forth, backAgain;
    for (QWidget* w : ring)
        if (back.contains(w)) forth << w;
        else problems << nameOf(w) + QStringLiteral(": Tab stops on it, Shift+Tab never does");
    for (QWidget* w : back)
        if (ring.contains(w)) backAgain << w;
        else problems << nameOf(w) + QStringLiteral(": Shift+Tab stops on it, Tab never does");
    for (qsizetype i = 1; i < forth.size(); ++i)
        if (backAgain[i] != forth[i]) {
            problems << nameOf(backAgain[i]) + QStringLiteral(": Shift+Tab comes to it where Tab goes to ") +
                            nameOf(forth[i]);
            break;
        }
    for (const QWidget* w : expected)
        if (!optionGroup(w) && !ring.contains(w)) problems << nameOf(w) + QStringLiteral(": Tab never reaches it");
    for (const QObject* g : groups) {
        QStringList reached;
        for (const QWidget* w : ring)
            if (optionGroup(w) == g) reached << nameOf(w);
        if (reached.size() != 1)
            problems << QStringLiteral("an option group: Tab stops on %1 of its options (%2)")
                            .arg(reached.size())
                            .arg(reached.join(QStringLiteral(", ")));
    }
    return ring;
}

}  // namespace

QStringList tabProblems(Form& window, QWidget* closing)
{
    QStringList problems;
    const QList<QWidget*> ring = tabRing(window, problems);
    if (ring.isEmpty()) return problems;
    QList<QWidget*> order;
    if (closing) {
        if (!ring.contains(closing)) problems << nameOf(closing) + QStringLiteral(": Tab never reaches it");
        order = endingWith(ring, closing);
        problems << stepProblems(order, {closing}) << runProblems(window, order, {closing});
    } else {
        // Read from where the ring reads best: the one step back to the start is Tab's turn.
        QStringList best;
        for (qsizetype i = 0; i < ring.size(); ++i) {
            const QList<QWidget*> turned = ring.mid(i) + ring.mid(0, i);
            const QStringList found = stepProblems(turned, {}) + runProblems(window, turned, {});
            if (i == 0 || found.size() < best.size()) best = found;
        }
        problems << best;
    }
    return problems;
}

QStringList boxTabProblems(Form& window, const QList<QWidget*>& boxes)
{
    QApplication::setActiveWindow(window.window());
    QList<QWidget*> all = boxes;
    for (QDateEdit* box : window.findChildren<QDateEdit*>()) all << box;
    const auto name = [](int key) { return key == Qt::Key_Tab ? QStringLiteral("Tab") : QStringLiteral("Shift+Tab"); };
    QStringList problems;
    for (QWidget* box : all) {
        if (!shouldStop(window, box)) continue;
        const auto at = [&] {
            QWidget* now = keyboardAt(window);
            return now == box || box->isAncestorOf(now) ? box : now;
        };
        for (const auto& [there, back] :
             {std::pair{Qt::Key_Tab, Qt::Key_Backtab}, std::pair{Qt::Key_Backtab, Qt::Key_Tab}}) {
            box->setFocus(Qt::TabFocusReason);
            pressKeysAtFocus(window, {there});
            QWidget* next = at();
            if (const auto* b = qobject_cast<QAbstractButton*>(next); b && b->text() == QStringLiteral("…"))
                problems << nameOf(box) + QStringLiteral(": %1 stops on the button %2").arg(name(there), nameOf(b));
            pressKeysAtFocus(window, {back});
            if (at() != box)
                problems << nameOf(box) + QStringLiteral(": %1 to %2, %3 back to %4")
                                              .arg(name(there), nameOf(next), name(back), nameOf(at()));
        }
    }
    return problems;
}

QStringList escapeProblems(Form& window, QAbstractButton* closeButton)
{
    QStringList problems = tabProblems(window, closeButton);
    if (!closeButton) {
        // Closed by its title bar's close box only.
    } else if (!closeButton->isVisibleTo(&window) || !closeButton->isEnabled())
        problems << window.objectName() + QStringLiteral(": no close button to press");
    else if (!inReach(closeButton, window.frame()))
        problems << closeButton->objectName() + QStringLiteral(": out of reach");
    QPointer<Form> guard(&window);
    pressEscape(&window);
    if (guard && guard->isLoaded() && guard->isVisible())
        problems << window.objectName() + QStringLiteral(": Esc left it open");
    return problems;
}

QStringList panelProblems(Form& window, QWidget* panel, QWidget* closeButton)
{
    QStringList problems;
    panel->show();
    panel->raise();
    if (!window.rect().contains(QRect(panel->mapTo(&window, QPoint(0, 0)), panel->size())))
        problems << panel->objectName() + QStringLiteral(": outside ") + window.objectName();
    problems << outsideVisibleArea(window, panel, kSmallScreen);
    if (!closeButton || !closeButton->isVisibleTo(panel))
        problems << panel->objectName() + QStringLiteral(": no close button");
    else if (!panel->rect().contains(QRect(closeButton->mapTo(panel, QPoint(0, 0)), closeButton->size())))
        problems << closeButton->objectName() + QStringLiteral(": outside ") + panel->objectName();
    else if (!inReach(closeButton, window.frame()))
        problems << closeButton->objectName() + QStringLiteral(": out of reach");
    // Tab walks the panel's controls one after another as they stand, its
    // close control last of them.
    QStringList tab;
    QList<QWidget*> ring = tabRing(window, tab);
    if (closeButton && ring.contains(closeButton)) {
        ring = endingWith(ring, closeButton);
    } else {
        // Closed by the panel itself: the ring turned to end where the panel's stops do.
        for (qsizetype i = 0; i < ring.size(); ++i)
            if (panel->isAncestorOf(ring[i]) && !panel->isAncestorOf(ring[(i + 1) % ring.size()])) {
                ring = endingWith(ring, ring[i]);
                break;
            }
    }
    QList<QWidget*> onPanel;
    for (QWidget* w : ring)
        if (panel->isAncestorOf(w)) onPanel << w;
    if (closeButton && ring.contains(closeButton) && onPanel.last() != closeButton)
        tab << nameOf(closeButton) + QStringLiteral(": not the last of ") + panel->objectName() +
                   QStringLiteral("'s controls Tab stops on");
    else if (!onPanel.isEmpty() && ring.mid(ring.indexOf(onPanel.first())) != onPanel)
        tab << panel->objectName() + QStringLiteral(": Tab leaves it and comes back");
    problems << tab << stepProblems(onPanel, {closeButton});
    // Pressed where the clerk's focus is: on the first control of the panel
    // that takes it (a grid or a box that kept Esc to itself would leave the
    // panel open).
    QWidget* focus = panel;
    for (QWidget* w : panel->findChildren<QWidget*>())
        if (w->isVisibleTo(panel) && w->isEnabled() && w->focusPolicy() != Qt::NoFocus) {
            focus = w;
            break;
        }
    pressEscape(focus);
    if (panel->isVisibleTo(&window)) problems << panel->objectName() + QStringLiteral(": Esc left it open");
    return problems;
}

// ---------------------------------------------------------------- one window over another

namespace {

// The window manager's frame around a window of its own: borders and title bar.
constexpr QMargins kDecoration(4, 34, 4, 4);

// Where the clerk sees the widget on the screen: a window with its frame,
// a control as far as the controls holding it (a scroll area's view) show it.
QRect onScreen(const QWidget* w)
{
    if (w->isWindow()) return w->geometry().marginsAdded(kDecoration);
    QRect shown(w->mapToGlobal(QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        shown &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
        if (p->isWindow()) break;
    }
    return shown;
}

// What a clerk reads or presses; frames and grids only hold such controls.
bool readOrPressed(const QWidget* w)
{
    if (const auto* l = qobject_cast<const QLabel*>(w)) return !l->text().isEmpty() || !l->pixmap().isNull();
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QStatusBar*>(w);
}

}  // namespace

QStringList coverProblems(const Form& over, const Form& under)
{
    QStringList problems;
    const QRect edge = onScreen(over.frame());
    for (const QWidget* w : under.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&under) || w->isWindow() || !readOrPressed(w) || skipped(w, &under, {})) continue;
        const QRect shown = onScreen(w);
        if (shown.isEmpty() || !shown.intersects(edge)) continue;
        // Its top (the title bar) or its bottom (often a status line) runs
        // across the control. The sides of a window narrower than the one
        // beneath always cross some of the other's controls: they are not
        // taken for part of the window on top.
        const bool top = shown.top() < edge.top() && shown.bottom() >= edge.top();
        const bool bottom = shown.top() <= edge.bottom() && shown.bottom() > edge.bottom();
        if (top || bottom) problems << nameOf(w) + QStringLiteral(": cut by the edge of ") + over.objectName();
    }
    return problems;
}

}  // namespace corvane::test
