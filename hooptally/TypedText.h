#pragma once

#include <QPlainTextEdit>
#include <QString>

#include "gamefile/GameFileFormat.h"

class QLineEdit;

namespace hooptally {

// What one typed text may hold, so that the game and member files hold it as it was typed: its CP932
// bytes, and for a field of a roster line neither a comma (the line's separator) nor a leading "#".
// Lengths are near real use; the files' own bounds are far above them.
struct TextRule
{
    qsizetype maxBytes = 0; // of the text, or of each paragraph
    bool rosterField = false;
    bool paragraphs = false; // lines of a commentary, as many as a game file holds
};

inline constexpr TextRule kTeamNameRule{64, true};
inline constexpr TextRule kPlayerNameRule{64, true};
inline constexpr TextRule kNumberRule{16, true};
inline constexpr TextRule kPositionRule{32, true};
inline constexpr TextRule kOfficialRule{64};
inline constexpr TextRule kTitleRule{128}; // the tournament and the place
inline constexpr TextRule kGameNumberRule{32};
inline constexpr TextRule kCommentaryRule{gamefile::kMaxCommentaryLineBytes, false, true};

// Why a text breaks its rule, or empty.
QString TypedTextProblem(const QString& text, const TextRule& rule);
// The message of a refused text: the field as the scorer sees it named, then why.
QString FieldProblemText(const QString& field, const QString& problem);
// Says a refused text's problem with the keys off, as every dialog of the program.
void SayFieldProblem(const QString& field, const QString& problem);

// Asks for a text with the input dialog until it keeps its rule; false when cancelled.
bool AskTypedText(const QString& prompt, const QString& field, const TextRule& rule, QString& text);

// Keeps what is typed into a field within its rule: an edit that breaks it is undone and said. A text
// set by the program (a file's) is taken as it is, and may be shortened.
void GuardTypedField(QLineEdit* edit, const QString& field, const TextRule& rule);

// A commentary box that takes only what its rule lets in, checked before it goes in: typed, pasted,
// dropped or composed text, and a paragraph that a deletion would join to the next.
class TypedTextEdit : public QPlainTextEdit
{
public:
    TypedTextEdit(const QString& field, const TextRule& rule, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // True when putting `text` in place of the characters from `from` to `to` keeps the rule; else says
    // why.
    bool accepts(int from, int to, const QString& text);

    QString m_field;
    TextRule m_rule;
};

} // namespace hooptally
