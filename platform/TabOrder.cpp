#include "platform/TabOrder.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <climits>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Forms.h"
#include "platform/TextBox.h"

namespace corvane {

namespace {

// How far a control may reach into the next row or column (a caption box a
// pixel or two taller than its row) and still be read apart from it.
constexpr int kReach = 3;

// A control, or a frame holding controls Tab stops on, where it stands in
// the control that holds it.
struct Place {
    QWidget* widget = nullptr;
    QRect rect;
    bool stop = false;
    std::vector<Place> inside;
};

// The group an option belongs to: its button group when that lets one
// option be checked, otherwise its parent when it checks out its siblings.
const QObject* groupKey(const QAbstractButton& b)
{
    if (!b.isCheckable()) return nullptr;
    if (const QButtonGroup* g = b.group()) return g->exclusive() ? g : nullptr;
    return b.autoExclusive() ? b.parentWidget() : nullptr;
}

// Qt takes Tab away from the options of a group the keyboard is not on;
// the group is still one stop.
bool takesTab(const QWidget& w)
{
    if (const auto* b = qobject_cast<const QAbstractButton*>(&w); b && groupKey(*b))
        return w.focusPolicy() != Qt::NoFocus;
    return (w.focusPolicy() & Qt::TabFocus) != 0;
}

// A one-line box that takes no typing (a value the picker beside it fills,
// or one shown for reading) is passed over: keys typed there would go
// nowhere, and the picker's button is the stop. A read-only text of several
// lines stays a stop, to be scrolled.
bool readOnlyLine(const QWidget& w)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(&w)) return line->isReadOnly();
    if (const auto* box = qobject_cast<const TextBox*>(&w)) return box->isReadOnly() && !box->multiLine();
    return false;
}

bool isStop(const QWidget& window, const QWidget& w, const QWidget* also)
{
    if (&w == also) return true;
    if (w.focusProxy() || !w.isEnabled() || !takesTab(w) || readOnlyLine(w)) return false;
    return !liesUnderAnother(window, w);
}

void gather(const QWidget& window, QWidget& parent, Place& into, const QWidget* also)
{
    for (QObject* o : parent.children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || qobject_cast<Form*>(w)) continue;
        if (w->isHidden() && w != also) continue;
        Place p{w, w->geometry(), isStop(window, *w, also), {}};
        gather(window, *w, p, also);
        if (p.stop || !p.inside.empty()) into.inside.push_back(std::move(p));
    }
}

using Places = std::vector<const Place*>;
using Edge = std::function<int(const QRect&)>;

// The places cut where none reaches across: rows (by top and bottom) or
// columns (by left and right), in their order.
std::vector<Places> cut(Places places, const Edge& start, const Edge& end)
{
    std::stable_sort(places.begin(), places.end(),
                     [&](const Place* a, const Place* b) { return start(a->rect) < start(b->rect); });
    std::vector<Places> parts;
    int reach = INT_MIN;
    for (const Place* p : places) {
        if (parts.empty() || start(p->rect) >= reach - kReach) {
            parts.emplace_back();
            reach = INT_MIN;
        }
        parts.back().push_back(p);
        reach = std::max(reach, end(p->rect));
    }
    return parts;
}

bool commandButton(const Place* p)
{
    return p->stop && p->inside.empty() && qobject_cast<const QPushButton*>(p->widget);
}

bool onlyCommandButtons(const Places& places) { return std::all_of(places.begin(), places.end(), commandButton); }

Places arrange(Places places);

Places joined(const std::vector<Places>& parts)
{
    Places ordered;
    for (const Places& part : parts) {
        const Places inner = arrange(part);
        ordered.insert(ordered.end(), inner.begin(), inner.end());
    }
    return ordered;
}

// The command buttons standing in the columns at the right of the others,
// with nothing else in those columns, apart from the places on their left:
// {rest, block}, or nothing when there is no such block of two or more
// buttons or nothing but buttons stands on its left.
std::optional<std::pair<Places, Places>> commandBlockAtTheRight(const std::vector<Places>& columns)
{
    size_t first = columns.size();
    while (first > 1 && onlyCommandButtons(columns[first - 1])) --first;
    Places rest, block;
    for (size_t i = 0; i < columns.size(); ++i) {
        Places& into = i < first ? rest : block;
        into.insert(into.end(), columns[i].begin(), columns[i].end());
    }
    if (block.size() < 2 || rest.empty() || std::all_of(rest.begin(), rest.end(), [](const Place* p) {
            return qobject_cast<const QPushButton*>(p->widget) != nullptr;
        }))
        return std::nullopt;
    return std::pair{rest, block};
}

// Rows top to bottom; a row that a tall control makes of several is read
// column by column, left to right, each column again by its rows. Command
// buttons standing at the right of boxes (a dialog's 确定 and 取消, or a
// block of them two to a row) are read after the boxes beside them, as a
// dialog is filled in and then confirmed, and a block by its rows, as its
// captions are read.
Places arrange(Places places)
{
    if (places.size() < 2) return places;
    const Edge top = [](const QRect& r) { return r.top(); };
    const Edge bottom = [](const QRect& r) { return r.bottom() + 1; };
    const Edge left = [](const QRect& r) { return r.left(); };
    const Edge right = [](const QRect& r) { return r.right() + 1; };
    if (const auto split = commandBlockAtTheRight(cut(places, left, right)))
        return joined({split->first, split->second});
    for (const auto& [start, end] : {std::pair{top, bottom}, std::pair{left, right}}) {
        const std::vector<Places> parts = cut(places, start, end);
        if (parts.size() > 1) return joined(parts);
    }
    // Lying over one another: by their top left corners.
    std::stable_sort(places.begin(), places.end(), [](const Place* a, const Place* b) {
        return std::pair(a->rect.top(), a->rect.left()) < std::pair(b->rect.top(), b->rect.left());
    });
    return places;
}

void read(const Place& place, QList<QWidget*>& into)
{
    Places inside;
    for (const Place& p : place.inside) inside.push_back(&p);
    for (const Place* p : arrange(inside)) {
        if (p->stop) into.append(p->widget);
        read(*p, into);
    }
}

// One stop per option group: the option the keyboard is on, else the
// checked one, else the first.
void oneStopPerGroup(QList<QWidget*>& stops, const QWidget* also)
{
    QList<const QObject*> seen;
    for (int i = 0; i < stops.size(); ++i) {
        auto* b = qobject_cast<QAbstractButton*>(stops[i]);
        const QObject* key = b ? groupKey(*b) : nullptr;
        if (!key || seen.contains(key)) continue;
        seen.append(key);
        QList<int> members;
        for (int j = i; j < stops.size(); ++j)
            if (auto* o = qobject_cast<QAbstractButton*>(stops[j]); o && groupKey(*o) == key) members.append(j);
        int keep = members.first();
        for (int j : members)
            if (stops[j] == also) keep = j;
        if (stops[keep] != also)
            for (int j : members)
                if (static_cast<QAbstractButton*>(stops[j])->isChecked()) keep = j;
        // It stays where it stands: the group is read where its chosen option is.
        for (auto it = members.rbegin(); it != members.rend(); ++it)
            if (*it != keep) stops.removeAt(*it);
        i = -1;
    }
}

}  // namespace

QList<QWidget*> tabStops(QWidget& window, const QList<ClosingControl>& closing, const QWidget* also)
{
    Place whole{&window, window.rect(), false, {}};
    gather(window, window, whole, also);
    QList<QWidget*> stops;
    read(whole, stops);
    oneStopPerGroup(stops, also);
    for (const ClosingControl& c : closing) {
        const int was = c.control ? int(stops.indexOf(c.control)) : -1;
        if (was < 0) continue;
        stops.removeAt(was);
        int at = stops.size();
        if (c.scope && c.scope != &window) {
            at = was;
            for (int i = 0; i < stops.size(); ++i)
                if (c.scope->isAncestorOf(stops[i])) at = std::max(at, i + 1);
        }
        stops.insert(at, c.control);
    }
    return stops;
}

bool liesUnderAnother(const QWidget& window, const QWidget& control)
{
    const QRect r = control.rect().adjusted(2, 2, -2, -2);
    for (const QPoint& at : {r.center(), r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
        const QWidget* top = window.childAt(control.mapTo(&window, at));
        if (!top || top == &control || control.isAncestorOf(top) || top->isAncestorOf(&control)) return false;
    }
    return true;
}

QList<QAbstractButton*> optionGroupOf(QAbstractButton& option)
{
    const QObject* key = groupKey(option);
    if (!key) return {};
    QList<QAbstractButton*> members;
    if (const QButtonGroup* g = option.group()) {
        members = g->buttons();
    } else if (QWidget* parent = option.parentWidget()) {
        for (auto* b : parent->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
            if (groupKey(*b) == key) members.append(b);
    }
    QWidget* window = option.window();
    members.erase(std::remove_if(members.begin(), members.end(),
                                 [&](const QAbstractButton* b) {
                                     return b != &option && (!b->isEnabled() || !b->isVisibleTo(window));
                                 }),
                  members.end());
    std::stable_sort(members.begin(), members.end(), [window](const QAbstractButton* a, const QAbstractButton* b) {
        const QPoint pa = a->mapTo(window, QPoint(0, 0)), pb = b->mapTo(window, QPoint(0, 0));
        return std::pair(pa.y(), pa.x()) < std::pair(pb.y(), pb.x());
    });
    return members;
}

}  // namespace corvane
