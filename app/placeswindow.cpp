/*
 * Works out the order in which a game's colours finished and shows it in a modal dialog.
 * FinishingOrder reads the places from Tools and leaves the names empty; PlacesWindow draws one
 * row for each entry in the order given, without sorting. The answer is read afterwards through
 * NewGameChosen.
 */
#include "app/placeswindow.h"

#include "app/colourmark.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace pulograd {

namespace {

QString PlaceText(std::int32_t place) {
    return place > 0 ? QStringLiteral("%1.").arg(place) : QStringLiteral("—");
}

} // namespace

// A negative status leaves the colour out, 0 means not finished and a positive one is the place.
// Statuses 2, 0, 1 and -1 give the third colour, then the first, then the second, which gets place
// 3 if a person played it and otherwise keeps 0.
std::vector<FinishingPlace> FinishingOrder(const Tools& tools, PlayerColour human,
                                           PeopleColours people) {
    std::vector<FinishingPlace> finished;
    std::vector<FinishingPlace> unfinished;
    std::int32_t places = 0;
    for (PlayerColour colour = Red; colour <= Blue; ++colour) {
        const std::int32_t status = tools.Status(colour);
        if (status < 0) {
            continue;
        }
        // Counts the colours in play, finished or not, which is also the number of the last place.
        ++places;
        (status > 0 ? finished : unfinished)
            .push_back({colour, status, colour == human || HoldsColour(people, colour), {}});
    }
    std::sort(finished.begin(), finished.end(),
              [](const FinishingPlace& a, const FinishingPlace& b) { return a.place < b.place; });
    // A person's place is decided once every other colour has finished: the last one.
    if (unfinished.size() == 1 && unfinished.front().human) {
        // With two or more colours unfinished the last place is still open, so they all keep 0,
        // people's colours included.
        unfinished.front().place = places;
    }
    // The unfinished colours follow in the order of the loop above, after the sorted ones.
    finished.insert(finished.end(), unfinished.begin(), unfinished.end());
    return finished;
}

PlacesWindow::PlacesWindow(const std::vector<FinishingPlace>& places, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("PlacesWindow"));
    setWindowTitle(QStringLiteral("Край на играта"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 14);
    // The window is as large as what it says, no larger.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setSpacing(12);
    auto* heading = new QLabel(QStringLiteral("Местата:"), this);
    QFont headingFont = heading->font();
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.25);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    layout->addWidget(heading);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    const qreal density = devicePixelRatioF();
    int row = 0;
    for (const FinishingPlace& each : places) {
        auto* place = new QLabel(PlaceText(each.place), this);
        place->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* mark = new QLabel(this);
        mark->setPixmap(ColourMark(each.colour, density));
        QString name = ColourNameText(each.colour);
        // A name takes precedence over "ти", and a named person without a place is also marked as
        // not having finished. A person without a name gets just "ти"; a missing place then shows
        // as the dash from PlaceText.
        if (!each.name.isEmpty()) {
            name += QStringLiteral(" — ") + each.name;
            if (each.place == 0) {
                name += QStringLiteral(" (не стигна)");
            }
        } else if (each.human) {
            name += QStringLiteral(" — ти");
        } else if (each.place == 0) {
            name += QStringLiteral(" (не стигна)");
        }
        auto* label = new QLabel(name, this);
        // Numbered by row, not by place: the third row is "place3" even when its colour has no
        // place.
        label->setObjectName(QStringLiteral("place%1").arg(row + 1));
        if (each.human) {
            for (QLabel* own : {place, label}) {
                QFont font = own->font();
                font.setBold(true);
                own->setFont(font);
            }
        }
        grid->addWidget(place, row, 0);
        grid->addWidget(mark, row, 1);
        grid->addWidget(label, row, 2);
        ++row;
    }
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* newGame =
        buttons->addButton(QStringLiteral("Нова игра"), QDialogButtonBox::AcceptRole);
    newGame->setObjectName(QStringLiteral("newGameButton"));
    QPushButton* close =
        buttons->addButton(QStringLiteral("Затвори"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("closeButton"));
    newGame->setDefault(true);
    newGame->setFocus();
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // Set before accept(), which closes the dialog and sends its signals, so whoever listens
        // to them already sees the answer. Closing in another way leaves it false.
        newGame_ = true;
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

} // namespace pulograd
