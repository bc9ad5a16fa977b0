#include "hoopledger/Tgteam.h"

#include <QHash>

namespace hoopledger {

void TGTeam::AppendGame(TGame* game, const TGameSide& side)
{
    m_games.Append(game);
    for (const TStatPlayer* player : side.Players())
        m_members.AddMember(*player);
}

void TGTeam::SortGamesAndMembers()
{
    m_games.SortByDate();
    m_members.Sort();
}

void TGTeam::AppendTeam(const TGTeam& other)
{
    for (TGame* game : other.Games())
        m_games.Append(game);
    for (const TStatPlayer* member : other.Members())
        m_members.AddMember(*member);
}

void TGTeam::MergePlayer(const TStatPlayer& a, const TStatPlayer& b)
{
    MergePlayers(a, {&b});
}

void TGTeam::MergePlayers(const TStatPlayer& a, const std::vector<const TStatPlayer*>& players)
{
    std::vector<const TStatPlayer*> merged;
    std::vector<std::size_t> hashes;
    for (const TStatPlayer* b : players) {
        if (b != &a) {
            merged.push_back(b);
            hashes.push_back(TMemList::IdentityHash(*b));
        }
    }
    if (merged.empty())
        return;
    // A copy: `a` may be the very entry of a side that is changed below.
    const TStatPlayer target = a;
    // Game by game rather than player by player, the players in turn in each side: a player's rename
    // reaches only entries of its own identity or of A's, so the sides end as merging the players
    // one by one leaves them.
    for (const TTeamGame& listing : Listings()) {
        if (!listing.us)
            continue;
        TMemList& sidePlayers = listing.us->Players();
        for (std::size_t i = 0; i < merged.size(); ++i) {
            if (TStatPlayer* entry = sidePlayers.FindMember(*merged[i], hashes[i]))
                sidePlayers.SetIdentity(*entry, target.number, target.name, kIdentityKind, target.starter,
                                        target.position);
        }
    }
    m_members.DeleteMembers(merged);
}

void TGTeam::Rename(const QString& newName)
{
    // Looked up by the old name each time, so a game that stands twice renames side A, then side B.
    for (TGame* game : m_games) {
        if (TGameSide* side = game->FindSide(m_name))
            side->SetName(newName);
    }
    m_name = newName;
}

std::vector<TTeamGame> TGTeam::Listings() const
{
    std::vector<TTeamGame> listings;
    listings.reserve(m_games.Count());
    QHash<const TGame*, int> seen;
    for (TGame* game : m_games) {
        const int occurrence = seen[game]++;
        TTeamGame listing{game, nullptr, nullptr};
        const bool aIsOurs = game->sideA.GetName() == m_name;
        const bool bIsOurs = game->sideB.GetName() == m_name;
        if (aIsOurs && (occurrence == 0 || !bIsOurs))
            listing = {game, &game->sideA, &game->sideB};
        else if (bIsOurs)
            listing = {game, &game->sideB, &game->sideA};
        listings.push_back(listing);
    }
    return listings;
}

} // namespace hoopledger
