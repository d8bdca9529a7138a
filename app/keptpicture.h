#pragma once

#include <QImage>
#include <QString>
#include <optional>
#include <string>

namespace pulograd {

// A picture kept in a file once drawn, so that a later start can show it without drawing it
// again. The file names the program that drew it, and a picture kept by any other build, or for
// another density or size, is not read back.
class KeptPicture {
  public:
    // The title picture for a density, in the user's cache folder.
    static KeptPicture Title(double density);

    // `drawnBy` tells builds of the program apart: a picture is read back only by the build
    // that kept it.
    KeptPicture(std::string path, std::string drawnBy, double density);

    // The kept picture, when the file holds one drawn by this build for this density, with the
    // device-independent size `size`.
    std::optional<QImage> Read(QSize size) const;

    // Keeps `picture`, replacing the file whole; false when it could not be written.
    bool Keep(const QImage& picture) const;

    const std::string& Path() const { return path_; }

  private:
    std::string Header(QSize pixels) const;

    std::string path_;
    std::string drawnBy_;
    double density_;
};

// What tells this build of the running program from every other: its version, and the size and
// last change of its file.
std::string ThisBuild();

} // namespace pulograd
