/*
 * Draws a player's results with QPainter: rounded bars split by place for each level, then paired
 * bars for how often each die face fell. SetChart stores the chart, hands its text to
 * accessibility and asks for a repaint; paintEvent then draws either the welcome or the places
 * followed by the faces. The drawing parts pass a running `y` down the widget, each starting below
 * the one before. Most measures are multiples of Line(), so the picture grows with the font. The
 * parts share one painter, so a pen, brush or font set by one stays for the next unless it is put
 * back.
 */
#include "app/recordchartview.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <utility>

namespace pulograd {

namespace {

const QColor Ink(59, 47, 34);
const QColor SoftInk(118, 104, 86);
const QColor Track(233, 225, 210);
const QColor ExpectedLine(192, 57, 43);
// Indexed by place minus one in both the legend and the bars, so a colour changed here changes in
// both.
const std::array<QColor, 4> PlaceColours{QColor(226, 185, 59), QColor(174, 184, 194),
                                         QColor(201, 138, 82), QColor(125, 135, 150)};
const QColor FaceColour(79, 134, 198);
const QColor ComputerFaceColour(214, 128, 52);
// A fair die's range: a soft green behind the bars.
const QColor BandColour(110, 170, 100, 90);
const QColor BandEdge(60, 120, 55);

// Works on its own copy, so the widget's font stays as it is. The font must be sized in points,
// since Qt reports a point size of -1 for one set in pixels.
QFont Scaled(QFont font, double factor, bool bold) {
    font.setPointSizeF(font.pointSizeF() * factor);
    font.setBold(bold);
    return font;
}

// A bar with rounded ends, lit from above.
void FillBar(QPainter& painter, const QRectF& rect, const QColor& colour, double radius) {
    // The gradient spans the rect being filled, so a short bar shows the same light as a tall one.
    // The painter is left without a pen, which is why callers set one before they write text.
    QLinearGradient light(rect.topLeft(), rect.bottomLeft());
    light.setColorAt(0.0, colour.lighter(118));
    light.setColorAt(1.0, colour.darker(106));
    painter.setPen(Qt::NoPen);
    painter.setBrush(light);
    painter.drawRoundedRect(rect, radius, radius);
}

// A die's face with its pips, as the board's die shows them.
void PaintDieFace(QPainter& painter, const QRectF& rect, std::int32_t face) {
    painter.setPen(QPen(SoftInk, std::max(1.0, rect.width() / 22.0)));
    painter.setBrush(QColor(255, 253, 248));
    painter.drawRoundedRect(rect, rect.width() * 0.18, rect.width() * 0.18);
    // Pips as column and row on a grid of three by three, counted from 0. A face's row is one less
    // than its number, and the unused entries there are zero pairs, which would look like a top
    // left pip: the loop below must stop after `face` of them.
    static constexpr std::array<std::array<std::pair<int, int>, 6>, 6> Pips{{
        {{{1, 1}}},
        {{{0, 0}, {2, 2}}},
        {{{0, 0}, {1, 1}, {2, 2}}},
        {{{0, 0}, {2, 0}, {0, 2}, {2, 2}}},
        {{{0, 0}, {2, 0}, {1, 1}, {0, 2}, {2, 2}}},
        {{{0, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {2, 2}}},
    }};
    // Quarters put grid columns 0, 1 and 2 at 1/4, 1/2 and 3/4 of the width. The same step serves
    // the rows, so the rect has to be square: on a die 44 wide the pips are centred at 11, 22 and
    // 33 with a radius of 4.
    const double step = rect.width() / 4.0;
    const double radius = rect.width() / 11.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Ink);
    const auto& pips = Pips[static_cast<std::size_t>(std::clamp(face, 1, 6) - 1)];
    for (std::int32_t index = 0; index < face; ++index) {
        const auto [column, row] = pips[static_cast<std::size_t>(index)];
        painter.drawEllipse(
            QPointF(rect.left() + step * (column + 1), rect.top() + step * (row + 1)), radius,
            radius);
    }
}

} // namespace

RecordChartView::RecordChartView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("resultsChart"));
    setAccessibleName(QStringLiteral("Резултати"));
    // A fresh record's chart gives the widget something to paint and describe before its owner
    // calls SetChart.
    SetChart(RecordChart::Of(PlayerRecord{}));
}

void RecordChartView::SetChart(RecordChart chart) {
    chart_ = std::move(chart);
    setAccessibleDescription(chart_.Lines().join(QLatin1Char('\n')));
    // This only schedules the painting, so several charts set in a row may end in one paint, of
    // the last.
    update();
}

int RecordChartView::Line() const {
    return fontMetrics().height();
}

QSize RecordChartView::sizeHint() const {
    return {Line() * 40, Line() * 44};
}

// Only the width may shrink, from 40 lines to 32. The places and faces have heights set by the
// font and the chart, not by the widget, so less height would cut them off.
QSize RecordChartView::minimumSizeHint() const {
    return {Line() * 32, Line() * 44};
}

void RecordChartView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient paper(0, 0, 0, height());
    paper.setColorAt(0.0, QColor(253, 251, 246));
    paper.setColorAt(1.0, QColor(243, 236, 223));
    painter.fillRect(rect(), paper);
    if (chart_.empty) {
        PaintEmpty(painter);
        return;
    }
    // The height of the places depends on how many groups and bars the chart holds, so the faces
    // can only be positioned from the value returned here.
    const int y = PaintPlaces(painter, Line());
    PaintFaces(painter, y + Line());
}

int RecordChartView::PaintLegend(QPainter& painter, int y) const {
    const int line = Line();
    int x = line;
    painter.setFont(font());
    for (std::int32_t place = 1; place <= 4; ++place) {
        const QRectF swatch(x, y + line * 0.2, line * 0.8, line * 0.8);
        FillBar(painter, swatch, PlaceColours[static_cast<std::size_t>(place - 1)], line * 0.2);
        const QString text = PlaceName(place) + QStringLiteral(" място");
        painter.setPen(Ink);
        // drawText at a point takes the text's baseline, so the ascent is added to make `y` the
        // top of the line.
        painter.drawText(QPointF(swatch.right() + line * 0.4, y + fontMetrics().ascent()), text);
        // The text begins 1.2 lines after `x` and the step is 2.8 lines plus the text, which
        // leaves 1.6 lines before the next swatch: about 32 pixels with a line of 20.
        x += static_cast<int>(swatch.width()) + fontMetrics().horizontalAdvance(text) + line * 2;
    }
    painter.setPen(SoftInk);
    painter.drawText(QPointF(line, y + line * 3 / 2 + fontMetrics().ascent()),
                     QStringLiteral("Серия: най-много победи една след друга."));
    return y + line * 3;
}

int RecordChartView::PaintPlaces(QPainter& painter, int y) const {
    const int line = Line();
    const QFont heading = Scaled(font(), 1.3, true);
    const QFont bold = Scaled(font(), 1.0, true);
    painter.setFont(heading);
    painter.setPen(Ink);
    painter.drawText(QPointF(line, y + QFontMetrics(heading).ascent()),
                     QStringLiteral("Места в игрите срещу компютъра"));
    y += QFontMetrics(heading).height() + line / 2;
    y = PaintLegend(painter, y) + line / 2;

    const QFontMetrics metrics = fontMetrics();
    // Both columns are measured from sample texts rather than from the chart, so the bars of all
    // groups start and end at the same places.
    const int labelWidth = metrics.horizontalAdvance(QStringLiteral("Нормален")) + line;
    const int noteWidth = metrics.horizontalAdvance(QStringLiteral("9999 игри, серия 999")) + line;
    const double barLeft = line * 2 + labelWidth;
    // The bar gets what the label, the note and a margin leave over. With a line of 16, a width of
    // 640, a label of 80 and a note of 160, it starts at 112 and is 352 wide. The floor of four
    // lines keeps it from vanishing or turning negative in a narrow widget.
    const double barWidth = std::max(line * 4.0, width() - barLeft - noteWidth - line);
    const double rowHeight = line * 1.45;
    const double barHeight = line * 1.05;
    for (const PlaceGroup& group : chart_.groups) {
        painter.setFont(bold);
        painter.setPen(Ink);
        painter.drawText(QPointF(line, y + QFontMetrics(bold).ascent()), group.title);
        y += line * 3 / 2;
        painter.setFont(font());
        for (const PlaceBar& bar : group.bars) {
            const double top = y + (rowHeight - barHeight) / 2.0;
            painter.setPen(Ink);
            painter.drawText(QRectF(line * 2, y, labelWidth, rowHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, bar.levelName);
            const QRectF track(barLeft, top, barWidth, barHeight);
            FillBar(painter, track, Track, barHeight / 2.0);
            // The places side by side, in order, together as long as the bar.
            const double length = barWidth * bar.length;
            double left = barLeft;
            // The pieces are drawn with square corners and the clip rounds the two ends of the
            // whole. The state is saved because the clip would otherwise also cut the note and the
            // rows after it.
            painter.save();
            QPainterPath clip;
            clip.addRoundedRect(QRectF(barLeft, top, length, barHeight), barHeight / 2.0,
                                barHeight / 2.0);
            painter.setClipPath(clip);
            for (std::int32_t place = 1; place <= group.colours; ++place) {
                const std::int64_t count = bar.table.places[static_cast<std::size_t>(place - 1)];
                // A table without games has nothing but zero places, so this skip also keeps it
                // from the division by its games.
                if (count == 0) {
                    continue;
                }
                // A place's share of the filled length: 3 first places in 8 games on a length of
                // 176 take 66. The division is done in doubles, since whole numbers would round
                // the share down to 0.
                const double part =
                    length * static_cast<double>(count) / static_cast<double>(bar.table.games);
                const QRectF piece(left, top, part, barHeight);
                // Half a pixel of overlap hides the seam between antialiased neighbours; the next
                // piece is painted over it.
                FillBar(painter, piece.adjusted(0, 0, 0.5, 0),
                        PlaceColours[static_cast<std::size_t>(place - 1)], 0.0);
                const QString number = QString::number(count);
                // The number is left out when the piece is too narrow for it with half a line to
                // spare.
                if (metrics.horizontalAdvance(number) + line / 2 <= part) {
                    // Dark figures on the light gold and silver, light ones on the darker two.
                    painter.setPen(place <= 2 ? Ink : QColor(Qt::white));
                    painter.drawText(piece, Qt::AlignCenter, number);
                }
                left += part;
            }
            painter.restore();
            painter.setPen(bar.table.games == 0 ? SoftInk : Ink);
            painter.drawText(QRectF(barLeft + barWidth + line / 2.0, y, noteWidth, rowHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, bar.note);
            y += static_cast<int>(rowHeight);
        }
        y += line / 2;
    }
    return y;
}

int RecordChartView::PaintFaces(QPainter& painter, int y) const {
    const int line = Line();
    const QFont heading = Scaled(font(), 1.3, true);
    painter.setFont(heading);
    painter.setPen(Ink);
    painter.drawText(QPointF(line, y + QFontMetrics(heading).ascent()),
                     QStringLiteral("Заровете: твоят и на компютъра, колко често се падна всяко "
                                    "число"));
    y += QFontMetrics(heading).height();
    painter.setFont(font());
    // The legend: each line in its bar's colour.
    for (const auto& [colour, text] : {std::pair{FaceColour, chart_.throwsLine},
                                       std::pair{ComputerFaceColour, chart_.computerThrowsLine}}) {
        FillBar(painter, QRectF(line, y + line * 0.2, line * 0.8, line * 0.8), colour, line * 0.2);
        painter.setPen(SoftInk);
        painter.drawText(QPointF(line * 2.2, y + fontMetrics().ascent()), text);
        y += line * 1.3;
    }
    y += line;

    // Starting from a sixth keeps the expected line inside the chart and the scale above zero even
    // when nothing has been thrown. Both sides go into one maximum, so their bars can be compared
    // by height.
    double highest = 1.0 / 6.0;
    for (const std::array<FaceBar, 6>* side : {&chart_.faces, &chart_.computerFaces}) {
        for (const FaceBar& face : *side) {
            highest = std::max({highest, face.share, face.bandHigh});
        }
    }
    // A tenth of headroom above the tallest bar or band. If that is 0.2, `top` is 0.22, and with a
    // chart 128 high a share of 1/6 stands about 97 above the baseline.
    const double top = highest * 1.1;
    const double chartHeight = line * 8.0;
    const double baseline = y + chartHeight;
    // The mark of the honest share stands in a margin of its own, clear of the bars.
    const double left = line * 4.0;
    const double right = width() - line;
    const double slot = (right - left) / 6.0;
    // Two bars take at most 64 hundredths of a slot, leaving space between faces. The cap of 2.4
    // lines takes over once a slot is wider than 7.5 lines.
    const double barWidth = std::min(slot * 0.32, line * 2.4);
    const double die = line * 1.6;
    const QFont bold = Scaled(font(), 1.0, true);
    for (std::size_t index = 0; index < chart_.faces.size(); ++index) {
        const double centre = left + slot * (static_cast<double>(index) + 0.5);
        // Both arrays are read at the same index, so they must list the faces in the same order:
        // the die drawn below takes its number from the player's side alone.
        const std::pair<const FaceBar*, QColor> sides[] = {
            {&chart_.faces[index], FaceColour}, {&chart_.computerFaces[index], ComputerFaceColour}};
        for (std::size_t side = 0; side < 2; ++side) {
            const FaceBar& face = *sides[side].first;
            const double x = side == 0 ? centre - barWidth - line * 0.1 : centre + line * 0.1;
            const double height = chartHeight * face.share / top;
            if (height > 0.0) {
                FillBar(painter, QRectF(x, baseline - height, barWidth, height), sides[side].second,
                        std::min(line * 0.3, height / 2.0));
            }
            // A fair die's band for as many throws, over the bar's top: the bar should end in it.
            if (face.bandHigh > face.bandLow) {
                // Painter coordinates grow downwards, so the band's higher share gives the smaller
                // y and `low - high` is a positive height.
                const double high = baseline - chartHeight * face.bandHigh / top;
                const double low = baseline - chartHeight * face.bandLow / top;
                const QRectF band(x - line * 0.15, high, barWidth + line * 0.3, low - high);
                painter.fillRect(band, BandColour);
                painter.setPen(QPen(BandEdge, 1.0));
                painter.drawLine(band.topLeft(), band.topRight());
                painter.drawLine(band.bottomLeft(), band.bottomRight());
            }
        }
        const FaceBar& yours = chart_.faces[index];
        const FaceBar& computers = chart_.computerFaces[index];
        PaintDieFace(painter, QRectF(centre - die / 2.0, baseline + line * 0.4, die, die),
                     yours.face);
        const QRectF under(centre - slot / 2.0, baseline + line * 0.6 + die, slot, line);
        painter.setFont(bold);
        painter.setPen(Ink);
        painter.drawText(under, Qt::AlignCenter,
                         QStringLiteral("%1 · %2").arg(yours.count).arg(computers.count));
        painter.setFont(font());
        painter.setPen(SoftInk);
        // The two-argument arg() fills both places in one pass, so a percent sign in the first
        // text cannot be taken for a marker.
        painter.drawText(under.translated(0, line), Qt::AlignCenter,
                         QStringLiteral("%1 · %2").arg(yours.percent, computers.percent));
    }
    painter.setPen(QPen(SoftInk, 1.0));
    painter.drawLine(QPointF(left - line * 0.5, baseline), QPointF(right, baseline));
    // Uses the same scale as the bars, and is drawn after them so that it crosses over their tops.
    const double expected = baseline - chartHeight * (1.0 / 6.0) / top;
    painter.setPen(QPen(ExpectedLine, std::max(1.5, line / 9.0), Qt::DashLine));
    painter.drawLine(QPointF(left - line * 0.5, expected), QPointF(right, expected));
    painter.setFont(bold);
    painter.setPen(ExpectedLine);
    // The box is two lines high around the dashed line and ends at three lines from the edge, half
    // a line before the dashes begin.
    painter.drawText(QRectF(line, expected - line, left - line * 2.0, line * 2.0),
                     Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("1/6"));
    painter.setFont(font());
    // The percentages end 2.6 lines and a die below the baseline; the rest is a small gap.
    return static_cast<int>(baseline + line * 2.8 + die);
}

void RecordChartView::PaintEmpty(QPainter& painter) const {
    const int line = Line();
    const double die = line * 4.0;
    const QPointF centre(width() / 2.0, height() / 2.0 - line * 3.0);
    // The shadow goes first, shifted right and down, so that the die covers all but its edge.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 28));
    painter.drawRoundedRect(
        QRectF(centre.x() - die / 2.0 + line * 0.3, centre.y() - die / 2.0 + line * 0.4, die, die),
        die * 0.18, die * 0.18);
    PaintDieFace(painter, QRectF(centre.x() - die / 2.0, centre.y() - die / 2.0, die, die), 5);
    const QFont heading = Scaled(font(), 1.3, true);
    painter.setFont(heading);
    painter.setPen(Ink);
    const QRectF words(line, centre.y() + die / 2.0 + line, width() - line * 2.0, line * 2.0);
    // Takes the first text line without a check, so an empty chart must still have at least one.
    painter.drawText(words, Qt::AlignHCenter | Qt::AlignTop, chart_.Lines().front());
    painter.setFont(font());
    painter.setPen(SoftInk);
    painter.drawText(words.translated(0, line * 2.0).adjusted(0, 0, 0, line * 2.0),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     QStringLiteral("Довърши една игра и тук ще видиш местата си за всяка трудност "
                                    "и колко честен е твоят зар."));
}

} // namespace pulograd
