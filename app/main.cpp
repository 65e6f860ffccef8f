#include "platform/foundation/logging.hpp"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    platform::installPlainMessageHandler(stdout);  // diagnostic lines go to standard output
    // Before anything asks for the bundle: its resource folder and string tables follow the name.
    QApplication::setApplicationName(QStringLiteral("Kestro"));
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Kestro"));
    window.resize(900, 640);
    window.show();
    return app.exec();
}
