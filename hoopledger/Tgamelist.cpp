/*
 * Loads game files into a list that owns them, orders the list by date and formats playing times.
 * AddGameFile reads a file through gamefile::readGameFile, fills a TGame from the header lines and
 * the statistics block, and appends it only when no problem was found. m_games holds the order in
 * use, while m_owned keeps the games alive until FreeGames.
 */
#include "hoopledger/Tgamelist.h"

#include <algorithm>
#include <cmath>

#include <QFileInfo>

#include "gamefile/GameFileFormat.h"
#include "gamefile/GameFileReading.h"
#include "platform/DateTime.h"

namespace hoopledger {

namespace {

bool dateBefore(const TGame* a, const TGame* b)
{
    // Only the day serial is compared, not the time of day, so games of one date keep their
    // loading order.
    return a->date < b->date;
}

} // namespace

TGameList::LoadResult TGameList::AddGameFile(const QString& path, QString* reason)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return LoadResult::NotAGame;
    // What the scoring program opens whole, with its statistics block, is a game; what it refuses, or
    // a game without the block the current writer always writes, is named with its reason.
    const gamefile::GameFileReading reading = gamefile::readGameFile(path);
    if (reading.problem == gamefile::Problem::NotAGame)
        return LoadResult::NotAGame;
    QString problem = reading.statsProblemText();
    std::unique_ptr<TGame> game;
    if (problem.isEmpty()) {
        const QList<QByteArrayView>& lines = reading.lines;
        game = std::make_unique<TGame>(path);
        game->tournament = LineText(lines[gamefile::kTournamentLine]);
        game->place = LineText(lines[gamefile::kPlaceLine]);
        game->date = reading.date;
        game->time = reading.time;
        if (reading.sections.gameNumber)
            game->gameNumber = LineText(lines[gamefile::kGameNumberLine]);
        // A game without a statistics section is still added, with hasStats left 0.
        if (reading.sections.stats && !game->ReadStats(lines, *reading.sections.stats))
            problem = QStringLiteral("ファイルが壊れています（統計の記録の出場時間が読めません）");
    }
    if (!problem.isEmpty()) {
        if (reason)
            *reason = problem;
        return LoadResult::Damaged;
    }
    // The raw pointer is taken before the move; it stays valid because only the unique_ptr moves,
    // not the game.
    m_games.push_back(game.get());
    m_owned.push_back(std::move(game));
    return LoadResult::Added;
}

void TGameList::FreeGames()
{
    m_games.clear();
    m_owned.clear();
}

void TGameList::SortByDate()
{
    std::stable_sort(m_games.begin(), m_games.end(), dateBefore);
}

int PeriodCount()
{
    return kPeriodCount;
}

QString FormatPlayTime(double dayFraction)
{
    // Beyond this a total is garbage from a damaged file; it still must not overflow.
    constexpr double kMaxSeconds = 1e15;
    // For example, 3725 seconds gives 01:02:05, and 90000 seconds gives 25:00:00.
    double seconds = std::round(platform::DateTime::daysToSeconds(dayFraction));
    if (!std::isfinite(seconds) || std::fabs(seconds) > kMaxSeconds)
        seconds = std::copysign(kMaxSeconds, std::isnan(seconds) ? 1.0 : seconds);
    qint64 total = qint64(seconds);
    const QString sign = total < 0 ? QStringLiteral("-") : QString();
    // The fields are computed on the absolute value so that none is negative: -65 seconds gives
    // "-00:01:05".
    total = std::abs(total);
    return sign + QStringLiteral("%1:%2:%3")
                      .arg(total / 3600, 2, 10, QLatin1Char('0'))
                      .arg(total / 60 % 60, 2, 10, QLatin1Char('0'))
                      .arg(total % 60, 2, 10, QLatin1Char('0'));
}

} // namespace hoopledger
