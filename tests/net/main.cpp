#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

// The socket components hear of their sockets through the application's event loop. A guest
// keeps its seat key in the player's settings: the tests, and the tools they start, get folders of
// their own and never touch the user's.
int main(int argc, char** argv) {
    std::string temporary = "/tmp/pulograd-net-tests-XXXXXX";
    if (mkdtemp(temporary.data()) == nullptr) {
        return 1;
    }
    setenv("HOME", temporary.c_str(), 1);
    setenv("TMPDIR", temporary.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (temporary + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (temporary + "/data").c_str(), 1);
    setenv("XDG_STATE_HOME", (temporary + "/state").c_str(), 1);
    int result = 0;
    {
        QCoreApplication application(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    std::error_code ignored;
    std::filesystem::remove_all(temporary, ignored);
    return result;
}
