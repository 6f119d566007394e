#include "platform/InputRules.h"

#include <algorithm>

#include "platform/Services.h"

namespace corvane {

namespace {

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0x2028) || c == QChar(0x2029) ||
           c == QChar(0x0085) || c == QChar(0x000B) || c == QChar(0x000C);
}

bool isControl(QChar c) { return c.category() == QChar::Other_Control; }

}  // namespace

QString singleLineText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) continue;
        if (isLineBreak(c) || c == QLatin1Char('\t')) out += QLatin1Char(' ');
        else if (!isControl(c)) out += c;
    }
    return out;
}

QString multiLineText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) continue;
        if (isLineBreak(c)) out += QLatin1Char('\n');
        else if (!isControl(c)) out += c;
    }
    return out;
}

QString tooLongMessage(int maxLength)
{
    return QStringLiteral("输入的内容过长：此处最多只能输入 %1 个字符").arg(maxLength);
}

namespace {

// A one-line box's rules and the text it last took, the text a refused
// change puts back.
class LineRules : public QObject {
public:
    static constexpr char kProperty[] = "corvaneLineRules";

    LineRules(QLineEdit& box, int maxLength) : QObject(&box), m_box(box), m_maxLength(maxLength), m_taken(box.text())
    {
        box.setProperty(kProperty, QVariant::fromValue<QObject*>(this));
        QObject::connect(&box, &QLineEdit::textChanged, this, [this] {
            // Set by the program. The box's own text, not the signal's: a text
            // set while an edit is handled (cleaned, filtered) is followed by
            // the edit's own, older, textChanged.
            if (!m_box.isModified()) m_taken = m_box.text();
        });
        QObject::connect(&box, &QLineEdit::textEdited, this, [this](const QString& typed) { takeEdit(typed); });
    }

    // The rules set on the box; none before applyLineRules.
    static LineRules* on(const QLineEdit& box)
    {
        return static_cast<LineRules*>(box.property(kProperty).value<QObject*>());
    }

    void setMaxLength(int maxLength) { m_maxLength = maxLength; }
    void setPasteRule(PasteRule rule) { m_paste = std::move(rule); }

private:
    void takeEdit(const QString& typed)
    {
        QString clean = singleLineText(typed);
        if (m_maxLength > 0 && clean.size() > m_maxLength) return refuse(tooLongMessage(m_maxLength), vbExclamation);
        if (m_paste && !madeByOneKey(clean)) {
            const std::optional<QString> read = m_paste->read(clean);
            if (!read) return refuse(m_paste->refusal, vbOKOnly);
            clean = *read;
        }
        if (clean != typed) {
            const int cursor = m_box.cursorPosition();
            m_box.setText(clean);
            m_box.setCursorPosition(std::min(cursor, int(clean.size())));
        }
        m_taken = clean;
    }

    // Whether the change from the text taken is one its keys could make: a
    // character the keys let in (over a selection or not), or a deletion.
    bool madeByOneKey(const QString& now) const
    {
        const QString& before = m_taken;
        const qsizetype shorter = std::min(before.size(), now.size());
        qsizetype start = 0, end = 0;
        while (start < shorter && before[start] == now[start]) ++start;
        while (end < shorter - start && before[before.size() - 1 - end] == now[now.size() - 1 - end]) ++end;
        const qsizetype inserted = now.size() - start - end;
        return inserted == 0 || (inserted == 1 && m_paste->keyTakes(now[start], before));
    }

    void refuse(const QString& message, int style)
    {
        const int cursor = m_box.cursorPosition();
        m_box.setText(m_taken);
        m_box.setCursorPosition(std::min(cursor, int(m_taken.size())));
        MsgBox(message, style);
    }

    QLineEdit& m_box;
    int m_maxLength;
    QString m_taken;
    std::optional<PasteRule> m_paste;
};

}  // namespace

void applyLineRules(QLineEdit* box, int maxLength)
{
    // One character more than the column holds, so that a longer paste is
    // seen (and refused) rather than silently cut at the box's own limit.
    box->setMaxLength(maxLength > 0 ? maxLength + 1 : 32767);
    // Applied again, only the limit changes.
    if (LineRules* rules = LineRules::on(*box)) rules->setMaxLength(maxLength);
    else new LineRules(*box, maxLength);
}

void applyPasteRule(QLineEdit& box, PasteRule rule)
{
    if (!LineRules::on(box)) applyLineRules(&box, 0);
    LineRules::on(box)->setPasteRule(std::move(rule));
}

int typedKey(const QKeyEvent& key)
{
    for (const QKeySequence::StandardKey editing :
         {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo,
          QKeySequence::Redo, QKeySequence::Delete})
        if (key.matches(editing)) return 0;
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape: return 0;
    default: return key.text().isEmpty() ? 0 : key.text().at(0).unicode();
    }
}

}  // namespace corvane
