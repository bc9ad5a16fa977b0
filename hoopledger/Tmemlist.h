#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "hoopledger/Tplayer.h"

namespace hoopledger {

// A list of player records with the identity rule of the season model: two records are the same
// player when their names and their numbers are equal, byte for byte. (An empty name is an ordinary
// name: it matches only another empty name.)
//
// Every record the list ever took or made stays alive as long as the list, also after DeleteMember
// took it out: tree nodes and grid rows may still point at it until the views are rebuilt.
//
// Players are found by a hash of their name and number, so a season's members load in time linear
// in the games; a list of a few (a game's side) is scanned, as hashing each player would cost more.
// A listed entry's name and number therefore change only through the list's SetIdentity.
class TMemList
{
public:
    TMemList() = default;
    TMemList(const TMemList&) = delete;
    TMemList& operator=(const TMemList&) = delete;

    static bool SamePlayer(const TStatPlayer& a, const TStatPlayer& b);

    // Self mode: the record itself is appended; when the same player is already listed it is
    // released at once and nothing is added (null returned).
    TStatPlayer* AddMember(std::unique_ptr<TStatPlayer> player);
    // Copy mode: a new record with the identity of the given one (kind 6, visible, no statistics);
    // null when the same player is already listed.
    TStatPlayer* AddMember(const TStatPlayer& player);
    TStatPlayer* FindMember(const TStatPlayer& player) const;
    // The hash a player is found by, worked out once for a player looked up in many lists.
    static std::size_t IdentityHash(const TStatPlayer& player);
    TStatPlayer* FindMember(const TStatPlayer& player, std::size_t hash) const;
    // Every entry that is the same player, in list order: a merge may leave two of one player in a
    // side. The list is walked only when a merge left it holding two entries of one identity.
    std::vector<TStatPlayer*> FindAll(const TStatPlayer& player, std::size_t hash) const;
    // Takes the first entry that is the same player out of the list (it stays alive, see above).
    void DeleteMember(const TStatPlayer& player);
    // DeleteMember of each player in turn, the list closed up once.
    void DeleteMembers(const std::vector<const TStatPlayer*>& players);
    // TStatPlayer::SetIdentity of a listed entry. It may give the entry the identity of another one
    // (a merge): FindMember then finds whichever of them comes first in the list.
    void SetIdentity(TStatPlayer& entry, const QString& number, const QString& name, std::uint8_t kind,
                     std::uint8_t starter, const QString& position);
    void SetVisibleAll(std::uint8_t flag);
    // By jersey number: whole numbers first, as integers; the other numbers after them by their
    // CP932 bytes. Stable, so equal numbers keep their order.
    void Sort();

    int Count() const { return int(m_entries.size()); }
    TStatPlayer* At(int index) const { return m_entries[index]; }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    using Index = std::unordered_multimap<std::size_t, TStatPlayer*>;

    // From this many entries on, the list keeps its index.
    static constexpr int kIndexedFrom = 32;

    Index::const_iterator indexed(const TStatPlayer& player, std::size_t hash) const;
    // The first entry in list order that is the same player and is not leaving; the hash is
    // hashFor's.
    TStatPlayer* firstOf(const TStatPlayer& player, std::size_t hash,
                         const std::unordered_set<const TStatPlayer*>* leaving = nullptr) const;
    std::size_t hashFor(const TStatPlayer& player) const { return m_indexed ? IdentityHash(player) : 0; }
    void buildIndex();
    TStatPlayer* keep(std::unique_ptr<TStatPlayer> player, std::size_t hash);
    // The entry's identity is found from now on by the next entry that shares it, if any, that is
    // not leaving the list as well.
    void unindex(const TStatPlayer& entry, const std::unordered_set<const TStatPlayer*>* leaving = nullptr);
    void index(TStatPlayer& entry, std::vector<TStatPlayer*>::const_iterator at);

    std::vector<TStatPlayer*> m_entries;
    std::vector<std::unique_ptr<TStatPlayer>> m_store;
    // Once the list has grown to kIndexedFrom: the first entry in list order of each identity listed,
    // under the hash of its identity.
    bool m_indexed = false;
    Index m_index;
    // Entries that share their identity with an earlier one, counted while indexed; only merges make
    // them.
    int m_shadowed = 0;
};

// The member order: negative, zero or positive. A strict weak order, unlike comparing two numbers
// as integers when both are and as text otherwise (2 < 10 < 1a < 2 would go round in a circle).
int CompareNumbers(const QString& a, const QString& b);

} // namespace hoopledger
