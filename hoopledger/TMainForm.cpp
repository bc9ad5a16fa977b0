/*
 * The main window of the statistics program: a tree of all games, teams, each team's totals and
 * its members on the left, and on the right a heading label, a date range, a grid and a count
 * line. Showing the window queues FormActivate, which checks the scoring program beside this one
 * and may load the game folder; loadGames builds a TGameList from the files, a TeamList from it,
 * then the tree and the game list. Tree nodes hold raw pointers to team and member records, so the
 * tree and grid are always cleared before the lists are freed. A click on a node is handled after
 * the click finishes, choosing the grid's view by the node's depth; the save commands write the
 * grid's view, or every view of one team, as HTML pages.
 */
#include "hoopledger/TMainForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "hoopledger/TAboutBox.h"
#include "hoopledger/TOption.h"
#include "hoopledger/TSaveHtmlDlg.h"
#include "hoopledger/Teamlist.h"
#include "hoopledger/Tgamelist.h"
#include "hoopledger/Tsavehtmlx.h"
#include "platform/DateTime.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Named.h"
#include "platform/Shell.h"
#include "platform/StringGrid.h"
#include "platform/Version.h"
#include "platform/WaitCursor.h"

namespace hoopledger {

namespace {

using platform::named;

// The scoring program's file name; the constructor looks for it in this program's own folder.
const QString kScoreProgramName = QStringLiteral("Hooptally");
// The oldest scoring program that can be started on a game of the list.
constexpr platform::FileVersion kOldestScoreProgram{2, 2, 8, 0};
// Shown in red in Label1 when CheckScoreProgram returns 1.
const QString kProbeWarning = QStringLiteral(
    "フープタリーソフトに問題があります【バージョンアップが古い】【同じフォルダに入ってない】");
// Shown when any loaded game has no statistics block (hasStats false), whether or not the date
// range shows that game.
const QString kOldFileWarning =
    QStringLiteral("古いバージョンのフープタリで、書き込まれたgameファイルがあります");
// Asked before a load replaces what is loaded: by FileOpen1Execute only when games are loaded, by
// OptionO2Click after every accepted option change.
const QString kResetQuestion = QStringLiteral("初期状態に戻しますよろしいですか？");
const QString kGameFilter = QStringLiteral("game(*.game)|*.game|すべてのファイル (*.*)|*.*");
const QString kRootText = QStringLiteral("全試合");
// The text of each team's first child. That child carries the team's pointer, not a member's, and
// GetViewKind tells it from members by its place.
const QString kTotalsNodeText = QStringLiteral("個人ﾄｰﾀﾙ一覧");
const QString kTreeHint = QStringLiteral("ドラッグ＆ドロップでチームやプレイヤの合体が出来ます");
// The most damaged files named in the message after a load; the rest are counted.
constexpr int kDamagedNamesShown = 20;
// How often a long load lets the window draw itself.
constexpr int kRedrawIntervalMs = 100;

// Stores the record's pointer as a quintptr in column 0's Qt::UserRole, where nodeData reads it
// back. The node does not own the record: ClearLists empties the tree before it frees the records.
QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& text, void* data)
{
    auto* node = new QTreeWidgetItem(parent, QStringList{text});
    node->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(data)));
    return node;
}

// Gives "name[number]", e.g. a member A with number 7 gives "A[7]". RefreshMemberNodes compares
// these texts to decide whether a team's children are still current.
QString memberText(const TStatPlayer* member)
{
    return member->GetName() + QLatin1Char('[') + member->GetNumber() + QLatin1Char(']');
}

} // namespace

// With an empty programPath the running program's own path is used. FormCreate runs last because
// it sets the date pickers built just before it.
TMainForm::TMainForm(QWidget* parent, const QString& programPath) : QMainWindow(parent)
{
    const QString program = programPath.isEmpty() ? QCoreApplication::applicationFilePath() : programPath;
    m_scoreProgramPath = QFileInfo(program).absoluteDir().filePath(kScoreProgramName);

    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Hoopledger"));
    setFont(platform::defaultFormFont());
    resize(1000, 640);

    buildMenus();
    buildToolBar();
    Splitter3 = named(new QSplitter(Qt::Horizontal, this), "Splitter3");
    buildTree(Splitter3);
    auto* right = new QWidget(Splitter3);
    buildRightPane(right);
    // Only the right pane takes extra width when the window is resized.
    Splitter3->setStretchFactor(0, 0);
    Splitter3->setStretchFactor(1, 1);
    Splitter3->setSizes({220, 780});
    setCentralWidget(Splitter3);
    named(statusBar(), "StatusBar");
    FormCreate();
}

TMainForm::~TMainForm()
{
    // The views drop their pointers before the records go.
    ClearLists();
}

// Each action gets an object name and a shortcut (none by default) and is connected to a handler
// on this window. PopupMenu1 is the menu that buildTree's context-menu handler opens.
void TMainForm::buildMenus()
{
    auto action = [this](QMenu* menu, const char* name, const QString& text, void (TMainForm::*handler)(),
                         const QKeySequence& shortcut = {}) {
        QAction* item = named(menu->addAction(text), name);
        item->setShortcut(shortcut);
        connect(item, &QAction::triggered, this, handler);
        return item;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    FileOpen1 = action(file, "FileOpen1", QStringLiteral("開く(&O)..."), &TMainForm::FileOpen1Execute,
                       QKeySequence(Qt::CTRL | Qt::Key_O));
    FileSave1 = action(file, "FileSave1", QStringLiteral("選択項目保存(&S)"), &TMainForm::FileSave1Execute,
                       QKeySequence(Qt::CTRL | Qt::Key_S));
    FileSaveAsItem = action(file, "FileSaveAsItem", QStringLiteral("チーム全データ保存(&A)..."),
                            &TMainForm::FileSaveAsItemClick, QKeySequence(Qt::CTRL | Qt::Key_A));
    file->addSeparator();
    FileExit1 = action(file, "FileExit1", QStringLiteral("終了(&X)"), &TMainForm::FileExit1Execute);
    QMenu* merge = menuBar()->addMenu(QStringLiteral("マージ(&M)"));
    T1 = action(merge, "T1", QStringLiteral("チーム(&T)"), &TMainForm::T1Click);
    P1 = action(merge, "P1", QStringLiteral("選手(&P)"), &TMainForm::P1Click);
    QMenu* option = menuBar()->addMenu(QStringLiteral("Option(&O)"));
    OptionO2 = action(option, "OptionO2", QStringLiteral("Option(&O)"), &TMainForm::OptionO2Click);
    QMenu* help = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    HelpAbout1 =
        action(help, "HelpAbout1", QStringLiteral("バージョン情報(&A)..."), &TMainForm::HelpAbout1Execute);

    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    M1 = action(PopupMenu1, "M1", QStringLiteral("編集(&E)"), &TMainForm::M1Click);
    D1 = action(PopupMenu1, "D1", QStringLiteral("削除(&D)"), &TMainForm::D1Click);
    M3 = action(PopupMenu1, "M3", QStringLiteral("合体・削除(&M)"), &TMainForm::M3Click);
    PopupMenu2 = named(new QMenu(this), "PopupMenu2");
    GameDelM = action(PopupMenu2, "GameDelM", QStringLiteral("ゲーム削除(&D)"), &TMainForm::GameDelMClick);
    MemDelM = action(PopupMenu2, "MemDelM", QStringLiteral("メンバー削除"), &TMainForm::MemDelMClick);
}

// Tool buttons run the same handlers as the menu items with the same purpose.
void TMainForm::buildToolBar()
{
    ToolBar1 = named(addToolBar(QString()), "ToolBar1");
    ToolBar1->setMovable(false);
    // Hints are "short|long": the short one on the button, the long one in the status bar.
    auto button = [this](const char* name, QStyle::StandardPixmap icon, const QString& hint,
                         void (TMainForm::*handler)()) {
        // A hint without '|' splits into one part, which is both the button text and the status
        // tip, e.g. "削除". An empty hint gives an empty text.
        const QStringList parts = hint.split(QLatin1Char('|'));
        QAction* item = named(ToolBar1->addAction(style()->standardIcon(icon), parts.first()), name);
        item->setStatusTip(parts.last());
        connect(item, &QAction::triggered, this, handler);
    };
    button("ToolButton1", QStyle::SP_DialogOpenButton, QString(), &TMainForm::FileOpen1Execute);
    button("ToolButton2", QStyle::SP_DialogSaveButton, QStringLiteral("保存|選択情報を保存"),
           &TMainForm::FileSave1Execute);
    button("ToolButton3", QStyle::SP_DriveHDIcon, QStringLiteral("全部保存|チーム情報全てを保存"),
           &TMainForm::FileSaveAsItemClick);
    ToolBar1->addSeparator();
    button("ToolButton4", QStyle::SP_TrashIcon, QStringLiteral("削除"), &TMainForm::ToolButton4Click);
    button("ToolButton5", QStyle::SP_FileDialogListView, QStringLiteral("チーム結合"), &TMainForm::T1Click);
    button("ToolButton6", QStyle::SP_FileDialogDetailedView, QStringLiteral("プレイヤー結合"),
           &TMainForm::P1Click);
}

// The tree is read-only and single-selection. Its items are never edited in place; merges go
// through drag and drop.
void TMainForm::buildTree(QWidget* parent)
{
    TreeView1 = named(new QTreeWidget(parent), "TreeView1");
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeView1->setToolTip(kTreeHint);
    TreeView1->setStatusTip(kTreeHint);
    // A click may re-list the clicked node's siblings: the view is chosen after the click is done
    // with the node.
    auto dispatchLater = [this] { QTimer::singleShot(0, this, &TMainForm::TreeView1DblClick); };
    // Both signals queue the same zero-delay call, which reads the selected node when it runs
    // rather than the item the signal named.
    connect(TreeView1, &QTreeWidget::itemClicked, this, dispatchLater);
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, dispatchLater);
    // Nodes are dragged onto nodes to merge them; the drop itself is handled in eventFilter, so the
    // view never moves or removes an item on its own.
    TreeView1->setDragEnabled(true);
    TreeView1->setAcceptDrops(true);
    TreeView1->setDragDropMode(QAbstractItemView::DragDrop);
    TreeView1->setDefaultDropAction(Qt::CopyAction);
    TreeView1->setAutoScroll(false);
    // Both the viewport and the tree pass their events to this window's eventFilter.
    TreeView1->viewport()->installEventFilter(this);
    TreeView1->installEventFilter(this);
    TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position comes in viewport coordinates and is mapped to the screen for the popup.
    connect(TreeView1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(TreeView1->viewport()->mapToGlobal(pos)); });
}

// The pane stacks the heading label, the date range row with its search button, the grid (which
// takes all spare height) and the count label.
void TMainForm::buildRightPane(QWidget* parent)
{
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    Label1 = named(new QLabel(parent), "Label1");
    Label1->setFont(platform::makeFont(QStringLiteral("ＭＳ Ｐゴシック"), 12, true));
    // A long warning wraps rather than widening the window.
    Label1->setWordWrap(true);
    Label1->setTextFormat(Qt::PlainText); // names from the files are text, never markup
    // With the Ignored horizontal policy, a long text does not set the pane's minimum width.
    Label1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(Label1);

    auto* range = new QHBoxLayout;
    auto makePicker = [parent](const char* name) {
        auto* picker = named(new QDateEdit(parent), name);
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        return picker;
    };
    DateTimePicker1 = makePicker("DateTimePicker1");
    Label2 = named(new QLabel(QStringLiteral("～"), parent), "Label2");
    DateTimePicker2 = makePicker("DateTimePicker2");
    Button1 = named(new QPushButton(QStringLiteral("検索"), parent), "Button1");
    connect(Button1, &QPushButton::clicked, this, &TMainForm::Button1Click);
    range->addWidget(DateTimePicker1);
    range->addWidget(Label2);
    range->addWidget(DateTimePicker2);
    range->addWidget(Button1);
    range->addStretch(1);
    layout->addLayout(range);

    // One fixed header row and no fixed columns. The grid's drawing, mouse and double-click
    // callbacks forward to this window's GridAll handlers, and its viewport's events go to
    // eventFilter.
    GridAll = named(new platform::StringGrid(parent), "GridAll");
    GridAll->SetFixedCols(0);
    GridAll->SetFixedRows(1);
    GridAll->SetLeftCol(0); // without fixed columns the first column is the first one shown
    GridAll->SetDefaultRowHeight(20);
    GridAll->SetOptions(platform::goFixedVertLine | platform::goFixedHorzLine | platform::goVertLine |
                        platform::goHorzLine | platform::goRangeSelect | platform::goColSizing);
    GridAll->OnDrawCell = [this](int col, int row, const QRect& rect, unsigned state) {
        GridAllDrawCell(col, row, rect, state);
    };
    GridAll->OnMouseUp = [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y) {
        GridAllMouseUp(button, modifiers, x, y);
    };
    GridAll->OnDblClick = [this] { GridAllDblClick(); };
    GridAll->viewport()->installEventFilter(this);
    layout->addWidget(GridAll, 1);

    Label3 = named(new QLabel(parent), "Label3");
    layout->addWidget(Label3);
}

// Puts the window in its state before any load. RangeFrom and RangeTo add the two times of day to
// the picker dates, so the range covers its first and last days whole. The wide picker range lets
// every game show until ShowGameList narrows it on the first activation.
void TMainForm::FormCreate()
{
    m_firstActivation = true;
    m_gameList.reset();
    m_teamList.reset();
    m_fromTime = platform::DateTime::encodeTime(0, 0, 0);
    m_toTime = platform::DateTime::encodeTime(23, 59, 59);
    DateTimePicker1->setDate(QDate(1990, 1, 1));
    DateTimePicker2->setDate(QDate(2099, 1, 1));
    m_sortColumn = -1;
    m_sortDirection = 1;
}

// Runs on every show; FormActivate acts only the first time.
void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Run after the window is on screen, so the load draws into a visible window.
    QTimer::singleShot(0, this, &TMainForm::FormActivate);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // A load lets the window draw itself; it must not be closed under it.
    if (m_loading) {
        // The window stays open; the user has to close it again once the load ends.
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

// The order matters. ShowGameList, run by the load, replaces the heading, so the warning is set
// again after it. m_firstActivation is cleared only after the load, because ShowGameList narrows
// the date pickers only while it is set.
void TMainForm::FormActivate()
{
    // A load lets queued events run; a second activation must not start another load inside it.
    if (!m_firstActivation || m_loading)
        return;
    // 1 when the scoring program is missing or too old, 0 otherwise.
    m_probeResult = CheckScoreProgram(m_scoreProgramPath);
    setLabel1(QString());
    if (m_probeResult == 1) {
        setLabel1Red(true);
        setLabel1(kProbeWarning);
    }
    ClearGrid();
    if (Option() && Option()->ReadAtStart()) {
        LoadFolder();
        // The game list's heading would hide the warning at once.
        if (m_probeResult == 1)
            setLabel1(m_oldFileSeen ? kProbeWarning + QStringLiteral("　") + kOldFileWarning : kProbeWarning);
    }
    m_firstActivation = false;
    // Said where the scoring program says it: once the window is up.
    if (Option())
        Option()->tellIfUnreadable();
}

// Returns 1 when the path is not a file, when no version can be read from it, or when its version
// is below kOldestScoreProgram; otherwise 0.
int TMainForm::CheckScoreProgram(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return 1;
    const std::optional<platform::FileVersion> version = platform::GetFileVersion(path);
    return !version || *version < kOldestScoreProgram ? 1 : 0;
}

// Returns the full paths of the folder's *.game files, hidden and system ones included, sorted by
// name. One trailing '/' or '\' is dropped unless it is the whole path, so "C:\games\" becomes
// "C:\games" while "/" stays.
QStringList TMainForm::ListGameFiles(const QString& folder)
{
    platform::WaitCursor wait;
    // An empty setting names no folder (it would otherwise be taken as the root or the working folder).
    if (folder.trimmed().isEmpty())
        return {};
    QString path = folder;
    if (path.size() > 1 && (path.endsWith(QLatin1Char('\\')) || path.endsWith(QLatin1Char('/'))))
        path.chop(1);
    const QDir dir(path);
    QStringList files;
    const QFileInfoList entries =
        dir.entryInfoList({QStringLiteral("*.game")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries)
        files << dir.filePath(entry.fileName());
    return files;
}

// Without an options object the folder is empty, so nothing is listed; loadGames still clears what
// was loaded and shows an empty game list.
void TMainForm::LoadFolder()
{
    loadGames(ListGameFiles(Option() ? Option()->GameFileFolder() : QString()));
}

// Replaces everything loaded with the given files. The old lists are cleared first so the tree and
// grid drop their pointers before the records go. The team list is built once every file is in.
// m_loading blocks re-entry, closing and a second activation while queued events run.
void TMainForm::loadGames(const QStringList& paths)
{
    if (m_loading)
        return;
    QStringList damaged;
    {
        platform::WaitCursor wait;
        m_loading = true;
        ClearLists();
        m_gameList = std::make_unique<TGameList>();
        QElapsedTimer sinceDrawn;
        sinceDrawn.start();
        for (const QString& path : paths) {
            QString reason;
            // Only damaged files are collected, as "path：reason". Other results go unreported
            // here.
            if (m_gameList->AddGameFile(path, &reason) == TGameList::LoadResult::Damaged)
                damaged << path + QStringLiteral("：") + reason;
            if (sinceDrawn.elapsed() >= kRedrawIntervalMs) {
                // User input is left queued, so no click can reach the half-built lists; painting
                // and timers still run.
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                sinceDrawn.restart();
            }
        }
        // The team list is given a plain pointer to the game list, which ClearLists therefore
        // frees after it.
        m_teamList = std::make_unique<TeamList>(m_gameList.get());
        m_teamList->SortByName();
        BuildTree();
        ShowGameList();
        m_loading = false;
    }
    // Reported after the wait cursor's scope has ended, so the message box shows the normal
    // cursor.
    reportDamagedFiles(damaged);
}

// Names at most kDamagedNamesShown files, one per line, and counts the rest: 23 damaged files give
// 20 named lines and "ほか3件".
void TMainForm::reportDamagedFiles(const QStringList& files)
{
    if (files.isEmpty())
        return;
    QStringList lines = {QStringLiteral("読み込めなかったgameファイルがあります")};
    lines << files.mid(0, kDamagedNamesShown);
    if (files.size() > kDamagedNamesShown)
        lines << QStringLiteral("ほか%1件").arg(files.size() - kDamagedNamesShown);
    platform::dialogs().messageBox(lines.join(QLatin1Char('\n')), kCaption, platform::Buttons::Ok);
}

// The tree and grid go first, then the team list built from the game list, then the games
// themselves.
void TMainForm::ClearLists()
{
    // Nothing may point at a record once it is gone.
    ClearTree();
    ClearGrid();
    m_teamList.reset();
    if (m_gameList)
        m_gameList->FreeGames();
    m_gameList.reset();
}

// Empties the cells row by row; the row count is kept. The view kind and records are reset, so
// saving afterwards finds no page.
void TMainForm::ClearGrid()
{
    for (int row = 0; row < GridAll->RowCount(); ++row)
        GridAll->ClearRow(row);
    m_gridKind = kNoView;
    m_gridTeam = nullptr;
    m_gridMember = nullptr;
}

void TMainForm::ClearTree()
{
    TreeView1->clear();
}

// A cancelled dialog changes nothing. With games loaded, a "no" to the reset question keeps them;
// otherwise the chosen files replace them.
void TMainForm::FileOpen1Execute()
{
    platform::FileDialogOptions options;
    options.filter = kGameFilter;
    options.initialDir = Option() ? Option()->GameFileFolder() : QString();
    const std::optional<QStringList> paths = platform::dialogs().openFiles(options);
    if (!paths)
        return;
    if (m_gameList && m_gameList->Count() > 0 &&
        platform::dialogs().messageBox(kResetQuestion, kCaption, platform::Buttons::YesNo) != platform::mrYes)
        return;
    loadGames(*paths);
}

void TMainForm::FileExit1Execute()
{
    close();
}

// Reloads from the folder the options name, only after the dialog is accepted and the reset is
// confirmed.
void TMainForm::OptionO2Click()
{
    if (!Option() || platform::dialogs().showModal(*Option()) != platform::mrOk)
        return;
    if (platform::dialogs().messageBox(kResetQuestion, kCaption, platform::Buttons::YesNo) != platform::mrYes)
        return;
    LoadFolder();
}

void TMainForm::HelpAbout1Execute()
{
    if (AboutBox())
        platform::dialogs().showModal(*AboutBox());
}

// Sorts the games by date and lists only those in the date range, each row keeping its game. The
// old-file flag is set from every loaded game, in range or not. The score reads e.g. "A(52) -
// B(48)".
void TMainForm::ShowGameList()
{
    setLabel1(QStringLiteral("全試合情報"));
    std::vector<GridLine> lines;
    m_oldFileSeen = false;
    const int loaded = m_gameList ? m_gameList->Count() : 0;
    if (m_gameList) {
        m_gameList->SortByDate();
        lines.reserve(loaded);
        for (TGame* game : *m_gameList) {
            if (!game->hasStats)
                m_oldFileSeen = true;
            if (!InRange(game->date))
                continue;
            const QString score = game->sideA.GetName() + QLatin1Char('(') +
                                  QString::number(game->sideA.Score()) + QStringLiteral(") - ") +
                                  game->sideB.GetName() + QLatin1Char('(') +
                                  QString::number(game->sideB.Score()) + QLatin1Char(')');
            lines.push_back({{game->tournament, game->place,
                              platform::DateTime::FormatDateTime(QStringLiteral("yy/mm/dd"), game->date),
                              platform::DateTime::FormatDateTime(QStringLiteral("hh:nn"), game->time), score},
                             game});
        }
    }
    fillGrid(kGameListView, nullptr, nullptr,
             {QStringLiteral("大会名"), QStringLiteral("場所"), QStringLiteral("日付"),
              QStringLiteral("時間"), QStringLiteral("得点")},
             lines, {});
    AdjustColumnWidths();
    if (m_oldFileSeen)
        setLabel1(kOldFileWarning);
    // At start-up the range narrows to the loaded games; later loads keep the user's range.
    if (m_firstActivation && loaded > 0 && m_gameList->At(0)->date != 0) {
        setPickerDate(DateTimePicker1, m_gameList->At(0)->date);
        setPickerDate(DateTimePicker2, m_gameList->At(loaded - 1)->date);
    }
    // E.g. with 30 games loaded and 12 in range: "全30試合中12試合を表示".
    Label3->setText(QStringLiteral("全%1試合中%2試合を表示").arg(loaded).arg(lines.size()));
}

// Builds the tree in three levels: the root, one node per team under it, and under each team its
// totals node followed by its visible members (visible == 1). GetViewKind relies on this depth.
void TMainForm::BuildTree()
{
    TreeView1->setUpdatesEnabled(false);
    ClearTree();
    auto* root = new QTreeWidgetItem(TreeView1, QStringList{kRootText});
    if (m_teamList) {
        for (TGTeam* team : *m_teamList) {
            QTreeWidgetItem* teamNode = addNode(root, team->GetName(), team);
            addNode(teamNode, kTotalsNodeText, team);
            for (TStatPlayer* member : team->Members()) {
                if (member->visible == 1)
                    addNode(teamNode, memberText(member), member);
            }
        }
    }
    TreeView1->setUpdatesEnabled(true);
    root->setExpanded(true);
    TreeView1->setCurrentItem(root);
}

// A null node gives null.
void* TMainForm::nodeData(const QTreeWidgetItem* node)
{
    return node ? reinterpret_cast<void*>(node->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

QTreeWidgetItem* TMainForm::selectedNode() const
{
    const QList<QTreeWidgetItem*> selected = TreeView1->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// Chooses the view by depth. The root gives the game list and its children give team views.
// Grandchildren give the personal totals when they are the first child, and member views
// otherwise. Anything deeper gives kNoView. A null node stands for the current selection.
int TMainForm::GetViewKind(QTreeWidgetItem* node) const
{
    if (!node)
        node = selectedNode();
    if (!node)
        return kNoView;
    QTreeWidgetItem* parent = node->parent();
    if (!parent)
        return kGameListView;
    if (!parent->parent())
        return kTeamView;
    if (parent->parent()->parent())
        return kNoView;
    // By the first child, not the node's index: finding that walks every sibling before it.
    return parent->child(0) == node ? kPersonalTotalsView : kMemberView;
}

// `team` is written only when a member node is selected; otherwise it is left as it was and null
// is returned, so callers must set it first.
TStatPlayer* TMainForm::GetSelectedPlayer(TGTeam*& team) const
{
    QTreeWidgetItem* node = selectedNode();
    if (GetViewKind(node) != kMemberView)
        return nullptr;
    team = static_cast<TGTeam*>(nodeData(node->parent()));
    return static_cast<TStatPlayer*>(nodeData(node));
}

// Runs from the zero-delay timer after a click.
void TMainForm::TreeView1DblClick()
{
    if (QTreeWidgetItem* node = selectedNode())
        showNodeView(node, true);
}

// With relistMembers set, an expanded team's member nodes are brought up to date after its view is
// shown. For a team node the selection is set back to it, because the refresh selects one of its
// children.
void TMainForm::showNodeView(QTreeWidgetItem* node, bool relistMembers)
{
    switch (GetViewKind(node)) {
    case kTeamView: {
        auto* team = static_cast<TGTeam*>(nodeData(node));
        setLabel1Red(false);
        setLabel1(team->GetName() + QStringLiteral("【チーム成績一覧】"));
        ShowTeamResults(team);
        if (relistMembers && node->isExpanded())
            RefreshMemberNodes(node, true);
        TreeView1->setCurrentItem(node);
        break;
    }
    case kPersonalTotalsView: {
        auto* team = static_cast<TGTeam*>(nodeData(node));
        setLabel1Red(false);
        setLabel1(team->GetName() + QStringLiteral("【個人トータル一覧】"));
        ShowPersonalTotals(team);
        if (relistMembers && node->parent()->isExpanded())
            RefreshMemberNodes(node->parent(), true);
        break;
    }
    case kMemberView: {
        auto* member = static_cast<TStatPlayer*>(nodeData(node));
        auto* team = static_cast<TGTeam*>(nodeData(node->parent()));
        setLabel1Red(false);
        setLabel1(memberText(member) + team->GetName() + QStringLiteral("【個人成績一覧】"));
        ShowPlayerGames(member, team);
        if (relistMembers && node->parent()->isExpanded())
            RefreshMemberNodes(node->parent(), true);
        break;
    }
    case kGameListView:
        ShowGameList();
        break;
    default:
        break;
    }
}

// Brings a team node's children up to date: the totals node, then each visible member in member
// order. The selected member is remembered by name and number, since its node may be replaced.
// With `select` the child matching them is selected, or the totals node when none matches; without
// it the node is only expanded.
void TMainForm::RefreshMemberNodes(QTreeWidgetItem* node, bool select)
{
    if (!node)
        return;
    QString rememberedName = QStringLiteral("--");
    QString rememberedNumber = QStringLiteral("--");
    TGTeam* selectedTeam = nullptr;
    if (const TStatPlayer* selected = GetSelectedPlayer(selectedTeam)) {
        rememberedName = selected->GetName();
        rememberedNumber = selected->GetNumber();
    }
    auto* team = static_cast<TGTeam*>(nodeData(node));
    std::vector<std::pair<QString, void*>> wanted = {{kTotalsNodeText, team}};
    for (TStatPlayer* member : team->Members()) {
        if (member->visible == 1)
            wanted.emplace_back(memberText(member), member);
    }
    // The same children are kept rather than made again: the node being clicked may be one of them.
    bool same = node->childCount() == int(wanted.size());
    for (int i = 0; same && i < node->childCount(); ++i)
        same = node->child(i)->text(0) == wanted[i].first && nodeData(node->child(i)) == wanted[i].second;
    if (!same) {
        // Old children are deleted only when the list differs; a node being clicked would
        // otherwise be freed under its own click.
        qDeleteAll(node->takeChildren());
        for (const auto& [text, data] : wanted)
            addNode(node, text, data);
    }
    // The search starts at child 1 because child 0 is the totals node, whose pointer is the team
    // and not a member. A later match replaces an earlier one.
    QTreeWidgetItem* toSelect = node->child(0);
    for (int i = 1; i < node->childCount(); ++i) {
        const auto* member = static_cast<TStatPlayer*>(nodeData(node->child(i)));
        if (member->GetName() == rememberedName && member->GetNumber() == rememberedNumber)
            toSelect = node->child(i);
    }
    node->setExpanded(true);
    if (select && toSelect)
        TreeView1->setCurrentItem(toSelect);
}

// The day's serial plus the start time. RangeTo adds 23:59:59 instead, so a game late on the last
// day still counts.
double TMainForm::RangeFrom() const
{
    const QDate date = DateTimePicker1->date();
    return platform::DateTime::encodeDate(date.year(), date.month(), date.day()) + m_fromTime;
}

double TMainForm::RangeTo() const
{
    const QDate date = DateTimePicker2->date();
    return platform::DateTime::encodeDate(date.year(), date.month(), date.day()) + m_toTime;
}

// Inclusive at both ends: a game exactly at either bound is in range.
bool TMainForm::InRange(double date) const
{
    return !(RangeFrom() > date) && !(date > RangeTo());
}

// A game counts only when it is enabled (non-zero) and within the date range.
bool TMainForm::Counts(const TGame* game) const
{
    return game->enabled != 0 && InRange(game->date);
}

void TMainForm::setPickerDate(QDateEdit* picker, double serial)
{
    // Only the day changes: the start keeps 00:00:00 and the end 23:59:59.
    const QDateTime dateTime = platform::DateTime::toQDateTime(serial);
    // An invalid serial leaves the picker as it was.
    if (dateTime.isValid())
        picker->setDate(dateTime.date());
}

void TMainForm::setLabel1(const QString& text)
{
    Label1->setText(text);
}

// The flag is kept, and the colour goes into the label's WindowText palette entry.
void TMainForm::setLabel1Red(bool red)
{
    m_label1Red = red;
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, red ? Qt::red : Qt::black);
    Label1->setPalette(palette);
}

// Saves the grid's current view as one HTML page and opens it. The view is read before the
// dialogs, and the default file name comes from the view and the member the grid shows.
void TMainForm::FileSave1Execute()
{
    // The page is what the grid holds, which a node chosen with the keys has not shown yet.
    const int viewKind = m_gridKind;
    platform::FileDialogOptions options;
    options.filter = QStringLiteral("html (*.html)|*.html|すべてのファイル (*.*)|*.*");
    options.defaultExt = QStringLiteral("html");
    options.initialDir = HtmlOutputFolder();
    options.fileName = DefaultPageName(viewKind, m_gridMember);
    const std::optional<QString> path = platform::dialogs().saveFile(options);
    if (!path || path->isEmpty())
        return;
    if (QFileInfo::exists(*path) &&
        platform::dialogs().messageBox(QStringLiteral("上書きしてもよろしいですか？"), kCaption,
                                       platform::Buttons::OkCancel) != platform::mrOk)
        return;
    // kNoPage when the grid holds no view that makes a page, e.g. after ClearGrid. This check
    // comes after the file was chosen and any overwrite confirmed.
    const int kind = PageKindOf(viewKind);
    if (kind == kNoPage) {
        platform::dialogs().messageBox(QStringLiteral("選択されていません"), kCaption, platform::Buttons::Ok);
        return;
    }
    THtmlWriter writer(*this);
    writer.Write(kind, *path);
    if (writer.Failed()) {
        platform::dialogs().messageBox(QStringLiteral("保存に失敗しました\n") + *path, kCaption,
                                       platform::Buttons::Ok);
        return;
    }
    // Without a program to show it the page is still saved; the user must not wait for it.
    if (!platform::shell().ShellOpen(writer.LastFile()))
        platform::dialogs().messageBox(QStringLiteral("保存しましたが、ブラウザで表示できませんでした\n") +
                                           writer.LastFile(),
                                       kCaption, platform::Buttons::Ok);
}

// Writes every page of one team: its results, its personal totals and one page per visible member.
// A totals or member node stands for its team; any other selection except a team node asks the
// user to choose a team. The typed prefix defaults to the team's name made fit for a file name.
void TMainForm::FileSaveAsItemClick()
{
    QTreeWidgetItem* node = selectedNode();
    const int selectedKind = GetViewKind(node);
    if (selectedKind == kPersonalTotalsView || selectedKind == kMemberView)
        node = node->parent();
    else if (selectedKind != kTeamView)
        node = nullptr;
    QTreeWidgetItem* root = node ? node->parent() : nullptr;
    if (!root) {
        platform::dialogs().messageBox(QStringLiteral("TreeViewでチームを選択してください"), kCaption,
                                       platform::Buttons::Ok);
        return;
    }
    auto* team = static_cast<TGTeam*>(nodeData(node));
    // The team node's place under the root, used to find it again after its views are shown.
    const int teamIndex = root->indexOfChild(node);
    const std::optional<QString> prefix =
        platform::dialogs().inputQuery(kCaption, QStringLiteral("先頭に付加するファイル名を入力してください"),
                                       SafeFileName(team->GetName()));
    if (!prefix)
        return;

    // The output folder and the typed prefix are passed joined by '/'.
    THtmlSaveAll saveAll(*this, HtmlOutputFolder() + QLatin1Char('/') + *prefix);
    // The team node is found by its place again before each page: showing a view may list the
    // team's member nodes anew.
    auto teamNode = [this, teamIndex, team]() -> QTreeWidgetItem* {
        // The node at the remembered place is accepted only while it still carries the same team
        // pointer; otherwise null, which stops the save-all.
        QTreeWidgetItem* top = TreeView1->topLevelItemCount() > 0 ? TreeView1->topLevelItem(0) : nullptr;
        QTreeWidgetItem* found = top && teamIndex < top->childCount() ? top->child(teamIndex) : nullptr;
        return found && nodeData(found) == team ? found : nullptr;
    };
    // Shows the view of the team node's child (-1: the team node itself) and writes its page. False
    // when the save-all stops there.
    auto writePage = [&](int child, int kind, const QString& name) {
        QTreeWidgetItem* teamItem = teamNode();
        QTreeWidgetItem* item = teamItem && child < teamItem->childCount()
                                    ? (child < 0 ? teamItem : teamItem->child(child))
                                    : nullptr;
        if (!item)
            return false;
        // Showing the view may list the member nodes anew: nothing of the item is used after it.
        const void* shown = nodeData(item);
        const int viewKind = GetViewKind(item);
        TreeView1->setCurrentItem(item);
        // The member nodes were listed before the first page and nothing changes them meanwhile: listed
        // again for every member page, they would cost the save-all the square of the members.
        showNodeView(item, kind != kMemberGamesPage);
        // The page is written only if the grid now shows the view expected of the item, for the
        // same record: the member for member pages, the team otherwise. Any mismatch stops the
        // save-all without writing.
        if (m_gridKind != viewKind || PageKindOf(viewKind) != kind ||
            (kind == kMemberGamesPage ? m_gridMember : static_cast<void*>(m_gridTeam)) != shown)
            return false;
        const THtmlSaveAll::Outcome outcome = saveAll.WritePage(kind, name);
        if (outcome == THtmlSaveAll::Outcome::Failed)
            platform::dialogs().messageBox(QStringLiteral("保存に失敗しました\n") + saveAll.FailedFile(),
                                           kCaption, platform::Buttons::Ok);
        // Only GoOn continues. A failed write is reported first; any other outcome stops without a
        // message.
        return outcome == THtmlSaveAll::Outcome::GoOn;
    };

    // The personal totals link row n to page n: both list the visible members in member order once
    // the member nodes are listed anew.
    RefreshMemberNodes(node, false);
    // E.g. a team with three visible members gives Team_.html, AllKojin_.html, 1_.html, 2_.html
    // and 3_.html: member child i writes page i.
    bool goOn = writePage(-1, kTeamResultsPage, QStringLiteral("Team_.html"));
    // The team node is looked up on every pass, as showing a view may replace the children the
    // loop counts.
    for (int i = 0; goOn && teamNode() && i < teamNode()->childCount(); ++i) {
        goOn = i == 0 ? writePage(0, kPersonalTotalsPage, QStringLiteral("AllKojin_.html"))
                      : writePage(i, kMemberGamesPage, QString::number(i) + QStringLiteral("_.html"));
    }
    // The list of written pages is shown only when at least one page was written.
    if (saveAll.Wrote()) {
        TSaveHtmlDlg list(this, TSaveHtmlDlg::kListMode, saveAll.Report());
        platform::dialogs().showModal(list);
    }
}

} // namespace hoopledger
