/*
 * Keeps a member list: players in order in m_entries, owned by m_store, with a hash index from
 * identity (name and number) to one entry of that identity. Before the list reaches kIndexedFrom
 * entries, look-ups scan; from then on they use the index. Merges can leave several entries with
 * one identity. m_shadowed counts those the index does not hold, so the index still finds the
 * earliest one and FindAll knows when it must scan. An identity change of a listed entry has to go
 * through SetIdentity to keep the index right. Deleted members leave m_entries but stay in
 * m_store, so pointers to them stay valid.
 */
#include "hoopledger/Tmemlist.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <optional>

#include <QByteArray>
#include <QHash>

#include "platform/Codec.h"
#include "platform/Convert.h"

namespace hoopledger {

namespace {

// A number's sort key: its integer value when StrToInt reads one, else its CP932 bytes.
struct NumberKey
{
    std::optional<int> value;
    QByteArray bytes;

    explicit NumberKey(const QString& number)
        : value(platform::StrToInt(number)), bytes(value ? QByteArray() : platform::Codec::toCp932(number))
    {
    }
};

int compareKeys(const NumberKey& a, const NumberKey& b)
{
    // Numbers sort before text, so "7" < "12" < "A". Two texts compare byte by byte, then the
    // shorter sorts first, so "A" < "AB".
    if (a.value && b.value)
        return *a.value < *b.value ? -1 : (*a.value > *b.value ? 1 : 0);
    if (a.value || b.value)
        return a.value ? -1 : 1;
    const int result = std::memcmp(a.bytes.constData(), b.bytes.constData(),
                                   size_t(std::min(a.bytes.size(), b.bytes.size())));
    if (result != 0)
        return result < 0 ? -1 : 1;
    return a.bytes.size() < b.bytes.size() ? -1 : (a.bytes.size() > b.bytes.size() ? 1 : 0);
}

// Qt (6.4) hashes a seeded text of under 16 bytes ten times slower than a longer one, and names and
// numbers are mostly that short: they are hashed as 16 bytes, their length and the text padded with zeros.
std::size_t keyedHash(QStringView text, std::size_t seed)
{
    // Texts of up to 7 UTF-16 units fill a 16-byte array: the length in the first unit, then the
    // text, then zeros. For example, "23" becomes {2,'2','3',0,0,0,0,0}. The length keeps "a" and
    // "a\0" apart.
    constexpr qsizetype kShort = 7;
    if (text.size() > kShort)
        return qHash(text, seed);
    std::array<char16_t, kShort + 1> padded{};
    padded[0] = char16_t(text.size());
    std::copy_n(text.utf16(), text.size(), padded.begin() + 1);
    return qHashBits(padded.data(), sizeof padded, seed);
}

} // namespace

int CompareNumbers(const QString& a, const QString& b)
{
    return compareKeys(NumberKey(a), NumberKey(b));
}

bool TMemList::SamePlayer(const TStatPlayer& a, const TStatPlayer& b)
{
    // Only name and number make the identity; kind, starter and position are ignored.
    return a.name == b.name && a.number == b.number;
}

std::size_t TMemList::IdentityHash(const TStatPlayer& player)
{
    // Seeded per run: names come from files, and chosen collisions would make every look-up a scan.
    return keyedHash(player.number, keyedHash(player.name, QHashSeed::globalSeed()));
}

TMemList::Index::const_iterator TMemList::indexed(const TStatPlayer& player, std::size_t hash) const
{
    // Colliding hashes share a range, so each candidate is confirmed with SamePlayer; end() means
    // the identity is not indexed.
    const auto [first, last] = m_index.equal_range(hash);
    const auto it =
        std::find_if(first, last, [&player](const auto& item) { return SamePlayer(*item.second, player); });
    return it != last ? it : m_index.end();
}

TStatPlayer* TMemList::firstOf(const TStatPlayer& player, std::size_t hash,
                               const std::unordered_set<const TStatPlayer*>* leaving) const
{
    // The `leaving` filter applies only to the scan: in the indexed case, unindex has already
    // moved the index off entries that are leaving.
    if (m_indexed) {
        const auto it = indexed(player, hash);
        return it != m_index.end() ? it->second : nullptr;
    }
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const TStatPlayer* entry) {
        return SamePlayer(*entry, player) && !(leaving && leaving->contains(entry));
    });
    return it != m_entries.end() ? *it : nullptr;
}

void TMemList::buildIndex()
{
    m_indexed = true;
    m_shadowed = 0;
    for (TStatPlayer* entry : m_entries) {
        const std::size_t hash = IdentityHash(*entry);
        // An identity already indexed keeps its first entry; each later one only counts as
        // shadowed.
        if (indexed(*entry, hash) != m_index.end())
            ++m_shadowed;
        else
            m_index.emplace(hash, entry);
    }
}

TStatPlayer* TMemList::keep(std::unique_ptr<TStatPlayer> player, std::size_t hash)
{
    TStatPlayer* entry = player.get();
    m_store.push_back(std::move(player));
    m_entries.push_back(entry);
    // AddMember has already checked that the identity is absent, so the new entry is never
    // shadowed. The index is first built when the count reaches kIndexedFrom, and it covers the
    // new entry too.
    if (m_indexed)
        m_index.emplace(hash, entry);
    else if (Count() >= kIndexedFrom)
        buildIndex();
    return entry;
}

TStatPlayer* TMemList::AddMember(std::unique_ptr<TStatPlayer> player)
{
    if (!player)
        return nullptr;
    const std::size_t hash = hashFor(*player);
    // A player whose identity is already listed is not added: null is returned, and `player` is
    // destroyed with its unique_ptr.
    if (firstOf(*player, hash))
        return nullptr;
    return keep(std::move(player), hash);
}

TStatPlayer* TMemList::AddMember(const TStatPlayer& player)
{
    const std::size_t hash = hashFor(player);
    if (firstOf(player, hash))
        return nullptr;
    auto copy = std::make_unique<TStatPlayer>();
    // Only the identity is set, on a fresh player with kind kIdentityKind.
    copy->SetIdentity(player.number, player.name, kIdentityKind, player.starter, player.position);
    return keep(std::move(copy), hash);
}

TStatPlayer* TMemList::FindMember(const TStatPlayer& player) const
{
    return firstOf(player, hashFor(player));
}

TStatPlayer* TMemList::FindMember(const TStatPlayer& player, std::size_t hash) const
{
    return firstOf(player, hash);
}

std::vector<TStatPlayer*> TMemList::FindAll(const TStatPlayer& player, std::size_t hash) const
{
    TStatPlayer* first = FindMember(player, hash);
    if (!first)
        return {};
    // With nothing shadowed, each identity has one entry and the index answer is complete;
    // otherwise the whole list is scanned in order.
    if (m_indexed && m_shadowed == 0)
        return {first};
    std::vector<TStatPlayer*> all;
    std::copy_if(m_entries.begin(), m_entries.end(), std::back_inserter(all),
                 [&player](const TStatPlayer* entry) { return SamePlayer(*entry, player); });
    return all;
}

void TMemList::unindex(const TStatPlayer& entry, const std::unordered_set<const TStatPlayer*>* leaving)
{
    if (!m_indexed)
        return;
    const std::size_t hash = IdentityHash(entry);
    const auto it = indexed(entry, hash);
    if (it == m_index.end())
        return;
    // The index holds another entry of this identity, so this one was a shadowed duplicate: only
    // the count drops.
    if (it->second != &entry) {
        --m_shadowed;
        return;
    }
    m_index.erase(it);
    if (m_shadowed == 0)
        return;
    // The next entry of the same identity, if a merge made one, is found from now on.
    const auto next = std::find_if(m_entries.begin(), m_entries.end(), [&](const TStatPlayer* other) {
        // Entries that are also leaving are skipped, so the index never moves to one that is about
        // to go.
        return other != &entry && !(leaving && leaving->contains(other)) && SamePlayer(*other, entry);
    });
    if (next != m_entries.end()) {
        m_index.emplace(hash, *next);
        --m_shadowed;
    }
}

void TMemList::index(TStatPlayer& entry, std::vector<TStatPlayer*>::const_iterator at)
{
    if (!m_indexed)
        return;
    const std::size_t hash = IdentityHash(entry);
    const auto it = indexed(entry, hash);
    if (it == m_index.end()) {
        m_index.emplace(hash, &entry);
        return;
    }
    ++m_shadowed;
    // The earlier of the two in the list is the one found.
    if (std::find(m_entries.cbegin(), at, it->second) == at) {
        m_index.erase(it);
        m_index.emplace(hash, &entry);
    }
}

void TMemList::DeleteMember(const TStatPlayer& player)
{
    TStatPlayer* entry = firstOf(player, hashFor(player));
    if (!entry)
        return;
    // Erased from the list but still owned by m_store, so pointers to it stay valid.
    m_entries.erase(std::find(m_entries.begin(), m_entries.end(), entry));
    unindex(*entry);
}

void TMemList::DeleteMembers(const std::vector<const TStatPlayer*>& players)
{
    std::unordered_set<const TStatPlayer*> leaving;
    for (const TStatPlayer* player : players) {
        // With `leaving`, repeated players, or several of one identity, pick successive entries
        // instead of the same one twice.
        const TStatPlayer* entry = firstOf(*player, hashFor(*player), &leaving);
        if (!entry)
            continue;
        leaving.insert(entry);
        unindex(*entry, &leaving);
    }
    // Removed in one pass once all are chosen, so the rest keep their order.
    std::erase_if(m_entries, [&leaving](const TStatPlayer* entry) { return leaving.contains(entry); });
}

void TMemList::SetIdentity(TStatPlayer& entry, const QString& number, const QString& name, std::uint8_t kind,
                           std::uint8_t starter, const QString& position)
{
    const auto at = std::find(m_entries.cbegin(), m_entries.cend(), &entry);
    // An entry that is not in this list is changed without touching the index.
    if (at == m_entries.cend()) {
        entry.SetIdentity(number, name, kind, starter, position);
        return;
    }
    // Unindexed under its old identity first, because the hash is taken from the name and the
    // number.
    unindex(entry);
    entry.SetIdentity(number, name, kind, starter, position);
    index(entry, at);
}

void TMemList::SetVisibleAll(std::uint8_t flag)
{
    for (TStatPlayer* entry : m_entries)
        entry->visible = flag;
}

void TMemList::Sort()
{
    // Keys once per sort: converting in the comparison would cost a conversion per comparison.
    std::vector<std::pair<NumberKey, TStatPlayer*>> keyed;
    keyed.reserve(m_entries.size());
    for (TStatPlayer* entry : m_entries)
        keyed.emplace_back(NumberKey(entry->number), entry);
    // Stable, so members with equal keys keep their order: two entries numbered "5" stay in the
    // order they were added.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return compareKeys(a.first, b.first) < 0; });
    for (size_t i = 0; i < keyed.size(); ++i)
        m_entries[i] = keyed[i].second;
}

} // namespace hoopledger
