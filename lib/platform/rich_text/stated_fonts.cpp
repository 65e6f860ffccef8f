/*
 * Writes into a run's own format the family and point size it is shown in, where the format leaves
 * them to be inherited. The first pass over the blocks and fragments only reads, and collects what
 * is missing. The second merges it through a cursor, since merging during the walk could split or
 * join the very fragments being walked.
 */
#include "stated_fonts.hpp"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

namespace platform {

void stateFonts(QTextDocument &text)
{
    struct Run {
        int position;
        int length;
        QTextCharFormat stated;
    };
    std::vector<Run> runs;
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            const QFont shown = format.font();
            QTextCharFormat stated;
            if (!format.hasProperty(QTextFormat::FontFamilies) && !format.hasProperty(QTextFormat::FontFamily))
                stated.setFontFamilies({shown.family()});
            const bool sized =
                format.hasProperty(QTextFormat::FontPointSize) || format.hasProperty(QTextFormat::FontPixelSize);
            // A size adjustment is relative, so a run that has one is resolved as well; a font
            // sized in pixels gives a pointSizeF() of -1 and keeps its pixels.
            if ((!sized || format.hasProperty(QTextFormat::FontSizeAdjustment)) && shown.pointSizeF() > 0)
                stated.setFontPointSize(shown.pointSizeF());
            if (!stated.properties().isEmpty())
                runs.push_back({it.fragment().position(), it.fragment().length(), std::move(stated)});
        }
    }
    QTextCursor cursor(&text);
    for (const Run &run : runs) {
        cursor.setPosition(run.position);
        cursor.setPosition(run.position + run.length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(run.stated);
    }
}

}  // namespace platform
