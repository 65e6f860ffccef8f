/*
 * Checks that the debug logger writes only while switched on and sends each framed text as one
 * message, and that the file helper replaces files whole and throws on failure. MessageCapture
 * collects the logged messages so that their framing can be compared as text.
 */
#include "message_capture.hpp"
#include "mosansview/module/lx_debug_module.hpp"
#include "mosansview/module/lx_file_helper_module.hpp"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(LXDebugModule, WritesOnlyWhileSwitchedOn)
{
    LXDebugModule object;
    MessageCapture capture;
    // The result tells whether the text was written.
    EXPECT_FALSE(object.log("hidden"));
    EXPECT_TRUE(capture.messages().isEmpty());

    object.set_debug(true);
    EXPECT_TRUE(object.log("message\n"));
    EXPECT_TRUE(object.log("second"));
    // Each framed text is one message, so the program's handler prints it whole.
    ASSERT_EQ(capture.messages().size(), 2);
    const QString first = capture.messages()[0];
    // The header line also names the calling source file, so the location comes from the place of
    // the call and not from inside the logger.
    EXPECT_TRUE(first.startsWith("\n********** ")) << first.toStdString();
    EXPECT_TRUE(first.contains("lx_debug_and_file_test.cpp:")) << first.toStdString();
    // A message ending in a line break gets no empty line after it.
    EXPECT_TRUE(first.endsWith(" **********\nmessage\n" + QString(30, '*') + "\n")) << first.toStdString();
    EXPECT_TRUE(capture.messages()[1].endsWith("\nsecond\n" + QString(30, '*') + "\n"));
    EXPECT_EQ(capture.categories(), QStringList({"mosansview", "mosansview"}));
}

TEST(LXFileHelperModule, WritesReplacesAndReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("text.txt");
    LXFileHelperModule::write_to_file(path, "a longer first content");
    // The second text is shorter than the first, so a write that failed to truncate would leave a
    // visible tail.
    LXFileHelperModule::write_to_file(path, "Grüße 𝔸");
    EXPECT_EQ(LXFileHelperModule::read_file(path), "Grüße 𝔸");
    // The bytes on disk are UTF-8, and naming ISO-8859-1 does not garble them: the argument does
    // not override text that reads as UTF-8.
    EXPECT_EQ(LXFileHelperModule::read_file(path, "ISO-8859-1"), "Grüße 𝔸");
    LXFileHelperModule::write_file(path, "Grüße", "ISO-8859-1");
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // In Latin-1 ü and ß take one byte each. The literal is split because "e" is a hex digit and
    // would otherwise be read as part of the \xdf escape.
    EXPECT_EQ(raw.readAll(), QByteArray("Gr\xfc\xdf"
                                        "e"));
}

TEST(LXFileHelperModule, FailuresAreReportedAndKeepTheOldFile)
{
    QTemporaryDir dir;
    EXPECT_THROW(LXFileHelperModule::read_file(dir.filePath("missing.txt")), std::runtime_error);
    // Missing folders are not created on the way.
    EXPECT_THROW(LXFileHelperModule::write_to_file(dir.filePath("no/such/folder/x.txt"), "x"), std::runtime_error);
    const QString path = dir.filePath("kept.txt");
    LXFileHelperModule::write_to_file(path, "kept");
    // The euro sign has no Latin-1 code. The error must come before the old file is touched, which
    // the next read confirms.
    EXPECT_THROW(LXFileHelperModule::write_file(path, "€ cannot be Latin-1", "ISO-8859-1"), std::runtime_error);
    EXPECT_EQ(LXFileHelperModule::read_file(path), "kept");
}
