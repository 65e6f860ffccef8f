// Launching the program with a 100-page package to its window's first paint, timed from outside:
// the clock starts before the process is made and stops when the program says "first paint" on
// standard output (it does so when asked by KESTRO_REPORT_FIRST_PAINT), so loading the shared
// libraries, reading the bundle, building the menus, reading the package and laying out the
// window all count. Offscreen, as the other window benchmarks.

#include "bench_texts.hpp"
#include "document/lx_kestro_document.hpp"
#include "linguistics/lx_source_text_config.hpp"
#include "text_processor/lx_text_processing_config.hpp"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString writeBenchPackage(const QTemporaryDir &folder, int pages)
{
    const QString path = folder.filePath(QStringLiteral("Pages%1.kestro").arg(pages));
    LXKestroDocument document;
    document.setString(benchSourceText(pages));
    document.text_processing_config()->value_for_key("gap_length")->set_value(qint64(4));
    document.saveToURL(path);
    return path;
}

// Starts the program on `package` and waits for its first paint; false when it ended or
// stayed silent for 30 s.
bool launchToFirstPaint(QProcess &program, const QString &package)
{
    program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kestro"), {package});
    QByteArray output;
    while (program.waitForReadyRead(30000)) {
        output += program.readAllStandardOutput();
        if (output.contains("first paint\n"))
            return true;
    }
    return false;
}

void BM_LaunchToFirstPaint(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString package = writeBenchPackage(folder, static_cast<int>(state.range(0)));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("KESTRO_REPORT_FIRST_PAINT"), QStringLiteral("1"));
    environment.insert(QStringLiteral("HOME"), folder.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.path());
    for (auto _ : state) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer clock;
        clock.start();
        const bool painted = launchToFirstPaint(program, package);
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        program.kill();
        program.waitForFinished();
        if (!painted) {
            state.SkipWithError("the program ended or never painted its window");
            break;
        }
    }
}
BENCHMARK(BM_LaunchToFirstPaint)
    ->Arg(100)
    ->ArgName("pages")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
