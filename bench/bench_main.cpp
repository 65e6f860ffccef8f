#include "platform/foundation/memory_policy.hpp"

#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    // As the program does: the figures are the program's.
    platform::keepLargeBlocksForReuse();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The bundle takes its resource folder and string tables from the application name.
    QCoreApplication::setApplicationName(QStringLiteral("Kestro"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
