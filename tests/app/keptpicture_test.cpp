/*
 * Checks that a picture kept on disk comes back only to a reader with the same build mark, density
 * and size. Most tests keep a generated pattern in a temporary folder and read it back, whole or
 * after one thing has been changed. The last does the same with the program's real title picture
 * in the user's cache folder.
 */
#include "app/keptpicture.h"
#include "view/art/programart.h"

#include <QTemporaryDir>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

namespace pulograd::testing {
namespace {

// A small picture with a different pixel everywhere, so that a row read into the wrong place
// shows.
QImage Pattern(QSize size, double density) {
    // Rounded as the program's pictures are.
    QImage picture(QSize(static_cast<int>(std::lround(size.width() * density)),
                         static_cast<int>(std::lround(size.height() * density))),
                   QImage::Format_ARGB32_Premultiplied);
    // These are device pixels: {13, 9} at 1.5 is 19.5 by 13.5, rounded to 20 by 14. At 2.0 it is
    // 26 by 18, where red reaches 175 and green 187, so neither wraps and no two pixels match.
    // Full alpha keeps the premultiplied format from changing the colours.
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, qRgba(x * 7 % 256, y * 11 % 256, (x + y) % 256, 255));
        }
    }
    picture.setDevicePixelRatio(density);
    return picture;
}

class KeptPictureTest : public ::testing::Test {
  protected:
    std::string PathOf(const char* name) const {
        return QDir(folder_.path()).filePath(QString::fromLatin1(name)).toStdString();
    }
    QTemporaryDir folder_;
};

TEST_F(KeptPictureTest, APictureComesBackPixelForPixelAtItsDensity) {
    for (const double density : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(density);
        // The folders in this path do not exist yet, so Keep has to make them.
        const KeptPicture kept(PathOf("nested/folder/picture"), "build 1", density);
        const QImage picture = Pattern({13, 9}, density);
        ASSERT_TRUE(kept.Keep(picture));
        // The size asked for is in logical units, the same {13, 9} at each density.
        const std::optional<QImage> back = kept.Read({13, 9});
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->devicePixelRatio(), density);
        EXPECT_EQ(back->format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(*back, picture);
    }
}

// Anything but the very picture this build kept for this density and size draws it again.
TEST_F(KeptPictureTest, AnotherBuildDensityOrSizeOrADamagedFileIsNotReadBack) {
    const std::string path = PathOf("picture");
    const auto truncate = [&path](std::uintmax_t by) {
        std::filesystem::resize_file(path, std::filesystem::file_size(path) - by);
    };
    const struct {
        const char* what;
        std::function<std::optional<QImage>()> read;
    } cases[] = {
        {"another build",
         [&] {
             return KeptPicture(path, "build 2", 2.0).Read({13, 9});
         }},
        {"a build whose mark begins the same",
         [&] {
             // The kept mark "build 1" is a prefix of this one, so comparing only its length would
             // wrongly match.
             return KeptPicture(path, "build 1 and more", 2.0).Read({13, 9});
         }},
        {"another density",
         [&] {
             return KeptPicture(path, "build 1", 1.0).Read({13, 9});
         }},
        {"another size",
         [&] {
             // 9 by 13 has as many pixels as 13 by 9, so the file's length cannot tell them apart.
             return KeptPicture(path, "build 1", 2.0).Read({9, 13});
         }},
        {"a file one byte short",
         [&] {
             truncate(1);
             return KeptPicture(path, "build 1", 2.0).Read({13, 9});
         }},
        {"a file one byte long",
         [&] {
             // The temporary stream closes at the end of this statement, so the extra byte is in
             // the file before it is read.
             std::ofstream(path, std::ios::app) << 'x';
             return KeptPicture(path, "build 1", 2.0).Read({13, 9});
         }},
        {"a link to the picture",
         [&] {
             // The link leads to an intact picture, so only its being a link can cause the
             // refusal.
             std::filesystem::create_symlink(path, path + ".link");
             return KeptPicture(path + ".link", "build 1", 2.0).Read({13, 9});
         }},
        {"no file",
         [&] {
             return KeptPicture(path + ".none", "build 1", 2.0).Read({13, 9});
         }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        std::filesystem::remove(path + ".link");
        // Kept afresh for each case, because some cases change the file's length. Reading it back
        // first shows that the refusal comes from the case alone.
        ASSERT_TRUE(KeptPicture(path, "build 1", 2.0).Keep(Pattern({13, 9}, 2.0)));
        ASSERT_TRUE(KeptPicture(path, "build 1", 2.0).Read({13, 9}).has_value());
        EXPECT_FALSE(test.read().has_value());
    }
}

TEST_F(KeptPictureTest, APictureDrawnForAnotherDensityIsNotKept) {
    const KeptPicture kept(PathOf("picture"), "build 1", 2.0);
    EXPECT_FALSE(kept.Keep(Pattern({13, 9}, 1.0)));
    // A refused picture leaves no file behind at all.
    EXPECT_FALSE(std::filesystem::exists(kept.Path()));
}

// The title kept by one start is the title the next start shows.
TEST_F(KeptPictureTest, TheKeptTitleIsTheDrawnTitle) {
    const QImage title = art::TitlePicture(2.0);
    ASSERT_TRUE(KeptPicture::Title(2.0).Keep(title));
    // The path must begin with the cache folder, so XDG_CACHE_HOME has to be set when this test
    // runs.
    EXPECT_TRUE(KeptPicture::Title(2.0).Path().find(std::getenv("XDG_CACHE_HOME")) == 0);
    const std::optional<QImage> back = KeptPicture::Title(2.0).Read(art::TitleSize);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, title);
    EXPECT_FALSE(KeptPicture::Title(1.0).Read(art::TitleSize).has_value());
}

} // namespace
} // namespace pulograd::testing
