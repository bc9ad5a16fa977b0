/*
 * Turns the raw lines of a game file into a game's two sides. ReadStats walks the team and entry
 * positions that gamefile::StatsBlock gives. It decodes names, numbers and positions through
 * LineText, and counters through a fast plain-decimal path with a general conversion as fallback.
 * LineText keeps a per-thread cache from raw bytes to decoded text, so a name that repeats is
 * decoded once. A playing time that does not parse stops the read with false, and players of
 * earlier entries stay on the sides.
 */
#include "hoopledger/Tgame.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "gamefile/GameFileFormat.h"
#include "platform/Codec.h"
#include "platform/Convert.h"

namespace hoopledger {

namespace {

// The record's slot of a count line.
constexpr StatIndex slotOf(gamefile::Stat stat)
{
    // Each listed stat maps to its own slot; any other value falls through to kStatCount.
    switch (stat) {
    case gamefile::Stat::ThreePointsMade:
        return kThreeMadePoints;
    case gamefile::Stat::ThreePointsMissed:
        return kThreeMissedPoints;
    case gamefile::Stat::TwoPointsMade:
        return kTwoMadePoints;
    case gamefile::Stat::TwoPointsMissed:
        return kTwoMissedPoints;
    case gamefile::Stat::FreeThrowsMade:
        return kFreeThrowsMade;
    case gamefile::Stat::FreeThrowsMissed:
        return kFreeThrowsMissed;
    case gamefile::Stat::Fouls:
        return kFouls;
    case gamefile::Stat::Assists:
        return kAssists;
    case gamefile::Stat::OffensiveRebounds:
        return kOffensiveRebounds;
    case gamefile::Stat::DefensiveRebounds:
        return kDefensiveRebounds;
    case gamefile::Stat::BlockedShots:
        return kBlockedShots;
    case gamefile::Stat::Turnovers:
        return kTurnovers;
    case gamefile::Stat::Steals:
        return kSteals;
    }
    return kStatCount;
}
// The count lines and the record's slots are equal in number, checked at compile time.
static_assert(gamefile::kStatsCountLines.size() == kStatCount);

// True when every byte is below 0x80; an empty line counts as ASCII.
bool isAscii(QByteArrayView line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Number lines are short ASCII in every file the scoring program writes: they are converted from a
// buffer on the stack, through the same conversions as any other text.
template <typename Convert> auto number(QByteArrayView line, Convert convert)
{
    // Lines longer than the 64-unit buffer, or with any non-ASCII byte, go through LineText
    // instead; the rest are widened byte by byte, which is exact for ASCII.
    constexpr qsizetype kBuffer = 64;
    if (line.size() > kBuffer || !isAscii(line))
        return convert(LineText(line));
    char16_t wide[kBuffer];
    std::copy(line.begin(), line.end(), wide);
    // fromRawData wraps the stack buffer without copying, so what `convert` returns must not refer
    // to that text once this call ends.
    return convert(QString::fromRawData(reinterpret_cast<const QChar*>(wide), line.size()));
}

// The counters of the files are plain decimals: read at once, anything else by the general rule.
std::optional<int> plainDecimal(QByteArrayView line)
{
    // A leading minus, then 1 to 9 digits, so the value always fits an int: 999999999 is the
    // largest. Input such as "+5", " 5" or "1234567890" returns nothing and goes to the general
    // conversion.
    const bool negative = !line.isEmpty() && line[0] == '-';
    const QByteArrayView digits = negative ? line.sliced(1) : line;
    if (digits.isEmpty() || digits.size() > 9)
        return std::nullopt;
    int value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

int wholeNumberOr0(QByteArrayView line)
{
    if (const std::optional<int> value = plainDecimal(line))
        return *value;
    // Lines that are not plain decimals go to platform::StrToIntDef with 0 as the default.
    return number(line, [](const QString& text) { return platform::StrToIntDef(text, 0); });
}

std::optional<double> finiteNumber(QByteArrayView line)
{
    // ReadStats treats an empty result as an unreadable playing time.
    return number(line, [](const QString& text) { return platform::StrToFloat(text); });
}

} // namespace

TGameSide* TGame::FindSide(const QString& teamName)
{
    // Side A is checked first, so when both sides carry the name, side A is returned.
    if (sideA.GetName() == teamName)
        return &sideA;
    if (sideB.GetName() == teamName)
        return &sideB;
    return nullptr;
}

QString LineText(QByteArrayView line)
{
    // Names repeat from game to game: each is decoded once and then shared, which also keeps a
    // season's many copies of a name in one piece of memory.
    struct Hash
    {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    // Once the cache holds 50000 texts it is cleared whole, which bounds its memory; later
    // look-ups decode again and refill it.
    constexpr size_t kMaxTexts = 50000;
    // Per thread, so no locking is needed; the transparent hash and std::equal_to<> let a
    // string_view key be looked up without building a std::string.
    thread_local std::unordered_map<std::string, QString, Hash, std::equal_to<>> texts;
    const std::string_view key(line.data(), size_t(line.size()));
    if (const auto found = texts.find(key); found != texts.end())
        return found->second;
    // ASCII bytes map one to one to Latin-1; other lines are decoded as CP932.
    const QString text = isAscii(line) ? QString::fromLatin1(line.data(), line.size())
                                       : platform::Codec::fromCp932(line.toByteArray());
    if (texts.size() >= kMaxTexts)
        texts.clear();
    texts.emplace(key, text);
    return text;
}

bool TGame::ReadStats(const QList<QByteArrayView>& lines, const gamefile::StatsBlock& block)
{
    TGameSide* sides[] = {&sideA, &sideB};
    for (int t = 0; t < block.teams; ++t) {
        const gamefile::StatsTeam& team = block.team[t];
        sides[t]->SetName(LineText(lines[team.nameLine]));
        for (qsizetype entry = 0; entry < team.entries; ++entry) {
            // Each entry spans kStatsLinesPerPlayer lines from team.firstEntry; with 20 lines per
            // player, entry 3 would start at firstEntry + 60, and the field offsets below count
            // from that start.
            const qsizetype at = team.firstEntry + entry * gamefile::kStatsLinesPerPlayer;
            // The blank row and a coach without a number are nobody to count.
            if (lines[at + gamefile::kStatsNumberLine].isEmpty())
                continue;
            // Read before the player is built, so a bad time returns before anything of this entry
            // is added.
            const std::optional<double> playTime = finiteNumber(lines[at + gamefile::kStatsPlayTimeLine]);
            if (!playTime)
                return false;
            auto player = std::make_unique<TStatPlayer>();
            // A starter line that reads as nonzero gives 1; "0", or text that does not convert and
            // so yields 0, gives 0.
            player->SetIdentity(LineText(lines[at + gamefile::kStatsNumberLine]),
                                LineText(lines[at + gamefile::kStatsNameLine]), kGamePlayerKind,
                                wholeNumberOr0(lines[at + gamefile::kStatsStarterLine]) != 0 ? 1 : 0,
                                LineText(lines[at + gamefile::kStatsPositionLine]));
            // The count lines follow one another from kStatsFirstCountLine, in the order of
            // kStatsCountLines.
            qsizetype countLine = at + gamefile::kStatsFirstCountLine;
            for (const gamefile::Stat stat : gamefile::kStatsCountLines)
                player->counters[slotOf(stat)] = wholeNumberOr0(lines[countLine++]);
            player->SetPlayTime(*playTime);
            sides[t]->AddPlayer(std::move(player));
        }
    }
    // Set only after every entry of both teams was read.
    hasStats = 1;
    return true;
}

} // namespace hoopledger
