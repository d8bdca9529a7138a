/*
 * A picture is stored as a short text header followed by its bare pixels, top row first, four
 * bytes to a pixel and no gaps between rows. Read never parses the header: it builds the one it
 * expects with Header and compares bytes, so a difference in form, build, pixel size or density
 * means there is no picture. Keep writes through the same Header, which keeps the two in step.
 */
#include "app/keptpicture.h"

#include "saves/regularfileread.h"
#include "saves/wholefilewrite.h"

#include <QDir>
#include <QStandardPaths>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <span>
#include <sys/stat.h>

namespace pulograd {

namespace {

// The form of the file, a line of its own before the rest of the header.
constexpr std::string_view FileForm = "Pulograd picture 1\n";

// Every picture the program keeps is a few megabytes at most, even on the densest screen.
constexpr std::size_t MostPictureBytes = 64 * 1024 * 1024;

} // namespace

// The density in hundredths is part of the file name, so 1.25 gives title-125.picture and screens
// of different densities do not overwrite one another's picture.
KeptPicture KeptPicture::Title(double density) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString name =
        QStringLiteral("Pulograd/title-%1.picture").arg(std::lround(density * 100));
    return KeptPicture(QFile::encodeName(QDir(folder).filePath(name)).toStdString(), ThisBuild(),
                       density);
}

KeptPicture::KeptPicture(std::string path, std::string drawnBy, double density)
    : path_(std::move(path)), drawnBy_(std::move(drawnBy)), density_(density) {}

// Takes device pixels, not the device-independent size. At density 1.5 a picture of 960 by 600
// pixels gets the last line "960 600 150".
std::string KeptPicture::Header(QSize pixels) const {
    return std::string(FileForm) + drawnBy_ + '\n' + std::to_string(pixels.width()) + ' ' +
           std::to_string(pixels.height()) + ' ' + std::to_string(std::lround(density_ * 100)) +
           '\n';
}

std::optional<QImage> KeptPicture::Read(QSize size) const {
    const QSize pixels(static_cast<int>(std::lround(size.width() * density_)),
                       static_cast<int>(std::lround(size.height() * density_)));
    const std::string header = Header(pixels);
    // The cast to size_t comes first so that the product is not worked out in int. A negative side
    // would wrap here, but isEmpty() below turns it away before the number is used.
    const std::size_t pixelBytes = static_cast<std::size_t>(pixels.width()) * pixels.height() * 4;
    if (pixels.isEmpty() || header.size() + pixelBytes > MostPictureBytes) {
        return std::nullopt;
    }
    const std::optional<RegularFileRead> file =
        ReadRegularFile(path_, header.size() + pixelBytes, false);
    // The length must match exactly, since a cut or lengthened file is no use. Checking
    // bytes.size() as well keeps the row copies below within the bytes read.
    if (!file || file->size != header.size() + pixelBytes || file->bytes.size() != file->size ||
        file->bytes.compare(0, header.size(), header) != 0) {
        return std::nullopt;
    }
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    const char* row = file->bytes.data() + header.size();
    for (int y = 0; y < pixels.height(); ++y, row += pixels.width() * 4) {
        std::memcpy(picture.scanLine(y), row, static_cast<std::size_t>(pixels.width()) * 4);
    }
    // Without this, 960 by 600 pixels kept at density 1.5 would be drawn at that size instead of
    // 640 by 400.
    picture.setDevicePixelRatio(density_);
    return picture;
}

bool KeptPicture::Keep(const QImage& picture) const {
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The header states density_, so a picture made for another density would be kept under a
    // false label. The small tolerance allows for rounding in the ratio.
    if (pixels.isNull() || std::abs(pixels.devicePixelRatio() - density_) > 1e-9) {
        return false;
    }
    std::string bytes = Header(pixels.size());
    bytes.reserve(bytes.size() + static_cast<std::size_t>(pixels.width()) * pixels.height() * 4);
    for (int y = 0; y < pixels.height(); ++y) {
        // Appends just the pixels of the row, not bytesPerLine(), because Read steps through the
        // file by width times 4.
        bytes.append(reinterpret_cast<const char*>(pixels.constScanLine(y)),
                     static_cast<std::size_t>(pixels.width()) * 4);
    }
    const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    // A folder that is already there is no error, and one that cannot be made shows up as a failed
    // write below.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return WriteWholeFile(
               path_, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
               LinkUse::Replace, FileAccess::OwnerOnly) == WholeFileWrite::Written;
}

// Looks at the running program's own file through /proc/self/exe, so a rebuild under the same
// version still gives another text. When stat fails, the version alone is returned.
std::string ThisBuild() {
    struct stat status {};
    std::string build = PULOGRAD_VERSION;
    if (::stat("/proc/self/exe", &status) == 0) {
        build += ' ' + std::to_string(status.st_size) + ' ' +
                 std::to_string(status.st_mtim.tv_sec) + '.' +
                 std::to_string(status.st_mtim.tv_nsec);
    }
    return build;
}

} // namespace pulograd
