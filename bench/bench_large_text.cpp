// The largest text the program accepts, in ordinary lines and as one paragraph without a line
// break: what it costs to open it until its window has painted, to go to its end (Ctrl+End, which
// lays out the whole text), to type one letter into its middle, and to save it. Each should stay
// within about a second.

#include "bench_texts.hpp"
#include "bench_windows.hpp"
#include "document/lx_kestro_document.hpp"
#include "source_text/lx_source_text_view.hpp"
#include "source_text/lx_source_textview_controller.hpp"

#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextCursor>
#include <benchmark/benchmark.h>

namespace {

using namespace bench_windows;

enum Shape { LINES, PARAGRAPH };

// `length` characters of marked-up prose; as one paragraph, its line breaks are spaces.
QString largeText(Shape shape, qsizetype length)
{
    QString text = benchSourceText(int(length / 2500 + 1)).left(length);
    if (shape == PARAGRAPH)
        text.replace(u'\n', u' ');
    return text;
}

QString largeText(const benchmark::State &state)
{
    return largeText(Shape(state.range(0)), state.range(1));
}

void idle()
{
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void press(QWidget *view, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text = {})
{
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(view, &down);
    QCoreApplication::sendEvent(view, &up);
}

// Writes the text as a package in `dir`; its path.
QString savedPackage(const QTemporaryDir &dir, const QString &text)
{
    const QString path = dir.filePath(QStringLiteral("Large.kestro"));
    LXKestroDocument document;
    document.setString(text);
    document.saveToURL(path);
    return path;
}

// The package opened in its window, as the program opens it, and shown.
struct OpenWindow {
    Program &program;
    platform::Document *document;

    OpenWindow(Program &program, const QString &path) : program(program), document(openToFirstPaint(program, path, 600))
    {
        idle();
    }
    ~OpenWindow()
    {
        if (document)
            closeAndDelete(document);
    }
    LXSourceTextView *view() const
    {
        auto *window = dynamic_cast<LXKestroWindowController *>(program.delegate.current_window_controller());
        return window ? window->src_text_controller()->view() : nullptr;
    }
};

void large_texts(benchmark::internal::Benchmark *run)
{
    const qsizetype limit = LXKestroDocument::MAX_TEXT_LENGTH;
    run->ArgNames({"paragraph", "chars"})
        ->Args({LINES, limit})
        ->Args({PARAGRAPH, limit})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
}

void BM_LargeTextOpen(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = savedPackage(dir, largeText(state));
    QuietRaise quiet;
    Program program;
    for (auto _ : state) {
        platform::Document *document = openToFirstPaint(program, path, 600);
        if (!document) {
            state.SkipWithError("the document's window did not paint within 10 minutes");
            break;
        }
        state.PauseTiming();
        closeAndDelete(document);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LargeTextOpen)->Apply(large_texts);

// Ctrl+End in a window just opened (its text laid out only as far as it shows), painted at the end.
void BM_LargeTextCtrlEnd(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = savedPackage(dir, largeText(state));
    QuietRaise quiet;
    Program program;
    for (auto _ : state) {
        state.PauseTiming();
        {
            OpenWindow window(program, path);
            if (!window.view()) {
                state.SkipWithError("no window");
                break;
            }
            state.ResumeTiming();
            press(window.view(), Qt::Key_End, Qt::ControlModifier);
            window.view()->viewport()->repaint();
            idle();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LargeTextCtrlEnd)->Apply(large_texts);

// One letter typed into the middle of the text one letter short of the limit (the view refuses
// one more at the limit), painted; taken away again, untimed.
void BM_LargeTextKeystroke(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = savedPackage(dir, largeText(state).chopped(1));
    QuietRaise quiet;
    Program program;
    OpenWindow window(program, path);
    if (!window.view())
        return state.SkipWithError("no window");
    QTextCursor caret = window.view()->textCursor();
    caret.setPosition(int(state.range(1) / 2));
    window.view()->setTextCursor(caret);
    idle();
    for (auto _ : state) {
        press(window.view(), Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        window.view()->viewport()->repaint();
        idle();
        state.PauseTiming();
        press(window.view(), Qt::Key_Backspace, Qt::NoModifier);
        idle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LargeTextKeystroke)->Apply(large_texts);

// Saving after a letter was typed over another, so the text is encoded anew.
void BM_LargeTextSave(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = savedPackage(dir, largeText(state));
    QuietRaise quiet;
    Program program;
    OpenWindow window(program, path);
    if (!window.view())
        return state.SkipWithError("no window");
    QTextCursor caret = window.view()->textCursor();
    for (auto _ : state) {
        state.PauseTiming();
        caret.setPosition(int(state.range(1) / 2));
        caret.setPosition(int(state.range(1) / 2) + 1, QTextCursor::KeepAnchor);
        window.view()->setTextCursor(caret);
        press(window.view(), Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        idle();
        state.ResumeTiming();
        window.document->saveToURL(path);
    }
}
BENCHMARK(BM_LargeTextSave)->Apply(large_texts);

}  // namespace
