#include "platform/Forms.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>

#include "platform/KeyboardChoice.h"
#include "platform/KeyboardEntry.h"
#include "platform/TabOrder.h"

namespace corvane {

// Shows the window application-modal and waits for it to be dismissed.
class QtFormRunner final : public FormRunner {
public:
    void runModal(Form& form) override
    {
        QPointer<Form> guard(&form);
        QEventLoop loop;
        QObject::connect(&form, &Form::dismissed, &loop, &QEventLoop::quit);
        QObject::connect(&form, &QObject::destroyed, &loop, &QEventLoop::quit);
        form.presentModal();
        if (guard && guard->isVisible()) loop.exec();
    }
};

Form::Form(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_DeleteOnClose, false); }

Form::~Form() { FormRegistry::instance().remove(this); }

QWidget* Form::frame() const
{
    if (m_subWindow) return m_subWindow.data();
    if (m_scrollHost) return m_scrollHost.data();
    return const_cast<Form*>(this);
}

namespace {

// The window that holds a form too large for the screen: the title bar's
// close box is the form's own.
class ScrollHost final : public QScrollArea {
public:
    explicit ScrollHost(Form* form) : m_form(form) {}

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (!m_form || !m_form->isLoaded() || m_form->Unload()) event->accept();
        else event->ignore();
    }

    // The scroll area itself may hold the focus: Esc is still the form's.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_form && m_form->escape()) {
            event->accept();
            return;
        }
        QScrollArea::keyPressEvent(event);
    }

private:
    QPointer<Form> m_form;
};

}  // namespace

bool Form::fitIntoRoom(const QRect& room)
{
    if (m_subWindow || m_scrollHost || !isWindow() || room.isEmpty()) return false;
    // The frame the window manager adds around a window of our own.
    const QSize decoration(8, 38);
    const QSize wanted = size() + decoration;
    if (wanted.width() <= room.width() && wanted.height() <= room.height()) return false;
    const bool shown = isVisible();
    auto* host = new ScrollHost(this);
    host->setWindowModality(windowModality());
    host->setObjectName(objectName() + QStringLiteral("_scroll"));
    host->setWindowFlags(windowFlags() & ~Qt::MSWindowsFixedSizeDialogHint);
    host->setWindowTitle(windowTitle());
    connect(this, &QWidget::windowTitleChanged, host, &QWidget::setWindowTitle);
    host->setFrameShape(QFrame::NoFrame);
    host->setWidgetResizable(false);
    host->setAttribute(Qt::WA_DeleteOnClose, false);
    host->setWidget(this);
    const int bar = host->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int width = std::min(this->width() + bar, room.width() - decoration.width());
    const int height = std::min(this->height() + bar, room.height() - decoration.height());
    host->resize(width, height);
    host->move(room.topLeft() + QPoint((room.width() - decoration.width() - width) / 2,
                                       (room.height() - decoration.height() - height) / 2));
    host->setAttribute(Qt::WA_Moved);
    m_scrollHost = host;
    if (shown) {
        show();
        host->show();
    }
    return true;
}

void Form::addClosablePanel(QWidget* panel, QAbstractButton* closeButton)
{
    QPointer<QAbstractButton> button(closeButton);
    addClosablePanel(panel, closeButton, [button] {
        if (button) button->click();
    });
}

namespace {

// A control the keyboard may be given to: shown, enabled, reached by Tab,
// not under a panel, and not a box that takes no typing.
bool takesTheKeyboard(const QWidget& window, const QWidget& w)
{
    if (!(w.focusPolicy() & Qt::TabFocus) || !w.isVisible() || !w.isEnabled() || liesUnderAnother(window, w))
        return false;
    if (const auto* line = qobject_cast<const QLineEdit*>(&w)) return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(&w)) return !text->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(&w)) return !text->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&w)) return !spin->isReadOnly();
    return true;
}

// A panel shown over the control that has the keyboard, or opened by the
// button that has it (the panel beside the button as much as over it), takes
// the keyboard into its first control other than its close control: left
// where it was, the keyboard is where the clerk is not looking, and what is
// typed or pressed goes there. Closed with the keyboard in it, the panel
// gives the keyboard back to the control that had it when it opened, or the
// next one after it that takes it; Qt would give it to whatever control
// comes next in the window's chain, wherever that lies.
class PanelTakesTheKeyboard : public QObject {
public:
    PanelTakesTheKeyboard(Form& window, QWidget& panel, QWidget* closeControl)
        : QObject(&panel), m_window(&window), m_panel(&panel), m_close(closeControl)
    {
        panel.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_panel || !m_window) return false;
        // Hidden itself, not with its window; sent before Qt moves the keyboard on.
        if (event->type() == QEvent::Hide && m_panel->isHidden()) {
            giveTheKeyboardBack();
            return false;
        }
        if (event->type() != QEvent::Show) return false;
        QWidget* had = m_window->focusWidget();
        if (!had || m_panel->isAncestorOf(had)) return false;
        m_opener = had;
        if (!pressesFromKeyboard(*had) && !liesUnderAnother(*m_window, *had)) return false;
        for (QWidget* w : tabStops(*m_window, m_window->closingControls())) {
            if (!m_panel->isAncestorOf(w) || w == m_close) continue;
            w->setFocus(Qt::TabFocusReason);
            break;
        }
        return false;
    }

private:
    void giveTheKeyboardBack()
    {
        const QWidget* has = m_window->focusWidget();
        QWidget* opener = m_opener;
        m_opener = nullptr;
        if (!opener || (has && !m_panel->isAncestorOf(has))) return;
        // The opener, or the next control after it in the order Tab walks.
        const QList<QWidget*> stops = tabStops(*m_window, m_window->closingControls(), opener);
        const qsizetype from = std::max<qsizetype>(stops.indexOf(opener), 0);
        for (qsizetype i = 0; i < stops.size(); ++i) {
            QWidget* w = stops[(from + i) % stops.size()];
            if (m_panel->isAncestorOf(w) || !takesTheKeyboard(*m_window, *w)) continue;
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }

    QPointer<Form> m_window;
    QWidget* m_panel;
    QPointer<QWidget> m_close;
    QPointer<QWidget> m_opener;
};

}  // namespace

void Form::addClosablePanel(QWidget* panel, QWidget* closeControl, std::function<void()> close)
{
    m_closablePanels.append({panel, closeControl, std::move(close)});
    new PanelTakesTheKeyboard(*this, *panel, closeControl);
}

void Form::addFloatingControl(QWidget* control, std::function<void()> hide)
{
    m_floatingControls.append({control, std::move(hide)});
}

bool Form::escape()
{
    // One level at a time: what floats over a grid or a panel goes first.
    for (const FloatingControl& f : m_floatingControls)
        if (f.control && f.control->isVisibleTo(this) && !f.control->isHidden()) {
            if (f.hide) f.hide();
            else f.control->hide();
            return true;
        }
    // The panel on top closes first.
    for (auto it = m_closablePanels.rbegin(); it != m_closablePanels.rend(); ++it) {
        if (it->panel && it->control && it->panel->isVisibleTo(this) && !it->panel->isHidden()) {
            if (it->control->isEnabled()) it->close();
            return true;
        }
    }
    if (!frame()->isWindow() || m_subWindow) return false;
    // Esc left over from a child of the work area reaches the main window
    // too: it must not end the program.
    if (auto* area = FormRegistry::instance().mdiArea(); area && isAncestorOf(area)) return false;
    if (m_cancelButton) {
        if (m_cancelButton->isEnabled() && m_cancelButton->isVisibleTo(this)) m_cancelButton->click();
        return true;
    }
    frame()->close();
    return true;
}

void Form::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && escape()) {
        event->accept();
        return;
    }
    // A button that is not the window's default lets Enter by: the clerk who
    // tabbed to it means it as much as with Space. The login's buttons are
    // its own and take Enter before this.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        if (focused && isAncestorOf(focused) && focused->isEnabled() && focused->isVisibleTo(this)) {
            event->accept();
            focused->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void Form::Show()
{
    if (m_unloaded) return;
    auto& reg = FormRegistry::instance();
    if (m_ownWindow && !m_shownOnce && reg.mdiArea() && !parentWidget()) {
        // Owned by the main window: it stays in front of it, centred over it.
        QWidget* owner = reg.mdiArea()->window();
        setParent(owner, windowFlags() | Qt::Dialog);
        move(owner->geometry().center() - QPoint(width() / 2, height() / 2));
    }
    // The main window holds the MDI area and is never a child of it.
    if (!m_subWindow && reg.mdiArea() && !m_modal && !m_ownWindow && !isAncestorOf(reg.mdiArea())) {
        const QSize designed = size();
        m_subWindow = reg.mdiArea()->addSubWindow(this);
        m_subWindow->setAttribute(Qt::WA_DeleteOnClose, false);
        // A window of fixed size is a dialog: minimising or maximising it
        // would only hide or stretch its fixed layout.
        if (minimumSize() == maximumSize())
            m_subWindow->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                        Qt::WindowCloseButtonHint);
        m_subWindow->adjustSize();
        if (m_keepMaximised) {
            // Laid out by hand, it has no size hint: restored, it would
            // shrink to its title bar. Its size as designed is its normal one.
            m_subWindow->resize(m_subWindow->size() - size() + designed);
            m_subWindow->installEventFilter(this);
            // The restore box, the system menu and a restore from a shelved
            // title bar all end in the normal state: queued, so whatever
            // restored it has finished first.
            connect(m_subWindow, &QMdiSubWindow::windowStateChanged, this,
                    [this](Qt::WindowStates, Qt::WindowStates now) {
                        if (!(now & (Qt::WindowMaximized | Qt::WindowMinimized)))
                            QTimer::singleShot(0, this, [this] { fillWorkArea(); });
                    });
        }
    }
    const bool first = !m_shownOnce;
    const bool wasHidden = !frame()->isVisible();
    if (wasHidden)
        if (Form* active = reg.activeForm(); active != this) m_opener = active;
    frame()->show();
    ZOrder();
    if (m_keepMaximised) fillWorkArea();
    if (first) {
        // Showing makes it the active child, which would report the
        // activation too: this is the one Form_Activate of the first showing.
        m_shownOnce = true;
        if (m_subWindow) reg.m_activeChild = this;
        activate();
        startTheKeyboard();
    } else if (wasHidden && m_subWindow && reg.m_activeChild != this && reg.m_modalStack.isEmpty()) {
        // The area may still count a hidden child as its active one and not
        // report it again.
        reg.m_activeChild = this;
        activate();
    }
}

void Form::ShowModal()
{
    if (m_unloaded) return;
    auto& reg = FormRegistry::instance();
    Form* opener = reg.activeForm();
    m_opener = opener != this ? opener : nullptr;
    m_modal = true;
    reg.pushModal(this);
    QPointer<Form> self(this);
    reg.runner().runModal(*this);
    if (self) {
        self->m_modal = false;
        reg.popModal(self);
        // A modal window that the user closed without our code hiding or
        // unloading it has been closed: unload it.
        if (self->isVisible()) self->Unload();
    } else {
        reg.popModal(nullptr);
    }
    // The window that opened it gets the focus back.
    if (opener && opener->isLoaded() && opener != self) {
        opener->bringToFront();
        opener->activateAfterModal();
    }
}

void Form::giveActivationBack()
{
    auto& reg = FormRegistry::instance();
    if (reg.m_unloadingAll) return;
    Form* opener = m_opener;
    if (!opener || !opener->isLoaded() || opener->frame()->isHidden() || !reg.m_modalStack.isEmpty()) return;
    if (m_subWindow) {
        // Only the active child hands the activation on; closing one behind
        // it leaves the user where they are.
        QMdiArea* area = m_subWindow->mdiArea();
        if (!area || area->activeSubWindow() != m_subWindow) return;
    } else if (!frame()->isWindow() || m_modal) {
        return;  // a modal window hands back through ShowModal
    }
    opener->bringToFront();
}

void Form::bringToFront()
{
    ZOrder();
    // A child's activation is the main window's too.
    if (QWidget* top = frame()->window(); top != frame() && top->isVisible()) top->activateWindow();
}

void Form::activateAfterModal()
{
    if (m_handlerDepth > 0) m_activationPending = true;
    else activate();
}

Form::HandlerScope::HandlerScope(Form* form) : m_form(form)
{
    if (m_form) ++m_form->m_handlerDepth;
}

Form::HandlerScope::~HandlerScope()
{
    if (!m_form || --m_form->m_handlerDepth > 0 || !m_form->m_activationPending) return;
    m_form->m_activationPending = false;
    if (m_form->isLoaded()) m_form->activate();
}

void Form::Hide()
{
    if (frame()->isVisible()) giveActivationBack();
    // Shown again later, it becomes the active child anew.
    auto& reg = FormRegistry::instance();
    if (reg.m_activeChild == this) reg.m_activeChild = nullptr;
    frame()->hide();
    emit dismissed();
}

bool Form::Unload()
{
    if (m_unloaded || m_inUnload) return !m_inUnload || m_unloaded;
    m_inUnload = true;
    int cancel = 0;
    Form_Unload(cancel);
    m_inUnload = false;
    if (cancel) return false;
    if (frame()->isVisible()) giveActivationBack();
    m_unloaded = true;
    FormRegistry::instance().remove(this);
    frame()->hide();
    emit dismissed();
    if (m_subWindow) {
        // Out of the area at once, so the next child becomes the active one now.
        if (QMdiArea* area = m_subWindow->mdiArea()) area->removeSubWindow(m_subWindow);
        m_subWindow->setWidget(nullptr);
        m_subWindow->deleteLater();
    }
    if (m_scrollHost) m_scrollHost->deleteLater();  // and this form with it
    deleteLater();
    return true;
}

void Form::ZOrder()
{
    frame()->raise();
    if (m_subWindow && FormRegistry::instance().mdiArea())
        FormRegistry::instance().mdiArea()->setActiveSubWindow(m_subWindow);
    else if (frame()->isWindow()) frame()->activateWindow();
}

int Form::Left() const { return pixelsToTwips(frame()->x()); }
int Form::Top() const { return pixelsToTwips(frame()->y()); }
int Form::Width() const { return pixelsToTwips(frame()->width()); }
int Form::Height() const { return pixelsToTwips(frame()->height()); }
void Form::Move(int left, int top) { frame()->move(twipsToPixels(left), twipsToPixels(top)); }
void Form::Resize(int width, int height) { frame()->resize(twipsToPixels(width), twipsToPixels(height)); }

void Form::activate()
{
    if (m_keepMaximised) fillWorkArea();
    Form_Activate();
}

void Form::fillWorkArea()
{
    if (!m_keepMaximised || m_maximising || m_unloaded) return;
    if (!m_subWindow) {
        if (isWindow()) setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    if (!m_subWindow->isVisible()) return;
    const QMdiArea* area = m_subWindow->mdiArea();
    // The area itself restores a maximised child when it makes another one
    // active: that one fills the area again at its next activation.
    if (area && area->activeSubWindow() && area->activeSubWindow() != m_subWindow) return;
    // A child whose least size is larger than the area stays larger.
    const QRect at = m_subWindow->geometry();
    const bool filling = m_subWindow->isMaximized() && !m_subWindow->isMinimized() &&
                         (!area || (at.topLeft() == QPoint(0, 0) && at.width() >= area->viewport()->width() &&
                                    at.height() >= area->viewport()->height()));
    if (filling) return;
    m_maximising = true;
    // Moved while maximised it still counts as maximised, and a shelved one
    // as minimised: it leaves those states before it fills the area again.
    m_subWindow->setWindowState(m_subWindow->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    m_subWindow->showMaximized();
    m_maximising = false;
}

namespace {

// The window a control is one of.
const Form* formOf(const QWidget& control)
{
    for (const QWidget* p = control.parentWidget(); p; p = p->parentWidget())
        if (const auto* form = qobject_cast<const Form*>(p)) return form;
    return nullptr;
}

}  // namespace

bool Form::eventFilter(QObject* watched, QEvent* event)
{
    // The kind of event first: the frame is read only for these, never
    // while it is being destroyed.
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int k = key->key();
        const bool arrow = k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_Left || k == Qt::Key_Right;
        auto* option = qobject_cast<QAbstractButton*>(watched);
        if (option && arrow && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) &&
            formOf(*option) == this)
            return moveWithinOptionGroup(*option, k);
    }
    if (m_keepMaximised && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::MouseButtonPress) &&
        watched == m_subWindow) {
        // Placed or sized by code while maximised (a centring): filled again.
        // A click on a shelved child that the area counts as active already
        // is an activation to the clerk, though the area reports none.
        if (type == QEvent::MouseButtonPress ? m_subWindow->isMinimized() : !m_maximising && m_subWindow->isMaximized())
            QTimer::singleShot(0, this, [this] { fillWorkArea(); });
    }
    return QWidget::eventFilter(watched, event);
}

void Form::presentModal()
{
    if (!m_shownOnce)
        if (const QScreen* screen = QGuiApplication::primaryScreen()) fitIntoRoom(screen->availableGeometry());
    QWidget* shown = frame();
    shown->setWindowModality(Qt::ApplicationModal);
    if (!m_shownOnce && shown->isWindow() && (!shown->testAttribute(Qt::WA_Moved) || shown == m_scrollHost)) {
        // A window that placed itself nowhere opens centred over the main
        // window's work area (or the screen), never in a corner over the menus;
        // so does the scroll area holding one too large for the screen, as
        // the windows it opens centre themselves there too.
        QRect room;
        if (const QMdiArea* area = FormRegistry::instance().mdiArea(); area && area->isVisible())
            room = QRect(area->mapToGlobal(QPoint(0, 0)), area->size());
        if (room.isEmpty())
            if (const QScreen* screen = QGuiApplication::primaryScreen()) room = screen->availableGeometry();
        if (!room.isEmpty()) {
            QPoint at = room.center() - QPoint(shown->width() / 2, shown->height() / 2);
            // Larger than the work area: its top stays on the screen.
            if (const QScreen* screen = QGuiApplication::primaryScreen())
                at = QPoint(std::max(at.x(), screen->availableGeometry().left()),
                            std::max(at.y(), screen->availableGeometry().top()));
            shown->move(at);
        }
    }
    shown->show();
    shown->raise();
    shown->activateWindow();
    if (!m_shownOnce) {
        m_shownOnce = true;
        activate();
        startTheKeyboard();
    }
}

// Qt starts the keyboard on the first control of the window's chain, which
// is as often the read-only number of the contract the window is about: what
// the clerk types at once goes nowhere. The window starts it on the first
// control that takes typing or a press, unless it put it somewhere itself.
void Form::startTheKeyboard()
{
    if (QWidget* at = focusWidget(); at && isAncestorOf(at) && takesTheKeyboard(*this, *at)) {
        // Put there before the window filled the box: its text is typed over.
        selectForTyping(*at);
        return;
    }
    for (QWidget* w : tabStops(*this, closingControls())) {
        if (!takesTheKeyboard(*this, *w)) continue;
        w->setFocus(Qt::OtherFocusReason);
        return;
    }
}

void Form::closeEvent(QCloseEvent* event)
{
    if (m_unloaded) {
        event->accept();
        return;
    }
    if (Unload()) event->accept();
    else event->ignore();
}


QList<ClosingControl> Form::closingControls() const
{
    QList<ClosingControl> closing;
    for (const ClosablePanel& p : m_closablePanels)
        if (p.panel && p.control) closing.append({p.panel, p.control});
    if (m_cancelButton) {
        closing.append({this, m_cancelButton});
        return closing;
    }
    static const QStringList kClosing = {QStringLiteral("退出"), QStringLiteral("取消"), QStringLiteral("关闭")};
    for (QAbstractButton* b : findChildren<QAbstractButton*>()) {
        QString caption = b->text();
        caption.remove(u'&').remove(u' ');
        if (!kClosing.contains(caption) || b->window() != window()) continue;
        const bool onPanel = std::any_of(m_closablePanels.begin(), m_closablePanels.end(),
                                         [b](const ClosablePanel& p) { return p.panel && p.panel->isAncestorOf(b); });
        if (!onPanel) closing.append({this, b});
    }
    return closing;
}

// Tab goes where the clerk reads next. A clerk who tabs through a panel
// lying over other controls would otherwise land in the hidden ones beneath
// it: the cursor vanishes, and what is typed or pressed there goes where
// nobody sees it.
bool Form::focusNextPrevChild(bool next)
{
    QWidget* now = focusWidget();
    if (now && !isAncestorOf(now)) now = nullptr;
    const QList<QWidget*> stops = tabStops(*this, closingControls(), now);
    if (stops.isEmpty()) return false;
    qsizetype at = -1;
    for (qsizetype i = 0; i < stops.size() && at < 0; ++i)
        if (now && (stops[i] == now || stops[i]->isAncestorOf(now))) at = i;
    const qsizetype n = stops.size();
    QWidget* to = at < 0 ? (next ? stops.first() : stops.last()) : stops[(at + (next ? 1 : n - 1)) % n];
    to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void Form::showEvent(QShowEvent* event)
{
    // The options made by the layout, and any made since (installed once).
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (b->isCheckable()) b->installEventFilter(this);
    QWidget::showEvent(event);
}

bool Form::moveWithinOptionGroup(QAbstractButton& option, int key)
{
    const QList<QAbstractButton*> group = optionGroupOf(option);
    const qsizetype at = group.indexOf(&option);
    if (group.size() < 2 || at < 0) return false;
    const bool back = key == Qt::Key_Up || key == Qt::Key_Left;
    QAbstractButton* to = group[(at + (back ? group.size() - 1 : 1)) % group.size()];
    to->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    if (!to->isChecked()) to->click();
    return true;
}

FormRegistry& FormRegistry::instance()
{
    static FormRegistry registry;
    return registry;
}

Form* FormRegistry::find(std::type_index type) const
{
    auto it = m_forms.find(type);
    if (it == m_forms.end() || !it.value() || it.value()->m_unloaded) return nullptr;
    return it.value();
}

void FormRegistry::add(std::type_index type, Form* form) { m_forms.insert(type, form); }

void FormRegistry::remove(Form* form)
{
    for (auto it = m_forms.begin(); it != m_forms.end();) {
        if (it.value() == form || !it.value()) it = m_forms.erase(it);
        else ++it;
    }
}

QList<Form*> FormRegistry::loaded() const
{
    QList<Form*> list;
    for (const auto& f : m_forms)
        if (f && !f->m_unloaded) list.append(f);
    return list;
}

void FormRegistry::setMdiArea(QMdiArea* area)
{
    if (m_mdi == area) return;
    m_mdi = area;
    if (!area) return;
    // A child closed after its opener has gone gives the activation to the
    // one active before it, never to the first one created.
    area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    // A child that becomes the active one runs its Form_Activate, which the
    // windows count on each time the clerk turns to them. The area also reports a child that is active already (when it
    // is maximised or shown again, or the main window gets the activation back from a message box, a dialog or another
    // program): no second activation.
    QObject::connect(area, &QMdiArea::subWindowActivated, area, [](QMdiSubWindow* sub) {
        auto& reg = FormRegistry::instance();
        auto* form = sub ? qobject_cast<Form*>(sub->widget()) : nullptr;
        if (form && form->m_keepMaximised && form->m_shownOnce && form->isLoaded()) form->fillWorkArea();
        if (!form || form == reg.m_activeChild) return;
        if (!form->isLoaded() || !form->m_shownOnce || !reg.m_modalStack.isEmpty() || reg.m_unloadingAll) return;
        reg.m_activeChild = form;
        form->activate();
    });
}

void FormRegistry::setRunner(std::unique_ptr<FormRunner> runner) { m_runner = std::move(runner); }

FormRunner& FormRegistry::runner()
{
    if (!m_runner) m_runner = std::make_unique<QtFormRunner>();
    return *m_runner;
}

Form* FormRegistry::activeForm() const
{
    for (auto it = m_modalStack.rbegin(); it != m_modalStack.rend(); ++it)
        if (*it && (*it)->isLoaded()) return *it;
    if (m_mdi) {
        if (QMdiSubWindow* sub = m_mdi->activeSubWindow())
            if (auto* form = qobject_cast<Form*>(sub->widget()); form && form->isLoaded()) return form;
    }
    return nullptr;
}

void FormRegistry::pushModal(Form* form) { m_modalStack.append(form); }

void FormRegistry::popModal(Form* form)
{
    m_modalStack.removeAll(QPointer<Form>(form));
    m_modalStack.removeAll(QPointer<Form>());
}

void FormRegistry::unloadAll()
{
    // Windows that are going too are not activated on the way.
    m_unloadingAll = true;
    for (Form* f : loaded()) f->Unload();
    m_unloadingAll = false;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace corvane
