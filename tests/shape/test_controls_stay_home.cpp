// A window's public members (its controls, the values it keeps beside them,
// and the Tag it has from Form) are used only in that window's own files
// (its .h, its .cpp, its Layout.cpp and the rooms its behaviour is split
// into), and no file outside platform/ looks widgets up by name or kind.
// Other windows, seams and procedures pass typed hand-overs instead; this
// walks every source the program is built from.
// And windows call stores: no source of a window library holds SQL (in any
// letter case, split over strings or raw) or uses statements, rows,
// transactions or the engine's dialect.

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
    QSet<QString> controls;  // every public data member: a control or a value kept beside them
};

// The statements of a class body at its own depth, each with the access it
// is declared under: a member function's body ends its statement without a
// semicolon.
struct Declaration {
    QString text;
    bool isPublic = false;
};
std::vector<Declaration> declarationsOf(const QString& body, bool publicByDefault)
{
    static const QRegularExpression access(QStringLiteral(R"(^\s*(public|protected|private)\s*(?:slots\s*)?:)"));
    static const QRegularExpression signalsLabel(QStringLiteral(R"(^\s*(?:signals|Q_SIGNALS)\s*:)"));
    static const QRegularExpression macro(QStringLiteral(R"(^\s*Q_(?:OBJECT|GADGET)\b)"));
    std::vector<Declaration> out;
    bool isPublic = publicByDefault;
    QString current;
    int depth = 0;
    auto flush = [&] {
        QString text = current.trimmed();
        current.clear();
        for (;;) {
            if (const auto m = access.match(text); m.hasMatch()) {
                isPublic = m.captured(1) == QStringLiteral("public");
                text = text.mid(m.capturedEnd()).trimmed();
            } else if (const auto n = signalsLabel.match(text); n.hasMatch()) {
                isPublic = false;
                text = text.mid(n.capturedEnd()).trimmed();
            } else if (const auto q = macro.match(text); q.hasMatch()) {
                text = text.mid(q.capturedEnd()).trimmed();
            } else {
                break;
            }
        }
        if (!text.isEmpty()) out.push_back({text, isPublic});
    };
    for (int i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        current += c;
        if (c == QLatin1Char('{')) ++depth;
        else if (c == QLatin1Char('}') && --depth == 0) {
            int next = i + 1;
            while (next < body.size() && body[next].isSpace()) ++next;
            if (next >= body.size() || (body[next] != QLatin1Char(';') && body[next] != QLatin1Char(','))) flush();
        } else if (c == QLatin1Char(';') && depth == 0) {
            flush();
        }
    }
    flush();
    return out;
}

// The name a declaration gives a data member, or none for a function, a
// type, a constant or anything else that holds no state of the window.
QString dataMemberName(QString text)
{
    static const QRegularExpression notData(
        QStringLiteral(R"(^(?:using|typedef|friend|static|enum|struct|class|union|template|Q_\w+|#))"));
    static const QRegularExpression braces(QStringLiteral(R"(\{[^{}]*\})"));
    static const QRegularExpression templateArguments(QStringLiteral(R"(<[^<>;]*>)"));
    static const QRegularExpression member(
        QStringLiteral(
            R"(^(?:mutable\s+|const\s+|inline\s+)*[\w:]+[\s*&]+(?:const\s*)?\**\s*(\w+)\s*(?:\[[^\]]*\]\s*)*;?$)"),
        QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression anOperator(QStringLiteral(R"(\boperator\b)"));
    text = text.trimmed();
    if (text.contains(notData) || text.contains(anOperator)) return QString();
    while (text.contains(templateArguments)) text.replace(templateArguments, QString());
    const int assignment = text.indexOf(QLatin1Char('='));
    if (assignment >= 0) text = text.left(assignment) + QLatin1Char(';');
    while (text.contains(braces)) text.replace(braces, QString());  // {} initialisers
    if (text.contains(QLatin1Char('('))) return QString();          // functions
    const auto m = member.match(text.trimmed());
    return m.hasMatch() ? m.captured(1) : QString();
}

// The windows a header declares (every class built on Form, and Form itself,
// whose public Tag every window has) with what other files must not reach:
// their public data members, controls and kept values alike.
std::vector<Window> windowsDeclaredIn(const Source& header)
{
    static const QRegularExpression classHead(
        QStringLiteral(R"((class|struct)\s+(\w+)\s*(?:final\s*)?(?::\s*public\s+(\w+)\s*)?\{)"),
        QRegularExpression::UseUnicodePropertiesOption);
    std::vector<Window> out;
    const QString code = withoutComments(header.text);
    auto heads = classHead.globalMatch(code);
    while (heads.hasNext()) {
        const auto head = heads.next();
        if (head.captured(3) != QStringLiteral("Form") && head.captured(2) != QStringLiteral("Form")) continue;
        // The class body runs to its closing brace at the same depth.
        int depth = 0, end = head.capturedEnd() - 1;
        for (; end < code.size(); ++end) {
            if (code[end] == QLatin1Char('{')) ++depth;
            if (code[end] == QLatin1Char('}') && --depth == 0) break;
        }
        const QString body = code.mid(head.capturedEnd(), end - head.capturedEnd());
        Window w{head.captured(2), ownerStem(header.path), {}};
        for (const Declaration& d : declarationsOf(body, head.captured(1) == QStringLiteral("struct"))) {
            if (!d.isPublic) continue;
            if (const QString name = dataMemberName(d.text); !name.isEmpty()) w.controls.insert(name);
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
                    // A window's own code may name itself as this->.
                    const QRegularExpression use(QStringLiteral(R"((?<!\bthis)(?:->|\.)\s*%1\b)").arg(control),
                                                 QRegularExpression::UseUnicodePropertiesOption);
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

std::string lines(const QStringList& problems) { return problems.join(QLatin1Char('\n')).toStdString(); }

// What a check finds in the sources a list names, one a line ("" for nothing).
using Check = QStringList (*)(const std::vector<Source>&, const QString&);
std::string foundIn(const QString& list, Check check)
{
    QString root;
    const std::vector<Source> sources = sourcesListedIn(list, &root);
    if (sources.size() < 50) return "the list of sources is missing: " + list.toStdString();
    return lines(check(sources, root));
}

TEST(ControlsStayHome, NoFileUsesAnotherWindowsControls)
{
    EXPECT_EQ(foundIn(QStringLiteral(CORVANE_SOURCE_LIST), strangersTouchingControls), "");
}

// The check itself, on a window and the kinds of strangers it must catch:
// its controls, the values it keeps in public members, and the Tag every
// window has from Form.
TEST(ControlsStayHome, CatchesAWindowsControlsUsedElsewhere)
{
    const QString root = QStringLiteral("/src");
    // (The macro is split so that moc does not take this file for a class of its own.)
    const Source form{root + QStringLiteral("/platform/Forms.h"), QStringLiteral(R"(
        class Form : public QWidget {
            Q_)"
                                                                                 R"(OBJECT
        public:
            explicit Form(QWidget* parent = nullptr);
            QString Tag;
            QString Caption() const { return windowTitle(); }
        private:
            bool m_modal = false;
        };)")};
    const Source header{root + QStringLiteral("/a/frmA.h"), QStringLiteral(R"(
        #include "platform/Forms.h"
        class frmA : public Form {
        public:
            QLineEdit* Text1[3];  // (0) name
            std::array<TextBox*, 4> Text5{};
            FlexGrid* Grid1;
            QString Caption;
            std::vector<qint64> forms;
            std::function<void(const QString&)> handBack;
            void Config(FlexGrid* grid);
            bool editing() const { return Tag == kEdit; }
            static constexpr int kCount = 3;
            struct Buttons {
                bool Grid1 = false;
            };
        private:
            QString m_kept;
        };)")};
    const Source own{root + QStringLiteral("/a/frmA.cpp"),
                     QStringLiteral("#include \"a/frmA.h\"\nvoid frmA::Config(FlexGrid* g) { Grid1->clear(); "
                                    "this->Text1[0]->clear(); this->Tag = x; forms.clear(); }")};
    const Source layout{root + QStringLiteral("/a/frmALayout.cpp"),
                        QStringLiteral("#include \"a/frmA.h\"\nvoid frmA::buildLayout() { Text5[0] = new TextBox; }")};
    const Source seam{root + QStringLiteral("/a/Seam.h"), QStringLiteral("#include \"a/frmA.h\"\n")};
    const Source reader{root + QStringLiteral("/b/Reader.cpp"),
                        QStringLiteral("#include \"a/frmA.h\"\nQString f(frmA& w) { return w.Text5[1]->text(); }")};
    const Source writer{root + QStringLiteral("/b/frmB.cpp"),
                        QStringLiteral("#include \"a/Seam.h\"\nvoid g() { auto* f = Forms::get<frmA>(); "
                                       "f->Grid1->setTextMatrix(1, 1, x); f->Config(nullptr); f->Caption; "
                                       "f->forms = {1}; f->Tag = QStringLiteral(\"报销单\"); f->editing(); "
                                       "f->m_kept; int n = frmA::kCount; }")};
    const Source callback{root + QStringLiteral("/b/Opener.cpp"),
                          QStringLiteral("#include \"a/frmA.h\"\nvoid o(frmA* w) { w->handBack = [](auto) {}; }")};
    const Source mention{root + QStringLiteral("/b/Note.cpp"),
                         QStringLiteral("#include \"a/frmA.h\"\n// fills w.Text1[0] like the window would\n")};
    const Source room{
        root + QStringLiteral("/a/frmASave.cpp"),
        QStringLiteral("#include \"a/frmA.h\"\nvoid frmA::save(const Buttons& b) { Grid1->setEnabled(b.Grid1); }")};
    const Source namesake{root + QStringLiteral("/a/frmAbc.cpp"),
                          QStringLiteral("#include \"a/frmA.h\"\nvoid h(frmA& w) { w.Grid1->clear(); }")};
    EXPECT_EQ(lines(strangersTouchingControls(
                  {form, header, own, layout, seam, reader, writer, callback, mention, room, namesake}, root)),
              "a/frmAbc.cpp: frmA::Grid1\n"
              "b/Opener.cpp: frmA::handBack\n"
              "b/Reader.cpp: frmA::Text5\n"
              "b/frmB.cpp: Form::Tag\n"
              "b/frmB.cpp: frmA::Caption\n"
              "b/frmB.cpp: frmA::Grid1\n"
              "b/frmB.cpp: frmA::forms");
}

// A source as the compiler reads it: its code, comments dropped and each
// string or character literal left as "" or ' ', and the strings of each
// statement (raw ones too), joined as the statement joins them: adjacent
// literals as one text, literals with code between them with a blank.
struct Scanned {
    struct Statement {
        QString joined;
        QStringList literals;
    };
    QString code;
    std::vector<Statement> statements;  // those that hold a string
};

Scanned scan(const QString& text)
{
    static const QSet<QString> rawPrefixes = {QStringLiteral("R"), QStringLiteral("u8R"), QStringLiteral("uR"),
                                              QStringLiteral("UR"), QStringLiteral("LR")};
    Scanned out;
    Scanned::Statement current;
    bool adjacent = false;  // nothing but blanks since the last literal
    auto endStatement = [&] {
        if (!current.literals.isEmpty()) out.statements.push_back(current);
        current = {};
        adjacent = false;
    };
    auto addLiteral = [&](const QString& literal) {
        if (!current.literals.isEmpty() && !adjacent) current.joined += QLatin1Char(' ');
        current.joined += literal;
        current.literals << literal;
        adjacent = true;
        out.code += QStringLiteral("\"\"");
    };
    const int n = int(text.size());
    for (int i = 0; i < n;) {
        const QChar c = text[i];
        const QChar next = i + 1 < n ? text[i + 1] : QChar();
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            while (i < n && text[i] != QLatin1Char('\n')) ++i;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const int end = int(text.indexOf(QStringLiteral("*/"), i + 2));
            i = end < 0 ? n : end + 2;
            out.code += QLatin1Char(' ');
        } else if (c == QLatin1Char('\'') && !(i > 0 && text[i - 1].isDigit())) {  // 1'000 is a number
            int j = i + 1;
            while (j < n && text[j] != QLatin1Char('\'') && text[j] != QLatin1Char('\n'))
                j += text[j] == QLatin1Char('\\') ? 2 : 1;
            out.code += QStringLiteral("' '");
            adjacent = false;
            i = j + 1;
        } else if (c == QLatin1Char('"')) {
            int start = i;
            while (start > 0 && (text[start - 1].isLetterOrNumber() || text[start - 1] == QLatin1Char('_'))) --start;
            if (rawPrefixes.contains(text.mid(start, i - start))) {
                const int open = int(text.indexOf(QLatin1Char('('), i + 1));
                const QString close = QLatin1Char(')') + text.mid(i + 1, open - i - 1) + QLatin1Char('"');
                const int end = open < 0 ? -1 : int(text.indexOf(close, open + 1));
                if (end < 0) break;
                addLiteral(text.mid(open + 1, end - open - 1));
                i = end + int(close.size());
            } else {
                int j = i + 1;
                while (j < n && text[j] != QLatin1Char('"') && text[j] != QLatin1Char('\n'))
                    j += text[j] == QLatin1Char('\\') ? 2 : 1;
                addLiteral(text.mid(i + 1, j - i - 1));
                i = j + 1;
            }
        } else {
            if (c == QLatin1Char(';') || c == QLatin1Char('{') || c == QLatin1Char('}')) endStatement();
            else if (!c.isSpace()) adjacent = false;
            out.code += c;
            ++i;
        }
    }
    endStatement();
    return out;
}

// Whether a text, alone or as a statement's strings joined, reads as a
// statement or a clause of one, in any letter case.
bool readsAsSql(const QString& text)
{
    static const QRegularExpression opening(QStringLiteral(R"re(^\s*(?:select|insert|update|delete|with)(?:\s|$))re"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression clause(
        QStringLiteral(R"re((?:^|\s)(?:from|where|join|order\s+by|group\s+by|values|set|into)\s)re"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression statement(
        QStringLiteral(R"re(\b(?:select\b.*\bfrom|insert\s+into|update\s+\S+\s+set|delete\s+from)\b)re"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return text.contains(opening) || text.contains(clause) || text.contains(statement);
}

// "file: text" for every statement of a window's code whose strings read as
// SQL, whether written in one string or split over several.
QStringList sqlInWindows(const std::vector<Source>& sources, const QString& root)
{
    QStringList problems;
    for (const Source& s : sources) {
        for (const auto& statement : scan(s.text).statements) {
            bool sql = readsAsSql(statement.joined);
            for (const QString& literal : statement.literals) sql = sql || readsAsSql(literal);
            if (sql) problems << s.path.mid(root.size() + 1) + QStringLiteral(": ") + statement.joined.trimmed();
        }
    }
    return problems;
}

// "file: name" for every name of the database layer a window's code uses:
// a window gets typed values from its stores and leaves statements, rows,
// transactions and the engine's dialect to them and to db/.
QStringList databaseInWindows(const std::vector<Source>& sources, const QString& root)
{
    static const QRegularExpression type(QStringLiteral(
        R"((?<![\w.>:])(Statement|Rows?|ColumnPositions|BoundSql|BoundQuery|Transaction|Dialect|QSql\w+)\b(?!\s*\())"));
    static const QRegularExpression call(
        QStringLiteral(R"((?<![\w.>:])(DbDialect|selectRows|selectRowsQuiet|selectFirst|selectFirstQuiet|)"
                       R"(selectValueQuiet|execute|executeQuiet|insertQuiet|insertReturningIdQuiet|insertStatement|)"
                       R"(readRows)\s*\()"));
    static const QRegularExpression dialect(QStringLiteral(R"(\b(dialect)::)"));
    // A row's column read by its name.
    static const QRegularExpression byName(
        QStringLiteral(R"((?:\.|->)(text|flag|isNull)\s*\(\s*(?:QStringLiteral\s*\(|QLatin1String\s*\(|u)?\s*"")"));
    QStringList problems;
    for (const Source& s : sources) {
        const QString code = scan(s.text).code;
        QSet<QString> names;
        for (const auto* re : {&type, &call, &dialect, &byName}) {
            auto it = re->globalMatch(code);
            while (it.hasNext()) names.insert(it.next().captured(1));
        }
        for (const QString& name : names) problems << s.path.mid(root.size() + 1) + QStringLiteral(": ") + name;
    }
    problems.sort();
    return problems;
}

// "file: call" for every look-up of a window's widgets by name or kind
// outside platform/: such a look-up reaches another window's controls
// without naming them, where the controls rule cannot see it.
QStringList childLookups(const std::vector<Source>& sources, const QString& root)
{
    static const QRegularExpression lookup(QStringLiteral(R"(\b(q?[fF]indChild(?:ren)?)\b)"));
    QStringList problems;
    for (const Source& s : sources) {
        const QString path = s.path.mid(root.size() + 1);
        if (path.startsWith(QStringLiteral("platform/"))) continue;
        QSet<QString> calls;
        auto it = lookup.globalMatch(scan(s.text).code);
        while (it.hasNext()) calls.insert(it.next().captured(1));
        for (const QString& call : calls) problems << path + QStringLiteral(": ") + call;
    }
    problems.sort();
    return problems;
}

TEST(ControlsStayHome, NoFileLooksUpWidgetsByNameOrKind)
{
    EXPECT_EQ(foundIn(QStringLiteral(CORVANE_SOURCE_LIST), childLookups), "");
}

TEST(ControlsStayHome, CatchesLookUpsOfWidgets)
{
    const QString root = QStringLiteral("/src");
    const Source seam{root + QStringLiteral("/a/Seam.cpp"), QStringLiteral(R"(
        void fill(frmA& w) {
            w.findChild<QLineEdit*>(QStringLiteral("Text1_0"))->setText(x);
            for (auto* box : w.findChildren<QLineEdit*>()) box->clear();
            // findChild would find it
            log(QStringLiteral("findChild"));
        })")};
    const Source machinery{root + QStringLiteral("/platform/Forms.cpp"),
                           QStringLiteral("void Form::f() { for (auto* w : findChildren<QWidget*>()) w->hide(); }")};
    EXPECT_EQ(lines(childLookups({seam, machinery}, root)), "a/Seam.cpp: findChild\na/Seam.cpp: findChildren");
}

TEST(WindowsHoldNoSql, NoSourceOfAWindowLibraryHoldsAStatement)
{
    EXPECT_EQ(foundIn(QStringLiteral(CORVANE_WINDOW_SOURCE_LIST), sqlInWindows), "");
}

// The check itself: statements, split or in raw strings, in any letter
// case, are caught; texts a window shows are not.
TEST(WindowsHoldNoSql, CatchesStatementsButNotMessages)
{
    const QString root = QStringLiteral("/src");
    const Source window{root + QStringLiteral("/a/frmA.cpp"), QStringLiteral(R"__(
        void frmA::Load() {
            auto r = selectRows(QStringLiteral("Select 姓名 From 员工档案"));
            const QString q = QStringLiteral("SELECT a,"
                                             " b FROM t"
                                             " WHERE c = ?");
            exec(QStringLiteral("update t set a = 1"));
            const QString split = QStringLiteral("sel" "ect a fr" "om t");
            const QString lower = QStringLiteral("select") + columns + QStringLiteral("from 合同信息");
            const char* raw = R"x(
                DELETE
                FROM t)x";
            MsgBox(QStringLiteral("请选择要删除的记录"));  // "select nothing from here"
            MsgBox(QStringLiteral("Selected: ") + QLatin1Char('"') + name + QStringLiteral("\" deleted"));
            open(QStringLiteral("https://www.example/"));
        })__")};
    EXPECT_EQ(lines(sqlInWindows({window}, root)),
              "a/frmA.cpp: Select 姓名 From 员工档案\n"
              "a/frmA.cpp: SELECT a, b FROM t WHERE c = ?\n"
              "a/frmA.cpp: update t set a = 1\n"
              "a/frmA.cpp: select a from t\n"
              "a/frmA.cpp: select from 合同信息\n"
              "a/frmA.cpp: DELETE\n                FROM t");
}

TEST(WindowsHoldNoDatabase, NoWindowUsesStatementsRowsOrTheDialect)
{
    EXPECT_EQ(foundIn(QStringLiteral(CORVANE_WINDOW_SOURCE_LIST), databaseInWindows), "");
}

TEST(WindowsHoldNoDatabase, CatchesTheDatabaseLayerButNotTheGrid)
{
    const QString root = QStringLiteral("/src");
    const Source window{root + QStringLiteral("/a/frmA.cpp"), QStringLiteral(R"(
        void frmA::Load() {
            const auto found = contractById(id);
            const Row& r = *found;
            Text1[0]->setText(found->text(QStringLiteral("合同名称")));
            readContractList(s, [&](const Statement& q) { write(q); });
            if (DbDialect() == Dialect::Postgres) sql = dialect::serverNow(DbDialect());
            Grid1->setRows(Grid1->Rows() + 1);
            Text1[1]->setText(item->text(0));  // a Statement in a comment
            MsgBox(QStringLiteral("Row"));
        })")};
    EXPECT_EQ(lines(databaseInWindows({window}, root)),
              "a/frmA.cpp: DbDialect\na/frmA.cpp: Dialect\na/frmA.cpp: Row\na/frmA.cpp: Statement\n"
              "a/frmA.cpp: dialect\na/frmA.cpp: text");
}

}  // namespace
