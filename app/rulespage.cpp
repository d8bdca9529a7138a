/*
 * Builds the whole rules page once, in the constructor. Small painting functions compose the
 * program's art into pictures of one shared size, each picture is paired with a heading and a text
 * in a row, and the rows and the table of keys are stacked in a scroll area above the close
 * button.
 */
#include "app/rulespage.h"

#include "view/art/programart.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>

namespace pulograd {

namespace {

// Size in logical units, which all coordinates in the painting functions below use. At density 2
// the image behind it has 300 by 160 pixels.
constexpr int PictureWidth = 150;
constexpr int PictureHeight = 80;

// A picture of the rules' own size, drawn sharp for the screen the page opens on.
QPixmap Illustration(double density, const std::function<void(QPainter&)>& draw) {
    // The cast cuts fractions off: density 1.25 gives 187 by 100 pixels, from 187.5 by 100.
    QImage picture(static_cast<int>(PictureWidth * density),
                   static_cast<int>(PictureHeight * density), QImage::Format_ARGB32_Premultiplied);
    // Must come before the painter is opened, so that it scales logical coordinates to the denser
    // image.
    picture.setDevicePixelRatio(density);
    // A new QImage holds uninitialised memory, so without the fill leftovers would show around the
    // drawing.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    draw(painter);
    // Ends the painting before the image is read for the pixmap.
    painter.end();
    return QPixmap::fromImage(picture);
}

// The pictures come at the density asked for, so the painter places them in picture pixels.
void Place(QPainter& painter, double x, double y, const QImage& image) {
    painter.drawImage(QPointF(x, y), image);
}

// Draws a line with a filled head whose tip lies at `to`. The pen and brush set here stay on the
// painter afterwards.
void Arrow(QPainter& painter, QPointF from, QPointF to) {
    painter.setPen(QPen(QColor(90, 60, 40), 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(from, to);
    // A vector 8 long from the tip back towards the tail; the lower bound of 1 avoids dividing by
    // zero when both points coincide. From (58, 40) to (92, 40) it is (-8, 0) and side is (0,
    // -4.8), which puts the head's corners at (84, 35.2) and (84, 44.8).
    const QPointF back = (from - to) / std::max(1.0, QLineF(from, to).length()) * 8.0;
    const QPointF side(-back.y() * 0.6, back.x() * 0.6);
    painter.setBrush(QColor(90, 60, 40));
    painter.drawPolygon(QPolygonF{{to, to + back + side, to + back - side}});
}

QPixmap BoardPicture(double density) {
    return Illustration(density, [density](QPainter& painter) {
        const int size = PictureHeight;
        // Scales to device pixels first and marks the density afterwards, so the board covers 80
        // logical units at full sharpness: 100 pixels at density 1.25.
        const int pixels = static_cast<int>(std::lround(size * density));
        QImage board = art::BoardPicture().scaled(pixels, pixels, Qt::IgnoreAspectRatio,
                                                  Qt::SmoothTransformation);
        board.setDevicePixelRatio(density);
        // Centres the square: (150 - 80) / 2 leaves 35 on either side.
        Place(painter, (PictureWidth - size) / 2.0, 0, board);
    });
}

QPixmap EnteringPicture(double density) {
    return Illustration(density, [density](QPainter& painter) {
        Place(painter, 14, 22, art::DieFace(6, density));
        Arrow(painter, {58, 40}, {92, 40});
        Place(painter, 104, 25, art::StandingPawn(3, density));
    });
}

QPixmap CapturePicture(double density) {
    return Illustration(density, [density](QPainter& painter) {
        Place(painter, 8, 30, art::StandingPawn(1, density));
        Arrow(painter, {42, 45}, {66, 45});
        Place(painter, 74, 30, art::StandingPawn(4, density));
        // Painted after the other pawn and shifted 3 up and left, so that it overlaps it as the
        // one on top.
        Place(painter, 71, 27, art::StandingPawn(1, density));
        Arrow(painter, {106, 40}, {128, 14});
        // Opacity holds for everything painted later, so the faded pawn has to come last.
        painter.setOpacity(0.5);
        Place(painter, 118, 0, art::HomePawn(4, density));
    });
}

QPixmap HomePicture(double density) {
    return Illustration(density, [density](QPainter& painter) {
        for (int slot = 0; slot < 4; ++slot) {
            // The four pawns start at x 14, 46, 78 and 110.
            Place(painter, 14 + slot * 32, 28, art::HomePawn(2, density));
        }
    });
}

QPixmap DiePicture(double density) {
    return Illustration(density, [density](QPainter& painter) {
        for (int pips = 1; pips <= 6; ++pips) {
            // Three faces to a row: 5 pips gives column 1 and row 1, so that face is placed at
            // (56, 42).
            const int column = (pips - 1) % 3;
            const int row = (pips - 1) / 3;
            Place(painter, 14 + column * 42, 2 + row * 40, art::DieFace(pips, density));
        }
    });
}

// The heading and text are plain pointers to UTF-8 strings that must live until SectionRow has
// copied them; string literals do.
struct Section {
    QPixmap picture;
    const char* heading;
    const char* text;
};

// Returns a row without a parent; the caller must put it in a layout, which hands it to that
// layout's widget. The labels pass to the row in the same way.
QWidget* SectionRow(const Section& section) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    auto* picture = new QLabel;
    picture->setPixmap(section.picture);
    // The same width in every row makes the texts start at one left edge.
    picture->setFixedSize(PictureWidth, PictureHeight);
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    layout->addWidget(picture, 0, Qt::AlignTop);
    auto* text =
        new QLabel(QStringLiteral("<b>%1</b><br>%2")
                       .arg(QString::fromUtf8(section.heading), QString::fromUtf8(section.text)));
    text->setWordWrap(true);
    text->setTextFormat(Qt::RichText);
    text->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    layout->addWidget(text, 1);
    return row;
}

// One string joined from adjacent literals, so tags have to balance across the pieces. Nothing
// ties the rows to the code that handles the keys: a changed key needs its row changed here by
// hand.
const char* const KeysTable =
    "<b>Клавиши</b>"
    "<table cellspacing='0' cellpadding='3'>"
    "<tr><td>стрелките, после <b>Интервал</b> или <b>Enter</b></td><td>преди играта: "
    "светват ъгъл, после избират цвета му</td></tr>"
    "<tr><td><b>Интервал</b>, <b>Enter</b> или щракване по дъската</td><td>хвърля "
    "зара</td></tr>"
    "<tr><td>щракване по пул, <b>Интервал</b>, <b>Enter</b></td><td>мести пула; Интервал "
    "и Enter местят избрания пул, белязан със златен кръг</td></tr>"
    "<tr><td><b>←</b>, <b>→</b>, <b>Tab</b>, <b>Shift+Tab</b></td><td>избират друг пул, "
    "който може да мърда</td></tr>"
    "<tr><td><b>1</b>, <b>2</b>, <b>3</b>, <b>4</b></td><td>мести този пул, ако "
    "може</td></tr>"
    "<tr><td><b>Alt</b> и първата буква на меню</td><td>отваря менюто</td></tr>"
    "<tr><td><b>F5</b></td><td>„Подскажи ми“: светлина около пула, който би местил "
    "„Силен“</td></tr>"
    "<tr><td><b>F9</b></td><td>„Ооопс! Дай назад“: връща хода от последното ви "
    "хвърляне</td></tr>"
    "<tr><td><b>F12</b></td><td>„П-ш пауза“; щракване по дъската също я спира</td></tr>"
    "<tr><td><b>F1</b>, <b>F2</b></td><td>повече или по-малко светлина</td></tr>"
    "<tr><td><b>F11</b></td><td>„На цял екран“ и обратно</td></tr>"
    "<tr><td><b>Esc</b>, десен бутон</td><td>клавишът за шефа: играта се пази и "
    "програмата се затваря веднага</td></tr>"
    "</table>";

} // namespace

RulesPage::RulesPage(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmRules"));
    setWindowTitle(QStringLiteral("Правила"));
    // Read once, as the page is built; the pictures are not drawn again if the window moves to a
    // screen of another density.
    const double density = std::max(1.0, devicePixelRatioF());
    // The order here is the order on the page.
    const Section sections[] = {
        {BoardPicture(density), "Целта",
         "Два, три или четири цвята с по четири пула тичат веднъж около дъската и се прибират у "
         "дома. Избирате си цвят, като натиснете ъгъла му на дъската; компютърът играе с "
         "останалите цветове, а вие винаги хвърляте първи."},
        {EnteringPicture(density), "Излизане с шестица",
         "Пуловете чакат в двора си. Пул излиза от двора само с шестица и застава на първото "
         "поле на своя цвят. Шестицата дава още едно хвърляне след хода, и след излизане."},
        {DiePicture(density), "Ходът",
         "Пулът на пътя минава толкова полета, колкото показва зарът, по кръга от 56 полета. "
         "Пулът на пътя винаги може да мърда; когато само един пул може, Интервал го мести."},
        {CapturePicture(density), "Вземане",
         "Пул, който спре на поле с чужди пулове, ги връща всичките в двора им. Прескочените "
         "пулове не се засягат, а пуловете на един цвят могат да стоят заедно."},
        {HomePicture(density), "У дома",
         "След обиколката пулът влиза в своята редица от пет полета и оттам у дома; зарът не "
         "бива да го изведе отвъд дома. Цветът, прибрал и четирите си пула, завършва на първо, "
         "второ или трето място. Играта свършва, щом мястото ви е решено: когато се приберете "
         "или когато всички други цветове завършат."},
    };
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    for (const Section& section : sections) {
        column->addWidget(SectionRow(section));
    }
    auto* keys = new QLabel(QString::fromUtf8(KeysTable));
    keys->setObjectName(QStringLiteral("lKeys"));
    keys->setTextFormat(Qt::RichText);
    keys->setWordWrap(true);
    column->addWidget(keys);
    // Takes up spare height, so the rows stay together at the top when the window is tall.
    column->addStretch();

    auto* scroll = new QScrollArea;
    scroll->setWidget(page);
    // Lets the page follow the width of the view, which the word-wrapped labels need to break
    // their lines to fit.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // Only the caption changes; the standard Close button keeps its reject role, which is what
    // fires the signal connected below.
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Затвори"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addWidget(buttons);
    // A starting size only; the player can resize the window, and the scroll area covers what does
    // not fit.
    resize(640, 700);
}

} // namespace pulograd
