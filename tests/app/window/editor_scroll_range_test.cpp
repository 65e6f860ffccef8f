// The editor's scroll bar in a real document window: at every size the window takes, and after
// each resize, its range is what Qt's own layout of the same text at the same width gives, and
// the end of the text can be reached. Texts whose height lies near the view's are the ones where
// a wrong size hides the scroll bar: long paragraphs, and some of the shipped templates at some
// sizes.

#include "window_test_support.hpp"

#include "platform/foundation/bundle.hpp"
#include "platform/rich_text/editor_text_layout.hpp"
#include "screenshot_folder.hpp"
#include "source_text/lx_source_text_view.hpp"
#include "source_text/lx_source_textview_controller.hpp"
#include "window/lx_editor_window.hpp"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLayout>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>

using namespace window_test;

namespace {

// Twenty paragraphs of sixty words each.
QString long_paragraphs()
{
    const QStringList words = {"the",    "teacher", "writes", "a",     "short",    "story",  "about", "rivers",
                               "and",    "quiet",   "garden", "where", "children", "read",   "every", "word",
                               "before", "lunch",   "while",  "birds", "sing",     "outside"};
    QStringList paragraphs;
    int next = 0;
    for (int paragraph = 0; paragraph < 20; ++paragraph) {
        QStringList sentence;
        for (int word = 0; word < 60; ++word)
            sentence << words[(next += 7) % words.size()];
        paragraphs << sentence.join(u' ') + u'.';
    }
    return paragraphs.join(u'\n');
}

QString template_text(const char *name)
{
    QFile file(QDir::cleanPath(QStringLiteral(KESTRO_FIXTURES "/../../resources/templates/")) + u'/' +
               QLatin1String(name) + QStringLiteral("/content.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll());
}

// Until the editor's layout has laid out every paragraph and the view has taken the size.
void settle(LXSourceTextView *view)
{
    auto *layout = qobject_cast<platform::EditorTextLayout *>(view->document()->documentLayout());
    ASSERT_NE(layout, nullptr);
    QElapsedTimer waited;
    waited.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    } while (!layout->isComplete() && waited.elapsed() < 10000);
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents();
    ASSERT_TRUE(layout->isComplete());
}

// The height Qt's own layout gives the view's text at the view's width, with the colours' formats
// (a hint's letter spacing wraps lines otherwise).
qreal qt_height(const LXSourceTextView *view)
{
    const QTextDocument *shown = view->document();
    std::unique_ptr<QTextDocument> copy(shown->clone());
    copy->setDefaultFont(shown->defaultFont());
    copy->setDefaultTextOption(shown->defaultTextOption());
    copy->setDocumentMargin(shown->documentMargin());
    for (QTextBlock from = shown->begin(), to = copy->begin(); from.isValid(); from = from.next(), to = to.next())
        to.layout()->setFormats(from.layout()->formats());
    copy->setPageSize(QSizeF(view->viewport()->width(), -1));
    return copy->documentLayout()->documentSize().height();
}

void expect_range_of_qts_layout(LXSourceTextView *view, const std::string &where)
{
    const qreal height = qt_height(view);
    EXPECT_EQ(view->document()->documentLayout()->documentSize().height(), height) << where;
    QScrollBar *bar = view->verticalScrollBar();
    const int range = std::max(0, qRound(height) - view->viewport()->height());
    EXPECT_EQ(bar->maximum(), range) << where << ": a text " << height << " px high in a view "
                                     << view->viewport()->height() << " px high";
    EXPECT_EQ(bar->isVisible(), range > 0) << where;
}

class EditorScrollRange : public ::testing::Test {
protected:
    void SetUp() override { platform::Bundle::main().setLanguage(QStringLiteral("en")); }

    KeptLanguage kept_language_;
    DelegateScope delegate_scope_;
    MainMenuScope menu_scope_;
};

struct Case {
    const char *name;
    QString text;
    QList<QSize> sizes;
};

TEST_F(EditorScrollRange, EveryWindowSizeGivesTheRangeOfQtsLayout)
{
    const Case cases[] = {
        {"long paragraphs", long_paragraphs(), {{760, 480}, {700, 480}, {1000, 700}, {760, 480}}},
        {"02", template_text("02_en_hints_and_distractors"), {{500, 700}, {900, 600}, {500, 700}}},
        {"04", template_text("04_de_lueckentext"), {{600, 620}, {640, 480}, {600, 620}}},
        {"05", template_text("05_de_hinweise_und_ablenker"), {{450, 700}, {800, 500}, {450, 700}}},
    };
    for (const Case &tried : cases) {
        WindowedDocument made(tried.text, &delegate_scope_.delegate);
        LXEditorWindow *window = made.controller->window();
        LXSourceTextView *view = made.controller->src_text_controller()->view();
        for (const QSize size : tried.sizes) {
            window->resize(size);
            window->content_view()->layout()->activate();
            settle(view);
            const std::string where =
                std::string(tried.name) + " at " + std::to_string(size.width()) + "x" + std::to_string(size.height());
            expect_range_of_qts_layout(view, where);
        }
    }
}

// Ctrl+End takes the caret to the end and the view with it, wherever the text does not fit.
TEST_F(EditorScrollRange, CtrlEndShowsTheEndOfTheText)
{
    const Case cases[] = {
        {"long paragraphs", long_paragraphs(), {{760, 480}, {700, 480}}},
        {"02", template_text("02_en_hints_and_distractors"), {{900, 600}}},
        {"05", template_text("05_de_hinweise_und_ablenker"), {{450, 700}}},
    };
    for (const Case &tried : cases) {
        for (const QSize size : tried.sizes) {
            const std::string where =
                std::string(tried.name) + " at " + std::to_string(size.width()) + "x" + std::to_string(size.height());
            WindowedDocument made(tried.text, &delegate_scope_.delegate);
            LXEditorWindow *window = made.controller->window();
            LXSourceTextView *view = made.controller->src_text_controller()->view();
            window->resize(size);
            window->content_view()->layout()->activate();
            settle(view);
            view->setFocus();
            QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
            settle(view);
            EXPECT_EQ(view->textCursor().position(), view->document()->characterCount() - 1) << where;
            const QRect caret = view->cursorRect();
            EXPECT_TRUE(view->viewport()->rect().contains(caret))
                << where << ": the caret at " << caret.y() << " in a view " << view->viewport()->height() << " px high";
            if (qt_height(view) > view->viewport()->height())
                EXPECT_GT(view->verticalScrollBar()->value(), 0) << where;
        }
    }
}

// The first right-to-left letters of a text let its paragraphs find their own direction: typed far
// down, they leave the view where it was, with the caret in it.
TEST_F(EditorScrollRange, FirstRightToLeftLettersKeepTheViewWhereItWas)
{
    WindowedDocument made(long_paragraphs(), &delegate_scope_.delegate);
    LXEditorWindow *window = made.controller->window();
    LXSourceTextView *view = made.controller->src_text_controller()->view();
    window->resize(760, 480);
    window->content_view()->layout()->activate();
    settle(view);
    QScrollBar *bar = view->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    const int scrolled = bar->value();
    ASSERT_GT(scrolled, 0);
    view->setFocus();
    view->setTextCursor(view->cursorForPosition(view->viewport()->rect().center()));
    for (const QChar letter : QStringLiteral("שלום ")) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(letter));
        QApplication::sendEvent(view, &press);
    }
    settle(view);
    EXPECT_NE(view->document()->defaultTextOption().textDirection(), Qt::LeftToRight);
    EXPECT_EQ(bar->value(), scrolled);
    EXPECT_TRUE(view->viewport()->rect().contains(view->cursorRect()));
}

}  // namespace
