// Runs the tests that need a Qt application, without a screen unless one is asked for.

#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The program keeps its autosave in the temporary directory: the tests get one of their own.
    std::string temporary = "/tmp/pulograd-tests-XXXXXX";
    if (mkdtemp(temporary.data()) != nullptr) {
        setenv("TMPDIR", temporary.c_str(), 1);
    }
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
