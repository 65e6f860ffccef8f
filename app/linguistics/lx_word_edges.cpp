#include "lx_word_edges.hpp"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

LXWordEdges::Part LXWordEdges::gap_part(QStringView word, const QString &language)
{
    const Part part = platform::WordEdges::wordPart(word, language);
    // Nothing but punctuation: no part for a gap.
    for (qsizetype i = part.start; i < part.end;) {
        UChar32 c;
        U16_NEXT(word.utf16(), i, part.end, c);
        if (!u_ispunct(c))
            return part;
    }
    return Part{part.start, part.start};
}
