#include "preview/lx_preview_textview_controller.hpp"

#include <QScrollBar>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

TEST(PreviewTextviewController, OnePageWideReadOnlyViewMadeOnce)
{
    LXPreviewTextviewController controller;
    EXPECT_FALSE(controller.has_view());
    QTextEdit *view = controller.view();
    EXPECT_EQ(controller.view(), view);
    EXPECT_TRUE(view->isReadOnly());
    EXPECT_EQ(view->width(), LXPreviewTextviewController::PAGE_WIDTH);
}

TEST(PreviewTextviewController, SectionsAreJoinedByBlankLines)
{
    LXPreviewTextviewController controller;
    controller.setString(LXTextProcessor::Exercise{{"task_text", "Fill in."}, {"gap_text", "A ____ b."}, {"key", ""}});
    EXPECT_EQ(controller.string(), QStringLiteral("Fill in.\n\nA ____ b.\n\n"));
    controller.setString(QStringLiteral("plain"));
    EXPECT_EQ(controller.string(), QStringLiteral("plain"));
}

TEST(PreviewTextviewController, RebuildKeepsTheScrollPosition)
{
    LXPreviewTextviewController controller;
    QTextEdit *view = controller.view();
    view->resize(LXPreviewTextviewController::PAGE_WIDTH, 200);
    const QString long_text = QString(QStringLiteral("line\n")).repeated(300);
    controller.setString(long_text);
    view->show();
    view->verticalScrollBar()->setValue(500);
    controller.setString(long_text);
    EXPECT_EQ(view->verticalScrollBar()->value(), 500);
}

}  // namespace
