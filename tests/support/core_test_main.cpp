// Test main of the suites below the widgets: a core application only, so
// those suites run without any platform plugin and link no widget code.

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("TORVO_DB_PASSWORD"))
        qputenv("TORVO_DB_PASSWORD", "fjord");
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
