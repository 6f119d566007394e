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
#include <QDir>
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
    // Every public data member (a control or a value kept beside them) and
    // every public handler (Command1_Click, Form_Activate): its own files'.
    QSet<QString> controls;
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

// A declaration's parts at its own depth, split at its commas: the
// declarators of "QLineEdit *Text1, *Text2".
QStringList declarators(const QString& text)
{
    QStringList out;
    QString current;
    int depth = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{')) ++depth;
        else if (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}')) --depth;
        if (c == QLatin1Char(',') && depth == 0) {
            out << current;
            current.clear();
        } else {
            current += c;
        }
    }
    out << current;
    return out;
}

// The names a declaration gives data members (several when it declares
// several to a line), or none for a function, a type, a constant or
// anything else that holds no state of the window.
QStringList dataMemberNames(QString text)
{
    static const QRegularExpression notData(
        QStringLiteral(R"(^(?:using|typedef|friend|static|enum|struct|class|union|template|Q_\w+|#))"));
    static const QRegularExpression braces(QStringLiteral(R"(\{[^{}]*\})"));
    static const QRegularExpression templateArguments(QStringLiteral(R"(<[^<>;]*>)"));
    static const QRegularExpression first(
        QStringLiteral(
            R"(^(?:mutable\s+|const\s+|inline\s+)*[\w:]+[\s*&]+(?:const\s*)?\**\s*(\w+)\s*(?:\[[^\]]*\]\s*)*$)"),
        QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression next(QStringLiteral(R"(^[\s*&]*(?:const\s*)?\**\s*(\w+)\s*(?:\[[^\]]*\]\s*)*$)"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression anOperator(QStringLiteral(R"(\boperator\b)"));
    text = text.trimmed();
    if (text.endsWith(QLatin1Char(';'))) text.chop(1);
    if (text.contains(notData) || text.contains(anOperator)) return {};
    while (text.contains(templateArguments)) text.replace(templateArguments, QString());
    while (text.contains(braces)) text.replace(braces, QString());  // {} initialisers
    const int assignment = int(text.indexOf(QLatin1Char('=')));
    const int parenthesis = int(text.indexOf(QLatin1Char('(')));
    if (parenthesis >= 0 && (assignment < 0 || parenthesis < assignment)) return {};  // functions
    QStringList names;
    bool isFirst = true;
    for (QString part : declarators(text)) {
        if (const int init = int(part.indexOf(QLatin1Char('='))); init >= 0) part.truncate(init);
        const auto m = (isFirst ? first : next).match(part.trimmed());
        if (!m.hasMatch()) return names;
        names << m.captured(1);
        isFirst = false;
    }
    return names;
}

// The name of a public handler a declaration declares (Command1_Click,
// Text1_Change, Form_Activate: a control's name, "_" and its event), or none.
QString handlerName(QString text)
{
    static const QRegularExpression templateArguments(QStringLiteral(R"(<[^<>;]*>)"));
    static const QRegularExpression function(QStringLiteral(R"((\w+)\s*\()"),
                                             QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression handler(QStringLiteral(R"(^(?!Q_)\w+_[A-Z][a-z]+[A-Za-z]*$)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    while (text.contains(templateArguments)) text.replace(templateArguments, QString());
    const auto m = function.match(text);
    return m.hasMatch() && m.captured(1).contains(handler) ? m.captured(1) : QString();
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
            for (const QString& name : dataMemberNames(d.text)) w.controls.insert(name);
            if (const QString name = handlerName(d.text); !name.isEmpty()) w.controls.insert(name);
        }
        out.push_back(std::move(w));
    }
    return out;
}

// The headers of the program a file includes, by their path from the
// source root: a name is looked for beside the including file first (as the
// compiler does), then from the root.
QStringList includesOf(const QString& file, const QString& code, const QHash<QString, Source>& byInclude)
{
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s+["<]([^">]+)[">])re"),
                                            QRegularExpression::MultilineOption);
    const QString folder = QFileInfo(file).path();
    QStringList out;
    auto it = include.globalMatch(code);
    while (it.hasNext()) {
        const QString name = it.next().captured(1);
        const QString beside = QDir::cleanPath(folder + QLatin1Char('/') + name);
        out << (byInclude.contains(beside) ? beside : QDir::cleanPath(name));
    }
    return out;
}

// Every file named by a header, directly or through other headers of the program.
QSet<QString> reachedHeaders(const QString& file, const QString& code, const QHash<QString, Source>& byInclude)
{
    QSet<QString> seen;
    QStringList todo = includesOf(file, code, byInclude);
    while (!todo.isEmpty()) {
        const QString name = todo.takeLast();
        if (seen.contains(name) || !byInclude.contains(name)) continue;
        seen.insert(name);
        todo << includesOf(name, byInclude[name].text, byInclude);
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
        for (const QString& header : reachedHeaders(s.path.mid(root.size() + 1), s.text, byInclude))
            for (const Window& w : windowsOfHeader.value(header)) {
                if (ownFileOf(stem, w.stem)) continue;
                for (const QString& control : w.controls) {
                    // A window's own code may name itself as this->. A
                    // pointer to the member names its class; Form's own
                    // handlers are named so by the windows' overrides.
                    QString pattern = QStringLiteral(R"((?<!\bthis)(?:->|\.)\s*%1\b)").arg(control);
                    if (w.className != QStringLiteral("Form"))
                        pattern += QStringLiteral(R"(|\b%1\s*::\s*%2\b)").arg(w.className, control);
                    const QRegularExpression use(pattern, QRegularExpression::UseUnicodePropertiesOption);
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
            QLineEdit *Text7, *Text8;
            TextBox* Text9 = nullptr, *Text10{};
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
    // Members declared several to a line are members each.
    const Source several{root + QStringLiteral("/b/Several.cpp"),
                         QStringLiteral("#include \"a/frmA.h\"\nvoid s(frmA& w) { w.Text8->clear(); "
                                        "w.Text10->setText(x); }")};
    // A header named from the including file's folder, or above it, is the same header.
    const Source relative{root + QStringLiteral("/b/Relative.cpp"),
                          QStringLiteral("#include \"../a/frmA.h\"\nvoid r(frmA* w) { w->Grid1->setRows(2); }")};
    const Source sibling{root + QStringLiteral("/a/Sibling.cpp"),
                         QStringLiteral("#include \"frmA.h\"\nvoid r(frmA* w) { w->Caption = x; }")};
    // A pointer to a member reaches it without naming it after . or ->.
    const Source pointer{root + QStringLiteral("/b/Pointer.cpp"),
                         QStringLiteral("#include \"a/frmA.h\"\nvoid p(frmA* w) { auto box = &frmA::Text9; "
                                        "(w->*box)->clear(); }")};
    EXPECT_EQ(lines(strangersTouchingControls({form, header, own, layout, seam, reader, writer, callback, mention, room,
                                               namesake, several, relative, sibling, pointer},
                                              root)),
              "a/Sibling.cpp: frmA::Caption\n"
              "a/frmAbc.cpp: frmA::Grid1\n"
              "b/Opener.cpp: frmA::handBack\n"
              "b/Pointer.cpp: frmA::Text9\n"
              "b/Reader.cpp: frmA::Text5\n"
              "b/Relative.cpp: frmA::Grid1\n"
              "b/Several.cpp: frmA::Text10\n"
              "b/Several.cpp: frmA::Text8\n"
              "b/frmB.cpp: Form::Tag\n"
              "b/frmB.cpp: frmA::Caption\n"
              "b/frmB.cpp: frmA::Grid1\n"
              "b/frmB.cpp: frmA::forms");
}

// A window's handlers (Command1_Click, Form_Activate) are its own: another
// window, a seam or a procedure never presses its buttons. What it offers
// its openers is a method that takes their hand-over.
TEST(ControlsStayHome, CatchesAWindowsHandlersCalledElsewhere)
{
    const QString root = QStringLiteral("/src");
    const Source header{root + QStringLiteral("/a/frmA.h"), QStringLiteral(R"(
        #include "platform/Forms.h"
        class frmA : public Form {
        public:
            void takeHandover(const AHandover& handOver);
            void Command1_Click();
            void Form_Activate() override;
            void List1_DblClick() { Command1_Click(); }
        private:
            void Text1_Change(int index);
        };)")};
    const Source own{root + QStringLiteral("/a/frmA.cpp"),
                     QStringLiteral("#include \"a/frmA.h\"\nvoid frmA::Command1_Click() { this->Form_Activate(); }\n"
                                    "void frmA::Form_Load() { connect(b, &QPushButton::clicked, this, "
                                    "&frmA::Command1_Click); }")};
    const Source caller{root + QStringLiteral("/b/frmB.cpp"),
                        QStringLiteral("#include \"a/frmA.h\"\nvoid frmB::Command2_Click() { auto* a = "
                                       "Forms::get<frmA>(); a->takeHandover(h); a->Command1_Click(); }")};
    const Source seam{root + QStringLiteral("/b/Seam.cpp"),
                      QStringLiteral("#include \"a/frmA.h\"\nvoid s(frmA& a) { a.Form_Activate(); "
                                     "QObject::connect(x, &X::y, &a, &frmA::List1_DblClick); }")};
    EXPECT_EQ(lines(strangersTouchingControls({header, own, caller, seam}, root)),
              "b/Seam.cpp: frmA::Form_Activate\n"
              "b/Seam.cpp: frmA::List1_DblClick\n"
              "b/frmB.cpp: frmA::Command1_Click");
}

// A source as the compiler reads it: its code, comments dropped and each
// string or character literal left as "" or ' ', and the strings of each
// statement (raw ones too), joined as the statement joins them: adjacent
// literals as one text, literals with code between them with a blank, and
// once more all as one text, for a word cut between literals. And the
// strings of each block ({ ... }) as one text: those of its own statements,
// not of the blocks inside it, for a statement built up over several
// statements.
struct Scanned {
    struct Statement {
        QString joined;
        QString tight;
        QStringList literals;
        int block = 0;
    };
    QString code;
    std::vector<Statement> statements;  // those that hold a string
    QStringList blocks;                 // by number; 0 is the file outside any block
};

Scanned scan(const QString& text)
{
    static const QSet<QString> rawPrefixes = {QStringLiteral("R"), QStringLiteral("u8R"), QStringLiteral("uR"),
                                              QStringLiteral("UR"), QStringLiteral("LR")};
    Scanned out;
    out.blocks << QString();
    std::vector<int> open = {0};  // the blocks the scan is in
    Scanned::Statement current;
    bool adjacent = false;  // nothing but blanks since the last literal
    auto endStatement = [&] {
        if (!current.literals.isEmpty()) {
            current.block = open.back();
            out.statements.push_back(current);
        }
        current = {};
        adjacent = false;
    };
    auto addLiteral = [&](const QString& literal) {
        if (!current.literals.isEmpty() && !adjacent) current.joined += QLatin1Char(' ');
        current.joined += literal;
        current.tight += literal;
        out.blocks[open.back()] += literal;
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
            if (c == QLatin1Char('{')) {
                open.push_back(int(out.blocks.size()));
                out.blocks << QString();
            } else if (c == QLatin1Char('}') && open.size() > 1) {
                open.pop_back();
            }
            out.code += c;
            ++i;
        }
    }
    endStatement();
    return out;
}

// Whether a text reads as a whole statement: a select with its from, an
// insert, an update with its set, a delete.
bool readsAsStatement(const QString& text)
{
    static const QRegularExpression statement(
        QStringLiteral(R"re(\b(?:select\b.*\bfrom|insert\s+into|update\s+\S+\s+set|delete\s+from)\b)re"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return text.contains(statement);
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
    return text.contains(opening) || text.contains(clause) || readsAsStatement(text);
}

// "file: text" for every statement of a window's code whose strings read as
// SQL: written in one string, split over several (a word cut between them
// too), or built up over the statements of one block.
QStringList sqlInWindows(const std::vector<Source>& sources, const QString& root)
{
    QStringList problems;
    for (const Source& s : sources) {
        const QString path = s.path.mid(root.size() + 1);
        const Scanned scanned = scan(s.text);
        QSet<int> blocksWithSql;
        for (const auto& statement : scanned.statements) {
            bool sql = readsAsSql(statement.joined);
            for (const QString& literal : statement.literals) sql = sql || readsAsSql(literal);
            if (sql || readsAsSql(statement.tight)) {
                problems << path + QStringLiteral(": ") + (sql ? statement.joined : statement.tight).trimmed();
                blocksWithSql.insert(statement.block);
            }
        }
        for (int b = 0; b < int(scanned.blocks.size()); ++b)
            if (!blocksWithSql.contains(b) && readsAsStatement(scanned.blocks[b]))
                problems << path + QStringLiteral(": ") + scanned.blocks[b].trimmed();
    }
    return problems;
}

// "file: name" for every name of the database layer a window's code uses:
// a window gets typed values from its stores and leaves statements, rows,
// transactions, the connection and the engine's dialect to them and to db/.
// A name counts however it is written: with its namespace
// (corvane::Statement), made for one call (Statement(sql).exec()), or passed
// the connection (dialectOf(DbConnection())).
QStringList databaseInWindows(const std::vector<Source>& sources, const QString& root)
{
    static const QRegularExpression ownNamespace(QStringLiteral(R"((?<![\w:])(?:::)?\s*corvane\s*::\s*)"));
    static const QRegularExpression type(
        QStringLiteral(R"((?<![\w.>:])(Statement|ColumnPositions|BoundSql|BoundQuery|Transaction|Dialect|QSql\w+)\b)"));
    // The grid says Rows() and Row() too: a row of the database is a type.
    static const QRegularExpression row(QStringLiteral(R"((?<![\w.>:])(Rows?)\b(?!\s*\())"));
    static const QRegularExpression call(
        QStringLiteral(R"((?<![\w.>:])(DbConnection|DbDialect|dialectOf|OpenNamedConnection|selectRows|)"
                       R"(selectRowsQuiet|selectFirst|selectFirstQuiet|selectValueQuiet|execute|executeQuiet|)"
                       R"(insertQuiet|insertReturningIdQuiet|insertStatement|checkedInsertId|takeNumberingLock|)"
                       R"(appendAsLoaded|placeholders|readRows)\s*\()"));
    static const QRegularExpression dialect(QStringLiteral(R"(\b(dialect)::)"));
    // A row's column read by its name: text, flag and isNull take a name
    // only from a row; value, which a hash or the settings also have, when
    // the name is the whole argument.
    static const QRegularExpression byName(
        QStringLiteral(R"((?:\.|->)(text|flag|isNull)\s*\(\s*(?:QStringLiteral\s*\(|QLatin1String\s*\(|u)?\s*"")"));
    static const QRegularExpression valueByName(QStringLiteral(
        R"((?:\.|->)(value)\s*\(\s*(?:(?:QStringLiteral|QLatin1String|QLatin1StringView|QString::fromUtf8)\s*\(\s*""\s*\)|u8?""(?:_s|_L1)?|"")\s*\))"));
    QStringList problems;
    for (const Source& s : sources) {
        const QString code = scan(s.text).code.replace(ownNamespace, QString());
        QSet<QString> names;
        for (const auto* re : {&type, &row, &call, &dialect, &byName, &valueByName}) {
            auto it = re->globalMatch(code);
            while (it.hasNext()) names.insert(it.next().captured(1));
        }
        for (const QString& name : names) problems << s.path.mid(root.size() + 1) + QStringLiteral(": ") + name;
    }
    problems.sort();
    return problems;
}

// The function bodies a source defines at its outer level (in a namespace
// or a class), by the name before their parameters, as positions of their
// braces in its code.
struct Body {
    QString name;
    qsizetype open = 0;
    qsizetype close = -1;
    bool handsBack = false;  // declared to return something other than void or bool
};

// Whether the words before a function's name declare it to return a value a
// caller could be handed a widget in: not void, not bool, not none (a
// constructor).
bool handsBackAValue(QString head)
{
    static const QRegularExpression qualifier(QStringLiteral(R"((?:\w+\s*(?:<[^<>;{}]*>)?\s*::\s*)+$)"));
    static const QRegularExpression templateHead(QStringLiteral(R"(\btemplate\s*<[^{};]*>)"));
    static const QRegularExpression specifiers(
        QStringLiteral(R"(\b(?:inline|static|virtual|constexpr|explicit|friend|\[\[nodiscard\]\])\b)"));
    static const QRegularExpression access(QStringLiteral(R"(\b(?:public|protected|private|Q_OBJECT)\b\s*:?(?!:))"));
    head.remove(qualifier).remove(templateHead).remove(specifiers).remove(access);
    head = head.simplified();
    return !head.isEmpty() && head != QStringLiteral("void") && head != QStringLiteral("bool");
}
std::vector<Body> functionBodies(const QString& code)
{
    static const QRegularExpression head(
        QStringLiteral(R"((~?\w+)\s*(?:<[^<>;{}]*>)?\s*\([^;{}]*\)\s*(?:const\b|noexcept\b|override\b|final\b|)"
                       R"(->\s*[\w:<>*&\s]+|\s)*$)"),
        QRegularExpression::UseUnicodePropertiesOption);
    static const QSet<QString> statements = {QStringLiteral("if"), QStringLiteral("for"), QStringLiteral("while"),
                                             QStringLiteral("switch"), QStringLiteral("catch")};
    std::vector<Body> out;
    int depth = 0, bodyDepth = -1;
    qsizetype statementStart = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == QLatin1Char('{')) {
            if (bodyDepth < 0) {
                const auto m = head.match(code.mid(statementStart, i - statementStart));
                if (m.hasMatch() && !statements.contains(m.captured(1))) {
                    bodyDepth = depth;
                    const QString before = code.mid(statementStart, i - statementStart).left(m.capturedStart(1));
                    out.push_back({m.captured(1), i, -1, handsBackAValue(before)});
                }
            }
            ++depth;
            statementStart = i + 1;
        } else if (c == QLatin1Char('}')) {
            --depth;
            statementStart = i + 1;
            if (bodyDepth >= 0 && depth == bodyDepth) {
                out.back().close = i;
                bodyDepth = -1;
            }
        } else if (c == QLatin1Char(';')) {
            statementStart = i + 1;
        }
    }
    if (bodyDepth >= 0) out.back().close = code.size();
    return out;
}

// The innermost block ({ ... }) of code around a position.
QString blockAround(const QString& code, qsizetype at)
{
    qsizetype open = at, close = at;
    for (int depth = 0; open > 0; --open) {
        if (code[open - 1] == QLatin1Char('}')) ++depth;
        else if (code[open - 1] == QLatin1Char('{') && depth-- == 0) break;
    }
    for (int depth = 0; close < code.size(); ++close) {
        if (code[close] == QLatin1Char('{')) ++depth;
        else if (code[close] == QLatin1Char('}') && depth-- == 0) break;
    }
    return code.mid(open, close - open);
}

// The look-ups of widgets by name or kind in code: findChild and
// findChildren, and a walk over children() that picks one by its name or
// its kind (in the innermost block the walk is in).
QStringList lookUpsIn(const QString& code)
{
    static const QRegularExpression lookup(QStringLiteral(R"(\b(q?[fF]indChild(?:ren)?)\b)"));
    static const QRegularExpression children(QStringLiteral(R"(\b(children)\s*\(\s*\))"));
    static const QRegularExpression picks(
        QStringLiteral(R"(\bobjectName\s*\(|\binherits\s*\(|\bqobject_cast\b|\bdynamic_cast\b|\bmetaObject\s*\()"));
    QStringList found;
    auto it = lookup.globalMatch(code);
    while (it.hasNext()) found << it.next().captured(1);
    auto walks = children.globalMatch(code);
    while (walks.hasNext()) {
        const auto walk = walks.next();
        if (blockAround(code, walk.capturedStart()).contains(picks)) found << walk.captured(1);
    }
    return found;
}

// A call of any of the names, template arguments allowed.
QRegularExpression callOf(const QSet<QString>& names)
{
    QStringList escaped;
    for (const QString& name : names) escaped << QRegularExpression::escape(name);
    escaped.sort();
    return QRegularExpression(QStringLiteral(R"((?<![\w~])(%1)\s*(?:<[^<>;{}]*>)?\s*\()").arg(escaped.join(u'|')),
                              QRegularExpression::UseUnicodePropertiesOption);
}

// "file: call" for every look-up of a window's widgets by name or kind
// outside platform/: such a look-up reaches another window's controls
// without naming them, where the controls rule cannot see it. A function of
// platform/ that looks widgets up (or calls one that does) is a look-up
// where it is called, when it hands back what it found: the machinery that
// walks a window's own controls for every window (its tab order, its
// layout) and returns nothing, or only whether it acted, is no look-up.
QStringList childLookups(const std::vector<Source>& sources, const QString& root)
{
    std::vector<std::pair<QString, QString>> platformFunctions;  // name, body
    for (const Source& s : sources) {
        if (!s.path.mid(root.size() + 1).startsWith(QStringLiteral("platform/"))) continue;
        const QString code = scan(s.text).code;
        for (const Body& b : functionBodies(code))
            if (b.handsBack) platformFunctions.emplace_back(b.name, code.mid(b.open, b.close - b.open));
    }
    QSet<QString> helpers;
    for (bool grew = true; grew;) {
        grew = false;
        const QSet<QString> known = helpers;
        const QRegularExpression callsKnown = callOf(known);
        for (const auto& [name, body] : platformFunctions) {
            if (helpers.contains(name)) continue;
            if (!lookUpsIn(body).isEmpty() || (!known.isEmpty() && body.contains(callsKnown))) {
                helpers.insert(name);
                grew = true;
            }
        }
    }
    const QRegularExpression callsHelper = callOf(helpers);
    QStringList problems;
    for (const Source& s : sources) {
        const QString path = s.path.mid(root.size() + 1);
        if (path.startsWith(QStringLiteral("platform/"))) continue;
        const QString code = scan(s.text).code;
        QSet<QString> calls;
        for (const QString& call : lookUpsIn(code)) calls.insert(call);
        if (!helpers.isEmpty()) {
            auto it = callsHelper.globalMatch(code);
            while (it.hasNext()) calls.insert(it.next().captured(1));
        }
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
    const Source machinery{root + QStringLiteral("/platform/Forms.cpp"), QStringLiteral(R"(
        void Form::f() { for (auto* w : findChildren<QWidget*>()) w->hide(); }
        bool Form::focusNextPrevChild(bool next) { return !findChildren<QWidget*>().isEmpty(); }
        class Watch : public QObject {
        protected:
            bool eventFilter(QObject*, QEvent*) override { return findChild<QWidget*>(); }
        };
        void Form::Show() { f(); })")};
    // A look-up wrapped in a helper of platform/, or in a helper of that
    // helper, is a look-up where the helper is called.
    const Source helpers{root + QStringLiteral("/platform/Widgets.h"), QStringLiteral(R"(
        template <class T>
        T* controlNamed(QWidget& parent, const QString& name)
        {
            return parent.findChild<T>(name);
        }
        inline QLineEdit* boxNamed(QWidget& parent, const QString& name) { return controlNamed<QLineEdit*>(parent, name); }
        inline QLabel* named(QLabel* label, const QString& name) { label->setObjectName(name); return label; })")};
    const Source wrapped{root + QStringLiteral("/b/Wrapped.cpp"), QStringLiteral(R"(
        void fill(frmA& w) {
            w.Show();
            w.eventFilter(nullptr, nullptr);
            controlNamed<QLineEdit>(w, QStringLiteral("Text1_0"))->setText(x);
            boxNamed(w, QStringLiteral("Text1_1"))->clear();
            named(new QLabel(&w), QStringLiteral("Label1"));
        })")};
    // A walk over the children that picks one by its name or its kind.
    const Source walk{root + QStringLiteral("/b/Walk.cpp"), QStringLiteral(R"(
        QLineEdit* box(QWidget& w, const QString& name) {
            for (QObject* child : w.children())
                if (child->objectName() == name) return static_cast<QLineEdit*>(child);
            return nullptr;
        }
        void clearAll(QWidget* w) {
            const auto all = w->children();
            for (QObject* child : all) {
                if (auto* grid = qobject_cast<FlexGrid*>(child)) grid->clear();
            }
        })")};
    // A window that watches its own control's parts looks nothing up.
    const Source parts{root + QStringLiteral("/c/frmC.cpp"), QStringLiteral(R"(
        void frmC::Form_Load() {
            auto* d = new DateBox(this, what);
            d->setObjectName(QStringLiteral("DTPicker1"));
            for (QObject* child : d->children()) child->installEventFilter(this);
        })")};
    EXPECT_EQ(lines(childLookups({seam, machinery, helpers, wrapped, walk, parts}, root)),
              "a/Seam.cpp: findChild\n"
              "a/Seam.cpp: findChildren\n"
              "b/Walk.cpp: children\n"
              "b/Wrapped.cpp: boxNamed\n"
              "b/Wrapped.cpp: controlNamed");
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
    // Words cut between literals: in one statement with code between them,
    // or built up over several statements.
    const Source split{root + QStringLiteral("/a/frmASave.cpp"), QStringLiteral(R"__(
        void frmA::Save() {
            run(QStringLiteral("UPD") + QLatin1String("ATE 合同信息 SE") + QStringLiteral("T 作废 = 1"));
        }
        void frmA::Read() {
            QString q = QStringLiteral("SEL");
            q += QStringLiteral("ECT 合同名称 FR");
            q += QStringLiteral("OM 合同信息");
        }
        void frmA::Note() {
            MsgBox(QStringLiteral("Sel") + QStringLiteral("ected: ") + name);
            MsgBox(QStringLiteral("共") + QString::number(n) + QStringLiteral("条"));
        })__")};
    EXPECT_EQ(lines(sqlInWindows({window, split}, root)),
              "a/frmA.cpp: Select 姓名 From 员工档案\n"
              "a/frmA.cpp: SELECT a, b FROM t WHERE c = ?\n"
              "a/frmA.cpp: update t set a = 1\n"
              "a/frmA.cpp: select a from t\n"
              "a/frmA.cpp: select from 合同信息\n"
              "a/frmA.cpp: DELETE\n                FROM t\n"
              "a/frmASave.cpp: UPDATE 合同信息 SET 作废 = 1\n"
              "a/frmASave.cpp: SELECT 合同名称 FROM 合同信息");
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
    // Each of these in a file of its own, so that each is seen caught.
    const Source qualified{root + QStringLiteral("/b/frmB.cpp"),
                           QStringLiteral("void frmB::Load() { corvane::Statement st(sql); st.exec(); }")};
    const Source temporary{root + QStringLiteral("/b/frmBSave.cpp"),
                           QStringLiteral("void frmB::Save() { Statement(sql).exec(); }")};
    const Source transaction{root + QStringLiteral("/b/frmBStates.cpp"),
                             QStringLiteral("void frmB::Void() { ::corvane::Transaction(DbConnection()).commit(); }")};
    const Source driver{root + QStringLiteral("/c/frmC.cpp"),
                        QStringLiteral("bool frmC::odbc() { return DbConnection().driverName() == "
                                       "QStringLiteral(\"QODBC\"); }")};
    const Source engine{root + QStringLiteral("/c/frmCLoad.cpp"),
                        QStringLiteral("void frmC::Load() { if (dialectOf(db) == postgres) return; }")};
    const Source byName{root + QStringLiteral("/d/frmD.cpp"), QStringLiteral(R"(
        void frmD::Show(const Found& row) {
            Text1[0]->setText(row.value("合同名称").toString());
            Text1[1]->setText(row->value(QStringLiteral("合同编号")).toString());
            Text1[2]->setText(byKey.value(QStringLiteral("L") + key)->text(0));
            Text1[3]->setText(settings.value(name).toString());
            Text1[4]->setText(QString::number(Grid1->Rows() + Grid1->Row()));
        })")};
    EXPECT_EQ(lines(databaseInWindows({window, qualified, temporary, transaction, driver, engine, byName}, root)),
              "a/frmA.cpp: DbDialect\na/frmA.cpp: Dialect\na/frmA.cpp: Row\na/frmA.cpp: Statement\n"
              "a/frmA.cpp: dialect\na/frmA.cpp: text\n"
              "b/frmB.cpp: Statement\n"
              "b/frmBSave.cpp: Statement\n"
              "b/frmBStates.cpp: DbConnection\nb/frmBStates.cpp: Transaction\n"
              "c/frmC.cpp: DbConnection\n"
              "c/frmCLoad.cpp: dialectOf\n"
              "d/frmD.cpp: value");
}

}  // namespace
