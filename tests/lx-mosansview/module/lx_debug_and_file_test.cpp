#include "mosansview/module/lx_debug_module.hpp"
#include "mosansview/module/lx_file_helper_module.hpp"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(LXDebugModule, WritesOnlyWhileSwitchedOn)
{
    LXDebugModule object;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(object.log("hidden"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    object.set_debug(true);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(object.log("message\n"));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("\n**********", 0), 0u) << out;
    EXPECT_NE(out.find("lx_debug_and_file_test.cpp"), std::string::npos);
    // A message ending in a line break gets no empty line after it.
    EXPECT_NE(out.find("\nmessage\n" + std::string(30, '*') + "\n"), std::string::npos) << out;
}

TEST(LXFileHelperModule, WritesReplacesAndReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("text.txt");
    LXFileHelperModule::write_to_file(path, "a longer first content");
    LXFileHelperModule::write_to_file(path, "Grüße 𝔸");
    EXPECT_EQ(LXFileHelperModule::read_file(path), "Grüße 𝔸");
    EXPECT_EQ(LXFileHelperModule::read_file(path, "ISO-8859-1"), "Grüße 𝔸");
    LXFileHelperModule::write_file(path, "Grüße", "ISO-8859-1");
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_EQ(raw.readAll(), QByteArray("Gr\xfc\xdf" "e"));
}

TEST(LXFileHelperModule, FailuresAreReportedAndKeepTheOldFile)
{
    QTemporaryDir dir;
    EXPECT_THROW(LXFileHelperModule::read_file(dir.filePath("missing.txt")), std::runtime_error);
    EXPECT_THROW(LXFileHelperModule::write_to_file(dir.filePath("no/such/folder/x.txt"), "x"), std::runtime_error);
    const QString path = dir.filePath("kept.txt");
    LXFileHelperModule::write_to_file(path, "kept");
    EXPECT_THROW(LXFileHelperModule::write_file(path, "€ cannot be Latin-1", "ISO-8859-1"), std::runtime_error);
    EXPECT_EQ(LXFileHelperModule::read_file(path), "kept");
}
