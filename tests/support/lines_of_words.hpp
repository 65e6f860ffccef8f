#pragma once
// A long source text for the editor's tests: the pieces `next_piece` gives, one after another, in
// lines of about 80 characters, every fifth line ending a paragraph with a full stop, until the
// text holds `pages` pages of 2,500 characters.

#include <QString>

#include <functional>

namespace test_support {

inline QString lines_of_words(int pages, const std::function<QString()> &next_piece)
{
    QString text;
    qsizetype line_start = 0;
    int lines = 0;
    while (text.size() < qsizetype(pages) * 2500) {
        text += next_piece();
        if (text.size() - line_start < 80) {
            text += u' ';
            continue;
        }
        text += ++lines % 5 == 0 ? QStringLiteral(".\n\n") : QStringLiteral("\n");
        line_start = text.size();
    }
    return text;
}

}  // namespace test_support
