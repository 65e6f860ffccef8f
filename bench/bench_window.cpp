// Opening a document in its window, as the program does: from reading the package to the window's
// first paint, offscreen. The document controller opens the package with the window hooks of
// main.cpp installed (the window controller, and the application delegate's registry), so the
// document makes its window controller, which builds the window with its menu bar, sidebar and
// editor and shows it; the time ends when the window's widgets have been painted once (one
// repaint pass paints every dirty widget of the window, the text's layout included).
//
// Closing the document and deleting its window are outside the timed part.

#include "bench_texts.hpp"
#include "quiet_raise.hpp"
#include "document/lx_document_window_hooks.hpp"
#include "document/lx_kestro_document.hpp"
#include "platform/foundation/document.hpp"
#include "platform/foundation/document_controller.hpp"
#include "shell/app_delegate.hpp"
#include "linguistics/lx_source_text_config.hpp"
#include "text_processor/lx_text_processing_config.hpp"
#include "window/lx_kestro_window_controller.hpp"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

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

QSet<QWidget *> topLevelWidgets()
{
    const QWidgetList list = QApplication::topLevelWidgets();
    return QSet<QWidget *>(list.begin(), list.end());
}

// The pieces of main.cpp that a document window needs: the delegate (its menu description and
// its registry of the current window controller), the document controller and the window hooks.
struct Program {
    AppDelegate delegate;
    platform::DocumentController documents{QStringLiteral("Kestro text"),
                                           [] { return std::make_unique<LXKestroDocument>(); }};
    LXDocumentWindowHooks hooks;

    Program()
    {
        LXAppDelegateInterface::set_shared(&delegate);
        delegate.applicationWillFinishLaunching();  // the menu description every window's menu bar is made of
        delegate.set_document_controller(&documents);
        documents.setPackageIndexName(QStringLiteral("index.plist"));
        hooks.create_window_controller = []() -> std::unique_ptr<platform::DocumentWindowController> {
            return LXKestroWindowController::create_window_controller();
        };
        hooks.make_current = [this](platform::DocumentWindowController *controller) {
            delegate.set_current_window_controller(dynamic_cast<LXWindowControllerInterface *>(controller));
        };
    }
    ~Program() { LXAppDelegateInterface::set_shared(nullptr); }
};

void writePackage(const QString &path, int pages)
{
    LXKestroDocument document;
    document.setString(benchSourceText(pages));
    document.text_processing_config()->value_for_key("gap_length")->set_value(qint64(4));
    document.source_text_config()->value_for_key("lang_tag")->set_value(qint64(2));
    document.saveToURL(path);
}

void closeAndDelete(platform::Document *document)
{
    document->close();
    for (int round = 0; round < 3; ++round) {  // deferred deletions may post further ones
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

void BM_OpenDocumentWindow(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Bench.kestro"));
    writePackage(path, int(state.range(0)));
    QuietRaise quiet;
    Program program;
    LXDocumentWindowHooks::Installation installation(program.hooks);

    for (auto _ : state) {
        FirstPaint paint(topLevelWidgets());
        platform::Document *document = program.documents.openDocument(path, true);
        QElapsedTimer waited;
        waited.start();
        while (!paint.painted() && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!paint.painted()) {
            state.SkipWithError("the document's window did not paint within 10 s");
            break;
        }
        state.PauseTiming();
        closeAndDelete(document);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenDocumentWindow)->Arg(1)->Arg(100)->ArgName("pages")->Unit(benchmark::kMillisecond);

}  // namespace
