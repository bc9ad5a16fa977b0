// The season model: teams and members built from the games, their order, and the operations that
// merge, rename and delete them.
#include <algorithm>

#include <QTemporaryDir>
#include <QTest>

#include "hoopledger/Teamlist.h"
#include "support/Ledger.h"

using namespace hoopledger;
using namespace hoopledger::testing;
using namespace Qt::StringLiterals;

namespace {

// Team names in list order.
QStringList names(const TeamList& teams)
{
    QStringList result;
    for (const TGTeam* team : teams)
        result << team->GetName();
    return result;
}

// Each member as "number name", the number text as stored, so "04 Sato" stays apart from "4 Sato".
QStringList members(const TMemList& list)
{
    QStringList result;
    for (const TStatPlayer* member : list)
        result << member->GetNumber() + u' ' + member->GetName();
    return result;
}

// Each game of the team as "date:side name:players of our side".
QStringList listings(const TGTeam& team)
{
    QStringList result;
    for (const TTeamGame& listing : team.Listings()) {
        // "A" when our side is the game's sideA, "B" for any other non-null side, "-" when us is
        // null; a game of two sides with one name yields an A and a B entry.
        QString side = listing.us == &listing.game->sideA ? u"A"_s : (listing.us ? u"B"_s : u"-"_s);
        // The date is printed as a number, and the players joined with ',' in side order, empty
        // when there is no side.
        result << QString::number(listing.game->date) + u':' + side + u':' +
                      (listing.us ? members(listing.us->Players()).join(u',') : QString());
    }
    return result;
}

// First team of that exact name, or nullptr.
TGTeam* team(const TeamList& teams, const QString& name)
{
    for (TGTeam* t : teams) {
        if (t->GetName() == name)
            return t;
    }
    return nullptr;
}

// A bare identity: number and name, the other SetIdentity arguments zero or empty.
TStatPlayer player(const QString& number, const QString& name)
{
    TStatPlayer p;
    p.SetIdentity(number, name, 0, 0, QString());
    return p;
}

} // namespace

class tst_season : public QObject
{
    Q_OBJECT

private:
    // Game files go here; m_files keeps counting over load calls so every file gets a fresh name.
    QTemporaryDir m_dir;
    int m_files = 0;
    // Replaced by each load; the TeamList of a test is built over it and so needs it alive.
    std::unique_ptr<TGameList> m_games;

    // A list of games, one per entry: date, side A name and players, side B name and players; each
    // player "number name", with two-point made points 2 and ten minutes on court.
    struct GamePlan
    {
        QString date;
        QString a;
        QStringList playersA;
        QString b;
        QStringList playersB;
    };
    // Writes each plan as its own game file and loads it in plan order, so list order is plan
    // order, not date order.
    TGameList& load(const QList<GamePlan>& plans)
    {
        m_games = std::make_unique<TGameList>();
        for (const GamePlan& plan : plans) {
            auto blocks = [](const QStringList& players) {
                QStringList lines;
                for (const QString& p : players) {
                    const QString number = p.section(u' ', 0, 0);
                    const QString name = p.section(u' ', 1);
                    // A name starting with '*' sets playerBlock's last argument, which
                    // membersAreIdentityCopies sees as IsStarter 1.
                    lines << playerBlock(name, number, {0, 0, 2}, u"0.00694444444444444"_s,
                                         name.startsWith(u'*'));
                }
                return lines;
            };
            const QString path = m_dir.filePath(u"g%1.game"_s.arg(++m_files));
            writeText(path,
                      gameFile(plan.date, plan.a, blocks(plan.playersA), plan.b, blocks(plan.playersB)));
            // Any result but Added ends the whole run, since later checks index games by load
            // position.
            if (m_games->AddGameFile(path) != TGameList::LoadResult::Added)
                qFatal("game not loaded");
        }
        return *m_games;
    }

private slots:
    void teamsAreBuiltByExactName()
    {
        // Names match exactly: "Eagles" and "eagles" make two teams, and the Owls-Owls game makes
        // one.
        TeamList teams(&load({{u"45002"_s, u"Hawks"_s, {}, u"Eagles"_s, {}},
                              {u"45001"_s, u"eagles"_s, {}, u"Hawks"_s, {}},
                              {u"45003"_s, u"Owls"_s, {}, u"Owls"_s, {}}}));
        // Before sorting, teams stand in the order their names first appear in the game list, side
        // A before side B.
        QCOMPARE(names(teams), (QStringList{u"Hawks"_s, u"Eagles"_s, u"eagles"_s, u"Owls"_s}));
        teams.SortByName();
        const QStringList sorted = names(teams);
        QCOMPARE(sorted.mid(2), (QStringList{u"Hawks"_s, u"Owls"_s}));
        // Only that the two eagles come first is checked; their order between themselves is not
        // fixed.
        QVERIFY(sorted.mid(0, 2).contains(u"Eagles"_s) && sorted.mid(0, 2).contains(u"eagles"_s));
        // Game lists by date; a game of two sides of one name stands twice, side A first.
        QCOMPARE(listings(*team(teams, u"Hawks"_s)), (QStringList{u"45001:B:"_s, u"45002:A:"_s}));
        QCOMPARE(listings(*team(teams, u"Owls"_s)), (QStringList{u"45003:A:"_s, u"45003:B:"_s}));
    }

    void membersAreIdentityCopies()
    {
        // "4 Sato" and "04 Sato" are different identities, "4 " has an empty name, and the second
        // game's "4 Sato" joins the member already listed.
        TeamList teams(&load({{u"45002"_s, u"Hawks"_s, {u"4 Sato"_s, u"04 Sato"_s, u"4 Ito"_s}, u"B"_s, {}},
                              {u"45001"_s, u"Hawks"_s, {u"4 *Kato"_s, u"4 Sato"_s, u"4 "_s}, u"B"_s, {}}}));
        TGTeam* hawks = team(teams, u"Hawks"_s);
        // In game-list order (load order, not date); sorted by number, equal numbers in their order.
        QCOMPARE(members(hawks->Members()),
                 (QStringList{u"4 Sato"_s, u"04 Sato"_s, u"4 Ito"_s, u"4 *Kato"_s, u"4 "_s}));
        // Members are fresh identity records: kind kIdentityKind, visible, no play time and all
        // counters zero, whatever the games held.
        for (const TStatPlayer* member : hawks->Members()) {
            QCOMPARE(member->kind, kIdentityKind);
            QCOMPARE(member->visible, 1);
            QCOMPARE(member->PlayTime(), 0.0);
            QVERIFY(
                std::all_of(member->counters.begin(), member->counters.end(), [](int v) { return v == 0; }));
        }
        // At(3) is "4 *Kato", written with the '*' flag.
        QCOMPARE(hawks->Members().At(3)->IsStarter(), 1);
        // Copies, not the games' players.
        QVERIFY(hawks->Members().At(0) != m_games->At(0)->sideA.Players().At(0));
    }

    void memberOrder_data()
    {
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QStringList>("sorted");
        // Each row lists numbers as added and the order Sort must give.
        QTest::newRow("integers") << QStringList{u"10"_s, u"9"_s, u"2"_s}
                                  << QStringList{u"2"_s, u"9"_s, u"10"_s};
        // Integers come before texts; "9a" is a text, so it goes after "10".
        QTest::newRow("text after integers")
            << QStringList{u"10"_s, u"9"_s, u"9a"_s} << QStringList{u"9"_s, u"10"_s, u"9a"_s};
        // Compared pairwise as integers or text these would go round in a circle.
        QTest::newRow("no circle") << QStringList{u"1a"_s, u"10"_s, u"2"_s}
                                   << QStringList{u"2"_s, u"10"_s, u"1a"_s};
        QTest::newRow("texts by bytes") << QStringList{u"B"_s, u"ｱ"_s, u"A"_s, u"あ"_s, u"AB"_s}
                                        << QStringList{u"A"_s, u"AB"_s, u"B"_s, u"あ"_s, u"ｱ"_s};
        // " 2" and "+3" are ordered as integers with "-1"; the empty number sorts last.
        QTest::newRow("blanks and signs") << QStringList{u"+3"_s, u" 2"_s, u"-1"_s, QString()}
                                          << QStringList{u"-1"_s, u" 2"_s, u"+3"_s, QString()};
    }

    void memberOrder()
    {
        QFETCH(QStringList, numbers);
        QFETCH(QStringList, sorted);
        TMemList list;
        for (const QString& number : numbers)
            QVERIFY(list.AddMember(player(number, u"P"_s)));
        list.Sort();
        QStringList result;
        for (const TStatPlayer* member : list)
            result << member->GetNumber();
        QCOMPARE(result, sorted);
        // A number against itself gives 0, and each pair gives opposite signs both ways, the
        // consistency Sort relies on.
        for (const QString& a : numbers) {
            QCOMPARE(CompareNumbers(a, a), 0);
            for (const QString& b : numbers)
                QCOMPARE(CompareNumbers(a, b) < 0, CompareNumbers(b, a) > 0);
        }
    }

    void memberList()
    {
        TMemList list;
        // The unique_ptr overload takes the record and returns it as stored.
        TStatPlayer* sato = list.AddMember(std::make_unique<TStatPlayer>(player(u"4"_s, u"Sato"_s)));
        QVERIFY(sato);
        // The same player again, by itself or copied: nothing added (the duplicate record is released).
        QCOMPARE(list.AddMember(std::make_unique<TStatPlayer>(player(u"4"_s, u"Sato"_s))), nullptr);
        QCOMPARE(list.AddMember(player(u"4"_s, u"Sato"_s)), nullptr);
        // Same number, empty name: another identity, so it is added.
        TStatPlayer* anonymous = list.AddMember(player(u"4"_s, QString()));
        QVERIFY(anonymous);
        QCOMPARE(list.FindMember(player(u"4"_s, QString())), anonymous);
        QCOMPARE(list.FindMember(player(u"4"_s, u"Sato"_s)), sato);
        // Numbers match as text: "04" does not find "4".
        QCOMPARE(list.FindMember(player(u"04"_s, u"Sato"_s)), nullptr);
        list.SetVisibleAll(0);
        QCOMPARE(sato->visible, 0);
        // Deletion is by identity, not by the stored pointer.
        list.DeleteMember(player(u"4"_s, u"Sato"_s));
        QCOMPARE(members(list), QStringList{u"4 "_s});
        // Taken out of the list, still alive for whoever points at it.
        QCOMPARE(sato->GetName(), u"Sato"_s);
        // Deleting an identity not in the list changes nothing.
        list.DeleteMember(player(u"9"_s, u"Nobody"_s));
        QCOMPARE(list.Count(), 1);
    }

    // Finding after the changes of merges, edits and deletes: the first listed entry of an identity is
    // found. Steps: "add N name"; "set I N name", entry I (in order of adding) taking that identity as a
    // merge gives it; "delete N name"; "delete N name;N name" deleting several at once; "sort". Found:
    // "N name=I", -1 for none; "all N name=I,J" every entry of the identity in list order; "count=C".
    void findAfterChanges_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("found");
        // Filler members numbered from 100, named Other, come before the script; indexes in found
        // count only scripted adds.
        QTest::addColumn<int>("others"); // members listed before: a long list keeps an index
        // Each case runs with no filler, with 40, and with 29 so that the scripted adds make the
        // list grow during the run.
        const auto rows = [](const char* name, const QStringList& steps, const QStringList& found) {
            QTest::newRow(name) << steps << found << 0;
            QTest::addRow("%s, in a long list", name) << steps << found << 40;
            QTest::addRow("%s, in a list that grows long", name) << steps << found << 29;
        };
        const QStringList twoSatos = {u"add 4 Sato"_s, u"add 14 Sato"_s};
        // Entry 0 becomes 24 Sato; no entry keeps 4 Sato, and 14 Sato is still entry 1.
        rows("new identity", twoSatos + QStringList{u"set 0 24 Sato"_s},
             QStringList{u"24 Sato=0"_s, u"4 Sato=-1"_s, u"14 Sato=1"_s});
        // Entry 1 takes entry 0's identity; the first listed, entry 0, is found, and 14 Sato no
        // longer is.
        rows("onto an earlier entry", twoSatos + QStringList{u"set 1 4 Sato"_s},
             QStringList{u"4 Sato=0"_s, u"14 Sato=-1"_s});
        rows("onto a later entry", twoSatos + QStringList{u"set 0 14 Sato"_s},
             QStringList{u"14 Sato=0"_s, u"4 Sato=-1"_s});
        // One delete takes entry 0, uncovering entry 1, which also carries 4 Sato.
        rows("delete uncovers the later of a merge",
             twoSatos + QStringList{u"set 1 4 Sato"_s, u"delete 4 Sato"_s}, QStringList{u"4 Sato=1"_s});
        // Two deletes remove both carriers, so the new add, entry 2, is found.
        rows("delete both of a merge",
             twoSatos +
                 QStringList{u"set 1 4 Sato"_s, u"delete 4 Sato"_s, u"delete 4 Sato"_s, u"add 4 Sato"_s},
             QStringList{u"4 Sato=2"_s});
        // Entry 0 goes to 14 Sato and back, so deleting 14 Sato removes entry 1 only.
        rows("merged, then taken apart",
             twoSatos + QStringList{u"set 0 14 Sato"_s, u"set 0 4 Sato"_s, u"delete 14 Sato"_s},
             QStringList{u"4 Sato=0"_s, u"14 Sato=-1"_s});
        // Entry 1 leaves the merge as 9 Sato, so deleting 4 Sato removes entry 0 and none carries
        // it after.
        rows("the later of a merge taken away",
             twoSatos + QStringList{u"set 1 4 Sato"_s, u"set 1 9 Sato"_s, u"delete 4 Sato"_s},
             QStringList{u"4 Sato=-1"_s, u"9 Sato=1"_s});
        // After sorting, entry 0, renamed 4 Sato, is still found before entry 1, and Ito is still
        // entry 2.
        rows("sorted after a merge",
             QStringList{u"add 14 Sato"_s, u"add 4 Sato"_s, u"add 2 Ito"_s, u"set 0 4 Sato"_s, u"sort"_s},
             QStringList{u"4 Sato=0"_s, u"2 Ito=2"_s});
        // 4 Sato comes back as entry 2; adding 14 Sato again is a duplicate and returns nullptr,
        // so entry 1 is still found.
        rows("deleted, then added again",
             twoSatos + QStringList{u"delete 4 Sato"_s, u"add 4 Sato"_s, u"add 14 Sato"_s},
             QStringList{u"4 Sato=2"_s, u"14 Sato=1"_s});
        // Three entries carry 14 Sato; FindAll returns them in list order, and none carries 4
        // Sato.
        rows("all of a merge, in list order",
             twoSatos + QStringList{u"add 2 Ito"_s, u"set 0 14 Sato"_s, u"set 2 14 Sato"_s},
             QStringList{u"all 14 Sato=0,1,2"_s, u"all 4 Sato="_s, u"14 Sato=0"_s});
        rows("all without a merge", twoSatos, QStringList{u"all 14 Sato=1"_s});
        rows("merged, then more listed",
             twoSatos + QStringList{u"set 1 4 Sato"_s, u"add 2 Ito"_s, u"add 3 Ito"_s},
             QStringList{u"4 Sato=0"_s, u"all 4 Sato=0,1"_s, u"3 Ito=3"_s});
        // Listing "4 Sato" twice in one call removes two of its three carriers, leaving entry 2.
        rows("delete at once two of a merge of three",
             twoSatos + QStringList{u"add 24 Sato"_s, u"set 1 4 Sato"_s, u"set 2 4 Sato"_s,
                                    u"delete 4 Sato;4 Sato"_s},
             QStringList{u"4 Sato=2"_s, u"all 4 Sato=2"_s, u"count=1"_s});
        // One carrier of 4 Sato goes, 2 Ito goes, and the unknown 9 Nobody is passed over.
        rows("delete at once one of a merge and another",
             twoSatos + QStringList{u"add 2 Ito"_s, u"set 1 4 Sato"_s, u"delete 4 Sato;2 Ito;9 Nobody"_s},
             QStringList{u"4 Sato=1"_s, u"all 4 Sato=1"_s, u"2 Ito=-1"_s, u"count=1"_s});
        // Both deleted in one call, then 4 Sato added again as entry 2.
        rows("delete at once, then added again",
             twoSatos + QStringList{u"delete 14 Sato;4 Sato"_s, u"add 4 Sato"_s},
             QStringList{u"4 Sato=2"_s, u"14 Sato=-1"_s, u"count=1"_s});
    }

    void findAfterChanges()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, found);
        QFETCH(int, others);
        TMemList list;
        for (int i = 0; i < others; ++i)
            list.AddMember(player(QString::number(100 + i), u"Other"_s));
        std::vector<TStatPlayer*> added;
        const auto identity = [](const QStringList& words, int from) {
            // Builds a number-and-name identity from the words starting at from; further words
            // rejoin the name.
            return player(words[from], words.mid(from + 1).join(u' '));
        };
        for (const QString& step : steps) {
            const QStringList words = step.split(u' ');
            if (words[0] == u"add"_s) {
                // A duplicate add stores nullptr, keeping later indexes in the order of adding.
                added.push_back(list.AddMember(identity(words, 1)));
            } else if (words[0] == u"set"_s) {
                const TStatPlayer to = identity(words, 2);
                // Goes through the list rather than the record, so the list's lookups follow the
                // change.
                list.SetIdentity(*added[words[1].toInt()], to.number, to.name, kIdentityKind, 0, QString());
            } else if (words[0] == u"delete"_s && !step.contains(u';')) {
                list.DeleteMember(identity(words, 1));
            } else if (words[0] == u"delete"_s) {
                std::vector<TStatPlayer> players;
                // The text after "delete " split at ';', each part a number and a name.
                for (const QString& who : step.mid(7).split(u';'))
                    players.push_back(identity(who.split(u' '), 0));
                std::vector<const TStatPlayer*> pointers;
                for (const TStatPlayer& p : players)
                    pointers.push_back(&p);
                // Only pointers are passed, so players must outlive the call.
                list.DeleteMembers(pointers);
            } else {
                list.Sort();
            }
        }
        for (const QString& probe : found) {
            if (probe.startsWith(u"count="_s)) {
                // The count includes the filler members.
                QCOMPARE(list.Count(), others + probe.section(u'=', 1).toInt());
                continue;
            }
            if (probe.startsWith(u"all "_s)) {
                const TStatPlayer who = identity(probe.section(u'=', 0, 0).split(u' '), 1);
                QStringList all;
                // The caller computes IdentityHash and passes it with the identity.
                for (const TStatPlayer* entry : list.FindAll(who, TMemList::IdentityHash(who)))
                    all << QString::number(std::find(added.begin(), added.end(), entry) - added.begin());
                QCOMPARE(all.join(u','), probe.section(u'=', 1));
                continue;
            }
            const int index = probe.section(u'=', 1).toInt();
            const TStatPlayer* entry = list.FindMember(identity(probe.section(u'=', 0, 0).split(u' '), 0));
            QCOMPARE(entry, index < 0 ? nullptr : added[index]);
            // A record found must also still be in the list.
            if (entry)
                QVERIFY(std::find(list.begin(), list.end(), entry) != list.end());
        }
    }

    void mergeTeams()
    {
        TeamList teams(&load({{u"45001"_s, u"Hawks"_s, {u"4 Sato"_s}, u"Hawkz"_s, {u"7 Ito"_s}},
                              {u"45002"_s, u"Hawkz"_s, {u"5 Kato"_s}, u"Owls"_s, {}},
                              {u"45003"_s, u"Hawks"_s, {u"4 Sato"_s}, u"Owls"_s, {}}}));
        TGTeam* hawks = team(teams, u"Hawks"_s);
        TGTeam* hawkz = team(teams, u"Hawkz"_s);
        // Merging a team into itself changes nothing.
        teams.MergeTeams(hawks, hawks);
        QCOMPARE(teams.Count(), 3);
        // Hawkz's games and members move to Hawks; Hawkz leaves the list while its object stays
        // readable.
        teams.MergeTeams(hawks, hawkz);
        QCOMPARE(names(teams), (QStringList{u"Hawks"_s, u"Owls"_s}));
        QVERIFY(!teams.Contains(hawkz));
        QCOMPARE(hawkz->GetName(), u"Hawkz"_s); // merged away, still alive
        // The game they met in has both sides named Hawks and stands twice.
        QCOMPARE(listings(*hawks), (QStringList{u"45001:A:4 Sato"_s, u"45001:B:7 Ito"_s, u"45002:A:5 Kato"_s,
                                                u"45003:A:4 Sato"_s}));
        // The merged team's sides in the games now carry the name Hawks.
        QCOMPARE(m_games->At(1)->sideA.GetName(), u"Hawks"_s);
        // Members join sorted by number.
        QCOMPARE(members(hawks->Members()), (QStringList{u"4 Sato"_s, u"5 Kato"_s, u"7 Ito"_s}));
        // Merging a team no longer listed adds nothing.
        teams.MergeTeams(hawks, hawkz); // no longer in the list
        QCOMPARE(listings(*hawks).size(), 4);
    }

    // Games of one date keep the order of their teams, A's first, then each merged team's in turn; so
    // do members of one number. Merging one by one and at once end alike.
    void mergeTeamsKeepsTheOrder_data()
    {
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("one by one") << false;
        QTest::newRow("at once") << true;
    }

    void mergeTeamsKeepsTheOrder()
    {
        QFETCH(bool, atOnce);
        // Teams interleave over two dates in load order, so the order kept within a date can be
        // seen.
        TeamList teams(&load({{u"45002"_s, u"C"_s, {u"4 Kato"_s}, u"X"_s, {}},
                              {u"45001"_s, u"B"_s, {u"4 Ito"_s}, u"X"_s, {}},
                              {u"45002"_s, u"A"_s, {u"4 Sato"_s}, u"X"_s, {}},
                              {u"45001"_s, u"A"_s, {u"7 Sato"_s}, u"X"_s, {}},
                              {u"45002"_s, u"B"_s, {u"4 Ito"_s, u"2 Mori"_s}, u"X"_s, {}},
                              {u"45001"_s, u"C"_s, {u"7 Sato"_s}, u"X"_s, {}}}));
        TGTeam* a = team(teams, u"A"_s);
        TGTeam* b = team(teams, u"B"_s);
        TGTeam* c = team(teams, u"C"_s);
        if (atOnce) {
            // The self entry and the repeated B are passed over; the result must equal the two
            // single merges.
            teams.MergeTeams(a, {b, a, c, b});
        } else {
            teams.MergeTeams(a, b);
            teams.MergeTeams(a, c);
        }
        QCOMPARE(names(teams), (QStringList{u"X"_s, u"A"_s}));
        // 45001 lists A's game, then B's, then C's; 45002 likewise.
        QCOMPARE(listings(*a),
                 (QStringList{u"45001:A:7 Sato"_s, u"45001:A:4 Ito"_s, u"45001:A:7 Sato"_s,
                              u"45002:A:4 Sato"_s, u"45002:A:4 Ito,2 Mori"_s, u"45002:A:4 Kato"_s}));
        // Members numbered 4 keep the order A, B, C: Sato, Ito, Kato.
        QCOMPARE(members(a->Members()),
                 (QStringList{u"2 Mori"_s, u"4 Sato"_s, u"4 Ito"_s, u"4 Kato"_s, u"7 Sato"_s}));
    }

    void mergePlayer()
    {
        TeamList teams(&load({{u"45001"_s, u"Hawks"_s, {u"4 Sato"_s, u"14 Sato"_s}, u"Owls"_s, {}},
                              {u"45002"_s, u"Hawks"_s, {u"14 Sato"_s}, u"Owls"_s, {u"14 Sato"_s}}}));
        TGTeam* hawks = team(teams, u"Hawks"_s);
        TStatPlayer* four = hawks->Members().At(0);
        TStatPlayer* fourteen = hawks->Members().At(1);
        // Set on the record kept, so the checks below show that merged entries take its starter
        // flag and position.
        four->starter = 1;
        four->position = u"C"_s;
        // Entries of 14 Sato on Hawks' sides take 4 Sato's identity and the member 14 Sato goes.
        hawks->MergePlayer(*four, *fourteen);
        QCOMPARE(members(hawks->Members()), QStringList{u"4 Sato"_s});
        // Both of the first game's entries now carry 4's identity, each with its own counters.
        QCOMPARE(listings(*hawks), (QStringList{u"45001:A:4 Sato,4 Sato"_s, u"45002:A:4 Sato"_s}));
        const TStatPlayer* merged = m_games->At(1)->sideA.Players().At(0);
        QCOMPARE(merged->kind, kIdentityKind);
        QCOMPARE(merged->IsStarter(), 1);
        QCOMPARE(merged->GetPosition(), u"C"_s);
        // Counters stay each entry's own: 2 points from its game.
        QCOMPARE(merged->counters[kTwoMadePoints], 2);
        // The opponents' player of the same identity is not the team's.
        QCOMPARE(m_games->At(1)->sideB.Players().At(0)->GetNumber(), u"14"_s);
        // Merging a member into itself changes nothing.
        hawks->MergePlayer(*four, *four);
        QCOMPARE(hawks->Members().Count(), 1);
        // Merged on: the entries are found under their new identity, the first of a side's two only.
        hawks->MergePlayer(player(u"40"_s, u"Sato"_s), *four);
        QCOMPARE(listings(*hawks), (QStringList{u"45001:A:40 Sato,4 Sato"_s, u"45002:A:40 Sato"_s}));
    }

    void intraSquadGameUsesEachSide()
    {
        TeamList teams(&load({{u"45001"_s, u"Owls"_s, {u"4 Sato"_s}, u"Owls"_s, {u"7 Ito"_s}}}));
        TGTeam* owls = team(teams, u"Owls"_s);
        QCOMPARE(members(owls->Members()), (QStringList{u"4 Sato"_s, u"7 Ito"_s}));
        // In an intra-squad game the merge reaches both sides, so Ito's entry on side B becomes 4
        // Sato.
        owls->MergePlayer(*owls->Members().At(0), *owls->Members().At(1));
        QCOMPARE(listings(*owls), (QStringList{u"45001:A:4 Sato"_s, u"45001:B:4 Sato"_s}));
        // Rename changes the name of both sides.
        owls->Rename(u"Hoots"_s);
        QCOMPARE(m_games->At(0)->sideA.GetName(), u"Hoots"_s);
        QCOMPARE(m_games->At(0)->sideB.GetName(), u"Hoots"_s);
    }

    void renameAndDelete()
    {
        TeamList teams(&load({{u"45001"_s, u"Hawks"_s, {u"4 Sato"_s}, u"Owls"_s, {}},
                              {u"45002"_s, u"Owls"_s, {}, u"Hawks"_s, {u"4 Sato"_s}}}));
        TGTeam* hawks = team(teams, u"Hawks"_s);
        // Renaming onto another team's name leaves two teams of that name; nothing merges.
        hawks->Rename(u"Owls"_s);
        QCOMPARE(names(teams), (QStringList{u"Owls"_s, u"Owls"_s}));
        QCOMPARE(listings(*hawks), (QStringList{u"45001:A:4 Sato"_s, u"45002:A:"_s}));
        // At(1) is the first Owls team.
        TGTeam* owls = teams.At(1);
        teams.DeleteTeam(owls);
        QCOMPARE(teams.Count(), 1);
        // Deleting a team no longer listed does nothing.
        teams.DeleteTeam(owls);
        QCOMPARE(teams.Count(), 1);
        // The games keep their sides and players.
        QCOMPARE(m_games->At(1)->sideB.Players().Count(), 1);
        // Deleting a member leaves the games' player entries alone.
        hawks->Members().DeleteMember(*hawks->Members().At(0));
        QCOMPARE(hawks->Members().Count(), 0);
        QCOMPARE(m_games->At(0)->sideA.Players().Count(), 1);
    }
};

QTEST_MAIN(tst_season)
#include "tst_season.moc"
