// pulograd-titlepixels FILE DENSITY: draws the title picture for DENSITY and writes its pixels to
// FILE, row after row, each pixel four bytes of premultiplied ARGB in the machine's own order.
// The build carries these pixels inside the program, so that even its very first start shows the
// title without drawing it.

#include "view/art/programart.h"

#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    bool isNumber = false;
    const double density = arguments.size() == 3 ? arguments[2].toDouble(&isNumber) : 0.0;
    if (!isNumber || density < 1.0 || density > 4.0) {
        std::fputs("usage: pulograd-titlepixels FILE DENSITY (1 to 4)\n", stderr);
        return 2;
    }
    const QImage title =
        pulograd::art::TitlePicture(density).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QSaveFile file(arguments[1]);
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "pulograd-titlepixels: cannot write %s\n", argv[1]);
        return 1;
    }
    for (int y = 0; y < title.height(); ++y) {
        file.write(reinterpret_cast<const char*>(title.constScanLine(y)), title.width() * 4);
    }
    if (!file.commit()) {
        std::fprintf(stderr, "pulograd-titlepixels: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
