/*
 * Builds a row of widgets for each colour from a given choice, lets the player edit them, and
 * reads them back into a new choice when asked. The constructor fills the rows and connects them
 * to Update, which shows the name or the level beside each colour, counts the people and enables
 * OK only when there is at least one. Nothing is stored here: the widgets hold the whole state,
 * and Choice turns it into seats.
 */
#include "app/whoplaysdialog.h"

#include "app/colourmark.h"
#include "players/levels.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace pulograd {

namespace {

// Positions of the two items in each `who` box, so they must follow the order of the addItem calls
// below.
constexpr int PersonIndex = 0;
constexpr int ComputerIndex = 1;

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

WhoPlaysDialog::WhoPlaysDialog(const WhoPlays& choice, PlayerColour suggested, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("WhoPlaysDialog"));
    setWindowTitle(QStringLiteral("Кой играе"));
    auto* layout = new QVBoxLayout(this);
    // Holds the window at its layout's size hint, so it follows the note's length and cannot be
    // resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new QLabel(QStringLiteral("Всеки цвят играе човек или компютърът.\n"
                                                "Избраното важи от следващата игра."),
                                 this));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    const bool nobody = choice.People() == 0;
    // A suggestion that is no colour falls back to red, so the index into rows_ at the end lands
    // on a built row.
    const PlayerColour offered = IsColour(suggested) ? suggested : Red;
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        const WhoPlays::Seat& seat = choice.seats[static_cast<std::size_t>(colour)];
        Row& row = rows_[static_cast<std::size_t>(colour)];
        auto* mark = new QLabel(this);
        mark->setPixmap(ColourMark(colour, devicePixelRatioF()));
        auto* label = new QLabel(ColourNameText(colour) + QStringLiteral(":"), this);
        row.who = new QComboBox(this);
        row.who->setObjectName(QStringLiteral("who%1").arg(colour));
        row.who->addItem(QStringLiteral("Човек"));
        row.who->addItem(QStringLiteral("Компютър"));
        // With nobody chosen, the offered colour alone starts as a person: four computers and a
        // suggested Green open with Green on "Човек" and the other three on "Компютър".
        row.who->setCurrentIndex(seat.person || (nobody && colour == offered) ? PersonIndex
                                                                              : ComputerIndex);
        label->setBuddy(row.who);
        row.name = new QLineEdit(seat.name, this);
        row.name->setObjectName(QStringLiteral("name%1").arg(colour));
        row.name->setMaxLength(static_cast<int>(PersonNameLimit));
        row.name->setPlaceholderText(ColourNameText(colour));
        row.name->setAccessibleName(QStringLiteral("Име"));
        row.level = new QComboBox(this);
        row.level->setObjectName(QStringLiteral("level%1").arg(colour));
        row.level->setAccessibleName(QStringLiteral("Ниво"));
        for (const LevelRow& level : Levels()) {
            row.level->addItem(Text(level.name));
        }
        // The enum's value serves as the item's index, and Choice casts it back, so Levels() must
        // list the levels in the enum's order.
        row.level->setCurrentIndex(static_cast<int>(seat.level));
        row.detail = new QStackedWidget(this);
        row.detail->addWidget(row.name);
        row.detail->addWidget(row.level);
        row.detail->setMinimumWidth(row.name->fontMetrics().averageCharWidth() * 18);
        const int line = colour - 1;
        grid->addWidget(mark, line, 0);
        grid->addWidget(label, line, 1);
        grid->addWidget(row.who, line, 2);
        grid->addWidget(row.detail, line, 3);
        // Connected only after the row's first values are set: Update reads all four rows, ok_ and
        // note_, which are not all made yet.
        connect(row.who, &QComboBox::currentIndexChanged, this, [this] { Update(); });
        connect(row.name, &QLineEdit::textChanged, this, [this] { Update(); });
    }
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("whoPlaysNote"));
    layout->addWidget(note_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setText(QStringLiteral("Добре"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отказ"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The first values sent no signal to Update, so the pages, the note and OK are brought in line
    // here.
    Update();
    rows_[static_cast<std::size_t>(offered)].who->setFocus();
}

void WhoPlaysDialog::Update() {
    std::int32_t people = 0;
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        Row& row = rows_[static_cast<std::size_t>(colour)];
        const bool person = row.who->currentIndex() == PersonIndex;
        row.detail->setCurrentIndex(person ? 0 : 1);
        people += person;
    }
    ok_->setEnabled(people > 0);
    note_->setText(people == 0 ? QStringLiteral("Поне един цвят трябва да играе човек.")
                   : people == 1 ? QStringLiteral("Сам човек си избира цвета на дъската.")
                                 : QStringLiteral("Играта започва в ъгъла на един от хората."));
}

WhoPlays WhoPlaysDialog::Choice() const {
    WhoPlays choice;
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        const Row& row = rows_[static_cast<std::size_t>(colour)];
        WhoPlays::Seat& seat = choice.seats[static_cast<std::size_t>(colour)];
        seat.person = row.who->currentIndex() == PersonIndex;
        const QString name = row.name->text().trimmed();
        // A name of spaces only counts as empty too. The hidden page is read as well, so a
        // computer's seat keeps its name and a person's its level.
        seat.name = name.isEmpty() ? ColourNameText(colour) : name;
        seat.level = static_cast<ComputerLevel>(row.level->currentIndex());
    }
    return choice;
}

} // namespace pulograd
