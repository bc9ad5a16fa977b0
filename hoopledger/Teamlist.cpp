#include "hoopledger/Teamlist.h"

#include <algorithm>
#include <unordered_set>

#include <QCollator>
#include <QHash>

namespace hoopledger {

TeamList::TeamList(TGameList* games) : m_gameList(games)
{
    build();
}

void TeamList::build()
{
    m_teams.clear();
    if (!m_gameList)
        return;
    // Names are unique while the list is built, so a look-up by name finds what a scan would.
    QHash<QString, TGTeam*> byName;
    for (TGame* game : *m_gameList) {
        for (const TGameSide* side : {&game->sideA, &game->sideB}) {
            TGTeam*& team = byName[side->GetName()];
            if (!team) {
                m_store.push_back(std::make_unique<TGTeam>(*side));
                team = m_store.back().get();
                m_teams.push_back(team);
            }
            team->AppendGame(game, *side);
        }
    }
    for (TGTeam* team : m_teams)
        team->SortGamesAndMembers();
}

void TeamList::SortByName()
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Compared, not sort keys: the keys of the C locale ignore the case setting.
    std::stable_sort(m_teams.begin(), m_teams.end(), [&collator](const TGTeam* a, const TGTeam* b) {
        return collator.compare(a->GetName(), b->GetName()) < 0;
    });
}

bool TeamList::Contains(const TGTeam* team) const
{
    return std::find(m_teams.begin(), m_teams.end(), team) != m_teams.end();
}

void TeamList::MergeTeams(TGTeam* a, TGTeam* b)
{
    MergeTeams(a, std::vector<TGTeam*>{b});
}

void TeamList::MergeTeams(TGTeam* a, const std::vector<TGTeam*>& others)
{
    if (!Contains(a))
        return;
    std::unordered_set<const TGTeam*> listed(m_teams.begin(), m_teams.end());
    std::unordered_set<const TGTeam*> merged;
    for (TGTeam* b : others) {
        // Merging a team into itself would add to the list it walks.
        if (b == a || !listed.contains(b) || merged.contains(b))
            continue;
        const QString oldName = b->GetName();
        for (TGame* game : b->Games()) {
            for (TGameSide* side : {&game->sideA, &game->sideB}) {
                if (side->GetName() == oldName)
                    side->SetName(a->GetName());
            }
        }
        a->AppendTeam(*b);
        merged.insert(b);
    }
    if (merged.empty())
        return;
    // Games of one date stay in the order of their teams and their lists, as inserting each after
    // the games of its date leaves them; so do members of one number.
    a->SortGamesAndMembers();
    std::erase_if(m_teams, [&merged](const TGTeam* team) { return merged.contains(team); });
}

void TeamList::DeleteTeam(TGTeam* team)
{
    const auto it = std::find(m_teams.begin(), m_teams.end(), team);
    if (it != m_teams.end())
        m_teams.erase(it);
}

} // namespace hoopledger
