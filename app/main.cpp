#include "platform/foundation/logging.hpp"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    platform::installPlainMessageHandler(stdout);  // diagnostic lines go to standard output
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestro"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Kestro"));
    window.resize(900, 640);
    window.show();
    return app.exec();
}
