// Test main: one QApplication on the offscreen platform for every suite, so
// widget tests drive real widgets without a display.

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("TORVO_DB_PASSWORD"))
        qputenv("TORVO_DB_PASSWORD", "fjord");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
