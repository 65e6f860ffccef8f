/*
 * Checks that a scroll view holds one document view at a time, handing back the replaced one alive
 * and parentless, and that it can scroll a text view back to its start.
 */
#include "window/lx_scroll_view.hpp"

#include <QPointer>
#include <QScrollBar>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

TEST(ScrollView, InstallsEachViewAsItsDocumentViewAndKeepsTheFormerOne)
{
    LXScrollView scroll;
    scroll.configure();
    scroll.resize(500, 400);
    // A QPointer turns null once its widget is deleted, which lets the checks below tell a removed
    // view from a destroyed one.
    QPointer<QTextEdit> a = new QTextEdit;
    QPointer<QTextEdit> b = new QTextEdit;

    EXPECT_TRUE(scroll.setDocumentView(a));
    EXPECT_EQ(scroll.documentView(), a);
    EXPECT_EQ(scroll.get_view(LXScrollView::DOCUMENT_VIEW), a);
    EXPECT_EQ(scroll.frameShape(), QFrame::NoFrame);

    // The view already installed: nothing is resized or re-added.
    a->resize(123, 45);
    EXPECT_TRUE(scroll.setDocumentView(a));
    EXPECT_EQ(a->size(), QSize(123, 45));

    EXPECT_TRUE(scroll.setDocumentView(b));
    EXPECT_EQ(scroll.documentView(), b);
    // One key means b took a's place instead of being added beside it.
    EXPECT_EQ(scroll.contained_views().keys(), QStringList{LXScrollView::DOCUMENT_VIEW});
    ASSERT_FALSE(a.isNull());  // taken out, not deleted
    EXPECT_EQ(a->parentWidget(), nullptr);

    // Installed again: all steps run again, the size is the scroll view's.
    a->resize(10, 10);
    EXPECT_TRUE(scroll.setDocumentView(a));
    EXPECT_EQ(scroll.get_view(LXScrollView::DOCUMENT_VIEW), a);
    EXPECT_EQ(a->size(), scroll.size());
    ASSERT_FALSE(b.isNull());
    // A view taken out has no parent to delete it, as checked for a above, so the test frees b
    // itself.
    delete b.data();
}

TEST(ScrollView, ScrollToTopLeftShowsTheStartOfATextView)
{
    LXScrollView scroll;
    scroll.resize(300, 200);
    auto *text = new QTextEdit;
    text->setPlainText(QString(QStringLiteral("line\n")).repeated(400));
    scroll.setDocumentView(text);
    scroll.show();
    text->verticalScrollBar()->setValue(text->verticalScrollBar()->maximum());
    // Without this, text that fits the view would sit at 0 anyway and the check after scrolling
    // would prove nothing.
    ASSERT_GT(text->verticalScrollBar()->value(), 0);
    scroll.scroll_to_top_left();
    EXPECT_EQ(text->verticalScrollBar()->value(), 0);
    EXPECT_EQ(scroll.documentView(), text);
}

}  // namespace
