/*
 * Runs the options dialog that holds the game-file folder, the save folder, the read-at-start
 * switch and which personal-record items are shown. Settings come from an ini named after the
 * program and placed beside it; when that file does not exist, the scoring program's ini in the
 * same folder seeds them and is only read. OK writes every value to the program's own ini in one
 * call and closes with mrOk even if the write fails. The getters read the controls directly, so a
 * value counts from the moment the dialog holds it. A read failure is kept as a message for
 * tellIfUnreadable to show.
 */
#include "hoopledger/TOption.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "gamefile/GameFileReading.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/IniFile.h"
#include "platform/Named.h"
#include "platform/SaveFailure.h"

namespace hoopledger {

using platform::named;

namespace {

// Set by the constructor and cleared only by that same dialog's destructor.
TOption* g_option = nullptr;

const QString kOption = QStringLiteral("Option");
const QString kKojin = QStringLiteral("Kojin");
const QString kScoringIniName = QStringLiteral("Hooptally.ini");

// Labels of the personal-record items; an item's index is its key in the Kojin section, so the
// order decides which stored value each item gets.
const char16_t* const kKojinItems[kKojinItemCount] = {
    u"２ﾎﾟｲﾝﾄ成功", u"２ﾎﾟｲﾝﾄ失敗",  u"３ﾎﾟｲﾝﾄ成功",    u"３ﾎﾟｲﾝﾄ失敗", u"ﾌﾘｰｽﾛｰ成功", u"ﾌﾘｰｽﾛｰ失敗",
    u"ﾌｧｳﾙ",        u"ｵﾌｪﾝｽﾘﾊﾞｳﾝﾄﾞ", u"ﾃﾞｨﾌｪﾝｽﾘﾊﾞｳﾝﾄﾞ", u"ﾀｰﾝｵｰﾊﾞｰ",    u"ｱｼｽﾄ",       u"ｽﾁｰﾙ",
    u"ﾌﾞﾛｯｸｼｮｯﾄ",   u"時間"};

// The program's path with its last suffix replaced by .ini, in the same folder: C:/x/app.exe gives
// C:/x/app.ini.
QString iniPathOf(const QString& programPath)
{
    const QFileInfo info(programPath);
    return info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral(".ini"));
}

} // namespace

TOption* Option()
{
    return g_option;
}

TOption::TOption(QWidget* parent, const QString& programPath) : QDialog(parent)
{
    // An empty path means the running executable, which then decides both ini locations.
    const QString program = programPath.isEmpty() ? QCoreApplication::applicationFilePath() : programPath;
    m_iniPath = iniPathOf(program);
    // The scoring program's ini is looked for beside this program, under a fixed name.
    m_scoringIniPath = QFileInfo(program).absoluteDir().filePath(kScoringIniName);
    // The controls must exist before FormCreate puts values into them.
    buildControls();
    FormCreate();
    g_option = this;
}

TOption::~TOption()
{
    if (g_option == this)
        g_option = nullptr;
}

void TOption::buildControls()
{
    setObjectName(QStringLiteral("Option"));
    setWindowTitle(QStringLiteral("Option"));
    setFont(platform::defaultFormFont());
    setFixedSize(424, 330);

    auto makeEdit = [this](const char* name, const QString& caption, int y) {
        auto* label = new QLabel(caption, this);
        label->setGeometry(16, y, 200, 16);
        auto* edit = named(new QLineEdit(this), name);
        edit->setGeometry(16, y + 16, 360, 21);
        label->setBuddy(edit);
        return edit;
    };
    auto makeButton = [this](const char* name, const QString& text, const QRect& rect) {
        auto* button = named(new QPushButton(text, this), name);
        button->setGeometry(rect);
        button->setAutoDefault(false);
        return button;
    };

    FilePath = makeEdit("FilePath", QStringLiteral("GameFilePath"), 8);
    SpeedButton1 = makeButton("SpeedButton1", QStringLiteral("..."), QRect(380, 24, 28, 21));
    SaveFilePath = makeEdit("SaveFilePath", QStringLiteral("SaveFilePath"), 52);
    SpeedButton2 = makeButton("SpeedButton2", QStringLiteral("..."), QRect(380, 68, 28, 21));

    ChkGameFileRead = named(new QCheckBox(QStringLiteral("起動時にGameFilePathからｹﾞｰﾑを全て読み込む"), this),
                            "ChkGameFileRead");
    ChkGameFileRead->setGeometry(16, 100, 392, 20);

    auto* kojinLabel = new QLabel(QStringLiteral("個人記録表示項目"), this);
    kojinLabel->setGeometry(16, 128, 200, 16);
    KojinList = named(new QListWidget(this), "KojinList");
    // Seven rows in two columns: every item in view.
    KojinList->setGeometry(16, 146, 392, 134);
    KojinList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    KojinList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    KojinList->setFlow(QListView::TopToBottom);
    KojinList->setWrapping(true);
    KojinList->setResizeMode(QListView::Adjust);
    KojinList->setGridSize(QSize(190, 18));
    kojinLabel->setBuddy(KojinList);
    // Every item starts checked; FormCreate then sets each one from the ini, which gives true when
    // the key is absent.
    for (const char16_t* text : kKojinItems) {
        auto* item = new QListWidgetItem(QString::fromUtf16(text), KojinList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }

    OKBtn = makeButton("OKBtn", QStringLiteral("OK"), QRect(250, 294, 75, 25));
    OKBtn->setDefault(true);
    CancelBtn = makeButton("CancelBtn", QStringLiteral("キャンセル"), QRect(333, 294, 75, 25));

    connect(SpeedButton1, &QPushButton::clicked, this, &TOption::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TOption::SpeedButton2Click);
    connect(OKBtn, &QPushButton::clicked, this, &TOption::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(platform::mrCancel); });
}

void TOption::FormCreate()
{
    // The program's own ini is used whenever it exists, even if it cannot be read.
    const bool own = QFileInfo::exists(m_iniPath);
    const platform::IniFile ini(own ? m_iniPath : m_scoringIniPath);
    // The message names the file and says whether it was past the size bound or simply unreadable.
    if (!ini.isReadable())
        m_unreadableIni = (ini.isPastSizeBound() ? gamefile::fileBytesText(platform::kMaxIniFileSize)
                                                 : QStringLiteral("ファイルを読み込めません")) +
                          QLatin1Char('\n') + ini.fileName();
    if (own) {
        FilePath->setText(ini.readString(kOption, QStringLiteral("FilePath"), QString()));
        SaveFilePath->setText(ini.readString(kOption, QStringLiteral("SaveFilePath"), QString()));
        ChkGameFileRead->setChecked(ini.readBool(kOption, QStringLiteral("ActiveRead"), true));
        for (int i = 0; i < kKojinItemCount; ++i)
            SetKojinItem(i, ini.readBool(kKojin, QString::number(i), true));
        return;
    }
    // Taken once from the scoring program's settings, only read. Its game-data folder is where its
    // games are saved, so both folders start there.
    const QString gameData = ini.readString(kOption, QStringLiteral("LogPath"), QString());
    FilePath->setText(gameData);
    SaveFilePath->setText(gameData);
    ChkGameFileRead->setChecked(true);
    // The scoring program's display items seed these, under the same section and keys.
    for (int i = 0; i < kKojinItemCount; ++i)
        SetKojinItem(i, ini.readBool(kKojin, QString::number(i), true));
}

void TOption::tellIfUnreadable() const
{
    // The defaults are in force then: the user must know why.
    if (!m_unreadableIni.isEmpty())
        platform::dialogs().messageBox(m_unreadableIni, kCaption, platform::Buttons::Ok);
}

void TOption::OKBtnClick()
{
    using platform::IniValue;
    // All values, including every display item under its index, go out in one write.
    QList<IniValue> values{
        IniValue::text(kOption, QStringLiteral("FilePath"), FilePath->text()),
        IniValue::text(kOption, QStringLiteral("SaveFilePath"), SaveFilePath->text()),
        IniValue::boolean(kOption, QStringLiteral("ActiveRead"), ChkGameFileRead->isChecked())};
    for (int i = 0; i < kKojinItemCount; ++i)
        values << IniValue::boolean(kKojin, QString::number(i), KojinItem(i));
    platform::IniFile ini(m_iniPath);
    // The settings are in force all the same; the user must know they were not stored, once a run.
    if (!ini.writeValues(values)) {
        platform::logSaveFailure(m_iniPath, ini.errorString());
        // The flag is a member, so the message appears at most once for each dialog object, while
        // the log records every failure.
        if (!m_writeFailureShown) {
            m_writeFailureShown = true;
            const QString why = ini.isPastSizeBound()
                                    ? QLatin1Char('\n') + gamefile::fileBytesText(platform::kMaxIniFileSize)
                                    : QString();
            platform::dialogs().messageBox(QStringLiteral("保存に失敗しました\n") + m_iniPath + why, kCaption,
                                           platform::Buttons::Ok);
        }
    }
    // Closes as accepted whether or not the write succeeded.
    done(platform::mrOk);
}

void TOption::chooseFolder(QLineEdit* edit)
{
    // A cancelled choice leaves the text as it was; the chooser starts at the current text.
    if (const auto folder = platform::chooseFolder(edit->text(), kCaption))
        edit->setText(*folder);
}

void TOption::SpeedButton1Click()
{
    chooseFolder(FilePath);
}

void TOption::SpeedButton2Click()
{
    chooseFolder(SaveFilePath);
}

QString TOption::GameFileFolder() const
{
    return FilePath->text();
}

QString TOption::SaveFolder() const
{
    return SaveFilePath->text();
}

bool TOption::ReadAtStart() const
{
    return ChkGameFileRead->isChecked();
}

bool TOption::KojinItem(int index) const
{
    // An index out of range reads as off, and SetKojinItem ignores it.
    const QListWidgetItem* item = KojinList->item(index);
    return item && item->checkState() == Qt::Checked;
}

void TOption::SetKojinItem(int index, bool on)
{
    if (QListWidgetItem* item = KojinList->item(index))
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

} // namespace hoopledger
