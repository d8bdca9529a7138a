#include "app/diceline.h"

#include "game/game.h"

#include <QEvent>

namespace pulograd {

namespace {

// The fingerprint's first digits on the board; the whole of it is in "Заровете".
constexpr qsizetype ShownDigits = 16;

} // namespace

DiceLine::DiceLine(Game& game, QWidget* board) : QLabel(board), game_(game) {
    setObjectName(QStringLiteral("diceLine"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont small = font();
    small.setPointSize(8);
    small.setBold(true);
    setFont(small);
    QPalette colours = palette();
    // The board's dark brown: quiet, and readable on its light ground.
    colours.setColor(QPalette::WindowText, QColor(0x5A, 0x3A, 0x1E));
    setPalette(colours);
    hide();
    board->installEventFilter(this);
    game_.AddObserver(*this);
}

DiceLine::~DiceLine() {
    game_.RemoveObserver(*this);
}

void DiceLine::GameStarted() {
    hide();
}

void DiceLine::DiceCommitted(const std::string& fingerprint) {
    const QString digits = QString::fromLatin1(fingerprint.data(), ShownDigits);
    Show(QStringLiteral("Заровете: %1…").arg(digits));
}

void DiceLine::DiceRevealed(const std::string&) {
    const DiceSource& dice = game_.Dice;
    const DiceCheck check =
        CheckThrows(dice.Keys(), dice.Fingerprint(), dice.Secret(), dice.Throws());
    Show(QString::fromStdString(CheckLine(check, dice.Throws().size())));
}

bool DiceLine::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize) {
        PlaceAtFoot();
    }
    return false;
}

void DiceLine::Show(const QString& text) {
    setText(text);
    adjustSize();
    PlaceAtFoot();
    show();
}

void DiceLine::PlaceAtFoot() {
    const auto* board = parentWidget();
    // The empty corner under the bottom-left yard.
    move(8, board->height() - height() - 4);
}

} // namespace pulograd
