#include "platform/foundation/bundle.hpp"

#include <QApplication>
#include <gmock/gmock.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The bundle takes its resource folder and string tables from the application name.
    QCoreApplication::setApplicationName(QStringLiteral("Kestro"));
    QApplication app(argc, argv);
    // As the program does: Qt's own texts follow the language a test sets.
    platform::Bundle::main().translateQt();
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
