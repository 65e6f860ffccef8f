/*
 * Checks how log messages written through Qt's logging macros are delivered: as bare text lines to
 * a stdio stream, and as recorded text and category in nested capture objects.
 */
#include "message_capture.hpp"
#include "platform/foundation/logging.hpp"

#include <QLoggingCategory>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Everything written to the stream so far.
std::string contents(std::FILE *stream)
{
    std::fflush(stream);
    std::rewind(stream);
    std::string text;
    // `c` stays an int so that a 0xFF byte isn't mistaken for EOF.
    for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream))
        text.push_back(char(c));
    return text;
}

}  // namespace

TEST(PlainMessageHandler, WritesEachMessageAsItsOwnPlainLines)
{
    std::FILE *stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    platform::installPlainMessageHandler(stream);
    qCWarning(platformLog, "Layout: %s", "dropped");
    qCDebug(platformLog) << "debug" << 2;
    // This message already ends in a line break, and the expected text shows no second one after
    // it.
    qInfo("kept line break\n");
    qCWarning(platformLog, "%s", "\nframed\n***");
    // Puts Qt's default handler back before the stream is closed, so no later message is written
    // to it.
    qInstallMessageHandler(nullptr);

    EXPECT_EQ(contents(stream), "Layout: dropped\ndebug 2\nkept line break\n\nframed\n***\n");
    std::fclose(stream);
}

TEST(MessageCapture, AnInnerCaptureHandsBackToTheOuterOne)
{
    MessageCapture outer;
    qCWarning(platformLog, "before");
    {
        MessageCapture inner;
        qCWarning(platformLog, "inside");
        EXPECT_EQ(inner.messages(), QStringList{"inside"});
        EXPECT_EQ(inner.categories(), QStringList{"platform"});
    }
    qWarning("after");
    EXPECT_EQ(outer.messages(), QStringList({"before", "after"}));
    EXPECT_EQ(outer.categories(), QStringList({"platform", "default"}));
}
