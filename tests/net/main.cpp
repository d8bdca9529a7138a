#include <QCoreApplication>
#include <gtest/gtest.h>

// The socket components hear of their sockets through the application's event loop.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
