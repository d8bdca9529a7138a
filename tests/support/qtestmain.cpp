// Runs the tests that need a Qt application, without a screen unless one is asked for.

#include <QApplication>
#include <QSettings>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace {

// Every test starts without a game kept by an earlier one's close and without the choices an
// earlier one made.
class KeptStateSweeper : public ::testing::EmptyTestEventListener {
  public:
    explicit KeptStateSweeper(std::string folder) : folder_(std::move(folder)) {}
    void OnTestStart(const ::testing::TestInfo&) override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_ + "/state", ignored);
        std::filesystem::remove_all(folder_ + "/config/Pulograd", ignored);
        // Qt keeps what it read of a settings file; this empties that too.
        QSettings settings(QSettings::UserScope, QStringLiteral("Pulograd"),
                           QStringLiteral("Pulograd"));
        settings.clear();
        settings.sync();
    }

  private:
    std::string folder_;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The program keeps its autosave in the state folder, its settings in the user's config
    // folder and the player's record in the data folder, and once kept the autosave in the
    // temporary directory, and the title picture in the cache folder: the tests get folders of
    // their own and never touch the user's.
    std::string temporary = "/tmp/pulograd-tests-XXXXXX";
    if (mkdtemp(temporary.data()) == nullptr) {
        return 1;
    }
    setenv("TMPDIR", temporary.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (temporary + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (temporary + "/data").c_str(), 1);
    setenv("XDG_STATE_HOME", (temporary + "/state").c_str(), 1);
    setenv("XDG_CACHE_HOME", (temporary + "/cache").c_str(), 1);
    setenv("HOME", (temporary + "/home").c_str(), 1);
    int result = 0;
    {
        QApplication application(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        ::testing::UnitTest::GetInstance()->listeners().Append(new KeptStateSweeper(temporary));
        result = RUN_ALL_TESTS();
    }
    std::error_code ignored;
    std::filesystem::remove_all(temporary, ignored);
    return result;
}
