#pragma once

#include <algorithm>
#include <optional>

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QList>
#include <QString>

#include "gamefile/GameFileFormat.h"
#include "gamefile/GameFileSections.h"
#include "platform/Codec.h"
#include "platform/Convert.h"
#include "platform/StringList.h"

// Whether a file opens as a game, decided once for both programs over the file's raw lines: the scoring
// program opens what passes and refuses the rest saying why; the statistics program loads what passes
// (when it also holds a whole statistics block) and names the rest with the same words. The writer
// checks what it is about to write the same way, so it never writes what a reader refuses.
namespace gamefile {

// Why a file does not open as a game.
enum class Problem {
    None,
    NotAGame,   // line 1 does not begin with the magic
    Unreadable, // no regular file, or it could not be read
    FileBytes,  // more bytes than a game file may hold
    HeaderCut,  // fewer lines than the header
    LineBytes,  // a line past the bytes its part of the file may hold
    DateOrTime, // the date or the time of day is no finite number
    SectionEnd, // a section without its end marker runs into the next (GameFileSections::unended)
    AfterStats, // a section after the statistics block (GameFileSections::afterStats)
    PastBound,  // more lines or entries than a section may hold
};

struct GameFileReading
{
    Problem problem = Problem::None;
    qsizetype line = -1; // the line past its bytes
    QByteArray bytes;
    QList<QByteArrayView> lines; // views into `bytes`, which they share
    GameFileSections sections;
    double date = 0.0; // day serials of the header
    double time = 0.0;

    bool opens() const { return problem == Problem::None; }
    // Why the scoring program refuses the file; empty when it opens.
    QString problemText() const;
    // Why the statistics program cannot take the file's statistics; empty when it can.
    QString statsProblemText() const;
};

// The texts of the bounds, also of the files that hold what a game file's sections hold.
inline QString fileBytesText(qint64 maxBytes)
{
    constexpr qint64 kMegabyte = 1 << 20;
    const QString size = maxBytes % kMegabyte == 0 ? QStringLiteral("%1 MB").arg(maxBytes / kMegabyte)
                                                   : QStringLiteral("%1 KB").arg(maxBytes >> 10);
    return QStringLiteral("ファイルの大きさが上限（%1）を超えています").arg(size);
}

inline QString lineBytesText(qsizetype maxLineBytes)
{
    return QStringLiteral("1 行の長さが上限（%1 バイト）を超えています").arg(maxLineBytes);
}

inline QString tooManyMembersText()
{
    return QStringLiteral("メンバーが上限（1 チーム %1 人）を超えています").arg(kMaxTeamLines);
}

inline QString pastBoundText(Bound bound)
{
    switch (bound) {
    case Bound::None:
        break;
    case Bound::LogEntries:
        return QStringLiteral("ログが上限（%1 件）を超えています").arg(kMaxLogEntries);
    case Bound::TeamLines:
        return tooManyMembersText();
    case Bound::OptionLines:
        return QStringLiteral("オプションが上限（%1 行）を超えています").arg(kMaxOptionLines);
    case Bound::CommentaryLines:
        return QStringLiteral("戦評が上限（%1 行）を超えています").arg(kMaxCommentaryLines);
    case Bound::StatsEntries:
        return QStringLiteral("統計の記録が上限（1 チーム %1 件）を超えています").arg(kMaxStatsEntries);
    }
    return {};
}

inline QString partText(Part part)
{
    switch (part) {
    case Part::None:
        break;
    case Part::Header:
        return QStringLiteral("ヘッダー");
    case Part::Officials:
        return QStringLiteral("審判・係員");
    case Part::TeamA:
        return QStringLiteral("TeamA");
    case Part::TeamB:
        return QStringLiteral("TeamB");
    case Part::Options:
        return QStringLiteral("オプション");
    case Part::PeriodTime:
        return QStringLiteral("時間");
    case Part::Log:
        return QStringLiteral("ログ");
    case Part::Commentary:
        return QStringLiteral("戦評");
    case Part::Stats:
        return QStringLiteral("統計の記録");
    }
    return {};
}

inline QString GameFileReading::problemText() const
{
    switch (problem) {
    case Problem::None:
        break;
    case Problem::NotAGame:
        return QStringLiteral("ゲームファイルではありません");
    case Problem::Unreadable:
        return QStringLiteral("ファイルを読み込めません");
    case Problem::FileBytes:
        return fileBytesText(kMaxGameFileBytes);
    case Problem::HeaderCut:
        return QStringLiteral("ゲームファイルが途中で切れています");
    case Problem::LineBytes: {
        const QString part = partText(sections.partOf(line));
        const QString lineNumber = QStringLiteral("%1 行目").arg(line + 1);
        return lineBytesText(sections.maxLineBytes(line)) + QStringLiteral("（") +
               (part.isEmpty() ? lineNumber : part + QStringLiteral("、") + lineNumber) +
               QStringLiteral("）");
    }
    case Problem::DateOrTime:
        return QStringLiteral("ゲームファイルの日付または時間が読めません");
    case Problem::SectionEnd:
        return QStringLiteral("ファイルが壊れています（%1 がありません）").arg(sections.unended->end);
    case Problem::AfterStats:
        return QStringLiteral("ファイルが壊れています（%1 の後に %2 があります）")
            .arg(kStatsEnd, sections.afterStats->start);
    case Problem::PastBound:
        return pastBoundText(sections.pastBound());
    }
    return {};
}

inline QString GameFileReading::statsProblemText() const
{
    if (!opens())
        return problemText();
    if (!sections.statsCut())
        return {};
    if (!sections.statsStart)
        return QStringLiteral("ファイルが途中で終わっています（統計の記録がありません）");
    return sections.statsEnd ? QStringLiteral("ファイルが壊れています（統計の記録が読めません）")
                             : QStringLiteral("ファイルが途中で終わっています（統計の記録が途中までです）");
}

namespace detail {

// A header number's text: ASCII as it stands, anything else decoded.
inline std::optional<double> headerNumber(QByteArrayView line)
{
    const bool ascii = std::all_of(line.begin(), line.end(), [](char c) { return (c & 0x80) == 0; });
    return platform::StrToFloat(ascii ? QString::fromLatin1(line.data(), line.size())
                                      : platform::Codec::fromCp932(line.toByteArray()));
}

} // namespace detail

// The file's bytes taken as a game file. They are split once, which also gives the longest line: only a
// file with a line past the common bound has each of its lines held to the bound of its part.
inline GameFileReading readGameBytes(QByteArray bytes)
{
    GameFileReading reading;
    reading.bytes = std::move(bytes);
    if (reading.bytes.size() > kMaxGameFileBytes) {
        reading.problem = Problem::FileBytes;
        return reading;
    }
    qsizetype longest = 0;
    reading.lines = platform::splitLines(reading.bytes, &longest);
    const QList<QByteArrayView>& lines = reading.lines;
    GameFileSections& sections = reading.sections;
    sections = GameFileSections::split(lines);
    if (!sections.magic) {
        reading.problem = Problem::NotAGame;
        return reading;
    }
    if (!sections.header) {
        reading.problem = Problem::HeaderCut;
        return reading;
    }
    if (longest > kMaxLineBytes) {
        for (qsizetype i = 0; i < lines.size() && reading.line < 0; ++i) {
            if (lines[i].size() > sections.maxLineBytes(i))
                reading.line = i;
        }
        if (reading.line >= 0) {
            reading.problem = Problem::LineBytes;
            return reading;
        }
    }
    const auto date = detail::headerNumber(lines[kDateLine]);
    const auto time = detail::headerNumber(lines[kTimeOfDayLine]);
    // Finite numbers only, so that sorting and date ranges always work.
    if (!date || !time) {
        reading.problem = Problem::DateOrTime;
        return reading;
    }
    reading.date = *date;
    reading.time = *time;
    if (sections.unended)
        reading.problem = Problem::SectionEnd;
    else if (sections.afterStats)
        reading.problem = Problem::AfterStats;
    else if (sections.pastBound() != Bound::None)
        reading.problem = Problem::PastBound;
    return reading;
}

// A game file as both programs read it: a regular file only, never read whole when it is past its bytes
// (only its first bytes are, to tell a game from something else).
inline GameFileReading readGameFile(const QString& path)
{
    GameFileReading reading;
    QFile file;
    if (!platform::openRegularFile(file, path)) {
        reading.problem = Problem::Unreadable;
        return reading;
    }
    if (file.size() > kMaxGameFileBytes) {
        const QByteArray head = file.read(kMagic.size());
        reading.problem =
            QByteArrayView(head).startsWith(asBytes(kMagic)) ? Problem::FileBytes : Problem::NotAGame;
        return reading;
    }
    std::optional<QByteArray> bytes = platform::readAtMost(file, kMaxGameFileBytes);
    if (!bytes) {
        reading.problem = Problem::Unreadable;
        return reading;
    }
    return readGameBytes(std::move(*bytes));
}

} // namespace gamefile
