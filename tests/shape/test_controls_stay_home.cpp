// A window's controls are used only in that window's own files (its .h, its
// .cpp, its Layout.cpp and the rooms its behaviour is split into). Other
// windows, seams and procedures pass typed hand-overs instead; this walks
// every source the program is built from.
// And windows call stores: no source of a window library holds SQL.

#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace {

struct Source {
    QString path;
    QString text;
};

QString readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

// Comments say what a control is; only code is held to the rule.
QString withoutComments(QString text)
{
    static const QRegularExpression comments(QStringLiteral(R"(//[^\n]*|/\*.*?\*/)"),
                                             QRegularExpression::DotMatchesEverythingOption);
    return text.replace(comments, QString());
}

// The window a file belongs to: frm合同收款Layout.cpp and frm合同收款.cpp
// belong to frm合同收款.h.
QString ownerStem(const QString& path)
{
    const QFileInfo info(path);
    QString stem = info.path() + QLatin1Char('/') + info.completeBaseName();
    if (stem.endsWith(QStringLiteral("Layout"))) stem.chop(6);
    return stem;
}

// A window's own files: its header, its behaviour, its layout, and the rooms
// its behaviour is split into, named after the window and the room's job
// (frm合同付款处理History.cpp, Frm合同信息Save.cpp).
bool ownFileOf(const QString& fileStem, const QString& windowStem)
{
    if (!fileStem.startsWith(windowStem)) return false;
    if (fileStem.size() == windowStem.size()) return true;
    const QChar next = fileStem.at(windowStem.size());
    return next >= QLatin1Char('A') && next <= QLatin1Char('Z');
}

struct Window {
    QString className;
    QString stem;
    QSet<QString> controls;
};

// The controls a window's header declares: its pointer members, alone or in arrays.
std::vector<Window> windowsDeclaredIn(const Source& header)
{
    static const QRegularExpression classHead(QStringLiteral(R"(class\s+(\S+)\s*:\s*public\s+Form\s*\{)"));
    static const QRegularExpression pointer(
        QStringLiteral(R"(^\s*[\w:]+(?:<[^;()]*>)?\s*\*\s*(\w+)\s*(?:\[[^\]]*\])?\s*(?:\{\s*\})?\s*;)"),
        QRegularExpression::MultilineOption);
    static const QRegularExpression array(
        QStringLiteral(R"(^\s*std::array<\s*[\w:]+\s*\*\s*,[^>]*>\s*(\w+)\s*(?:\{\s*\})?\s*;)"),
        QRegularExpression::MultilineOption);
    std::vector<Window> out;
    const QString code = withoutComments(header.text);
    auto heads = classHead.globalMatch(code);
    while (heads.hasNext()) {
        const auto head = heads.next();
        // The class body runs to its closing brace at the same depth.
        int depth = 0, end = head.capturedEnd() - 1;
        for (; end < code.size(); ++end) {
            if (code[end] == QLatin1Char('{')) ++depth;
            if (code[end] == QLatin1Char('}') && --depth == 0) break;
        }
        const QString body = code.mid(head.capturedEnd(), end - head.capturedEnd());
        Window w{head.captured(1), ownerStem(header.path), {}};
        for (const auto* re : {&pointer, &array}) {
            auto members = re->globalMatch(body);
            while (members.hasNext()) w.controls.insert(members.next().captured(1));
        }
        out.push_back(std::move(w));
    }
    return out;
}

QStringList includesOf(const QString& code)
{
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s+"([^"]+)")re"),
                                            QRegularExpression::MultilineOption);
    QStringList out;
    auto it = include.globalMatch(code);
    while (it.hasNext()) out << it.next().captured(1);
    return out;
}

// Every file named by a header, directly or through other headers of the program.
QSet<QString> reachedHeaders(const Source& file, const QHash<QString, Source>& byInclude)
{
    QSet<QString> seen;
    QStringList todo = includesOf(file.text);
    while (!todo.isEmpty()) {
        const QString name = todo.takeLast();
        if (seen.contains(name) || !byInclude.contains(name)) continue;
        seen.insert(name);
        todo << includesOf(byInclude[name].text);
    }
    return seen;
}

// "file: Window::Control" for every use of a window's control outside its own files.
QStringList strangersTouchingControls(const std::vector<Source>& sources, const QString& root)
{
    QHash<QString, Source> byInclude;  // "contracts/Frm合同信息.h" -> its source
    std::vector<Window> windows;
    QHash<QString, std::vector<Window>> windowsOfHeader;
    for (const Source& s : sources) {
        if (!s.path.endsWith(QStringLiteral(".h"))) continue;
        const QString name = s.path.mid(root.size() + 1);
        byInclude.insert(name, s);
        windowsOfHeader.insert(name, windowsDeclaredIn(s));
    }
    QStringList problems;
    for (const Source& s : sources) {
        const QString code = withoutComments(s.text);
        const QString stem = ownerStem(s.path);
        for (const QString& header : reachedHeaders(s, byInclude))
            for (const Window& w : windowsOfHeader.value(header)) {
                if (ownFileOf(stem, w.stem)) continue;
                for (const QString& control : w.controls) {
                    const QRegularExpression use(QStringLiteral(R"((?:->|\.)\s*%1\b)").arg(control));
                    if (code.contains(use))
                        problems << s.path.mid(root.size() + 1) + QStringLiteral(": ") + w.className +
                                        QStringLiteral("::") + control;
                }
            }
    }
    problems.sort();
    return problems;
}

std::vector<Source> sourcesListedIn(const QString& list, QString* root)
{
    const QStringList lines = readAll(list).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    std::vector<Source> out;
    if (lines.isEmpty()) return out;
    *root = lines.first();
    for (const QString& path : lines.mid(1)) out.push_back({path, readAll(path)});
    return out;
}

TEST(ControlsStayHome, NoFileUsesAnotherWindowsControls)
{
    QString root;
    const std::vector<Source> sources = sourcesListedIn(QStringLiteral(CORVANE_SOURCE_LIST), &root);
    ASSERT_GT(sources.size(), 100u) << "the list of the program's sources is missing";
    EXPECT_EQ(strangersTouchingControls(sources, root).join(QLatin1Char('\n')).toStdString(), "");
}

// The check itself, on a window and the kinds of strangers it must catch.
TEST(ControlsStayHome, CatchesAWindowsControlsUsedElsewhere)
{
    const QString root = QStringLiteral("/src");
    const Source header{root + QStringLiteral("/a/frmA.h"), QStringLiteral(R"(
        #include "platform/Forms.h"
        class frmA : public Form {
        public:
            QLineEdit* Text1[3];  // (0) name
            std::array<TextBox*, 4> Text5{};
            FlexGrid* Grid1;
            QString Caption;
            void Config(FlexGrid* grid);
        };)")};
    const Source own{root + QStringLiteral("/a/frmA.cpp"),
                     QStringLiteral("#include \"a/frmA.h\"\nvoid frmA::Config(FlexGrid* g) { Grid1->clear(); "
                                    "this->Text1[0]->clear(); }")};
    const Source layout{root + QStringLiteral("/a/frmALayout.cpp"),
                        QStringLiteral("#include \"a/frmA.h\"\nvoid frmA::buildLayout() { Text5[0] = new TextBox; }")};
    const Source seam{root + QStringLiteral("/a/Seam.h"), QStringLiteral("#include \"a/frmA.h\"\n")};
    const Source reader{root + QStringLiteral("/b/Reader.cpp"),
                        QStringLiteral("#include \"a/frmA.h\"\nQString f(frmA& w) { return w.Text5[1]->text(); }")};
    const Source writer{root + QStringLiteral("/b/frmB.cpp"),
                        QStringLiteral("#include \"a/Seam.h\"\nvoid g() { auto* f = Forms::get<frmA>(); "
                                       "f->Grid1->setTextMatrix(1, 1, x); f->Config(nullptr); f->Caption; }")};
    const Source mention{root + QStringLiteral("/b/Note.cpp"),
                         QStringLiteral("#include \"a/frmA.h\"\n// fills w.Text1[0] like the window would\n")};
    const Source room{
        root + QStringLiteral("/a/frmASave.cpp"),
        QStringLiteral("#include \"a/frmA.h\"\nvoid frmA::save(const Buttons& b) { Grid1->setEnabled(b.Grid1); }")};
    const Source namesake{root + QStringLiteral("/a/frmAbc.cpp"),
                          QStringLiteral("#include \"a/frmA.h\"\nvoid h(frmA& w) { w.Grid1->clear(); }")};
    EXPECT_EQ(strangersTouchingControls({header, own, layout, seam, reader, writer, mention, room, namesake}, root)
                  .join(QLatin1Char('\n'))
                  .toStdString(),
              "a/frmAbc.cpp: frmA::Grid1\nb/Reader.cpp: frmA::Text5\nb/frmB.cpp: frmA::Grid1");
}

// "file: text" for every string in a window's code that reads as a statement.
QStringList sqlInWindows(const std::vector<Source>& sources, const QString& root)
{
    // A character literal ('"') would start a string that is none.
    static const QRegularExpression character(QStringLiteral(R"re('(?:[^'\\\n]|\\[^\n]{1,4}?)')re"));
    static const QRegularExpression literal(QStringLiteral(R"re("((?:[^"\\\n]|\\.)*)")re"));
    // A statement's first word, or a clause of one continued in the next string.
    static const QRegularExpression opening(QStringLiteral(R"re(^\s*(?:select|insert|update|delete|with)\s)re"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression clause(
        QStringLiteral(R"re((?:^|\s)(?:FROM|WHERE|JOIN|ORDER BY|GROUP BY|VALUES|SET)\s)re"));
    QStringList problems;
    for (const Source& s : sources) {
        const QString code = withoutComments(s.text).replace(character, QStringLiteral("' '"));
        auto it = literal.globalMatch(code);
        while (it.hasNext()) {
            const QString text = it.next().captured(1);
            if (text.contains(opening) || text.contains(clause))
                problems << s.path.mid(root.size() + 1) + QStringLiteral(": ") + text;
        }
    }
    return problems;
}

TEST(WindowsHoldNoSql, NoSourceOfAWindowLibraryHoldsAStatement)
{
    QString root;
    const std::vector<Source> sources = sourcesListedIn(QStringLiteral(CORVANE_WINDOW_SOURCE_LIST), &root);
    ASSERT_GT(sources.size(), 50u) << "the list of the windows' sources is missing";
    EXPECT_EQ(sqlInWindows(sources, root).join(QLatin1Char('\n')).toStdString(), "");
}

// The check itself: statements and their continued clauses are caught,
// texts a window shows are not.
TEST(WindowsHoldNoSql, CatchesStatementsButNotMessages)
{
    const QString root = QStringLiteral("/src");
    const Source window{root + QStringLiteral("/a/frmA.cpp"), QStringLiteral(R"(
        void frmA::Load() {
            auto r = selectRows(QStringLiteral("Select 姓名 From 员工档案"));
            const QString q = QStringLiteral("SELECT a,"
                                             " b FROM t"
                                             " WHERE c = ?");
            exec(QStringLiteral("update t set a = 1"));
            MsgBox(QStringLiteral("请选择要删除的记录"));  // "select nothing from here"
            MsgBox(QStringLiteral("Selected: ") + QLatin1Char('"') + name + QStringLiteral("\" deleted"));
            open(QStringLiteral("https://www.example/"));
        })")};
    EXPECT_EQ(sqlInWindows({window}, root).join(QLatin1Char('\n')).toStdString(),
              "a/frmA.cpp: Select 姓名 From 员工档案\n"
              "a/frmA.cpp: SELECT a,\n"
              "a/frmA.cpp:  b FROM t\n"
              "a/frmA.cpp:  WHERE c = ?\n"
              "a/frmA.cpp: update t set a = 1");
}

}  // namespace
