#include "hooptally/TypedText.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTextBlock>
#include <QValidator>

#include "hooptally/Common.h"
#include "platform/Codec.h"
#include "platform/Dialogs.h"

namespace hooptally {

namespace {

QString tooLongText(const QString& what, qsizetype maxBytes)
{
    return QStringLiteral("%1長すぎます（半角 %2 文字、全角 %3 文字まで）")
        .arg(what)
        .arg(maxBytes)
        .arg(maxBytes / 2);
}

// The characters the files cannot hold, each named once.
QString unwritableProblem(const QString& text)
{
    const QString unwritable = platform::Codec::unwritableChars(text);
    if (unwritable.isEmpty())
        return {};
    QStringList named;
    for (qsizetype i = 0; i < unwritable.size(); i += unwritable[i].isHighSurrogate() ? 2 : 1)
        named << unwritable.mid(i, unwritable[i].isHighSurrogate() ? 2 : 1);
    return QStringLiteral("使用できない文字が含まれています: ") + named.join(QLatin1Char(' '));
}

// A text's paragraphs as the file would hold them: one line each, whatever ended them.
QStringList paragraphsOf(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text.split(QLatin1Char('\n'));
}

// The problem of a commentary of `count` paragraphs, of which these may be too long.
QString paragraphsProblem(const QStringList& paragraphs, qsizetype count, const TextRule& rule)
{
    if (count > gamefile::kMaxCommentaryLines)
        return QStringLiteral("段落が多すぎます（%1 段落まで）").arg(gamefile::kMaxCommentaryLines);
    for (const QString& paragraph : paragraphs) {
        // A character takes at most two bytes: most paragraphs need no count.
        if (paragraph.size() * 2 > rule.maxBytes && platform::Codec::byteLength(paragraph) > rule.maxBytes)
            return tooLongText(QStringLiteral("1 段落が"), rule.maxBytes) +
                   QStringLiteral("\n改行で分けてください");
    }
    return {};
}

class TypedTextValidator : public QValidator
{
public:
    TypedTextValidator(const TextRule& rule, QObject* parent) : QValidator(parent), m_rule(rule) {}

    State validate(QString& input, int&) const override
    {
        m_problem = TypedTextProblem(input, m_rule);
        return m_problem.isEmpty() ? Acceptable : Invalid;
    }

    // Why the last text validated was refused.
    const QString& problem() const { return m_problem; }

private:
    TextRule m_rule;
    mutable QString m_problem;
};

} // namespace

QString TypedTextProblem(const QString& text, const TextRule& rule)
{
    if (rule.rosterField) {
        if (text.contains(QLatin1Char(',')))
            return QStringLiteral("カンマ(,)は使用できません");
        if (text.startsWith(QLatin1Char('#')))
            return QStringLiteral("先頭に#は使用できません");
    }
    if (QString problem = unwritableProblem(text); !problem.isEmpty())
        return problem;
    if (rule.paragraphs) {
        const QStringList paragraphs = paragraphsOf(text);
        return paragraphsProblem(paragraphs, paragraphs.size(), rule);
    }
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
        return QStringLiteral("改行は使用できません");
    if (text.size() * 2 > rule.maxBytes && platform::Codec::byteLength(text) > rule.maxBytes)
        return tooLongText(QString(), rule.maxBytes);
    return {};
}

QString FieldProblemText(const QString& field, const QString& problem)
{
    return field + QLatin1Char('\n') + problem;
}

void SayFieldProblem(const QString& field, const QString& problem)
{
    const KeyInputOff keysOff;
    platform::dialogs().messageBox(FieldProblemText(field, problem), kCaption, platform::Buttons::Ok);
}

bool AskTypedText(const QString& prompt, const QString& field, const TextRule& rule, QString& text)
{
    const KeyInputOff keysOff;
    for (;;) {
        const auto answer = platform::dialogs().inputQuery(kCaption, prompt, text);
        if (!answer)
            return false;
        // Asked again from what was typed, so that the scorer corrects it.
        text = *answer;
        const QString problem = TypedTextProblem(text, rule);
        if (problem.isEmpty())
            return true;
        SayFieldProblem(field, problem);
    }
}

void GuardTypedField(QLineEdit* edit, const QString& field, const TextRule& rule)
{
    // The line edit undoes an edit its validator refuses and keeps its history and its mark of a
    // change. It announces a text the program sets and it keeps alike: only an undone one is said, once
    // the edit is over.
    auto* validator = new TypedTextValidator(rule, edit);
    edit->setValidator(validator);
    QObject::connect(edit, &QLineEdit::inputRejected, validator, [validator, edit, field] {
        QMetaObject::invokeMethod(
            validator,
            [edit, field, refused = edit->text(), problem = validator->problem()] {
                if (edit->text() != refused)
                    SayFieldProblem(field, problem);
            },
            Qt::QueuedConnection);
    });
}

TypedTextEdit::TypedTextEdit(const QString& field, const TextRule& rule, QWidget* parent)
    : QPlainTextEdit(parent), m_field(field), m_rule(rule)
{
}

bool TypedTextEdit::accepts(int from, int to, const QString& text)
{
    QString problem = unwritableProblem(text);
    if (problem.isEmpty()) {
        // Only the paragraphs the change touches can grow; the others count.
        const QTextBlock first = document()->findBlock(from);
        const QTextBlock last = document()->findBlock(to);
        const QStringList touched = paragraphsOf(first.text().left(from - first.position()) + text +
                                                 last.text().mid(to - last.position()));
        const int untouched = document()->blockCount() - (last.blockNumber() - first.blockNumber() + 1);
        problem = paragraphsProblem(touched, untouched + touched.size(), m_rule);
    }
    if (problem.isEmpty())
        return true;
    SayFieldProblem(m_field, problem);
    return false;
}

void TypedTextEdit::keyPressEvent(QKeyEvent* event)
{
    const QTextCursor cursor = textCursor();
    int from = cursor.selectionStart();
    int to = cursor.selectionEnd();
    QString text;
    bool checked = true;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        text = QStringLiteral("\n");
    } else if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete ||
               event->matches(QKeySequence::Cut)) {
        // A deletion joins two paragraphs when it takes the break between them.
        if (!cursor.hasSelection() && event->key() == Qt::Key_Backspace && cursor.atBlockStart())
            from = std::max(0, from - 1);
        else if (!cursor.hasSelection() && event->key() == Qt::Key_Delete && cursor.atBlockEnd())
            ++to;
        to = std::min(to, document()->characterCount() - 1);
    } else if (!event->text().isEmpty() && event->text().front().category() != QChar::Other_Control) {
        text = event->text();
    } else {
        checked = false;
    }
    if (checked && !isReadOnly() && !accepts(from, to, text))
        return;
    // Shift+Enter would break the line inside its paragraph; the file makes a line of it all the same,
    // so it is a paragraph of its own here too.
    if (!text.isEmpty() && text.front() == u'\n' && (event->modifiers() & Qt::ShiftModifier)) {
        QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier, event->text(),
                        event->isAutoRepeat(), event->count());
        QPlainTextEdit::keyPressEvent(&plain);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TypedTextEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QTextCursor cursor = textCursor();
    if (!event->commitString().isEmpty() &&
        !accepts(cursor.selectionStart(), cursor.selectionEnd(), event->commitString())) {
        // The composition ends without its text.
        QInputMethodEvent cleared;
        QPlainTextEdit::inputMethodEvent(&cleared);
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void TypedTextEdit::insertFromMimeData(const QMimeData* source)
{
    const QTextCursor cursor = textCursor();
    if (source && source->hasText() &&
        !accepts(cursor.selectionStart(), cursor.selectionEnd(), source->text()))
        return;
    QPlainTextEdit::insertFromMimeData(source);
}

} // namespace hooptally
