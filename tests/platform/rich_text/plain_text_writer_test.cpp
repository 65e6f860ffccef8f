// The plain text's list marks are those the view draws: the numbers of every numbered style as Qt
// writes them for the view (QTextList::itemText), prefix and suffix included, and the bullets'
// glyphs.

#include "platform/rich_text/plain_text_writer.hpp"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>

using platform::PlainTextWriter;

// Numbered styles are checked against a real list in a document, with Qt's own item text as the
// expected value; bullets need only a format and are checked against fixed glyphs.
TEST(PlainTextWriter, ItemMarksAreTheViews)
{
    for (const QTextListFormat::Style style :
         {QTextListFormat::ListDecimal, QTextListFormat::ListLowerAlpha, QTextListFormat::ListUpperAlpha,
          QTextListFormat::ListLowerRoman, QTextListFormat::ListUpperRoman}) {
        for (const auto &[prefix, suffix] :
             {std::pair{QString(), QString()}, std::pair{QStringLiteral("("), QStringLiteral(")")}}) {
            SCOPED_TRACE(testing::Message() << "style " << style << " prefix " << prefix.toStdString());
            QTextDocument document;
            QTextCursor cursor(&document);
            QTextListFormat format;
            format.setStyle(style);
            // With no prefix and suffix set, Qt ends the number with a full stop, as in "1.";
            // setting empty strings would drop it. The other pair gives "(1)".
            if (!prefix.isEmpty()) {
                format.setNumberPrefix(prefix);
                format.setNumberSuffix(suffix);
            }
            QTextList *list = cursor.createList(format);
            // The new list already holds the cursor's block, and each inserted block joins it: 59
            // more make 60, enough for letters to double after 26 ("z", then "aa") and for Roman
            // numerals to pass "xl" and "l".
            for (int item = 1; item < 60; ++item)
                cursor.insertBlock();
            int number = 0;
            for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
                ++number;
                EXPECT_EQ(PlainTextWriter::itemMark(list->format(), number).toStdString(),
                          list->itemText(block).toStdString());
            }
            // Shows that the loop compared every item; a shorter list would otherwise pass
            // unnoticed.
            EXPECT_EQ(number, 60);
        }
    }
    for (const auto &[style, bullet] :
         {std::pair{QTextListFormat::ListDisc, u"•"}, std::pair{QTextListFormat::ListCircle, u"◦"},
          std::pair{QTextListFormat::ListSquare, u"▪"}}) {
        QTextListFormat format;
        format.setStyle(style);
        // The 7 is arbitrary: a bullet is the same at any position.
        EXPECT_EQ(PlainTextWriter::itemMark(format, 7), QString::fromUtf16(bullet));
    }
}
