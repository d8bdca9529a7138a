// pulograd-render IN.pgd OUT.png [--scale S] [--no-colour-marks] [--move-marks [--select N]]:
// draws a saved game's position as the board shows it once the game is loaded, with the colours'
// shapes unless told otherwise. With --move-marks a position saved while the human had to move
// shows the marks of that move: every pawn that can move, the selection (pawn N, or the first)
// and where it would land.

#include "tools/render/positionrender.h"
#include "view/programpictures.h"

#include <QApplication>
#include <QFile>
#include <iostream>
#include <string>

namespace {

constexpr const char* Usage = "usage: pulograd-render IN.pgd OUT.png [--scale S] "
                              "[--no-colour-marks] [--move-marks [--select N]]\n";

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    double scale = 1.0;
    bool colourMarks = true;
    bool moveMarks = false;
    int select = 0;
    bool understood = arguments.size() >= 3;
    for (qsizetype index = 3; understood && index < arguments.size(); ++index) {
        const QString& option = arguments[index];
        const bool hasValue = index + 1 < arguments.size();
        if (option == QLatin1String("--scale") && hasValue) {
            scale = arguments[++index].toDouble(&understood);
            understood = understood && scale > 0 && scale <= 8;
        } else if (option == QLatin1String("--select") && hasValue) {
            select = arguments[++index].toInt(&understood);
            understood = understood && select >= 1 && select <= 4;
        } else if (option == QLatin1String("--no-colour-marks")) {
            colourMarks = false;
        } else if (option == QLatin1String("--move-marks")) {
            moveMarks = true;
        } else {
            understood = false;
        }
    }
    if (!understood || (select != 0 && !moveMarks)) {
        std::cerr << Usage;
        return 2;
    }
    QFile file(arguments[1]);
    const QByteArray data =
        file.open(QIODevice::ReadOnly) ? file.read(pulograd::GameSnapshot::Size) : QByteArray();
    pulograd::GameSnapshot record;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.constData());
    if (!pulograd::ReadSnapshot({bytes, static_cast<std::size_t>(data.size())}, record) ||
        !pulograd::IsValidSnapshot(record)) {
        std::cerr << pulograd::UnreadableFileMessage << '\n';
        return 2;
    }
    const pulograd::ProgramPictures pictures = pulograd::DrawProgramPictures(1.0, colourMarks);
    pulograd::PositionRender render(pictures.lists, colourMarks);
    render.Apply(record);
    if (moveMarks) {
        render.ShowMoveMarks(record, select);
    }
    if (!render.Render(scale).save(arguments[2], "PNG")) {
        std::cerr << "cannot write " << arguments[2].toStdString() << '\n';
        return 1;
    }
    return 0;
}
