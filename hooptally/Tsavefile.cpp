/*
 * Writes a game to disk, either as the game file or as the HTML report. Save has WriteGameFile
 * build the game file line by line into m_lines, from the main form, both teams, the option
 * switches and the play log. Each typed line is checked as it is added, and the whole byte image
 * is then read back the way the readers would. The file is written in one atomic step only when
 * nothing was refused. WriteGameFile records where the log, commentary and statistics lines lie so
 * that fileSizeRefusal can break the byte count down by part. m_refusal keeps only the first
 * refusal found, and m_lines exists only during one Save call.
 */
#include "hooptally/Tsavefile.h"

#include <exception>

#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeEdit>

#include "gamefile/GameFileFormat.h"
#include "gamefile/GameFileReading.h"
#include "hooptally/Common.h"
#include "hooptally/THooptallyForm.h"
#include "hooptally/TOption.h"
#include "hooptally/Tdbgform.h"
#include "hooptally/Tgridctrl.h"
#include "hooptally/Tteam.h"
#include "platform/Codec.h"
#include "platform/Convert.h"
#include "platform/DateTime.h"
#include "platform/WaitCursor.h"

namespace hooptally {

namespace {

// A single-line text must not break the line structure of the file.
QString oneLine(QString text)
{
    // The CRLF pair is replaced first, so that it becomes one space rather than two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// From the fields, not through a local date-time: a time that a clock change skips is still written.
double serialOf(const QDate& date, const QTime& time)
{
    // The date's serial with the time of day added as its fraction. No local date-time is built,
    // so no time zone rule can move or reject the value.
    return platform::DateTime::encodeDate(date.year(), date.month(), date.day()) +
           platform::DateTime::encodeTime(time.hour(), time.minute(), time.second(), time.msec());
}

// The action whose count a count line of the statistics block holds.
std::uint8_t codeOf(gamefile::Stat stat)
{
    // Each statistic that has a count line maps to its player action code. Any Stat value not
    // listed here falls through to kNone below.
    switch (stat) {
    case gamefile::Stat::ThreePointsMade:
        return kThreePointMade;
    case gamefile::Stat::ThreePointsMissed:
        return kThreePointMissed;
    case gamefile::Stat::TwoPointsMade:
        return kTwoPointMade;
    case gamefile::Stat::TwoPointsMissed:
        return kTwoPointMissed;
    case gamefile::Stat::FreeThrowsMade:
        return kFreeThrowMade;
    case gamefile::Stat::FreeThrowsMissed:
        return kFreeThrowMissed;
    case gamefile::Stat::Fouls:
        return kFoul;
    case gamefile::Stat::Assists:
        return kAssist;
    case gamefile::Stat::OffensiveRebounds:
        return kOffensiveRebound;
    case gamefile::Stat::DefensiveRebounds:
        return kDefensiveRebound;
    case gamefile::Stat::BlockedShots:
        return kBlockedShot;
    case gamefile::Stat::Turnovers:
        return kTurnover;
    case gamefile::Stat::Steals:
        return kSteal;
    }
    return kNone;
}

} // namespace

// A byte is written as its decimal number, so 1 becomes "1" and not a control character.
QString ByteToText(std::uint8_t value)
{
    return QString::number(value);
}

TSaveFile::TSaveFile(const QString& fileName) : m_fileName(fileName) {}

TSaveFile::~TSaveFile() = default;

bool TSaveFile::Save(SaveKind kind)
{
    // The wait cursor stays up for the whole save and is put back when `wait` leaves scope, on
    // every return path.
    platform::WaitCursor wait;
    // Both are cleared so that Refusal() and the logged reason describe only this call.
    m_failure.clear();
    m_refusal.clear();
    bool written = false;
    // A game save needs the main form and the options. An HTML save needs the main form and
    // options given through SetHtmlOptions.
    if (!MainForm() || (kind == SaveKind::Game && !Option()) || (kind == SaveKind::Html && !m_htmlOptions)) {
        m_failure = QStringLiteral("nothing to write from");
    } else if (kind == SaveKind::Game) {
        WriteGameFile();
        // A file the program would refuse to open again is not written: the old one stays, and the scorer
        // is told what to change. The lines typed in are checked as they are written, the whole file as
        // the readers check it.
        QByteArray bytes;
        // The whole file is converted to CP932 and parsed only when no typed line was refused.
        // This catches a file that is too large or unreadable as a whole before anything touches
        // the disk.
        if (m_refusal.isEmpty()) {
            bytes = platform::Codec::toCp932(m_lines->text());
            const gamefile::GameFileReading reading = gamefile::readGameBytes(bytes);
            // A file past the byte bound gets the detailed message that splits its bytes by part.
            // Any other problem gets the reader's own text. The flow relies on that text being
            // empty when the file reads back cleanly, since an empty m_refusal lets the write go
            // ahead.
            m_refusal = reading.problem == gamefile::Problem::FileBytes ? fileSizeRefusal(bytes.size())
                                                                        : reading.problemText();
        }
        if (!m_refusal.isEmpty())
            m_failure = m_refusal;
        else
            written = platform::writeFileAtomically(m_fileName, bytes, &m_failure);
    } else {
        // Exceptions from the HTML writer are caught here, so Save returns false with a reason
        // instead of letting the exception propagate.
        try {
            written = WriteHtmlFile();
        } catch (const std::exception& error) {
            m_failure = QString::fromLocal8Bit(error.what());
        } catch (...) {
            m_failure = QStringLiteral("unknown error");
        }
    }
    // The line list is dropped at the end of every call, so the range fields and fileSizeRefusal
    // only have meaning while Save runs.
    m_lines.reset();
    // The caller says the save failed; why, goes to the debug window.
    if (!written)
        LogSaveFailure(m_fileName, m_failure);
    return written;
}

// The sections go in this order: header, officials, team A, team B, option switches, period
// length, log, the optional commentary, then the statistics block. Any checkLine along the way may
// set m_refusal, but the list is still built in full.
void TSaveFile::WriteGameFile()
{
    THooptallyForm* form = MainForm();
    m_lines = std::make_unique<platform::StringList>();
    platform::StringList& lines = *m_lines;
    // The time picker's value is its date with the time of day as the fraction, like the date's.
    const QDate date = form->DateTimePicker1->date();
    // The header has a fixed number of lines filled by index, so any header line not set here
    // stays empty.
    QStringList header(gamefile::kHeaderLines);
    header[gamefile::kMagicLine] = gamefile::kMagic;
    header[gamefile::kVersionLine] = gamefile::kVersion;
    // The date line holds the date at midnight. The time line holds the same date plus the picked
    // time of day.
    header[gamefile::kDateLine] = platform::FloatToStr(serialOf(date, QTime(0, 0)));
    header[gamefile::kTimeOfDayLine] = platform::FloatToStr(serialOf(date, form->DateTimePicker2->time()));
    const std::pair<int, const QLineEdit*> headerFields[] = {{gamefile::kTournamentLine, form->Taikaimei},
                                                             {gamefile::kPlaceLine, form->Basho},
                                                             {gamefile::kGameNumberLine, form->TaikaiNo}};
    for (const auto& [line, field] : headerFields)
        header[line] = fieldLine(field);
    lines << header;
    lines << gamefile::kOfficialSection.start;
    for (const QLineEdit* official : OfficialFields())
        lines << fieldLine(official);
    lines << gamefile::kOfficialSection.end;
    lines << gamefile::kTeamASection.start;
    WriteTeamLines(*GetTeam(kSideA));
    lines << gamefile::kTeamASection.end << gamefile::kTeamBSection.start;
    WriteTeamLines(*GetTeam(kSideB));
    lines << gamefile::kTeamBSection.end;
    lines << gamefile::kOptionSection.start;
    // There is one line per switch, written as its index with =1 or =0. For example, switch 3 when
    // on gives "3=1".
    for (int i = 0; i < Option()->StatSwitchCount(); ++i)
        lines << QString::number(i) + (Option()->StatSwitch(i) ? QStringLiteral("=1") : QStringLiteral("=0"));
    lines << gamefile::kOptionSection.end << gamefile::kTimeSection.start
          << QString(gamefile::kTimeKey) + QString::number(Option()->PeriodLength())
          << gamefile::kTimeSection.end;
    lines << gamefile::kLogSection.start;
    // Each range runs from its first line to one past its last, so an empty log gives an empty
    // range.
    m_log.first = lines.size();
    WriteLogLines();
    m_log.second = lines.size();
    lines << gamefile::kLogSection.end;
    const QString commentary = form->Senhyou->toPlainText();
    // Without commentary the range is empty at the current size, and the section's markers are not
    // written at all.
    m_commentary = {lines.size(), lines.size()};
    if (!commentary.isEmpty()) {
        lines << gamefile::kCommentarySection.start;
        m_commentary.first = lines.size();
        int number = 0;
        // Each paragraph becomes one line. It is checked against the commentary bound, and the
        // refusal message numbers paragraphs from 1.
        for (const QString& paragraph : commentary.split(QLatin1Char('\n'))) {
            checkLine(paragraph, gamefile::kMaxCommentaryLineBytes,
                      QStringLiteral("%1の %2 段落目を短くするか、改行で分けてください")
                          .arg(kCommentaryText)
                          .arg(++number));
            lines << paragraph;
        }
        m_commentary.second = lines.size();
        lines << gamefile::kCommentarySection.end;
    }
    m_stats.first = lines.size();
    WriteStatsBlock(lines);
    m_stats.second = lines.size();
}

QString TSaveFile::fieldLine(const QLineEdit* field)
{
    // Line breaks become spaces before the check, so the byte count is of the line as it will be
    // written.
    QString line = oneLine(field->text());
    checkLine(line, gamefile::kMaxLineBytes, QStringLiteral("%1を短くしてください").arg(FieldName(field)));
    return line;
}

void TSaveFile::checkLine(const QString& line, qsizetype maxBytes, const QString& change)
{
    // A character takes at most two bytes: most lines need no count.
    if (m_refusal.isEmpty() && line.size() * 2 > maxBytes && platform::Codec::byteLength(line) > maxBytes)
        m_refusal = gamefile::lineBytesText(maxBytes) + QLatin1Char('\n') + change;
}

QString TSaveFile::fileSizeRefusal(qsizetype bytes) const
{
    // Counted only for the refusal: which part the scorer can cut, also the statistics block that an
    // older file did not hold and its save adds.
    auto bytesOf = [this](std::pair<qsizetype, qsizetype> range) {
        qsizetype count = 0;
        for (qsizetype i = range.first; i < range.second; ++i)
            count += platform::Codec::byteLength(m_lines->at(i)) + 2;
        return count;
    };
    const qsizetype log = bytesOf(m_log);
    const qsizetype commentary = bytesOf(m_commentary);
    const qsizetype stats = bytesOf(m_stats);
    // The last figure is every other line. For example, 70000 bytes with a log of 50000,
    // commentary of 5000 and statistics of 10000 leaves 5000 for the rest.
    return gamefile::fileBytesText(gamefile::kMaxGameFileBytes) +
           QStringLiteral("\n%1 バイト（ログ %2、%3 %4、統計 %5、ほか %6）\nログか%3を減らしてください")
               .arg(bytes)
               .arg(log)
               .arg(kCommentaryText)
               .arg(commentary)
               .arg(stats)
               .arg(bytes - log - commentary - stats);
}

void TSaveFile::WriteTeamLines(const TTeam& team)
{
    for (int i = 0; i < team.Count(); ++i) {
        const TPlayer* player = team.PlayerAt(i);
        // The blank row stands for nobody yet and is left out of the team section.
        if (player->status == kBlankRow)
            continue;
        const QString line =
            QStringList{oneLine(team.name),    QString::number(player->id),        oneLine(player->number),
                        oneLine(player->name), oneLine(player->position),          player->StarterText(),
                        player->CoachText(),   OfficialTextOfPlayer(player, &team)}
                .join(QLatin1Char(','));
        // RosterLineChange gives the message that tells which of the player's fields to shorten.
        checkLine(line, gamefile::kMaxLineBytes, RosterLineChange(*player));
        *m_lines << line;
    }
}

void TSaveFile::WriteLogLines()
{
    const TTeam* teamA = GetTeam(kSideA);
    const TTeam* teamB = GetTeam(kSideB);
    for (const auto& entry : MainForm()->PlayLog().Entries()) {
        const GameAction& action = entry->action;
        // Each log line has a fixed number of fields filled by index. A field not set, such as the
        // player fields of an entry without a player, stays empty.
        QStringList fields(gamefile::kLogFields);
        if (const TPlayer* player = action.player) {
            // A player who belongs to neither team gets the no-team letter.
            fields[gamefile::kSideField] = player->team == teamA   ? gamefile::kLetterA
                                           : player->team == teamB ? gamefile::kLetterB
                                                                   : gamefile::kLetterOfNoTeam;
            fields[gamefile::kPlayerIdField] = QString::number(player->id);
        }
        fields[gamefile::kPeriodField] = QString::number(action.period);
        // A value of -1 in either part means there is no clock reading, and then both clock fields
        // stay empty.
        if (action.minutes != -1 && action.seconds != -1) {
            fields[gamefile::kMinutesField] = QString::number(action.minutes);
            fields[gamefile::kSecondsField] = QString::number(action.seconds);
        }
        // The category is written as a signed byte's number, so a negative category stays negative
        // in the file.
        fields[gamefile::kCategoryField] = QString::number(static_cast<std::int8_t>(action.category));
        fields[gamefile::kCodeField] = QString::number(action.code);
        fields[gamefile::kFoulKindField] = QString::number(action.foulKind);
        fields[gamefile::kFreeThrowsField] = QString::number(action.freeThrows);
        fields[gamefile::kCommandField] = QString::number(action.command);
        fields[gamefile::kTeamNumberField] = QString::number(action.side);
        *m_lines << fields.join(QLatin1Char(','));
    }
}

void TSaveFile::WriteStatsBlock(platform::StringList& lines)
{
    lines << gamefile::kStatsStart;
    for (const TTeam* team : {GetTeam(kSideA), GetTeam(kSideB)}) {
        // The head's entry count is the full roster size. Unlike the team section, every record is
        // written here, the blank row included.
        QStringList head(gamefile::kStatsFirstEntryLine);
        head[gamefile::kStatsTeamStartLine] = gamefile::kStatsTeamStart;
        head[gamefile::kStatsTeamNameLine] = oneLine(team->name);
        head[gamefile::kStatsEntryCountLine] = QString::number(team->Count());
        lines << head;
        for (int i = 0; i < team->Count(); ++i) {
            const TPlayer* player = team->PlayerAt(i);
            QStringList entry(gamefile::kStatsLinesPerPlayer);
            entry[gamefile::kStatsPlayerIdLine] = QString::number(player->id);
            entry[gamefile::kStatsNameLine] = oneLine(player->name);
            entry[gamefile::kStatsNumberLine] = oneLine(player->number);
            entry[gamefile::kStatsPositionLine] = oneLine(player->position);
            entry[gamefile::kStatsStarterLine] = ByteToText(player->starter);
            // Counted whatever the display switches say.
            qsizetype line = gamefile::kStatsFirstCountLine;
            // One line is written per listed statistic, starting at the first count line and in
            // the order of kStatsCountLines.
            for (const gamefile::Stat stat : gamefile::kStatsCountLines)
                entry[line++] = QString::number(player->StatValue(-1, codeOf(stat), true));
            entry[gamefile::kStatsPlayTimeLine] = platform::FloatToStr(player->TotalCourtTime());
            lines << entry;
        }
        lines << gamefile::kStatsTeamEnd;
    }
    lines << gamefile::kStatsEnd;
}

} // namespace hooptally
