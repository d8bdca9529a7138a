/*
 * Shows the die's fingerprint, the throws so far and, once revealed, the secret with its verdict.
 * The game's notices and showEvent both lead to Refresh, which fills the fields from game_.Dice; a
 * hidden window ignores the notices and catches up when it is next shown. Record writes the same
 * data as plain lines for Save. The game must outlive the window, whose destructor takes it off
 * the game's observers.
 */
#include "app/dicewindow.h"

#include "app/yesnoquestion.h"
#include "game/game.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <sstream>

namespace pulograd {

namespace {

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Selectable, so the player can copy the fingerprint or the key out of the window.
QLabel* SelectableLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

} // namespace

DiceWindow::DiceWindow(Game& game, QWidget* parent)
    : QDialog(parent), game_(game), fingerprint_(SelectableLabel(this)),
      throws_(new QPlainTextEdit(this)), seed_(SelectableLabel(this)), verdict_(new QLabel(this)) {
    setObjectName(QStringLiteral("DiceWindow"));
    setWindowTitle(QStringLiteral("Заровете"));
    setModal(false);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fingerprint_->setFont(fixed);
    seed_->setFont(fixed);
    throws_->setFont(fixed);
    throws_->setReadOnly(true);
    throws_->setObjectName(QStringLiteral("throws"));
    verdict_->setObjectName(QStringLiteral("verdict"));
    verdict_->setWordWrap(true);
    QFont bold = verdict_->font();
    bold.setBold(true);
    verdict_->setFont(bold);

    auto* buttons = new QDialogButtonBox(this);
    reveal_ = buttons->addButton(QStringLiteral("Покажи ключа"), QDialogButtonBox::ActionRole);
    reveal_->setObjectName(QStringLiteral("revealButton"));
    // Buttons in a dialog are auto-default, so Enter could otherwise press this one and start the
    // question about revealing.
    reveal_->setAutoDefault(false);
    save_ = buttons->addButton(QStringLiteral("Запиши..."), QDialogButtonBox::ActionRole);
    save_->setObjectName(QStringLiteral("saveButton"));
    save_->setAutoDefault(false);
    buttons->addButton(QStringLiteral("Затвори"), QDialogButtonBox::RejectRole);
    connect(reveal_, &QPushButton::clicked, this, [this] { AskAndReveal(); });
    connect(save_, &QPushButton::clicked, this, [this] { Save(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Отпечатък на ключа (SHA-256), показан преди "
                                                "първото хвърляне:"),
                                 this));
    layout->addWidget(fingerprint_);
    layout->addWidget(new QLabel(QStringLiteral("Хвърлянията дотук:"), this));
    layout->addWidget(throws_, 1);
    layout->addWidget(seed_);
    layout->addWidget(verdict_);
    layout->addWidget(buttons);
    resize(560, 460);

    // Only the default way to pick a file: a caller may replace the function, and Save treats an
    // unset one like a cancelled dialog.
    chooseFile = [this] {
        return QFileDialog::getSaveFileName(this, windowTitle(), QStringLiteral("zarove.txt"));
    };
    // Registered last, when the widgets that Refresh writes to all exist.
    game_.AddObserver(*this);
}

DiceWindow::~DiceWindow() {
    game_.RemoveObserver(*this);
}

// Sets the fields anew for one of three states: no die of its own to show, a secret still hidden,
// or a secret revealed. It keeps nothing from the call before, so calling it twice does no harm.
void DiceWindow::Refresh() {
    const DiceSource& dice = game_.Dice;
    const bool atTable = game_.ColourToMove == NetworkColour;
    if (!dice.Started() || atTable) {
        // At a table every seat checks the host's throws itself and tells the chat window.
        fingerprint_->setText(atTable ? QStringLiteral("На масата заровете се проверяват в "
                                                       "прозореца на масата, в края на играта.")
                                      : QStringLiteral("Играта още не е започнала."));
        throws_->clear();
        seed_->clear();
        verdict_->clear();
        reveal_->setEnabled(false);
        save_->setEnabled(false);
        return;
    }
    fingerprint_->setText(FromUtf8(dice.Fingerprint()));
    QStringList lines;
    std::int32_t number = 0;
    for (const DieThrow& thrown : dice.Throws()) {
        // A throw whose colour is out of range takes the first name, as it would otherwise index
        // outside ColourName.
        const auto colour = static_cast<std::size_t>(IsColour(thrown.colour) ? thrown.colour : 0);
        // The number is right-aligned in 3 places and the name padded to 7, so the columns line up
        // in the fixed font: 4, Син and 6 give "  4. Син     6".
        lines << QStringLiteral("%1. %2 %3")
                     .arg(++number, 3)
                     .arg(FromUtf8(std::string(ColourName[colour])), -7)
                     .arg(thrown.face);
    }
    throws_->setPlainText(lines.join(QLatin1Char('\n')));
    // New text puts the cursor back at the start; moving it to the end keeps the latest throw in
    // view.
    throws_->moveCursor(QTextCursor::End);
    reveal_->setEnabled(!dice.Revealed());
    save_->setEnabled(true);
    if (!dice.Revealed()) {
        seed_->setText(QStringLiteral("Ключът се показва в края на играта."));
        verdict_->clear();
        return;
    }
    seed_->setText(QStringLiteral("Ключ: ") + FromUtf8(dice.RevealedSeed()));
    // Worked out again at each refresh, and only after the return above has ruled out a hidden
    // secret.
    const DiceCheck check =
        CheckThrows(dice.Keys(), dice.Fingerprint(), dice.Secret(), dice.Throws());
    verdict_->setText(FromUtf8(CheckLine(check, dice.Throws().size())));
}

// One "commit" line, then a "throw" line with colour and face for each throw in order. The "seed"
// line comes last and only after the reveal, so saving earlier does not give the secret away.
// Unlike the list in the window, the colour is written as it stands, with no fallback.
std::string DiceWindow::Record() const {
    const DiceSource& dice = game_.Dice;
    std::ostringstream text;
    text << "commit " << dice.Fingerprint() << '\n';
    for (const DieThrow& thrown : dice.Throws()) {
        text << "throw " << thrown.colour << ' ' << thrown.face << '\n';
    }
    if (dice.Revealed()) {
        text << "seed " << dice.RevealedSeed() << '\n';
    }
    return text.str();
}

// Rebuilding the whole list at each throw is spared while the window is hidden.
void DiceWindow::DieSettled(PlayerColour, std::int32_t) {
    if (isVisible()) {
        Refresh();
    }
}

void DiceWindow::DiceCommitted(const std::string&) {
    if (isVisible()) {
        Refresh();
    }
}

void DiceWindow::DiceRevealed(const std::string&) {
    if (isVisible()) {
        Refresh();
    }
}

void DiceWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Needed at each showing, since notices that came while the window was hidden were dropped.
    Refresh();
}

// Asks first, because a secret once seen cannot be hidden again. The Refresh after the reveal
// brings the window up to date whether or not the game's notice has already done so.
void DiceWindow::AskAndReveal() {
    if (AskYesNo(this, windowTitle(),
                 QStringLiteral("Ако видиш ключа сега, ще знаеш всички следващи хвърляния и те "
                                "вече няма да доказват нищо. Да го покажа ли?"))) {
        game_.RevealDice();
        Refresh();
    }
}

// Replaces whatever the chosen file held. The record is written as bytes, with no line-end
// conversion, so the count written must equal its size; a short write is reported like a failed
// open.
void DiceWindow::Save() {
    const QString path = chooseFile ? chooseFile() : QString();
    if (path.isEmpty()) {
        return;
    }
    QFile file(path);
    const std::string record = Record();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(record.data(), static_cast<qint64>(record.size())) !=
            static_cast<qint64>(record.size())) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("Не мога да запиша заровете в ") + path);
    }
}

} // namespace pulograd
