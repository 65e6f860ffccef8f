// kestro-save-child PACKAGE: the saving side of the kill-during-save test. Makes both versions of
// the long document (save_versions.hpp), writes "ready" on standard output, then saves them over
// PACKAGE in turn, through the document's own save, until it is killed.

#include "../save_versions.hpp"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <exception>
#include <unistd.h>

int main(int argc, char **argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("Kestro"));
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: kestro-save-child PACKAGE\n");
        return 2;
    }
    const QString package = QFile::decodeName(argv[1]);
    LXKestroDocument versions[2];
    save_versions::make_version(versions[0], 0);
    save_versions::make_version(versions[1], 1);
    if (::write(STDOUT_FILENO, "ready\n", 6) != 6)
        return 1;
    try {
        for (int turn = 1;; turn ^= 1)
            versions[turn].saveToURL(package);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "kestro-save-child: %s\n", error.what());
        return 1;
    }
}
