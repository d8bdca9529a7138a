#include "app/tfrmmain.h"

#include "app/aboutlinks.h"
#include "app/aboutwindow.h"
#include "app/clientsizing.h"
#include "app/diceline.h"
#include "app/dicewindow.h"
#include "app/houserulesdialog.h"
#include "app/houserulessetting.h"
#include "app/keptsettings.h"
#include "app/levelsetting.h"
#include "app/placeswindow.h"
#include "app/playsettings.h"
#include "app/resultswindow.h"
#include "app/rulespage.h"
#include "app/whoplaysdialog.h"
#include "app/yesnoquestion.h"
#include "net/session/tnetwork.h"
#include "players/levels.h"
#include "players/pawnchooser.h"
#include "saves/snapshotfiles.h"
#include "view/art/programart.h"
#include "view/programtitle.h"
#include "view/tfrmgameover.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <optional>
#include <tuple>

namespace pulograd {

namespace {

constexpr int BoardPixels = 550;
// Below this the board's places are too small to hit.
constexpr int LeastBoardSide = 330;
const QString NextGameStatus = QStringLiteral("Край! Щракни за нова игра.");
constexpr int ReminderTick = 100;
// How long a window manager may take to grant a snapped size, in milliseconds.
constexpr int SnapGrantTime = 250;
// Days from 30 December 1899 to 1 January 1970.
constexpr double DaysBeforeUnixEpoch = 25569.0;

// The length goes along with the pointer, so the text need not end in a null character.
QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The label becomes a child of the board and is destroyed with it. The constructor calls this from
// its initializer list, which works only because the class declares Image_ before both labels.
QLabel* BoardLabel(QWidget* parent, int x, int y, const QString& family, int points) {
    auto* label = new QLabel(parent);
    QFont font(family);
    font.setBold(true);
    font.setPointSize(points);
    label->setFont(font);
    // Presses on the lettering go through to the board, so a label never covers a pawn or a square
    // for the mouse.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->move(x, y);
    // A soft dark halo keeps light lettering readable over the light board.
    auto* shadow = new QGraphicsDropShadowEffect(label);
    shadow->setBlurRadius(6);
    shadow->setOffset(1, 1);
    shadow->setColor(QColor(40, 25, 10, 220));
    label->setGraphicsEffect(shadow);
    return label;
}

// fromRgb ignores the top byte and makes the colour opaque, so 0xFFFFFF gives solid white without
// an alpha value.
void SetLabelColour(QLabel* label, std::uint32_t rgb) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(rgb));
    label->setPalette(palette);
}

} // namespace

TfrmMain::TfrmMain(const ProgramPictures& pictures, QWidget* parent)
    : QMainWindow(parent), pictures_(pictures), boardArea_(new QWidget), Image_(new SpriteView),
      lStatus_(BoardLabel(Image_, 8, 0, QStringLiteral("Arial"), 12)),
      lStatus2_(BoardLabel(Image_, 9, 19, QStringLiteral("MS Sans Serif"), 10)),
      game_(boardView_, *this, MakeComputerPlayer),
      boardView_(*Image_, pictures.lists, game_.tools, *this),
      files_(game_, *this, PlayerStateDirectory(), TempDirectory()),
      table_(game_, *this, boardView_, this),
      record_(game_, RecordKeeper::DefaultPath(), StoredComputerLevel()) {
    game_.SetDieKeys(dieKeys_);
    diceLine_ = new DiceLine(game_, Image_);
    setWindowTitle(ProgramTitle);
    setWindowIcon(QPixmap::fromImage(pictures.icon));
    // The board lies centred in its area, which the window's background fills round it when the
    // window is not square.
    boardArea_->setObjectName(QStringLiteral("boardArea"));
    boardArea_->setAutoFillBackground(true);
    QPalette area = boardArea_->palette();
    area.setColor(QPalette::Window, QColor(38, 30, 22));
    boardArea_->setPalette(area);
    // A shrinking window keeps what it shows, and a growing one paints only what is new, save
    // the board itself, which repaints whenever its size changes.
    setAttribute(Qt::WA_StaticContents);
    boardArea_->setAttribute(Qt::WA_StaticContents);
    Image_->setParent(boardArea_);
    Image_->resize(BoardPixels, BoardPixels);
    setCentralWidget(boardArea_);
    lStatus_->setText(QStringLiteral("Избери си цвят!"));
    lStatus2_->setText(QStringLiteral("Жълт"));
    SetLabelColour(lStatus_, 0xFFFFFF);
    SetLabelColour(lStatus2_, 0xFFFFFF);
    lStatus_->adjustSize();
    lStatus2_->adjustSize();

    snapRefused_.setSingleShot(true);
    snapRefused_.setInterval(SnapGrantTime);
    connect(&snapRefused_, &QTimer::timeout, this, [this] { FitBoard(false); });
    tDelay_.setInterval(ReminderTick);
    connect(&tDelay_, &QTimer::timeout, this, [this] { game_.tDelayTimer(); });
    clock_.start();

    // Installed, the game finds its cues in its data folder, wherever it is started from.
    MP_.dataFolder = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                     QStringLiteral("/" PULOGRAD_DATA_FROM_BINARY));
    // The board's pictures follow the view's scale, the screen's density and the colour marks,
    // drawn in a worker thread so that a change of size never holds the window.
    colourMarks_ = StoredColourMarks();
    boardView_.drawPictures = [this](double resolution) {
        return DrawPictureLists(resolution, colourMarks_.load());
    };
    // Pictures drawn before the setting was read are drawn again with it.
    if (pictures.colourMarks != colourMarks_) {
        boardView_.RedrawPictures();
    }
    boardView_.DrawInBackground();
    SetPace(StoredPace());
    boardView_.onCue = [this](std::int32_t cue, bool wait) { MP_.PlayCue(cue, wait); };
    boardView_.onGameOver = [this](bool win) { ShowGameOver(win); };
    boardView_.onPawnPress = [this](SpriteLayer& sprite, Qt::MouseButton button, QPointF point) {
        // The middle button does nothing on the board; the right one's press reaches the pawn
        // first, like any press, and is then the boss key.
        if (button == Qt::LeftButton || button == Qt::RightButton) {
            PawnMouseDown(sprite, point);
        }
    };
    files_.chooseSaveFile = [this] { return ChooseFile(true); };
    files_.chooseLoadFile = [this] { return ChooseFile(false); };
    files_.keptGameResuming = [this] { record_.KeptGameResuming(); };
    files_.reportSaveFailure = [this](const std::string& message) {
        QMessageBox::critical(this, windowTitle(), QString::fromStdString(message));
    };
    ask = [this](const QString& question) { return AskYesNo(this, windowTitle(), question); };
    record_.tell = [this](const QString& line) {
        QMessageBox box(QMessageBox::Warning, windowTitle(), line, QMessageBox::Ok, this);
        box.exec();
    };
    record_.changed = [this] {
        if (results_ && results_->isVisible()) {
            results_->Refresh();
        }
    };
    // Only the left button throws and picks a colour; the right one is the boss key.
    Image_->onClick = [this](Qt::MouseButton button, QPointF) {
        if (button != Qt::LeftButton) {
            return;
        }
        if (OwnGameOver()) {
            StartNextGame();
        } else {
            game_.ImageClick();
        }
    };
    Image_->onMouseDown = [this](Qt::MouseButton button, Qt::MouseButtons buttons, QPointF point) {
        const bool right = buttons.testFlag(Qt::RightButton);
        if (right || button == Qt::LeftButton) {
            game_.ImageMouseDown(right, static_cast<int>(point.x()), static_cast<int>(point.y()));
        }
    };
    Image_->onMouseMove = [this](QPointF point) {
        game_.ImageMouseMove(static_cast<int>(point.x()), static_cast<int>(point.y()));
        // Resting on one of the human's pawns selects it, as the keys do.
        if (const SpriteLayer* layer = Image_->LayerAt(point); layer && layer->tag != 0) {
            game_.HoverPawn(SpriteBoardView::TagColour(layer->tag),
                            SpriteBoardView::TagNumber(layer->tag));
        }
    };

    game_.SetHouseRules(StoredHouseRules());
    BuildMenu();
    qApp->installEventFilter(this);
    // The whole menu bar stays in view, and the board large enough to play on.
    const int least = std::max(LeastBoardSide, menuBar()->sizeHint().width());
    boardArea_->setMinimumSize(least, least);
    SetClientArea(BoardPixels, BoardPixels);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    RestoreKeptChoices();
}

void TfrmMain::RestoreKeptChoices() {
    const bool sounds = KeptSetting(setting::Sounds, false).toBool();
    MenuItem("miSounds")->setChecked(sounds);
    MP_.soundsOn = sounds;
    const int count = KeptSetting(setting::PlayerCount, 4).toInt();
    CheckPlayerCount(count >= 2 && count <= 4 ? count : 4);
    // Qt's own check puts a window that no screen shows any more back onto one.
    restoreGeometry(KeptSetting(setting::WindowGeometry).toByteArray());
    FitOnScreen();
}

void TfrmMain::FitOnScreen() {
    const QScreen* shown = screen();
    if (!shown || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        return;
    }
    // The window manager's title bar and borders are not known before the window shows.
    constexpr int FrameAllowance = 48;
    const QRect room = shown->availableGeometry();
    const int menuHeight = menuBar()->sizeHint().height();
    const int side =
        std::min(room.width() - FrameAllowance / 4, room.height() - menuHeight - FrameAllowance);
    if (width() > side || height() - menuHeight > side) {
        SetClientArea(std::max(boardArea_->minimumWidth(), side),
                      std::max(boardArea_->minimumHeight(), side));
    }
    const QPoint at(
        std::clamp(x(), room.left(),
                   std::max(room.left(), room.right() + 1 - width() - FrameAllowance / 4)),
        std::clamp(y(), room.top(),
                   std::max(room.top(), room.bottom() + 1 - height() - FrameAllowance)));
    move(at);
}

TfrmMain::~TfrmMain() {
    qApp->removeEventFilter(this);
    // They follow the game, which goes before the window's children.
    delete dice_;
    delete diceLine_;
}

void TfrmMain::BuildMenu() {
    QMenuBar* bar = menuBar();
    // Alt with a menu's first letter opens it, so that every command is in reach of the keys.
    const auto item = [this](QMenu* menu, const char* name, const char* caption, auto&& command) {
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, command);
        return action;
    };

    QMenu* notebook = bar->addMenu(QStringLiteral("&Тефтер"));
    item(notebook, "miSave", "Запиши си...", [this] { files_.miSaveClick(); });
    item(notebook, "miLoad", "Припомни си...", [this] {
        if (MayLeaveGame(QStringLiteral("Играта не е свършила. Да я сменя ли със записана?"))) {
            files_.miLoadClick();
        }
    });
    notebook->addSeparator();
    item(notebook, "miClose", "Изход (Ако шефа дойде - ESC или Десен бутон на мишката)",
         [this] { close(); });

    QMenu* gameMenu = bar->addMenu(QStringLiteral("&Игра"));
    item(gameMenu, "miNewGame", "Нова игра", [this] {
        if (MayLeaveGame(QStringLiteral("Играта не е свършила. Да започна ли нова?"))) {
            game_.miNewGameClick();
        }
    });
    gameMenu->addSeparator();
    miPlayers_ = gameMenu->addMenu(QStringLiteral("Брой играчи"));
    miPlayers_->setObjectName(QStringLiteral("miPlayers"));
    auto* counts = new QActionGroup(this);
    for (const auto& [name, caption, players] :
         {std::tuple{"mi2", "Двойка", 2}, std::tuple{"mi3", "Тройка", 3},
          std::tuple{"mi4", "Каре", 4}}) {
        QAction* count = item(miPlayers_, name, caption,
                              [this] { KeepSetting(setting::PlayerCount, CheckedPlayerCount()); });
        count->setCheckable(true);
        count->setChecked(players == 4);
        counts->addAction(count);
        miCounts_[static_cast<std::size_t>(players - 2)] = count;
    }
    item(miPlayers_, "N6", "Отборно...", [] {})->setEnabled(false);
    miNetwork_ = gameMenu->addMenu(QStringLiteral("В мрежа"));
    miNetwork_->setObjectName(QStringLiteral("miNetwork"));
    item(miNetwork_, "miServer", "Направи си маса...", [this] { table_.miServerClick(); });
    item(miNetwork_, "miClient", "Седни на друга...", [this] { table_.miClientClick(); });
    // Closed while a table is open or joined.
    table_.OnSessionChanged = [this](bool active) { miNetwork_->setEnabled(!active); };
    table_.OnGameSetUp = [this] {
        if (tableGameOver_) {
            tableGameOver_->close();
        }
    };
    item(gameMenu, "miHouseRules", "Правила на играта...", [this] { miHouseRulesClick(); });
    item(gameMenu, "miWhoPlays", "Кой играе...", [this] { miWhoPlaysClick(); });

    QMenu* helper = bar->addMenu(QStringLiteral("&Помагач"));
    // The item's own toggle is undone at once: the check mark follows the game's pause, which
    // does not start before a colour is picked.
    miPause_ = item(helper, "miPause", "П-ш пауза", [this] {
        game_.miPauseClick();
        SetPauseChecked(game_.Paused);
    });
    miPause_->setCheckable(true);
    miPause_->setShortcut(Qt::Key_F12);
    item(helper, "miUndo", "Ооопс! Дай назад", [this] {
        files_.miUndoClick();
    })->setShortcut(Qt::Key_F9);
    item(helper, "miHint", "Подскажи ми", [this] { game_.miHintClick(); })->setShortcut(Qt::Key_F5);
    item(helper, "miDice", "Заровете", [this] {
        if (!dice_) {
            dice_ = new DiceWindow(game_, this);
        }
        dice_->show();
        dice_->raise();
    });
    helper->addSeparator();
    item(helper, "miRules", "Правила", [this] { ShowOwnWindow<RulesPage>(rules_); });

    QMenu* wishes = bar->addMenu(QStringLiteral("&Мераци"));
    QMenu* light = wishes->addMenu(QStringLiteral("Светлина"));
    const auto changeLight = [this](std::int32_t step) {
        boardView_.ChangeLight(step);
        KeepSetting(setting::Light, boardView_.BoardLayer()->masterAlpha);
    };
    item(light, "miLightIncrease", "Повече", [changeLight] {
        changeLight(10);
    })->setShortcut(Qt::Key_F1);
    item(light, "miLightDecrease", "По-малко", [changeLight] {
        changeLight(-10);
    })->setShortcut(Qt::Key_F2);
    QAction* fullScreen = item(wishes, "miFullScreen", "На цял екран", [this](bool checked) {
        setWindowState(checked ? windowState() | Qt::WindowFullScreen
                               : windowState() & ~Qt::WindowFullScreen);
    });
    fullScreen->setCheckable(true);
    fullScreen->setShortcut(Qt::Key_F11);
    QAction* sounds = item(wishes, "miSounds", "Звуци", [this](bool checked) {
        MP_.soundsOn = checked;
        KeepSetting(setting::Sounds, checked);
    });
    sounds->setCheckable(true);
    // The level holds for every colour the computer plays, here and at a table, from its next
    // pick on, and is kept for the next start.
    QMenu* computer = wishes->addMenu(QStringLiteral("Компютърът"));
    computer->setObjectName(QStringLiteral("miComputer"));
    auto* levels = new QActionGroup(this);
    const ComputerLevel stored = StoredComputerLevel();
    game_.SetComputerLevel(stored);
    for (const LevelRow& row : Levels()) {
        const ComputerLevel level = row.level;
        QAction* choice = item(computer, std::string(row.menuItem).c_str(),
                               std::string(row.name).c_str(), [this, chosen = level] {
                                   game_.SetComputerLevel(chosen);
                                   record_.SetComputerLevel(chosen);
                                   StoreComputerLevel(chosen);
                                   StoreLevelForEveryColour(chosen);
                               });
        choice->setCheckable(true);
        choice->setChecked(level == stored);
        levels->addAction(choice);
        miLevels_[static_cast<std::size_t>(level)] = choice;
    }
    ApplyWhoPlays(StoredWhoPlays(stored));

    QAction* marks = item(wishes, "miColourMarks", "Знаци за цветовете", [this](bool checked) {
        colourMarks_ = checked;
        StoreColourMarks(checked);
        boardView_.RedrawPictures();
        Image_->update();
    });
    marks->setCheckable(true);
    marks->setChecked(colourMarks_);
    QMenu* speed = wishes->addMenu(QStringLiteral("Скорост"));
    speed->setObjectName(QStringLiteral("miPace"));
    auto* paces = new QActionGroup(this);
    const Pace storedPace = StoredPace();
    for (const auto& [name, caption, pace] : {std::tuple{"miSlow", "Бавно", Pace::Slow},
                                              std::tuple{"miNormalPace", "Нормално", Pace::Normal},
                                              std::tuple{"miFast", "Бързо", Pace::Fast}}) {
        QAction* choice = item(speed, name, caption, [this, chosen = pace] {
            SetPace(chosen);
            StorePace(chosen);
        });
        choice->setCheckable(true);
        choice->setChecked(pace == storedPace);
        paces->addAction(choice);
    }

    QMenu* personal = bar->addMenu(QStringLiteral("&Лично"));
    item(personal, "miResults", "Резултати", [this] { ShowResults(); });
    personal->addSeparator();
    // The heading opens the window that says what the program is, its version and its licence.
    item(personal, "miAbout", "Тази игра бе създадена за Ваше удоволствие от",
         [this] { ShowOwnWindow<AboutWindow>(about_); });
    for (const AboutContact& contact : AboutContacts) {
        personal->addAction(QString::fromUtf8(contact.caption), this,
                            [address = contact.mailAddress] {
                                QDesktopServices::openUrl(
                                    QUrl(QStringLiteral("mailto:") + QString::fromUtf8(address)));
                            });
    }
    personal->addSeparator();
    personal->addAction(QString::fromUtf8(AboutWebSite), this,
                        [] { QDesktopServices::openUrl(QUrl(QString::fromUtf8(AboutWebSite))); });
}

// Searches the whole object tree below the window, as the items sit in nested menus. An unknown
// name gives null, and the callers here dereference the result unchecked, so the names in
// BuildMenu must stay in step with theirs.
QAction* TfrmMain::MenuItem(const char* name) const {
    return findChild<QAction*>(QString::fromLatin1(name));
}

void TfrmMain::miWhoPlaysClick() {
    WhoPlaysDialog dialog(StoredWhoPlays(StoredComputerLevel()), game_.HumanColour, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const WhoPlays choice = dialog.Choice();
    StoreWhoPlays(choice);
    ApplyWhoPlays(choice);
}

void TfrmMain::ApplyWhoPlays(const WhoPlays& choice) {
    game_.SetPeopleChoice(choice.People());
    std::optional<ComputerLevel> easiest;
    bool oneLevel = true;
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        const WhoPlays::Seat& seat = choice.seats[static_cast<std::size_t>(colour)];
        game_.SetPersonName(colour, seat.name.toStdString());
        game_.SetComputerLevel(colour, seat.level);
        if (!seat.person) {
            oneLevel = oneLevel && (!easiest || *easiest == seat.level);
            easiest = std::min(easiest.value_or(seat.level), seat.level);
        }
    }
    if (!easiest) {
        return;
    }
    // The record counts a game under the easiest level the computer plays in it; the menu's
    // mark stays on one level only while every computer colour plays at it.
    record_.SetComputerLevel(*easiest);
    if (oneLevel && *easiest != StoredComputerLevel()) {
        miLevels_[static_cast<std::size_t>(*easiest)]->setChecked(true);
        StoreComputerLevel(*easiest);
    }
}

void TfrmMain::miHouseRulesClick() {
    HouseRulesDialog dialog(game_.ChosenHouseRules(), this);
    if (dialog.exec() == QDialog::Accepted) {
        game_.SetHouseRules(dialog.Rules());
        StoreHouseRules(dialog.Rules());
    }
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_) {
        return;
    }
    shown_ = true;
    game_.FormShow(
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    // The light the player left, counted in the board's own steps from full.
    const std::uint32_t light = KeptSetting(setting::Light, 255u).toUInt();
    if (light != 255u && boardView_.BoardLayer()) {
        boardView_.ChangeLight(static_cast<std::int32_t>(light - 255u));
    }
    // The window's size stands as it was restored; only the board is fitted to it.
    FitBoard(false);
    // A kept game may go straight on with computer turns, which hold the thread for seconds: it
    // is taken up once the board has been painted, so that the window never stands blank.
    resumePending_ = true;
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // At a table the player is asked first, and "Не" keeps the table, the game and every window
    // as they were; the boss key leaves at once.
    if (!bossKeyPressed_ && !game_.Closing && table_.Session() &&
        !table_.Session()->ConfirmLeave()) {
        event->ignore();
        return;
    }
    // Every way of closing keeps a game of the player's own for the next start, as the boss key
    // does; a game at a table is not kept: the player leaves the table.
    if (!game_.Closing && !table_.Session()) {
        files_.WriteAutosave();
    }
    if (!game_.Closing) {
        KeepSetting(setting::WindowGeometry, saveGeometry());
    }
    game_.Close();
    tDelay_.stop();
    for (QEventLoop* wait : waits_) {
        wait->quit();
    }
    table_.Leave();
    event->accept();
}

void TfrmMain::SetClientArea(int width, int height) {
    // For a visible window resize() delivers its resize event at once; the flag makes resizeEvent
    // ignore it, which would otherwise call back into this method.
    sizing_ = true;
    // Before the window is shown its menu bar counts as invisible too, so the height is added then
    // as well; later it is added only if the bar is really visible. With a bar 22 high, a 550 by
    // 550 client area makes a window of 550 by 572.
    const int menuHeight =
        menuBar()->isVisible() || !isVisible() ? menuBar()->sizeHint().height() : 0;
    resize(width, height + menuHeight);
    sizing_ = false;
}

void TfrmMain::ScaleLabels(int statusPoints, int colourNamePoints) {
    for (const auto& [label, points] :
         {std::pair{lStatus_, statusPoints}, std::pair{lStatus2_, colourNamePoints}}) {
        QFont font = label->font();
        if (font.pointSize() == std::max(1, points)) {
            continue;
        }
        font.setPointSize(std::max(1, points));
        label->setFont(font);
        label->adjustSize();
    }
}

void TfrmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        if (QAction* fullScreen = MenuItem("miFullScreen")) {
            fullScreen->setChecked(isFullScreen());
        }
    }
}

bool TfrmMain::FitBoard(bool snap) {
    const QSize client = boardArea_->size();
    const ClientSizing sizing =
        SizeClientArea(client.width(), client.height(), game_.ResizeAllowed);
    const bool filling = windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    const bool snapping = snap && !filling && client != QSize(sizing.width, sizing.height);
    if (snapping) {
        SetClientArea(sizing.width, sizing.height);
        snapRefused_.start();
    }
    const int side = sizing.rescale ? sizing.width : BoardPixels;
    // While the window is being snapped the board already stands where the snapped area will
    // have it, so that the snapped size moves nothing and paints nothing again.
    const QSize around = snapping ? QSize(sizing.width, sizing.height) : client;
    const QRect board(std::max(0, (around.width() - side) / 2),
                      std::max(0, (around.height() - side) / 2), side, side);
    if (Image_->geometry() != board) {
        Image_->setGeometry(board);
    }
    if (!sizing.rescale) {
        return false;
    }
    ScaleLabels(sizing.statusPoints, sizing.colourNamePoints);
    // Painted in the next round of events, once for all the size changes that came before it:
    // a paint inside each change would hold the window's events for a frame every time.
    Image_->SetScale(sizing.scale);
    return true;
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    // The board follows its area, which the window's layout may resize after the window itself.
    // A resize the window asks for itself may arrive inside the request: the board is placed for
    // it, without asking again.
    if (watched == boardArea_ && event->type() == QEvent::Resize && shown_) {
        if (FitBoard(!sizing_) && !sizing_) {
            ProcessEvents();
        }
        return false;
    }
    if (resumePending_ && watched == Image_ && event->type() == QEvent::Paint) {
        // The next round of events comes after this paint has gone to the screen.
        resumePending_ = false;
        QTimer::singleShot(0, this, [this] {
            // A window closed meanwhile leaves the kept game for the next start. The player
            // hears of a damaged record now, with the board in view, rather than after a game.
            if (!game_.Closing) {
                record_.Read();
            }
            if (!game_.Closing) {
                files_.RestoreAutosave();
            }
        });
    }
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        BossKey();
        return true;
    }
    // While the menu bar is being walked with the keys, they are its own.
    if (menuBar()->activeAction()) {
        return false;
    }
    return GameKey(*key);
}

bool TfrmMain::GameKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const bool picking = game_.ColourToMove == NoColour;
    // Shift+Tab arrives as Backtab with Shift held.
    if (key.key() == Qt::Key_Backtab ||
        (key.key() == Qt::Key_Tab && modifiers == Qt::ShiftModifier)) {
        game_.SelectNextPawn(-1);
        return true;
    }
    if (modifiers != Qt::NoModifier) {
        return false;
    }
    switch (key.key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // These keys are the game's and reach no other control; after a finished game they
        // start the next.
        if (OwnGameOver()) {
            StartNextGame();
        } else {
            game_.SpacePressed();
        }
        return true;
    case Qt::Key_Tab:
        // Tab steps over the pawns, never over the window's controls.
        game_.SelectNextPawn(1);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const std::int32_t direction = key.key() == Qt::Key_Left ? -1 : 1;
        if (picking) {
            game_.MoveColourHighlight(direction, 0);
        } else {
            game_.SelectNextPawn(direction);
        }
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (picking) {
            game_.MoveColourHighlight(0, key.key() == Qt::Key_Up ? -1 : 1);
        }
        return true;
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
    case Qt::Key_4:
        game_.NumberPressed(key.key() - Qt::Key_0);
        return true;
    default:
        return false;
    }
}

void TfrmMain::SetPace(Pace pace) {
    game_.SetPace(pace);
    boardView_.SetPace(PaceFor(pace));
}

void TfrmMain::PawnMouseDown(SpriteLayer& sprite, QPointF point) {
    sprite.pixelHitTest = true;
    game_.PawnMouseDown(SpriteBoardView::TagColour(sprite.tag),
                        SpriteBoardView::TagNumber(sprite.tag), SpriteView::Hits(sprite, point));
}

// Returns an empty string when the dialog is cancelled.
std::string TfrmMain::ChooseFile(bool save) {
    QFileDialog dialog(this);
    // Qt's own dialog, which speaks the program's Bulgarian whatever the desktop's language.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("Пулоград save (*.pgd)"));
    // Added when the typed name has no suffix: "game" becomes "game.pgd".
    dialog.setDefaultSuffix(QStringLiteral("pgd"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().front().toStdString();
}

void TfrmMain::ShowGameOver(bool win) {
    // Drawn only now: most runs of the program never need them.
    const double resolution = std::max(1.0, devicePixelRatioF());
    const QImage picture = win ? art::WinPicture(resolution) : art::OtherEndingPicture(resolution);
    if (table_.Session()) {
        ShowTableGameOver(picture);
        return;
    }
    TfrmGameOver window(picture, this);
    window.exec();
    if (window.EndProgram()) {
        close();
        return;
    }
    if (game_.Closing || table_.Session()) {
        return;
    }
    std::vector<FinishingPlace> order =
        FinishingOrder(game_.tools, game_.HumanColour, game_.People);
    if (game_.People != 0) {
        for (FinishingPlace& each : order) {
            if (each.human) {
                each.name = QString::fromStdString(game_.PersonName(each.colour));
            }
        }
    }
    PlacesWindow places(order, this);
    places.exec();
    const bool newGame = places.NewGameChosen();
    // The game's own calls are still returning from the last move: what follows waits for them.
    QTimer::singleShot(0, this, [this, newGame] {
        if (!OwnGameOver() || game_.Closing) {
            return;
        }
        if (newGame) {
            StartNextGame();
        } else {
            SetStatusText(NextGameStatus.toStdString());
        }
    });
}

void TfrmMain::ShowTableGameOver(const QImage& picture) {
    if (tableGameOver_) {
        tableGameOver_->close();
    }
    tableGameOver_ = new TfrmGameOver(picture, this);
    tableGameOver_->setAttribute(Qt::WA_DeleteOnClose);
    // Not modal: the table's messages, the chat and a new game go on while it shows.
    tableGameOver_->setModal(false);
    connect(tableGameOver_, &QDialog::finished, this, [this, window = tableGameOver_.data()] {
        if (window->EndProgram()) {
            close();
        }
    });
    tableGameOver_->show();
}

bool TfrmMain::OwnGameOver() const {
    return game_.GameOver && !table_.Session() && IsColour(game_.ColourToMove);
}

bool TfrmMain::OwnGameWouldBeLost() const {
    return !table_.Session() && !game_.GameOver && !game_.HumanBusy &&
           IsColour(game_.HumanColour) && game_.IsPersonHere(game_.ColourToMove);
}

bool TfrmMain::MayLeaveGame(const QString& question) {
    return !OwnGameWouldBeLost() || !ask || ask(question);
}

void TfrmMain::StartNextGame() {
    const PlayerColour colour = game_.HumanColour;
    files_.DeleteAutosave();
    game_.ResetGame(false);
    // A press in the colour's own corner of the unturned board picks it again.
    const int x = colour == Red || colour == Blue ? 3 * BoardPixels / 4 : BoardPixels / 4;
    const int y = colour == Green || colour == Blue ? 3 * BoardPixels / 4 : BoardPixels / 4;
    game_.ImageMouseDown(false, x, y);
}

// One window is created at first use and kept. Raising and activating it matters when it is
// already open behind another, where show() does nothing.
void TfrmMain::ShowResults() {
    if (!results_) {
        results_ = new ResultsWindow(record_, this);
    }
    results_->show();
    results_->raise();
    results_->activateWindow();
}

std::string TfrmMain::StatusText() const {
    return lStatus_->text().toStdString();
}

void TfrmMain::SetStatusText(std::string_view text) {
    lStatus_->setText(FromUtf8(text));
    // No layout manages the labels, so without this a longer text would be cut off at the old
    // size.
    lStatus_->adjustSize();
}

void TfrmMain::SetStatusVisible(bool visible) {
    lStatus_->setVisible(visible);
}

void TfrmMain::SetColourLabel(std::string_view text, std::uint32_t rgb) {
    lStatus2_->setText(FromUtf8(text));
    SetLabelColour(lStatus2_, rgb);
    lStatus2_->adjustSize();
}

void TfrmMain::SetColourLabelVisible(bool visible) {
    lStatus2_->setVisible(visible);
}

// The status label keeps its text and visibility and only turns white again; the colour label is
// emptied but shown, ready for the next SetColourLabel.
void TfrmMain::ResetLabels() {
    SetLabelColour(lStatus_, 0xFFFFFF);
    SetColourLabel({}, 0xFFFFFF);
    lStatus2_->setVisible(true);
}

std::int32_t TfrmMain::CheckedPlayerCount() const {
    if (miCounts_[0]->isChecked()) {
        return 2;
    }
    return miCounts_[1]->isChecked() ? 3 : 4;
}

void TfrmMain::CheckPlayerCount(std::int32_t count) {
    miCounts_[static_cast<std::size_t>(count == 2 || count == 3 ? count - 2 : 2)]->setChecked(true);
}

void TfrmMain::SetPlayersMenuEnabled(bool enabled) {
    miPlayers_->setEnabled(enabled);
}

void TfrmMain::SetPauseChecked(bool checked) {
    miPause_->setChecked(checked);
}

void TfrmMain::StartReminderTimer() {
    tDelay_.start();
}

void TfrmMain::StopReminderTimer() {
    tDelay_.stop();
}

void TfrmMain::ProcessEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Sleeps until something arrives, so a caller can wait in a loop for a condition without keeping
// the processor busy.
void TfrmMain::WaitForEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void TfrmMain::ProcessEventsFor(std::int32_t milliseconds) {
    // Pending events are handled even when the time is zero or negative and the loop below does
    // not run. The deadline is set afterwards, so this first round is not counted in it.
    ProcessEvents();
    const QDeadlineTimer deadline(std::max(0, milliseconds), Qt::PreciseTimer);
    // Each round waits for the time left. If a loop ends early with 3 ms to go, the next round
    // waits those 3 ms, unless the window is closing.
    while (!game_.Closing && !deadline.hasExpired()) {
        QEventLoop wait;
        QTimer::singleShot(static_cast<int>(deadline.remainingTime()), Qt::PreciseTimer, &wait,
                           &QEventLoop::quit);
        // An event handled inside exec may call this method again, so waits nest and end in
        // reverse order; pop_back thus removes this call's own entry. The pointer is to a local
        // object and must not stay in the list after exec.
        waits_.push_back(&wait);
        wait.exec();
        waits_.pop_back();
    }
}

// Unlike ProcessEventsFor, this blocks the thread and handles no events. A negative time is raised
// to 0, as the cast to unsigned would turn it into an enormous one.
void TfrmMain::Sleep(std::int32_t milliseconds) {
    QThread::msleep(static_cast<unsigned long>(std::max(0, milliseconds)));
}

// Milliseconds since the constructor ran, from a clock meant for differences, not for the time of
// day.
std::int64_t TfrmMain::Now() const {
    return clock_.elapsed();
}

// Days since 30 December 1899 in local time, with the time of day as the fraction. At 18:00 on 1
// January 1970, two hours ahead of UTC, the seconds are 57600 + 7200 = 64800, and 64800 / 86400
// gives 25569.75.
double TfrmMain::LocalDateTime() const {
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 localSeconds = now.toSecsSinceEpoch() + now.offsetFromUtc();
    const double milliseconds = static_cast<double>(now.time().msec());
    return DaysBeforeUnixEpoch +
           (static_cast<double>(localSeconds) + milliseconds / 1000.0) / 86400.0;
}

void TfrmMain::SetClientArea550() {
    // A new game keeps the window as the player sized it: the board is fitted to it again.
    if (shown_) {
        FitBoard(false);
    }
}

void TfrmMain::ShowMessage(std::string_view text) {
    QMessageBox box(QMessageBox::NoIcon, windowTitle(), FromUtf8(text), QMessageBox::Ok, this);
    box.exec();
}

void TfrmMain::BossKey() {
    // The close keeps the game, as every close does, and leaves a table without a question.
    bossKeyPressed_ = true;
    close();
}

void TfrmMain::DeleteAutosave() {
    files_.DeleteAutosave();
}

} // namespace pulograd
