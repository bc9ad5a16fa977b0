/*
 * Runs the merge-and-delete dialog over the main window's tree. In team mode both lists hold the
 * root's team nodes; in member mode they hold the members of the team chosen in the combo box.
 * Each list row carries its tree node's pointer, so one row index maps to one node in both lists.
 * Merges and deletes act on those nodes through the team objects, then the nodes are removed from
 * the tree and the lists are refilled. A guard flag keeps the dialog's own check changes from
 * running the rules meant for the user's clicks, and the radio group either leaves checking to the
 * user, one target at a time, or pre-checks groups of members with equal names or numbers.
 */
#include "hoopledger/TMarge.h"

#include <algorithm>

#include <QCollator>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include "hoopledger/TMainForm.h"
#include "hoopledger/TOption.h"
#include "hoopledger/Teamlist.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Named.h"
#include "platform/RadioGroup.h"

namespace hoopledger {

namespace {

using platform::named;

// Set by the constructor and cleared only by the destructor of that same dialog, so an earlier
// dialog's destruction does not wipe a later dialog's pointer.
TMarge* g_marge = nullptr;

// The full dialog is 460 by 160 + 296 = 456; team mode hides the upper panel and shrinks the
// dialog to 296.
constexpr int kWidth = 460;
constexpr int kPanel2Height = 160;
constexpr int kPanel1Height = 296;

// Reads back a node pointer stored by valueOf; rows and combo entries hold plain addresses, which
// point at live nodes only while those nodes are still in the tree.
QTreeWidgetItem* nodeOf(const QVariant& value)
{
    return reinterpret_cast<QTreeWidgetItem*>(value.value<quintptr>());
}

// Packs a node pointer into a QVariant as an integer, the form in which rows and combo entries
// keep their node.
QVariant valueOf(QTreeWidgetItem* node)
{
    return QVariant::fromValue(reinterpret_cast<quintptr>(node));
}

// The team object the main window keeps as the node's data; the cast assumes a team node is
// passed.
TGTeam* teamOf(const QTreeWidgetItem* node)
{
    return static_cast<TGTeam*>(TMainForm::nodeData(node));
}

} // namespace

// The global dialog pointer, for code outside the dialog that needs the open instance.
TMarge* Marge()
{
    return g_marge;
}

// Builds both panels at fixed positions and wires the controls; the mode only takes effect when
// the dialog is first shown, in FormActivate.
TMarge::TMarge(TMainForm* owner, int mode) : QDialog(owner), m_owner(owner), m_mode(mode)
{
    setObjectName(QStringLiteral("Marge"));
    setWindowTitle(QStringLiteral("合体・削除"));
    setFont(platform::defaultFormFont());
    setFixedSize(kWidth, kPanel2Height + kPanel1Height);

    Panel2 = named(new QWidget(this), "Panel2");
    Panel2->setGeometry(0, 0, kWidth, kPanel2Height);
    ComboBox1 = named(new QComboBox(Panel2), "ComboBox1");
    ComboBox1->setGeometry(8, 8, 260, 22);
    RadioGroup1 = named(new platform::RadioGroup(QStringLiteral("合体方法"), Panel2), "RadioGroup1");
    RadioGroup1->setGeometry(8, 36, kWidth - 16, 100);
    RadioGroup1->SetItems({QStringLiteral("個別にチェックを入れて合体する"),
                           QStringLiteral("名前で合体する(自動)"),
                           QStringLiteral("名前で合体する(自動)(スペースは無視する）"),
                           QStringLiteral("番号で合体する(自動)")});
    // Manual matches the initial m_method, so the radio and the check rules start in step.
    RadioGroup1->SetItemIndex(kManual);
    Label4 =
        named(new QLabel(QStringLiteral("自動の場合、合体先のチェックの変更は可能です"), Panel2), "Label4");
    Label4->setGeometry(12, 138, kWidth - 24, 18);

    Panel1 = named(new QWidget(this), "Panel1");
    Panel1->setGeometry(0, kPanel2Height, kWidth, kPanel1Height);
    Label2 = named(new QLabel(QStringLiteral("合体元/削除"), Panel1), "Label2");
    Label2->setGeometry(8, 4, 184, 16);
    Label3 = named(new QLabel(QStringLiteral("合体先"), Panel1), "Label3");
    Label3->setGeometry(268, 4, 184, 16);
    // Both lists are built alike, and every check change in them, from the user or from code,
    // reaches listChanged together with the list it came from.
    auto makeList = [this](const char* name, int x) {
        auto* list = named(new QListWidget(Panel1), name);
        list->setGeometry(x, 22, 184, 230);
        connect(list, &QListWidget::itemChanged, this,
                [this, list](QListWidgetItem* item) { listChanged(list, item); });
        return list;
    };
    CheckListBox1 = makeList("CheckListBox1", 8);
    CheckListBox2 = makeList("CheckListBox2", 268);
    Label1 = named(new QLabel(QStringLiteral("Marge"), Panel1), "Label1");
    Label1->setGeometry(196, 104, 68, 16);
    Label1->setAlignment(Qt::AlignCenter);
    BitBtn1 = named(new QPushButton(QStringLiteral("⇒"), Panel1), "BitBtn1");
    BitBtn1->setGeometry(202, 124, 56, 28);
    Button1 = named(new QPushButton(QStringLiteral("削除(&D)"), Panel1), "Button1");
    Button1->setGeometry(8, 262, 90, 25);
    CancelBtn = named(new QPushButton(QStringLiteral("Close"), Panel1), "CancelBtn");
    CancelBtn->setGeometry(kWidth - 98, 262, 90, 25);

    // activated fires only on the user's choice, not on setCurrentIndex, so FormActivate has to
    // fill the member lists itself.
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    RadioGroup1->OnClick = [this] { RadioGroup1Click(); };
    connect(BitBtn1, &QPushButton::clicked, this, &TMarge::BitBtn1Click);
    connect(Button1, &QPushButton::clicked, this, &TMarge::Button1Click);
    // Close and Escape both end with mrCancel; merges and deletes are applied as they happen, so
    // closing undoes nothing.
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(platform::mrCancel); });

    g_marge = this;
}

TMarge::~TMarge()
{
    if (g_marge == this)
        g_marge = nullptr;
}

void TMarge::reject()
{
    done(platform::mrCancel);
}

// Every show calls FormActivate, which does its work only the first time.
void TMarge::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TMarge::FormActivate()
{
    // Laid out and filled once: the dialog lives for one use.
    if (m_laidOut)
        return;
    m_laidOut = true;
    // Team mode offers no team choice and no deletion: the lower panel moves to the top, and the
    // dialog loses the upper panel's height, 456 - 160 = 296.
    if (m_mode != kMembers) {
        ComboBox1->hide();
        Button1->hide();
        Label2->setText(QStringLiteral("合体元"));
        Panel1->move(0, Panel2->y());
        Panel1->show();
        Panel2->hide();
        setFixedSize(width(), height() - Panel2->height());
        FillTeamLists();
        return;
    }
    ComboBox1->show();
    Button1->show();
    Panel1->show();
    Panel2->show();
    Label2->setText(QStringLiteral("合体元/削除"));
    ComboBox1->clear();
    QTreeWidget* tree = m_owner->TreeView1;
    // Only the first top-level item serves as the root; its children are the teams offered in the
    // combo box.
    QTreeWidgetItem* root = tree->topLevelItemCount() > 0 ? tree->topLevelItem(0) : nullptr;
    for (int i = 0; root && i < root->childCount(); ++i)
        ComboBox1->addItem(root->child(i)->text(0), valueOf(root->child(i)));
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    const QList<QTreeWidgetItem*> selected = tree->selectedItems();
    QTreeWidgetItem* node = selected.isEmpty() ? nullptr : selected.first();
    // A selected personal-totals or member node stands for its team, so the combo starts on the
    // team the user was looking at; any other selection leaves the first team chosen.
    const int kind = m_owner->GetViewKind(node);
    if (kind == kPersonalTotalsView || kind == kMemberView)
        node = node->parent();
    if (node && (kind == kTeamView || kind == kPersonalTotalsView || kind == kMemberView)) {
        const int index = ComboBox1->findData(valueOf(node));
        if (index >= 0)
            ComboBox1->setCurrentIndex(index);
    }
    // Filled here because the programmatic choice above emits no activated signal.
    FillMemberLists(chosenTeamNode());
}

QTreeWidgetItem* TMarge::chosenTeamNode() const
{
    return ComboBox1->currentIndex() >= 0 ? nodeOf(ComboBox1->currentData()) : nullptr;
}

void TMarge::clearLists()
{
    // The flag is restored to its earlier value rather than to false, so a caller that had already
    // set it keeps it set.
    const bool changing = std::exchange(m_changing, true);
    CheckListBox1->clear();
    CheckListBox2->clear();
    m_changing = changing;
}

void TMarge::setRows(const QList<QTreeWidgetItem*>& nodes)
{
    clearLists();
    // Locale-aware, case-insensitive order, and stable, so equal texts keep the tree's order. For
    // example, 'b', 'A', 'a' becomes 'A', 'a', 'b'.
    QList<QTreeWidgetItem*> sorted = nodes;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&collator](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
                         return collator.compare(a->text(0), b->text(0)) < 0;
                     });
    // Old row numbers no longer name the same nodes.
    m_lastTargetRow = -1;
    const bool changing = std::exchange(m_changing, true);
    for (QTreeWidgetItem* node : sorted) {
        // One item per node in each list, in the same order, which keeps row i the same node in
        // both lists.
        for (QListWidget* list : {CheckListBox1, CheckListBox2}) {
            auto* item = new QListWidgetItem(node->text(0), list);
            item->setData(Qt::UserRole, valueOf(node));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    m_changing = changing;
}

void TMarge::FillTeamLists()
{
    QTreeWidget* tree = m_owner->TreeView1;
    QTreeWidgetItem* root = tree->topLevelItemCount() > 0 ? tree->topLevelItem(0) : nullptr;
    QList<QTreeWidgetItem*> teams;
    for (int i = 0; root && i < root->childCount(); ++i)
        teams << root->child(i);
    setRows(teams);
    // The team selected in the tree starts checked as the source, with its target box left clear.
    const QList<QTreeWidgetItem*> selected = tree->selectedItems();
    for (int row = 0; !selected.isEmpty() && row < CheckListBox1->count(); ++row) {
        if (RowNode(row) != selected.first())
            continue;
        SetChecked(CheckListBox1, row, true);
        SetChecked(CheckListBox2, row, false);
        CheckListBox1->setCurrentRow(row);
        CheckListBox2->setCurrentRow(row);
    }
}

void TMarge::FillMemberLists(QTreeWidgetItem* node)
{
    // Accepts a team node or any node under it: a personal-totals or member node is raised to its
    // parent before the members are listed.
    const int kind = m_owner->GetViewKind(node);
    if (node && (kind == kPersonalTotalsView || kind == kMemberView))
        node = node->parent();
    QList<QTreeWidgetItem*> members;
    // Only a team node has members: the root, no node or a stale one lists nothing.
    if (node && m_owner->GetViewKind(node) == kTeamView) {
        // Members are taken from child index 1 on; child 0 is never listed.
        for (int i = 1; i < node->childCount(); ++i)
            members << node->child(i);
    }
    setRows(members);
}

void TMarge::ComboBox1Change()
{
    // With no team in the combo box, the lists keep their rows.
    if (QTreeWidgetItem* node = chosenTeamNode())
        FillMemberLists(node);
}

QTreeWidgetItem* TMarge::RowNode(int row) const
{
    const QListWidgetItem* item = CheckListBox1->item(row);
    return item ? nodeOf(item->data(Qt::UserRole)) : nullptr;
}

bool TMarge::Checked(const QListWidget* list, int row) const
{
    const QListWidgetItem* item = list->item(row);
    return item && item->checkState() == Qt::Checked;
}

void TMarge::SetChecked(QListWidget* list, int row, bool checked)
{
    QListWidgetItem* item = list->item(row);
    if (!item)
        return;
    const bool changing = std::exchange(m_changing, true);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    m_changing = changing;
}

void TMarge::listChanged(QListWidget* list, QListWidgetItem* item)
{
    // Changes made by the dialog itself are ignored, so only user clicks reach the rules below.
    if (m_changing)
        return;
    if (list == CheckListBox1)
        CheckListBox1ClickCheck();
    else
        CheckListBox2ClickCheck(list->row(item));
}

void TMarge::CheckListBox1ClickCheck()
{
    // A source cannot also be a target: a row checked on the left clears the same row on the
    // right. Every row is scanned, not only the clicked one.
    for (int row = 0; row < CheckListBox1->count(); ++row) {
        if (Checked(CheckListBox1, row) && Checked(CheckListBox2, row))
            SetChecked(CheckListBox2, row, false);
    }
}

void TMarge::CheckListBox2ClickCheck(int row)
{
    // The reverse rule: a row checked as a target stops being a source.
    for (int r = 0; r < CheckListBox2->count(); ++r) {
        if (Checked(CheckListBox1, r) && Checked(CheckListBox2, r))
            SetChecked(CheckListBox1, r, false);
    }
    if (m_method != kManual)
        return;
    // One target at most: the row just checked.
    const bool checked = Checked(CheckListBox2, row);
    for (int r = 0; r < CheckListBox2->count(); ++r) {
        if (r != row)
            SetChecked(CheckListBox2, r, false);
    }
    // Holds the row of the target just chosen, or -1 after the user clears it. For example,
    // checking row 3 while row 1 is checked clears row 1 and stores 3.
    m_lastTargetRow = checked ? row : -1;
}

// The player behind a row, or null when the row has no node or its node is not a member node.
TStatPlayer* TMarge::rowMember(int row) const
{
    QTreeWidgetItem* node = RowNode(row);
    return node && m_owner->GetViewKind(node) == kMemberView
               ? static_cast<TStatPlayer*>(TMainForm::nodeData(node))
               : nullptr;
}

QString TMarge::StripSpaces(const QString& text)
{
    // On the decoded text: a full-width space is one character, never half of another one's bytes.
    QString stripped = text;
    stripped.remove(QLatin1Char(' '));
    stripped.remove(QChar(0x3000));
    return stripped;
}

// The matching key of a row's member for an automatic method; manual, or a row without a member,
// gives an empty key.
QString TMarge::key(int method, int row) const
{
    const TStatPlayer* member = rowMember(row);
    if (!member)
        return {};
    switch (method) {
    case kByName:
        return member->GetName();
    case kByNameWithoutSpaces:
        return StripSpaces(member->GetName());
    case kByNumber:
        return member->GetNumber();
    default:
        return {};
    }
}

void TMarge::RadioGroup1Click()
{
    const int chosen = RadioGroup1->ItemIndex();
    bool anyChecked = false;
    // Stops at the first row checked in either list.
    for (int row = 0; row < CheckListBox1->count() && !anyChecked; ++row)
        anyChecked = Checked(CheckListBox1, row) || Checked(CheckListBox2, row);
    if (anyChecked &&
        platform::dialogs().messageBox(QStringLiteral("全てのチェックを初期化します。よろしいですか？"),
                                       kCaption, platform::Buttons::YesNo) != platform::mrYes) {
        // The checks were made for the method in force: it stays in force.
        RadioGroup1->SetItemIndex(m_method);
        return;
    }
    // A radio with no item chosen counts as manual. From here every check is cleared and the new
    // method takes over.
    m_method = chosen < 0 ? kManual : chosen;
    for (int row = 0; row < CheckListBox1->count(); ++row) {
        SetChecked(CheckListBox1, row, false);
        SetChecked(CheckListBox2, row, false);
    }
    m_lastTargetRow = -1;
    if (m_method == kManual)
        return;
    // Each group of equal keys: its last row the target, the others sources. Grouped by a hash of the
    // keys, as pairing each row with those after it would take the square of the rows.
    QHash<QString, std::size_t> groupOf;
    std::vector<std::vector<int>> groups;
    // Rows without a member are skipped. groups keeps keys in order of first appearance, each key
    // with its rows in list order.
    for (int row = 0; row < CheckListBox1->count(); ++row) {
        if (!rowMember(row))
            continue;
        const QString rowKey = key(m_method, row);
        auto it = groupOf.constFind(rowKey);
        if (it == groupOf.cend()) {
            it = groupOf.insert(rowKey, groups.size());
            groups.emplace_back();
        }
        groups[*it].push_back(row);
    }
    // For example, keys A, B, A, C, A in rows 0 to 4 give group A = {0, 2, 4}: rows 0 and 2 are
    // checked as sources and row 4 as target, while B and C stay unchecked. SetChecked bypasses
    // the check rules, so the several targets set here all stay checked.
    for (const std::vector<int>& group : groups) {
        if (group.size() < 2)
            continue;
        for (std::size_t i = 0; i + 1 < group.size(); ++i)
            SetChecked(CheckListBox1, group[i], true);
        SetChecked(CheckListBox2, group.back(), true);
    }
}

// Automatic merging applies only to members; team mode always merges by hand into the one checked
// target.
void TMarge::BitBtn1Click()
{
    if (m_mode == kMembers && m_method != kManual)
        AutoMerge();
    else
        ManualMerge();
}

void TMarge::ManualMerge()
{
    // The last checked target row wins; with none, RowNode(-1) is null and nothing happens.
    int targetRow = -1;
    for (int row = 0; row < CheckListBox2->count(); ++row) {
        if (Checked(CheckListBox2, row))
            targetRow = row;
    }
    QTreeWidgetItem* target = RowNode(targetRow);
    if (!target)
        return;
    // The nodes first: merged rows' nodes are deleted on the way.
    QList<QTreeWidgetItem*> sources;
    for (int row = 0; row < CheckListBox1->count(); ++row) {
        // The target is left out in case it is also checked on the left.
        if (Checked(CheckListBox1, row) && RowNode(row) != target)
            sources << RowNode(row);
    }
    // Members merge only within the target's own team; a source whose node has another parent or
    // no player data is skipped, and its node is kept.
    if (m_mode == kMembers) {
        auto* into = rowMember(targetRow);
        TGTeam* team = teamOf(target->parent());
        if (!into || !team)
            return;
        std::vector<const TStatPlayer*> members;
        QList<QTreeWidgetItem*> merged;
        for (QTreeWidgetItem* node : sources) {
            auto* member = static_cast<TStatPlayer*>(TMainForm::nodeData(node));
            if (node->parent() != target->parent() || !member)
                continue;
            members.push_back(member);
            merged << node;
        }
        // The team combines the players first; only the merged nodes are then deleted from the
        // tree.
        team->MergePlayers(*into, members);
        for (QTreeWidgetItem* node : merged)
            m_owner->DeleteTreeNode(node);
        // Rows now point at deleted nodes, so the lists are rebuilt for the team in the combo box.
        FillMemberLists(chosenTeamNode());
        return;
    }
    TeamList* teams = m_owner->Teams();
    TGTeam* into = teamOf(target);
    if (!teams || !into)
        return;
    std::vector<TGTeam*> merged;
    for (QTreeWidgetItem* node : sources)
        merged.push_back(teamOf(node));
    // The team list folds the sources into the target before their nodes leave the tree.
    teams->MergeTeams(into, merged);
    for (QTreeWidgetItem* node : sources)
        m_owner->DeleteTreeNode(node);
    // The target's member nodes are rebuilt to show the players it took over, and then the team
    // lists are refilled from the tree.
    m_owner->RefreshMemberNodes(target, true);
    FillTeamLists();
}

void TMarge::AutoMerge()
{
    // The checked sources by key, top to bottom, taken before any merged row's node is deleted.
    QHash<QString, std::vector<int>> sources;
    for (int s = 0; s < CheckListBox1->count(); ++s) {
        if (Checked(CheckListBox1, s) && rowMember(s))
            sources[key(m_method, s)].push_back(s);
    }
    QTreeWidgetItem* lastTarget = nullptr;
    // Each checked target, top to bottom, takes the sources that share its key. Rows keep their
    // numbers through the loop because the lists are only refilled at the end.
    for (int t = 0; t < CheckListBox2->count(); ++t) {
        if (!Checked(CheckListBox2, t))
            continue;
        QTreeWidgetItem* targetNode = RowNode(t);
        TStatPlayer* target = rowMember(t);
        TGTeam* team = target ? teamOf(targetNode->parent()) : nullptr;
        if (team) {
            // operator[] gives an empty list for a key with no sources, so such a target merges
            // nothing.
            std::vector<int>& rows = sources[key(m_method, t)];
            std::vector<const TStatPlayer*> members;
            std::vector<int> merged;
            // A row checked in both lists is no source of its own target, but stays one for the next.
            std::vector<int> kept;
            for (int s : rows) {
                if (RowNode(s) == targetNode) {
                    kept.push_back(s);
                    continue;
                }
                members.push_back(rowMember(s));
                merged.push_back(s);
            }
            team->MergePlayers(*target, members);
            for (int s : merged) {
                m_owner->DeleteTreeNode(RowNode(s));
                SetChecked(CheckListBox1, s, false);
            }
            // What is left replaces the key's sources, so a later target with the same key gets
            // only the kept rows. For example, with sources {0, 2} and target 4 under one key,
            // rows 0 and 2 merge into row 4, are deleted and unchecked, and the key's list ends
            // empty.
            rows = std::move(kept);
        }
        // Cleared even when nothing merged, so the checks that remain show only rows that were not
        // handled.
        SetChecked(CheckListBox2, t, false);
        lastTarget = targetNode;
    }
    // With no target checked, the lists stay as they were.
    if (lastTarget)
        FillMemberLists(lastTarget);
}

void TMarge::Button1Click()
{
    // Deletion belongs to member mode; its button is hidden for teams.
    if (m_mode != kMembers)
        return;
    // Rows checked on the left that hold members, in list order; checks on the right play no part.
    QList<QTreeWidgetItem*> doomed;
    for (int row = 0; row < CheckListBox1->count(); ++row) {
        if (Checked(CheckListBox1, row) && rowMember(row))
            doomed << RowNode(row);
    }
    // Each team's members taken out of its list at once, in the order of the rows.
    std::vector<std::pair<TGTeam*, std::vector<const TStatPlayer*>>> byTeam;
    for (QTreeWidgetItem* node : doomed) {
        TGTeam* team = teamOf(node->parent());
        if (!team)
            continue;
        // A new entry starts only when the team differs from the previous row's, so adjacent rows
        // of one team are deleted in one call.
        if (byTeam.empty() || byTeam.back().first != team)
            byTeam.emplace_back(team, std::vector<const TStatPlayer*>());
        byTeam.back().second.push_back(static_cast<TStatPlayer*>(TMainForm::nodeData(node)));
    }
    // Players leave the team objects before their nodes leave the tree.
    for (const auto& [team, members] : byTeam)
        team->Members().DeleteMembers(members);
    for (QTreeWidgetItem* node : doomed)
        m_owner->DeleteTreeNode(node);
    // The team the dialog shows, not the tree's selection: that may have been one of the deleted nodes.
    FillMemberLists(chosenTeamNode());
}

} // namespace hoopledger
