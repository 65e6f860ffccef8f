#include "lx_gapping_commands.hpp"

#include "ctest_processor.hpp"
#include "lx_string_processor.hpp"
#include "lx_tagger.hpp"
#include "lx_word_edges.hpp"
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
    qsizetype limit = text.size();     // a range must end before the one accepted after it
    const LXWordEdges edges(text);
    LXTagger &words_of_class = tagger();
    words_of_class.set_filter(tag);
    words_of_class.set_tester_string(text);
    words_of_class.style_using_block([&](const LXTagMatch &match) {
        platform::TextRange r = match.range;
        if (r.location < 0 || r.length <= 0 || r.end() > limit || lies_in_gap(gaps, r.location))
            return;
        // The tagger leaves the full stop off a word as punctuation; an abbreviation keeps it.
        const qsizetype end = edges.end_keeping_abbreviation(r.location, r.end());
        if (end <= limit && !lies_in_gap(gaps, end - 1))
            r.length = end - r.location;
        words.append(r);
        limit = r.location;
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
