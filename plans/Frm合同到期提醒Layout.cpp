// The control tree of the expiry reminder window, geometry in twips. The
// grids follow the window's size (Form_Resize); these are their first places.

#include "plans/Frm合同到期提醒.h"
#include "platform/InputRules.h"
#include "platform/Widgets.h"

namespace corvane {

namespace {

// Builds one column of a FlexGrid format string: the alignment mark, the caption, then `blanks`
// spaces. heading(u'^', "序", 2) gives "^序" followed by two spaces.
QString heading(QChar align, const QString& text, int blanks) { return QString(align) + text + QString(blanks, u' '); }

// The eight-column header of both detail grids, one per tab. The headings are joined by '|', so a
// heading's place here is its column's place in the grid.
QString listFormat()
{
    return QStringList{heading(u'^', QStringLiteral("序"), 2),        heading(u'<', QStringLiteral("职能部门名称"), 5),
                       heading(u'<', QStringLiteral("合同编号"), 14), heading(u'<', QStringLiteral("合同名称"), 42),
                       heading(u'<', QStringLiteral("对方单位"), 44), heading(u'<', QStringLiteral("合同类型"), 32),
                       heading(u'>', QStringLiteral("起始日期"), 6),  heading(u'>', QStringLiteral("终止日期"), 6)}
        .join(u'|');
}

// The three-column header of both summary grids: the row mark, the type name padded with 179
// blanks, and the count.
QString countFormat()
{
    return QStringList{heading(u'^', QStringLiteral("序"), 2), heading(u'<', QStringLiteral("合同类型名称"), 179),
                       heading(u'>', QStringLiteral("合同数量"), 6)}
        .join(u'|');
}

// A plain boxed frame drawn around a grid, placed with the same twip figures as the other
// controls.
QFrame* shape(QWidget* parent, const QString& name, int left, int top, int width, int height)
{
    auto* s = named(new QFrame(parent), name);
    s->setFrameShape(QFrame::Box);
    s->setFrameShadow(QFrame::Plain);
    place(s, left, top, width, height);
    return s;
}

FlexGrid* grid(QWidget* parent, const QString& name, const QString& format, int left, int top, int width, int height)
{
    // The header is set from `format` before the grid is placed.
    auto* g = named(new FlexGrid(parent), name);
    g->setFormatString(format);
    place(g, left, top, width, height);
    return g;
}

constexpr LabelMaker label{255};

}  // namespace

// The tab widget and its two pages are built first, so that each page's frames, grids and labels
// can be created as their children.
void Frm合同到期提醒::buildLayout()
{
    setObjectName(QStringLiteral("Frm合同到期提醒"));
    setCaption(QStringLiteral("合同到期提醒"));
    // 12000 by 8400 twips: the tab widget takes the top 7300, and the button strip runs from 7400
    // to 8000.
    resize(px(12000), px(8400));
    useLayoutFace(this);

    SSTab1 = named(new QTabWidget(this), QStringLiteral("SSTab1"));
    place(SSTab1, 0, 0, 12000, 7300);
    auto* receipts = named(new QWidget, QStringLiteral("SSTab1_0"));
    auto* payments = named(new QWidget, QStringLiteral("SSTab1_1"));
    SSTab1->addTab(receipts, QStringLiteral("  收款合同提醒"));
    SSTab1->addTab(payments, QStringLiteral("  付款合同提醒"));

    Shape1 = shape(receipts, QStringLiteral("Shape1"), 30, 60, 11800, 1900);
    // The grid sits 55 twips in from the frame's left and 50 down from its top. Its size leaves
    // the same margins on the right and bottom: 85 + 11690 = 11775 against 30 + 11800 = 11830.
    MSFlexGrid1 = grid(receipts, QStringLiteral("MSFlexGrid1"), countFormat(), 85, 110, 11690, 1800);
    // The label starts at 2040, just below the summary frame's bottom at 1960 and above the detail
    // frame at 2340.
    Label1 = label(receipts, QStringLiteral("Label1"), QStringLiteral("收款合同明细"), 85, 2040, 2000);
    Shape2 = shape(receipts, QStringLiteral("Shape2"), 30, 2340, 11800, 4400);
    MSFlexGrid2 = grid(receipts, QStringLiteral("MSFlexGrid2"), listFormat(), 85, 2390, 11690, 4300);

    // The payments page repeats the receipts page's coordinates; only the control names differ.
    Shape5 = shape(payments, QStringLiteral("Shape5"), 30, 60, 11800, 1900);
    MSFlexGrid4 = grid(payments, QStringLiteral("MSFlexGrid4"), countFormat(), 85, 110, 11690, 1800);
    Label2 = label(payments, QStringLiteral("Label2"), QStringLiteral("付款合同明细"), 85, 2040, 2000);
    Shape4 = shape(payments, QStringLiteral("Shape4"), 30, 2340, 11800, 4400);
    MSFlexGrid3 = grid(payments, QStringLiteral("MSFlexGrid3"), listFormat(), 85, 2390, 11690, 4300);

    // Beside the tab captions, at the top right.
    Picture2 = named(new QFrame(this), QStringLiteral("Picture2"));
    // Starting at 9000, a width of 2900 ends at 11900, inside the 12000-twip tab widget it
    // overlays.
    place(Picture2, 9000, 0, 2900, 360);
    Shape3 = shape(Picture2, QStringLiteral("Shape3"), 0, 0, 2900, 360);
    Label3 = label(Picture2, QStringLiteral("Label3"), QStringLiteral("距现在"), 120, 60, 700);
    Text1 = named(new QLineEdit(Picture2), QStringLiteral("Text1"));
    applyLineRules(Text1, 11);  // whatever the column holds shows whole
    Text1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Placed between Label3, which ends at 820, and Label4, which starts at 1720.
    place(Text1, 840, 30, 800, 300);
    Label4 = label(Picture2, QStringLiteral("Label4"), QStringLiteral("天内到期"), 1720, 60, 1000);

    Picture1 = named(new QFrame(this), QStringLiteral("Picture1"));
    place(Picture1, 0, 7400, 11800, 600);
    Check1 = named(new QCheckBox(QStringLiteral("自动提醒"), Picture1), QStringLiteral("Check1"));
    place(Check1, 120, 150, 1400, 300);
    Command3 = button(Picture1, QStringLiteral("Command3"), QStringLiteral("设置"));
    Command1 = button(Picture1, QStringLiteral("Command1"), QStringLiteral("输出"));
    Command2 = button(Picture1, QStringLiteral("Command2"), QStringLiteral("关闭"));
    // All three buttons get the same first place: 1200 by 420 twips at top 90.
    for (QPushButton* b : {Command3, Command1, Command2}) place(b, 0, 90, 1200, 420);
}

}  // namespace corvane
