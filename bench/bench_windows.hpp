#pragma once
// A document window in a benchmark, made as the program makes it: the pieces of main.cpp a window
// needs (the application delegate with its menus and registry of the current window controller,
// the document controller, the window hooks), a watch for a new window's first paint, and a
// document of a given text in its window with its export responder.

#include "document/lx_document_window_hooks.hpp"
#include "document/lx_kestro_document.hpp"
#include "platform/foundation/document.hpp"
#include "platform/foundation/document_controller.hpp"
#include "platform/foundation/random_source.hpp"
#include "print/lx_export_responder.hpp"
#include "quiet_raise.hpp"
#include "shell/app_delegate.hpp"
#include "shell/kestro_program.hpp"
#include "window/lx_kestro_window_controller.hpp"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QSet>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <memory>

namespace bench_windows {

// Notes the first paint of any widget of a window other than those that were there before.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QSet<QWidget *> before) : before_(std::move(before)) { qApp->installEventFilter(this); }
    ~FirstPaint() override { qApp->removeEventFilter(this); }
    bool painted() const { return painted_; }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (!painted_ && event->type() == QEvent::Paint && object->isWidgetType()) {
            QWidget *window = static_cast<QWidget *>(object)->window();
            painted_ = !before_.contains(window);
        }
        return false;
    }

private:
    QSet<QWidget *> before_;
    bool painted_ = false;
};

inline QSet<QWidget *> topLevelWidgets()
{
    const QWidgetList list = QApplication::topLevelWidgets();
    return QSet<QWidget *>(list.begin(), list.end());
}

// The program's pieces, with what the application's launch would add: the delegate's menu
// description (every window's menu bar is made of it) and its document controller.
struct Program : KestroProgram {
    Program()
    {
        delegate.applicationWillFinishLaunching();
        delegate.set_document_controller(&documents);
    }
};

inline void closeAndDelete(platform::Document *document)
{
    document->close();
    for (int round = 0; round < 3; ++round) {  // deferred deletions may post further ones
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Opens the package in its window as the program does; the document once the window has painted,
// else null (after `seconds`).
inline platform::Document *openToFirstPaint(Program &program, const QString &path, int seconds = 10)
{
    FirstPaint paint(topLevelWidgets());
    platform::Document *document = program.documents.openDocument(path, true);
    QElapsedTimer waited;
    waited.start();
    while (!paint.painted() && waited.elapsed() < seconds * 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (paint.painted())
        return document;
    if (document)
        closeAndDelete(document);
    return nullptr;
}

// A document of the given text in its window, made as the program makes it (window hooks, delegate).
class WindowedBenchDocument {
public:
    explicit WindowedBenchDocument(const QString &text)
    {
        document_ = std::make_unique<LXKestroDocument>();
        document_->setString(text);
        controller_ = dynamic_cast<LXKestroWindowController *>(document_->window_controller());
        responder_ = LXExportResponder::install(document_.get());
        platform::RandomSource::shared().seed(1);
    }
    ~WindowedBenchDocument() { closeAndDelete(document_.get()); }

    LXExportResponder *responder() const { return responder_; }
    LXKestroWindowController *controller() const { return controller_; }
    LXKestroDocument *document() const { return document_.get(); }

private:
    QuietRaise quiet_;
    Program program_;
    std::unique_ptr<LXKestroDocument> document_;
    LXKestroWindowController *controller_ = nullptr;
    LXExportResponder *responder_ = nullptr;
};

// Times one export, as its menu command writes it once the save dialog has answered, into `path`
// again and again.
inline void timeExport(benchmark::State &state, const WindowedBenchDocument &document, const QString &path,
                       bool (LXExportResponder::*write)(const QString &, QString *))
{
    for (auto _ : state) {
        QString error;
        if (!(document.responder()->*write)(path, &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
    }
}

}  // namespace bench_windows
