// The control tree of the custom bill window, geometry in twips, and the
// bill page as it is drawn on screen.

#include <QPainter>
#include <QResizeEvent>
#include <QSignalBlocker>

#include "bills/frm自定义票据打印.h"
#include "platform/Widgets.h"

namespace corvane {

using namespace receipts;

namespace {

// Height in twips of the bottom bar Picture3, which sits directly above the status bar.
constexpr int kBarHeight = 600;    // Picture3
constexpr int kScrollTwips = 255;  // thickness of the scroll bars
// layoutControls lays every command 1300 twips wide, with 120 twips between them, starting from
// the bar's right end.
constexpr int kButtonWidth = 1300;
constexpr int kButtonGap = 120;

// Like button, but pre-sized to the common width and 390 twips high, because layoutControls only
// moves these buttons and never resizes them.
QPushButton* command(QWidget* parent, const QString& name, const QString& caption)
{
    auto* b = button(parent, name, caption);
    b->resize(px(kButtonWidth), px(390));
    return b;
}

}  // namespace

// Logical dots per inch divided by 25.4 mm per inch: at 96 dpi a millimetre is about 3.78 px, so a
// 210 mm page is about 794 px wide.
double BillPageView::pixelsPerMillimetre() const { return logicalDpiX() / 25.4; }

// Paints white, then the layout's lines, fixed texts and fields, scaling millimetres by k;
// elements are indexed from 1 to upperBound.
void BillPageView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!page) return;
    const double k = pixelsPerMillimetre();
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 1; i <= BillPage::upperBound(page->Line1); ++i) {
        const PageLine& l = page->Line1[i];
        p.setPen(QPen(Qt::black, l.width));
        p.drawLine(QPointF(l.x1 * k, l.y1 * k), QPointF(l.x2 * k, l.y2 * k));
    }
    for (int i = 1; i <= BillPage::upperBound(page->Label1); ++i) {
        const PageText& t = page->Label1[i];
        QFont f(t.fontName);
        // A size of zero or less falls back to 9 points.
        f.setPointSizeF(t.fontSize > 0 ? t.fontSize : 9);
        f.setBold(t.bold);
        p.setFont(f);
        p.setPen(Qt::black);
        const QFontMetricsF m(f, this);
        // The layout gives the text's top, so the baseline passed to drawText is moved down by the
        // font's ascent.
        p.drawText(QPointF(t.left * k, t.top * k + m.ascent()), t.caption);
    }
    for (const auto& list : page->fields) {
        for (int i = 1; i <= BillPage::upperBound(list); ++i) {
            const PageField& f = list[i];
            const QRectF box(f.left * k, f.top * k, f.width * k, f.height * k);
            // Fields are drawn in blue on a tinted box, unlike the black lines and texts.
            p.fillRect(box, QColor(210, 234, 236));
            p.setFont(f.font());
            p.setPen(QColor(0, 0, 255));
            p.drawText(box, (f.rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, f.text);
        }
    }
}

void frm自定义票据打印::buildLayout()
{
    setObjectName(QStringLiteral("frm自定义票据打印"));
    setCaption(kCaption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    useLayoutFace(this);

    Picture1 = named(new QFrame(this), QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::StyledPanel);
    Picture1->setStyleSheet(QStringLiteral("QFrame#Picture1 { background: #808080; }"));
    Picture2 = named(new BillPageView(Picture1), QStringLiteral("Picture2"));
    // The view draws whatever page holds at paint time, so Picture2->update() follows each change
    // to it.
    Picture2->page = &page;
    HScroll1 = named(new QScrollBar(Qt::Horizontal, Picture1), QStringLiteral("HScroll1"));
    VScroll1 = named(new QScrollBar(Qt::Vertical, Picture1), QStringLiteral("VScroll1"));
    // Both bars start disabled; placePage turns each on or off from its placement.
    HScroll1->setEnabled(false);
    VScroll1->setEnabled(false);
    // The page moves with the scroll bars, a millimetre a step.
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { placePage(); });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { placePage(); });

    Picture3 = named(new QFrame(this), QStringLiteral("Picture3"));
    Command4 = command(Picture3, QStringLiteral("Command4"), QStringLiteral("票据选择"));
    Command3 = command(Picture3, QStringLiteral("Command3"), QStringLiteral("选择打印机"));
    Command2 = command(Picture3, QStringLiteral("Command2"), QStringLiteral("退出"));
    Command1 = command(Picture3, QStringLiteral("Command1"), QStringLiteral("打印"));
    Label2 = named(new QLabel(QStringLiteral("所选打印机："), Picture3), QStringLiteral("Label2"));
    // 票据选择 stays hidden and 打印 off until takeReceipt or Form_Activate turns them on.
    Command4->hide();
    Command1->setEnabled(false);

    Picture4 = named(new QFrame(this), QStringLiteral("Picture4"));
    Picture4->setFrameShape(QFrame::Box);
    Picture4->setAutoFillBackground(true);
    // This position is only a start; Command4_Click moves the panel over the bar's right end each
    // time it is shown.
    place(Picture4, 0, 0, 5040, 1900);
    Label3[0] = named(new QLabel(QStringLiteral("请选择票据编号"), Picture4), QStringLiteral("Label3_0"));
    place(Label3[0], 120, 90, 4740, 300);
    Label3[1] = named(new QLabel(QStringLiteral("票据簿编号"), Picture4), QStringLiteral("Label3_1"));
    place(Label3[1], 120, 450, 2760, 300);
    Label3[2] = named(new QLabel(QStringLiteral("票据编号"), Picture4), QStringLiteral("Label3_2"));
    place(Label3[2], 3000, 450, 1900, 300);
    Combo1 = named(new QComboBox(Picture4), QStringLiteral("Combo1"));
    // A book reads as its code and the bill type's name ("ZG2026001 管理处收据").
    place(Combo1, 120, 780, 2760, 315);
    Combo2 = named(new QComboBox(Picture4), QStringLiteral("Combo2"));
    place(Combo2, 3000, 780, 1920, 315);
    Command5 = button(Picture4, QStringLiteral("Command5"), QStringLiteral("确定"));
    place(Command5, 3720, 1290, 1200, 390);
    Command6 = button(Picture4, QStringLiteral("Command6"), QStringLiteral("作废票据"));
    place(Command6, 2400, 1290, 1200, 390);
    Command6->hide();
    Command6->setEnabled(false);
    Picture4->hide();
    // It has no 取消 of its own: Esc hides it and leaves the number chosen,
    // as 票据选择 shows it again; the next Esc closes the window.
    addClosablePanel(Picture4, Picture4, [this] { Picture4->hide(); });

    StatusBar1 = named(new QStatusBar(this), QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    for (int i = 0; i < 6; ++i) {
        panels[size_t(i)] = named(new QLabel(StatusBar1), QStringLiteral("StatusBar1_Panel%1").arg(i + 1));
        // The sixth panel stretches over the remaining width; its text decides whether
        // Form_Activate lists books.
        StatusBar1->addWidget(panels[size_t(i)], i == 5 ? 1 : 0);
    }

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    // activated fires only on a user's choice, so code that selects an item calls the click
    // handler itself.
    connect(Combo1, QOverload<int>::of(&QComboBox::activated), this, [this](int) { Combo1_Click(); });
    connect(Combo2, QOverload<int>::of(&QComboBox::activated), this, [this](int) { Combo2_Click(); });

    setMinimumSize(px(9000), px(5000));
    resize(px(13500), px(8400));
    layoutControls();
}

void frm自定义票据打印::resizeEvent(QResizeEvent* event)
{
    Form::resizeEvent(event);
    layoutControls();
}

void frm自定义票据打印::layoutControls()
{
    // Works from the bottom up: the status bar at its hint height, the bar above it, then the
    // viewport over the rest, with the scroll bars inside its contents rectangle.
    const int w = width(), h = height();
    const int status = StatusBar1->sizeHint().height();
    const int bar = px(kBarHeight);
    StatusBar1->setGeometry(0, h - status, w, status);
    Picture3->setGeometry(0, h - status - bar, w, bar);
    // The buttons keep to the bar's right end; the printer line takes the rest.
    int x = w - px(120);
    // Placed right to left: 退出 at the right end, then 打印, 选择打印机 and 票据选择, which keeps its place
    // while hidden; Label2 spans from 120 twips to the gap left of the last button.
    for (QPushButton* b : {Command2, Command1, Command3, Command4}) {
        x -= b->width();
        b->move(x, (bar - b->height()) / 2);
        x -= px(kButtonGap);
    }
    Label2->setGeometry(px(120), 0, std::max(0, x - px(120)), bar);
    // 45 twips are left free at the right edge.
    Picture1->setGeometry(0, 0, std::max(0, w - px(45)), std::max(0, h - status - bar));
    const int s = px(kScrollTwips);
    const QRect inner = Picture1->contentsRect();
    VScroll1->setGeometry(inner.right() + 1 - s, inner.top(), s, inner.height() - s);
    HScroll1->setGeometry(inner.left(), inner.bottom() + 1 - s, inner.width() - s, s);
    // A shown number panel follows the bar's right end.
    if (Picture4->isVisible()) Command4_Click();
    placePage();
}

// Passes the viewport and scroll bar sizes, in millimetres, to receipts::placePage. In a scrolling
// direction the page is offset by minus the bar's value: 30 mm at k = 3.78 puts its edge 113 px
// before inner's. Otherwise it uses the placement's offset.
void frm自定义票据打印::placePage()
{
    const double k = Picture2->pixelsPerMillimetre();
    const QRect inner = Picture1->contentsRect();
    const PagePlacement p = receipts::placePage(page.width, page.height, inner.width() / k, inner.height() / k,
                                                VScroll1->width() / k, HScroll1->height() / k);
    placement = p;
    {
        // Ranges are set with signals blocked, so clamping a value does not re-enter placePage
        // through valueChanged.
        const QSignalBlocker quietH(HScroll1), quietV(VScroll1);
        HScroll1->setEnabled(p.hEnabled);
        HScroll1->setRange(0, p.hEnabled ? p.hMax : 0);
        VScroll1->setEnabled(p.vEnabled);
        VScroll1->setRange(0, p.vEnabled ? p.vMax : 0);
    }
    const double left = p.hEnabled ? -HScroll1->value() : p.left;
    const double top = p.vEnabled ? -VScroll1->value() : p.top;
    Picture2->setGeometry(inner.left() + qRound(left * k), inner.top() + qRound(top * k), qRound(page.width * k),
                          qRound(page.height * k));
    // Lowering keeps the page beneath the scroll bars, which share Picture1 as parent.
    Picture2->lower();
}

}  // namespace corvane
