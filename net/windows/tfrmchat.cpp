/*
 * Builds the window of a network table out of nested panels and carries text and clicks between
 * its widgets and its owner. Lines and users come in through AddLine, AddPlayLine and
 * RefreshUserList; what the player does goes out through std::function handlers, which are tested
 * before a call and so may be left unset. RefreshUserList stores a user's place in the table in
 * the list item and ColourClick reads it back, because the list is sorted by name and its rows say
 * nothing of the place. SetGuestForm switches the host's parts off after construction.
 */
#include "net/windows/tfrmchat.h"

#include "net/windows/colourmarks.h"
#include "net/windows/fieldvalidator.h"
#include "view/art/artkit.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace pulograd {

namespace {

constexpr QSize ClientSize(434, 330);
// The window is at least 157 pixels high with its frame.
constexpr int MinimumClientHeight = 133;
constexpr int TopPanelHeight = 30;
constexpr int UserListWidth = 116;
constexpr int ChatAreaMinimumWidth = 127;
constexpr int SplitterWidth = 3;
constexpr int InputHeight = 20;
constexpr int InputLineHeight = 2;
constexpr int UserRole = Qt::UserRole;
// The open "Ход на играта" view shows about five lines.
constexpr int PlayLogLines = 5;

// A panel in the board's background colour.
QFrame* ColouredPanel(const char* name, int height) {
    auto* panel = new QFrame;
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFixedHeight(height);
    // A child widget does not paint its Window colour by itself; without this the palette set
    // below would not show.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(art::BoardBackground));
    panel->setPalette(palette);
    return panel;
}

// A panel with a lowered bevel around one control that fills it.
QFrame* LoweredPanel(const char* name, QWidget* content) {
    auto* panel = new QFrame;
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(content);
    return panel;
}

QVBoxLayout* BareColumn(QWidget* parent) {
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace

// Panel1 is declared before btNewGame and lAddress, which take it as their parent, and members are
// initialised in the order of declaration. The widgets made here without a parent get one further
// down, as they go into layouts and the splitter.
TfrmChat::TfrmChat()
    : QWidget(nullptr, Qt::Window), Panel1(ColouredPanel("Panel1", TopPanelHeight)),
      btNewGame(new QToolButton(Panel1)), lAddress(new QLabel(Panel1)),
      Splitter1(new QSplitter(Qt::Horizontal)), Memo(new QPlainTextEdit),
      btPlayLog(new QToolButton), PlayLog(new QPlainTextEdit), Edit(new QLineEdit),
      List(new QListWidget), pmColors(new QMenu(this)) {
    setWindowTitle(QStringLiteral("Мрежа"));
    setObjectName(QStringLiteral("frmChat"));
    // The table's window does not keep the program running once the main window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(ClientSize);
    // 116 + 3 + 127 = 246 pixels, so both sides of the splitter keep their minimum widths.
    setMinimumSize(UserListWidth + SplitterWidth + ChatAreaMinimumWidth, MinimumClientHeight);

    btNewGame->setObjectName(QStringLiteral("btNewGame"));
    btNewGame->setText(QStringLiteral("Нова игра"));
    btNewGame->setAutoRaise(true);
    // The handler is looked up at the click, so it may be set after construction. Calling an empty
    // std::function would throw.
    connect(btNewGame, &QToolButton::clicked, this, [this] {
        if (OnNewGameClick) {
            OnNewGameClick();
        }
    });
    lAddress->setObjectName(QStringLiteral("lAddress"));
    lAddress->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // A long list of addresses is cut at the window's edge rather than widening the window.
    lAddress->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* topRow = new QHBoxLayout(Panel1);
    // 4 + 22 + 4 makes the 30 pixels of TopPanelHeight: these margins and the button's height
    // below change together.
    topRow->setContentsMargins(7, 4, 7, 4);
    topRow->setSpacing(8);
    btNewGame->setFixedSize(82, 22);
    topRow->addWidget(btNewGame);
    topRow->addWidget(lAddress, 1);

    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->setFrameShape(QFrame::NoFrame);
    // A long evening's oldest lines go, so the memo's memory and its drawing stay bounded.
    Memo->setMaximumBlockCount(MemoLineLimit);

    // The die's lines of every throw would scroll the chat away: they have a view of their own,
    // collapsed until the player opens it with its button (Tab and Space, or Alt+Х).
    btPlayLog->setObjectName(QStringLiteral("btPlayLog"));
    btPlayLog->setText(QStringLiteral("&Ход на играта"));
    btPlayLog->setCheckable(true);
    btPlayLog->setAutoRaise(true);
    btPlayLog->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btPlayLog->setArrowType(Qt::RightArrow);
    btPlayLog->setFocusPolicy(Qt::StrongFocus);
    btPlayLog->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    PlayLog->setObjectName(QStringLiteral("PlayLog"));
    PlayLog->setReadOnly(true);
    PlayLog->setFrameShape(QFrame::NoFrame);
    PlayLog->setMaximumBlockCount(MemoLineLimit);
    // Five lines plus the document's margin above and below: at a line spacing of 16 and a margin
    // of 4 that is 16 * 5 + 2 * 4 = 88 pixels.
    PlayLog->setFixedHeight(PlayLog->fontMetrics().lineSpacing() * PlayLogLines +
                            2 * static_cast<int>(PlayLog->document()->documentMargin()));
    QFrame* playLogPanel = LoweredPanel("Panel8", PlayLog);
    playLogPanel->hide();
    connect(btPlayLog, &QToolButton::toggled, this, [this, playLogPanel](bool open) {
        btPlayLog->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        // The chat keeps showing its latest lines when the view takes some of its height.
        QScrollBar* memoScroll = Memo->verticalScrollBar();
        // Read before the panel takes some of the memo's height, since the scroll range changes
        // with it.
        const bool memoAtEnd = memoScroll->value() == memoScroll->maximum();
        playLogPanel->setVisible(open);
        // Both open on their latest lines once they have their new heights.
        QTimer::singleShot(0, this, [this, open, memoAtEnd] {
            // Applies the pending layout now; otherwise the maximum read below could still belong
            // to the old heights. A memo the player has scrolled back is left where it is.
            layout()->activate();
            if (memoAtEnd) {
                Memo->verticalScrollBar()->setValue(Memo->verticalScrollBar()->maximum());
            }
            if (open) {
                PlayLog->verticalScrollBar()->setValue(PlayLog->verticalScrollBar()->maximum());
            }
        });
    });

    Edit->setObjectName(QStringLiteral("Edit"));
    Edit->setFrame(false);
    // With a validator set, returnPressed comes only for text it accepts; ChatReturn passes that
    // text on as it stands.
    Edit->setValidator(new FieldValidator(0, Edit));
    connect(Edit, &QLineEdit::returnPressed, this, &TfrmChat::ChatReturn);

    List->setObjectName(QStringLiteral("List"));
    List->setFrameShape(QFrame::NoFrame);
    List->setIconSize(QSize(ColourMarkSize, ColourMarkSize));
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(List, &QListWidget::customContextMenuRequested, this, &TfrmChat::pmColorsPopup);
    BuildColourPopup();

    auto* Panel2 = new QWidget;
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setMinimumWidth(ChatAreaMinimumWidth);
    QVBoxLayout* chatArea = BareColumn(Panel2);
    // The memo is the one row with a stretch factor, so it gives up the height when the play log
    // opens.
    chatArea->addWidget(LoweredPanel("Panel6", Memo), 1);
    chatArea->addWidget(btPlayLog);
    chatArea->addWidget(playLogPanel);
    chatArea->addWidget(ColouredPanel("Panel7", InputLineHeight));
    QFrame* Panel5 = LoweredPanel("Panel5", Edit);
    Panel5->setFixedHeight(InputHeight);
    Panel5->layout()->setContentsMargins(1, 0, 1, 0);
    chatArea->addWidget(Panel5);

    auto* Panel3 = new QWidget;
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setMinimumWidth(UserListWidth);
    BareColumn(Panel3)->addWidget(LoweredPanel("Panel4", List));

    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(SplitterWidth);
    Splitter1->setChildrenCollapsible(false);
    Splitter1->addWidget(Panel2);
    Splitter1->addWidget(Panel3);
    // A wider window widens the chat; the user list keeps the width it was dragged to.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    // 434 - 116 - 3 = 315 pixels for the chat and 116 for the users.
    Splitter1->setSizes({ClientSize.width() - UserListWidth - SplitterWidth, UserListWidth});

    QVBoxLayout* window = BareColumn(this);
    window->addWidget(Panel1);
    window->addWidget(Splitter1, 1);
    setFocusProxy(Edit);
}

void TfrmChat::BuildColourPopup() {
    pmColors->setObjectName(QStringLiteral("pmColors"));
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        QAction* item = pmColors->addAction(
            ColourMarkIcon(colour),
            QString::fromUtf8(ColourName[colour].data(), ColourName[colour].size()));
        item->setObjectName(QStringLiteral("mi%1").arg(colour));
        // The colour is captured by value: the loop variable is gone by the time an item is
        // clicked.
        connect(item, &QAction::triggered, this, [this, colour] { ColourClick(colour); });
    }
    pmColors->addSeparator()->setObjectName(QStringLiteral("N1"));
    QAction* onlooker = pmColors->addAction(ColourMarkIcon(NoColour), QStringLiteral("Кибик"));
    onlooker->setObjectName(QStringLiteral("N2"));
    connect(onlooker, &QAction::triggered, this, [this] { ColourClick(NoColour); });
}

// Guests are kept from the popup twice: the list stops asking for it, and guest_ stops
// pmColorsPopup and ColourClick. Nothing here turns the host's form back on.
void TfrmChat::SetGuestForm() {
    guest_ = true;
    Panel1->hide();
    List->setContextMenuPolicy(Qt::NoContextMenu);
}

void TfrmChat::ShowTableAddress(const QStringList& addresses, std::uint16_t port) {
    const QString portText = QString::number(port);
    if (addresses.isEmpty()) {
        lAddress->setText(QStringLiteral("Порт %1; машината няма адрес в мрежа.").arg(portText));
        // Drops the tooltip of an earlier call, whose addresses no longer hold.
        lAddress->setToolTip(QString());
        return;
    }
    // The port first: a long list is cut at the window's edge, and without the port no address
    // helps.
    lAddress->setText((addresses.size() == 1 ? QStringLiteral("Порт %1, адрес %2")
                                             : QStringLiteral("Порт %1, адреси %2"))
                          .arg(portText, addresses.join(QStringLiteral(", "))));
    QStringList withPort;
    for (const QString& address : addresses) {
        withPort.push_back(address.contains(QLatin1Char(':'))
                               ? QStringLiteral("[%1]:%2").arg(address, portText)
                               : QStringLiteral("%1:%2").arg(address, portText));
    }
    lAddress->setToolTip(QStringLiteral("Другите сядат на масата с адрес\n") +
                         withPort.join(QLatin1Char('\n')));
}

QString TfrmChat::TableAddressText() const {
    return lAddress->text();
}

void TfrmChat::AddLine(const QString& text) {
    Memo->appendPlainText(text);
}

void TfrmChat::AddPlayLine(const QString& text) {
    PlayLog->appendPlainText(text);
}

void TfrmChat::RefreshUserList(const UserTable& table) {
    const QListWidgetItem* current = List->currentItem();
    // Keeps a copy of the name rather than the item, because List->clear() below deletes the
    // items.
    const QString selected = current && current->isSelected() ? current->text() : QString();

    struct Entry {
        QString name;
        std::int32_t number;
        PlayerColour colour;
    };
    std::vector<Entry> entries;
    // The count is held to 0..MaxUsers before it indexes Users: -1 gives an empty list. The place
    // i + 1 is taken here, before the sort changes the order.
    for (std::int32_t i = 0; i < std::clamp(table.UserCount, 0, MaxUsers); ++i) {
        const UserRecord& user = table.Users[static_cast<std::size_t>(i)];
        entries.push_back({user.NameText(), i + 1, user.Colour});
    }
    // Case decides only between names that are equal without it, so "Ана" comes before "ана".
    // Identical names keep their table order, as the sort is stable.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        const int order = a.name.compare(b.name, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a.name < b.name;
    });

    List->setUpdatesEnabled(false);
    List->clear();
    for (const Entry& entry : entries) {
        // A colour that IsColour refuses gets the onlooker's mark. Passing List as the parent
        // appends the item to it.
        auto* item = new QListWidgetItem(
            ColourMarkIcon(IsColour(entry.colour) ? entry.colour : NoColour), entry.name, List);
        item->setData(UserRole, entry.number);
        if (!selected.isEmpty() && entry.name == selected) {
            List->setCurrentItem(item);
        }
    }
    List->setUpdatesEnabled(true);
}

// An item can be current without being selected, hence both checks. The point comes in the
// viewport's coordinates, so the viewport maps it to the screen.
void TfrmChat::pmColorsPopup(const QPoint& place) {
    const QListWidgetItem* item = List->currentItem();
    if (guest_ || !item || !item->isSelected()) {
        return;
    }
    pmColors->popup(List->viewport()->mapToGlobal(place));
}

// popup() returns at once, so the list may have been refreshed while the menu was open: the
// selection is read again here instead of being kept from pmColorsPopup.
void TfrmChat::ColourClick(PlayerColour colour) {
    const QListWidgetItem* item = List->currentItem();
    if (guest_ || !item || !item->isSelected() || !OnColourClick) {
        return;
    }
    OnColourClick(item->data(UserRole).toInt(), colour);
}

// The text is copied first, then the input is emptied before the handler runs, and also when there
// is no handler.
void TfrmChat::ChatReturn() {
    const QString text = Edit->text();
    Edit->clear();
    if (OnChatLine) {
        OnChatLine(text);
    }
}

// A close() from code comes through here as well: while OnChatClose is set it calls the handler
// and leaves the window open, so the handler has to be taken away first or the window hidden
// another way.
void TfrmChat::closeEvent(QCloseEvent* event) {
    if (!OnChatClose) {
        event->accept();
        return;
    }
    event->ignore();
    OnChatClose();
}

void TfrmChat::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Centred on the screen unless it was placed already.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // move() sets WA_Moved, so later showings keep the window's place. At its first size, on a
    // free area of 1920 by 1040 at the origin, the centres are (959, 519) and (216, 164), which
    // puts the window at (743, 355).
    if (!testAttribute(Qt::WA_Moved) && screen) {
        move(screen->availableGeometry().center() - rect().center());
    }
    Edit->setFocus();
}

} // namespace pulograd
