#include "lx_gapping_commands.hpp"

#include "ctest_processor.hpp"
#include "lx_string_processor.hpp"
#include "lx_tagger.hpp"
#include "lx_word_edges.hpp"
#include "text_processor/lx_gap.hpp"
#include "text_processor/lx_gap_syntax.hpp"

#include <algorithm>

namespace {

using Span = LXGapSyntax::Span;

bool lies_in_gap(const QList<Span> &gaps, qsizetype position)
{
    const auto after =
        std::upper_bound(gaps.begin(), gaps.end(), position, [](qsizetype p, const Span &s) { return p < s.start; });
    return after != gaps.begin() && position < std::prev(after)->end;
}

bool holds_letter_or_digit(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber() || c.isSurrogate(); });
}

// The word a token the tagger found stands for, as every gap command cuts it (LXWordEdges): the
// word's part, taken once, by the token that ends it. The tagger's tokens are shorter than words
// ("well" and "known" of "well-known", "http", "farm3" and "flickr.com" of an address), and the
// last of them, the head of a compound, gives the word its class; the others stand for no word.
// A token that is one of the runs of a word of several ("B" of "z. B."), and a word whose gap
// would read otherwise (an address with "/"), stand for no word a gap can take.
std::optional<platform::TextRange> word_of_token(const LXWordEdges &edges, const platform::TextRange &token)
{
    const LXWordEdges::Word word = edges.word_at(token.location);
    const LXWordEdges::Part part = word.part;
    if (part.empty() || edges.spans_blank(word) || token.location < part.start || token.end() > part.end)
        return std::nullopt;
    const QStringView text(edges.text());
    if (holds_letter_or_digit(text.sliced(token.end(), part.end - token.end())) ||
        !LXGap::reads_back_as(text.sliced(part.start, part.end - part.start)))
        return std::nullopt;
    return platform::TextRange{part.start, part.end - part.start};
}

}  // namespace

LXGappingCommands::LXGappingCommands(LXDocumentInterface *document, EngineFactory engines)
    : document_(document), engines_(std::move(engines))
{
}

LXGappingCommands::~LXGappingCommands() = default;

bool LXGappingCommands::create_ctest()
{
    const LXDocumentInterface *doc = document_;
    return doc && apply(ctest_of(doc->source_string()));
}

bool LXGappingCommands::gap_all_for_tag(const QString &tag)
{
    const LXDocumentInterface *doc = document_;
    return doc && apply(gapped_words_of_class(doc->source_string(), tag));
}

bool LXGappingCommands::remove_all_gaps()
{
    const LXDocumentInterface *doc = document_;
    return doc && apply(without_gaps(doc->source_string()));
}

QString LXGappingCommands::ctest_of(const QString &text)
{
    CtestProcessor &processor = ctest_processor();
    processor.set_src_string(text);
    return processor.process();
}

QString LXGappingCommands::gapped_words_of_class(const QString &text, const QString &tag)
{
    const QList<Span> gaps = LXGapSyntax::gap_spans(text);
    QList<platform::TextRange> words;  // last word first, as the tagger hands them out
    // A range must end before the one accepted after it, and before a marker that closes no gap,
    // which a gap behind it would close.
    const qsizetype lone = LXGapSyntax::lone_marker(text);
    qsizetype limit = lone < 0 ? text.size() : lone;
    const LXWordEdges edges(text);
    LXTagger &words_of_class = tagger();
    words_of_class.set_filter(tag);
    words_of_class.set_tester_string(text);
    words_of_class.style_using_block([&](const LXTagMatch &match) {
        const platform::TextRange &token = match.range;
        if (token.location < 0 || token.length <= 0 || token.end() > limit || lies_in_gap(gaps, token.location))
            return;
        const std::optional<platform::TextRange> word = word_of_token(edges, token);
        // The word may not reach into a gap or a word already taken.
        if (!word || word->end() > limit || lies_in_gap(gaps, word->location) || lies_in_gap(gaps, word->end() - 1))
            return;
        words.append(*word);
        limit = word->location;
    });
    // One forward pass instead of two insertions per word, which would copy the text each time.
    const QString marker = LXStringProcessor::gap_marker();
    QString result;
    result.reserve(text.size() + words.size() * 2 * marker.size());
    qsizetype copied = 0;
    for (auto word = words.crbegin(); word != words.crend(); ++word) {
        result.append(QStringView(text).sliced(copied, word->location - copied));
        result.append(marker).append(QStringView(text).sliced(word->location, word->length)).append(marker);
        copied = word->end();
    }
    result.append(QStringView(text).sliced(copied));
    return result;
}

QString LXGappingCommands::without_gaps(const QString &text)
{
    return LXStringProcessor::without_gaps(text);
}

CtestProcessor &LXGappingCommands::ctest_processor()
{
    if (!ctest_processor_)
        ctest_processor_ = std::make_unique<CtestProcessor>(make_engine());
    return *ctest_processor_;
}

LXTagger &LXGappingCommands::tagger()
{
    if (!tagger_)
        tagger_ = std::make_unique<LXTagger>(make_engine());
    return *tagger_;
}

bool LXGappingCommands::apply(const QString &new_text)
{
    // A text longer than a document holds could not be saved: the text stays as it was.
    LXDocumentInterface *doc = document_;
    if (!doc || new_text == doc->source_string() ||
        LXDocumentInterface::text_length(new_text) > LXDocumentInterface::MAX_TEXT_LENGTH)
        return false;
    doc->replace_source_string(new_text);
    return true;
}

std::unique_ptr<LXTaggingEngine> LXGappingCommands::make_engine() const
{
    return engines_ ? engines_() : make_tagging_engine();
}
