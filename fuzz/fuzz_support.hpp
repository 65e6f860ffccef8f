#pragma once
// What every harness needs once: a Qt application on the offscreen platform (fonts and text
// documents need one), quiet logging (a warning per input would drown the fuzzer's own output;
// a fatal message still aborts), and a scratch folder of the process's own.

#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>

#include <cstdlib>

namespace fuzz {

inline void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

inline void start_application()
{
    static int argc = 1;
    static char name[] = "kestro-fuzz";
    static char *argv[] = {name, nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Never destroyed: at exit, the statics it would need may be gone already.
    static QGuiApplication *app = nullptr;
    if (!app) {
        qInstallMessageHandler(quiet);
        app = new QGuiApplication(argc, argv);
    }
}

// A folder that lives as long as the process and goes with it.
inline QString scratch()
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        std::abort();
    return dir.path();
}

// Fails the run with a message on standard error: libFuzzer reports the abort as a crash and
// keeps the input that caused it.
[[noreturn]] inline void fault(const char *what, const QString &detail = {})
{
    std::fprintf(stderr, "FAULT: %s\n%s\n", what, detail.toUtf8().constData());
    std::abort();
}

}  // namespace fuzz
