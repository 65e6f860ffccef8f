// kestro-bench-package PACKAGE [PAGES]: writes the benchmarks' document (bench_texts.hpp, 100 pages
// unless told otherwise) as a package, so that a script can open it in the real program
// (bench/measure_memory.sh).

#include "bench_texts.hpp"
#include "document/lx_kestro_document.hpp"
#include "linguistics/lx_source_text_config.hpp"
#include "text_processor/lx_text_processing_config.hpp"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: kestro-bench-package PACKAGE [PAGES]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setApplicationName(QStringLiteral("Kestro"));
    QCoreApplication app(argc, argv);
    try {
        LXKestroDocument document;
        document.setString(benchSourceText(argc == 3 ? std::atoi(argv[2]) : 100));
        document.text_processing_config()->value_for_key("gap_length")->set_value(qint64(4));
        document.source_text_config()->value_for_key("lang_tag")->set_value(qint64(2));
        document.saveToURL(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception &error) {
        std::fprintf(stderr, "kestro-bench-package: %s\n", error.what());
        return 1;
    }
    return 0;
}
