// pulograd-render IN.pgd OUT.png [--scale S]: draws a saved game's position as the board shows it
// once the game is loaded.

#include "tools/render/positionrender.h"
#include "view/programpictures.h"

#include <QApplication>
#include <QFile>
#include <iostream>
#include <string>

namespace {

constexpr const char* Usage = "usage: pulograd-render IN.pgd OUT.png [--scale S]\n";

} // namespace

int main(int argc, char** argv) {
    // Must come before the QApplication is built, which picks its platform plugin then. A value
    // already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    double scale = 1.0;
    bool scaleRead = true;
    if (arguments.size() == 5 && arguments[3] == QLatin1String("--scale")) {
        scale = arguments[4].toDouble(&scaleRead);
    }
    // The counts include the program's name: 3 is the two files alone, 5 adds the flag and its
    // value. Text that is no number clears scaleRead and ends here too.
    if ((arguments.size() != 3 && arguments.size() != 5) || !scaleRead || scale <= 0 || scale > 8) {
        std::cerr << Usage;
        return 2;
    }
    QFile file(arguments[1]);
    // A file that cannot be opened gives empty data and goes through the same check as a damaged
    // one.
    const QByteArray data =
        file.open(QIODevice::ReadOnly) ? file.read(pulograd::GameSnapshot::Size) : QByteArray();
    pulograd::GameSnapshot record;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.constData());
    // The record is filled first and judged second; Apply below requires one that has passed both.
    if (!pulograd::ReadSnapshot({bytes, static_cast<std::size_t>(data.size())}, record) ||
        !pulograd::IsValidSnapshot(record)) {
        std::cerr << pulograd::UnreadableFileMessage << '\n';
        return 2;
    }
    const pulograd::ProgramPictures pictures = pulograd::DrawProgramPictures();
    pulograd::PositionRender render(pictures.lists);
    render.Apply(record);
    if (!render.Render(scale).save(arguments[2], "PNG")) {
        std::cerr << "cannot write " << arguments[2].toStdString() << '\n';
        return 1;
    }
    return 0;
}
