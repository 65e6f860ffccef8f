#include "lx_text_processor.hpp"

#include "text_processor/lx_gap.hpp"
#include "text_processor/lx_gap_markup.hpp"
#include "text_processor/lx_gap_settings.hpp"
#include "text_processor/lx_obfuscator.hpp"
#include "text_processor/lx_paragraph_scrambler.hpp"
#include "text_processor/lx_text_processing_config.hpp"

#include "base/kestro_logging.hpp"
#include "base/lx_document_interface.hpp"
#include "platform/foundation/random_source.hpp"
#include "platform/text/word_edges.hpp"

#include <algorithm>
#include <numeric>

using platform::text::Regex;

namespace {

const QString TASK_TEXT = QStringLiteral("task_text");
const QString HINT_WORDS = QStringLiteral("hint_words");
const QString GAP_TEXT = QStringLiteral("gap_text");
const QString FOLDING_MARK = QStringLiteral("folding_mark");
const QString KEY_HEADLINE = QStringLiteral("key_headline");
const QString KEY = QStringLiteral("key");

// Random words drawn from the text are capped, so that a damaged setting cannot make a request
// draw for minutes; what the drawn words add to the output is bounded by the budget too.
constexpr qint64 MAX_TEXT_DISTRACTORS = 10000;

// What an entry of the hint list adds beside its word: the quotes and the joiner " - ".
constexpr qint64 HINT_ENTRY_FRAME = 5;

LXExerciseSettings settings_of(LXDocumentInterface &document)
{
    const LXTextProcessingConfig *config = document.text_processing_config();
    return config ? LXExerciseSettings::read(*config) : LXExerciseSettings();
}

}  // namespace

LXTextProcessor::NumberBlock LXTextProcessor::number_block()
{
    auto counter = std::make_shared<int>(0);
    return [counter](const QString &text) {
        ++*counter;
        return QString::number(*counter) + QLatin1Char(' ') + text;
    };
}

QList<LXTextProcessor::GapSpan> LXTextProcessor::find_gaps(const QString &text)
{
    return LXGapSyntax::gap_spans(text);
}

// The result is reserved ahead, as the text of a long exercise is large.
QString LXTextProcessor::splice_gaps(const QString &text, const QList<GapSpan> &spans,
                                     const std::function<void(qsizetype i, QString &result)> &append_gap)
{
    QString result("");
    result.reserve(text.size() + text.size() / 4);
    qsizetype copied = 0;
    for (qsizetype i = 0; i < spans.size(); ++i) {
        result += QStringView(text).sliced(copied, spans[i].start - copied);
        append_gap(i, result);
        copied = spans[i].end;
    }
    result += QStringView(text).sliced(copied);
    return result;
}

LXTextProcessor::LXTextProcessor() = default;

LXTextProcessor::~LXTextProcessor() = default;

LXTextProcessor::Request::Request(const LXExerciseSettings &settings, const QString &source,
                                  platform::RandomSource &random)
    : settings(settings), source(source), budget(source.size() + settings.text_units()), random(random),
      spelling(source)
{
}

// The text and the settings are read once, so the seed and the exercise come from the same values
// even if the document changes meanwhile.
LXTextProcessor::Exercise LXTextProcessor::process(LXDocumentInterface &document, OutputMode mode)
{
    const QString source = document.source_string();
    const LXExerciseSettings settings = settings_of(document);
    platform::RandomSource random(draw_seed(source, settings));
    return process(source, settings, mode, random);
}

LXTextProcessor::Exercise LXTextProcessor::process(LXDocumentInterface &document, OutputMode mode,
                                                   platform::RandomSource &random)
{
    return process(document.source_string(), settings_of(document), mode, random);
}

namespace {

// One step of a multiply-xorshift hash: cheap enough to run over a long text at every request
// (a cryptographic hash of a 100-page text cost a few milliseconds of each export), and stable
// across runs and machines, as it reads every value in a fixed byte order.
constexpr std::uint64_t HASH_MULTIPLIER = 0x9E3779B97F4A7C15ull;

std::uint64_t mixed(std::uint64_t hash, std::uint64_t value)
{
    hash = (hash ^ value) * HASH_MULTIPLIER;
    return hash ^ (hash >> 29);
}

}  // namespace

// The text is framed by its length, so that no text and settings run together into the values of
// another pair; four UTF-16 code units go into each step.
std::uint64_t LXTextProcessor::draw_seed(const QString &source, const LXExerciseSettings &settings)
{
    std::uint64_t hash = mixed(0x243F6A8885A308D3ull, std::uint64_t(source.size()));
    const char16_t *units = reinterpret_cast<const char16_t *>(source.constData());
    const qsizetype whole = source.size() - source.size() % 4;
    for (qsizetype i = 0; i < whole; i += 4) {
        hash = mixed(hash, std::uint64_t(units[i]) | std::uint64_t(units[i + 1]) << 16 |
                               std::uint64_t(units[i + 2]) << 32 | std::uint64_t(units[i + 3]) << 48);
    }
    std::uint64_t rest = 0;
    for (qsizetype i = whole; i < source.size(); ++i)
        rest |= std::uint64_t(units[i]) << (16 * (i - whole));
    hash = mixed(hash, rest);
    for (const char byte : settings.draw_fingerprint())
        hash = mixed(hash, std::uint8_t(byte));
    return mixed(hash, 0);
}

LXTextProcessor::Exercise LXTextProcessor::exercise_of(LXDocumentInterface &document, OutputMode mode)
{
    return LXTextProcessor().process(document, mode);
}

// The gaps are found once: without scrambling, the key is made from the very text the exercise
// is made from, so the places of the gaps in it are known.
LXTextProcessor::Exercise LXTextProcessor::process(const QString &source, const LXExerciseSettings &settings,
                                                   OutputMode mode, platform::RandomSource &random)
{
    mode_ = mode;
    Request request(settings, source, random);
    paragraph_scrambler_ = std::make_unique<LXParagraphScrambler>(mode_, request.settings, &random);
    gaps_.clear();

    const QString text = exercise_source(request);
    const QList<GapSpan> spans = find_gaps(text);
    Exercise exercise = parse_string_to_kestro_text(text, spans, request);
    if (request.settings.include_key) {
        exercise.append({KEY_HEADLINE, loc_str(QStringLiteral("key"))});
        if (request.settings.scramble_paragraphs) {
            const QString base = paragraph_scrambler_->key_text();
            exercise.append({KEY, key_text(base, find_gaps(base))});
        } else {
            exercise.append({KEY, key_text(text, spans)});
        }
    }
    report_clipping(request.budget);
    return exercise;
}

// One line, once per request, however many fills and words were cut.
void LXTextProcessor::report_clipping(const LXOutputBudget &budget)
{
    if (!budget.clipped())
        return;
    qCWarning(kestroLog).noquote()
        << QStringLiteral("The exercise was clipped: its gap fills, hints and distractors would have been larger than "
                          "%1 characters (%2 times the text and its settings, plus %3). Check the gap length, the "
                          "fill character and the number of distractors.")
               .arg(budget.limit())
               .arg(LXOutputBudget::INPUT_MULTIPLE)
               .arg(LXOutputBudget::CONSTANT);
}

// The source text, its lines numbered or its paragraphs scrambled as the settings ask.
QString LXTextProcessor::exercise_source(const Request &request)
{
    if (request.settings.scramble_paragraphs)
        return paragraph_scrambler_->scramble(request.source);
    return number_paragraphs(request.source, request.settings);
}

// Every gap is numbered in the order it stands in the exercise text, after any scrambling. All
// gaps of one request share the settings read at its start: nothing can change them meanwhile.
LXTextProcessor::Exercise LXTextProcessor::parse_string_to_kestro_text(const QString &text, const QList<GapSpan> &spans,
                                                                       Request &request)
{
    const LXGapSettings &settings = request.settings.gap;
    gaps_.reserve(std::size_t(spans.size()));
    qint64 credits_total = 0;
    // The hint is taken while the gap is at hand: its text draws nothing at random, so the order
    // of the draws stays that of the gaps.
    const bool lists_hints = lists_hint_words(settings);
    QStringList hints;
    if (lists_hints)
        hints.reserve(spans.size());
    const QString exercise_text = splice_gaps(text, spans, [&](qsizetype i, QString &result) {
        const QStringView markup = QStringView(text).sliced(spans[i].start, spans[i].end - spans[i].start);
        LXGap &gap = gaps_.emplace_back(markup, settings, request.spelling, request.budget, request.random);
        gap.set_numbering(qint64(gaps_.size()));
        if (settings.lower_case || settings.remove_punctuation)
            gap.set_place(place_of_gap(text, spans, i, request));
        credits_total += gap.credits();
        gap.append_to(result);
        if (lists_hints)
            hints << gap.hint()->to_s();
    });
    return create_output(exercise_text, credits_total, hints, request);
}

// Where the gap stands in its sentence, and what follows it; the rest of the sentence is read only
// when the tagger is asked, while the text is at hand.
LXWordPlace LXTextProcessor::place_of_gap(const QString &text, const QList<GapSpan> &spans, qsizetype i,
                                          const Request &request)
{
    // Enough to reach the next word past blanks and opening marks.
    constexpr qsizetype followed_by_length = 32;
    LXWordPlace place;
    place.followed_by = text.mid(spans[i].end, followed_by_length);
    if (!request.settings.gap.lower_case)
        return place;
    place.may_start_sentence =
        request.spelling.may_start_sentence(text, spans[i].start, request.settings.number_paragraphs);
    if (place.may_start_sentence)
        place.sentence_after = [&text, &spans, i] { return sentence_after(text, spans, i); };
    return place;
}

// The rest of the gap's line behind it, at most a few sentences long, every gap in it as removing
// it leaves it: its answer.
QString LXTextProcessor::sentence_after(const QString &text, const QList<GapSpan> &spans, qsizetype i)
{
    constexpr qsizetype longest = 400;
    const qsizetype from = spans[i].end;
    qsizetype end = from;
    const qsizetype limit = std::min(text.size(), from + longest);
    while (end < limit && text[end] != u'\n' && text[end] != u'\r' && text[end] != QChar(0x2029))
        ++end;
    QString after;
    qsizetype copied = from;
    for (qsizetype j = i + 1; j < spans.size() && spans[j].start < end; ++j) {
        after += QStringView(text).sliced(copied, spans[j].start - copied);
        after += LXGap::removed_text(QStringView(text).sliced(spans[j].start, spans[j].end - spans[j].start));
        copied = std::min(spans[j].end, end);
        if (spans[j].end >= end)
            return after;
    }
    after += QStringView(text).sliced(copied, end - copied);
    return after;
}

// Whether the exercise lists the hints as words before or behind the text.
bool LXTextProcessor::lists_hint_words(const LXGapSettings &settings)
{
    const qint64 mode = settings.hint_show_mode;
    return mode == HINT_BEFORE_TEXT || mode == HINT_BEHIND_TEXT_NO_FOLDING || mode == HINT_BEHIND_TEXT_FOLDING;
}

LXTextProcessor::Exercise LXTextProcessor::create_output(const QString &exercise_text, qint64 credits_total,
                                                         const QStringList &hints, Request &request) const
{
    const qint64 hint_mode = request.settings.gap.hint_show_mode;
    Exercise exercise;
    exercise.append({TASK_TEXT, task_text(credits_total, request.settings)});
    if (hint_mode == HINT_BEFORE_TEXT)
        exercise.append({HINT_WORDS, hint_words(hints, request)});
    exercise.append({GAP_TEXT, exercise_text});
    if (hint_mode == HINT_BEHIND_TEXT_FOLDING)
        exercise.append({FOLDING_MARK, folding_mark()});
    if (hint_mode == HINT_BEHIND_TEXT_NO_FOLDING || hint_mode == HINT_BEHIND_TEXT_FOLDING)
        exercise.append({HINT_WORDS, hint_words(hints, request)});
    return exercise;
}

QString LXTextProcessor::task_text(qint64 credits_total, const LXExerciseSettings &settings) const
{
    const bool include_task = settings.include_task;
    if (!include_task && !settings.task_show_credits)
        return QString("");
    QString line("");
    if (include_task) {
        line += loc_str(settings.task_text);
        if (paragraph_scrambler_)
            line += paragraph_scrambler_->task_text();
    }
    line += total_credits(credits_total, settings, include_task);
    if (include_task)
        line += u'.';
    return line;
}

QString LXTextProcessor::total_credits(qint64 credits_total, const LXExerciseSettings &settings, bool framed) const
{
    if (!settings.task_show_credits)
        return QString("");
    const QString text = loc_str(QStringLiteral("Credits total: %@cr"), QString::number(credits_total));
    return framed ? QStringLiteral(" (") + text + u')' : text;
}

// The key is made from the same text as the exercise (the scrambler's order, or the same
// numbered copy), so its i-th gap match is the i-th gap of the exercise.
QString LXTextProcessor::key_text(const QString &base, const QList<GapSpan> &spans)
{
    return splice_gaps(base, spans, [&](qsizetype i, QString &key) {
        if (std::size_t(i) < gaps_.size())
            gaps_[std::size_t(i)].append_key(key);
        else
            key += QStringView(base).sliced(spans[i].start, spans[i].end - spans[i].start);
    });
}

QString LXTextProcessor::hint_words(const QStringList &hints, Request &request) const
{
    if (request.settings.gap.hint_show_mode == HINT_NONE)
        return QString("");
    // What the bank lists already is read only where a distractor may join it: most exercises have
    // none, and comparing every gap's words takes as long as making the gaps.
    const bool draws = request.settings.text_distractors_number > 0;
    QSet<QString> listed =
        draws || !request.settings.distractors_list.isEmpty() ? words_of_hints(request.spelling) : QSet<QString>();
    const QStringList user_words = user_distractors(request, listed);
    if (draws)
        listed.unite(words_of_gaps(request.spelling));
    const QStringList text_words = draws ? random_text_distractors(request, listed) : QStringList();
    QStringList words;
    words.reserve(hints.size() + user_words.size() + text_words.size());
    words += hints;
    words += user_words;
    words += text_words;
    request.random.shuffle(words);

    qsizetype length = 0;
    for (const QString &word : words)
        length += word.size() + 5;
    QString text("");
    text.reserve(length);
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (i > 0)
            text += QStringLiteral(" - ");
        text += u'"';
        text += words[i];
        text += u'"';
    }
    return text;
}

// A word of the list looks like the hints beside it: a distractor that alone keeps its capital or
// its full stop is easy to strike out. Punctuation goes first and lower-casing second, as for a
// hint; the caller obfuscates last. Blanks at either end (before a comma of the teacher's list,
// or left where a full stop stood) are no part of the word, and an entry left empty has nothing
// to offer.
std::optional<QString> LXTextProcessor::word_bank_entry(const QString &word, const LXWordPlace &place,
                                                        const Request &request)
{
    const LXGapSettings &settings = request.settings.gap;
    QString entry =
        settings.remove_punctuation ? request.spelling.without_edge_punctuation(word) : LXGapMarkup::stripped(word);
    if (entry.isEmpty())
        return std::nullopt;
    if (settings.lower_case)
        entry = request.spelling.lowered(entry, place);
    return entry;
}

// The teacher's distractors, each a word the bank does not list yet (`listed`, which takes it):
// one that is a gap's word in the bank or a distractor typed before it, its case, apostrophe and
// the marks at its edges aside, would stand twice.
QStringList LXTextProcessor::user_distractors(Request &request, QSet<QString> &listed) const
{
    static const Regex separator(QStringLiteral(",\\s*"));
    const LXObfuscator word_obfuscator = obfuscator(request);
    QStringList words;
    for (const QString &piece : separator.split(request.settings.distractors_list)) {
        const QString compared = bank_word(piece, request.spelling);
        if (!compared.isEmpty() && listed.contains(compared))
            continue;
        if (const auto entry = word_bank_entry(piece, LXWordPlace(), request)) {
            if (!compared.isEmpty())
                listed.insert(compared);
            words << word_obfuscator.process(*entry);
        }
    }
    return words;
}

// Words are drawn from the text outside the gaps, as typed (before numbering or scrambling).
// A text without a word outside its gaps gives none. Each drawn word is a word the bank does not
// list yet (`listed`, which takes it): no two are the same word (their case, apostrophe and the
// sentence's punctuation at their edges aside), and none is an answer, an option of a gap's
// bracket or one of the teacher's distractors, which would leave the learner a word that fits
// twice. So as many come as the text has such words, up to the number asked. Each drawn word is
// paid for from the budget; once it is spent, drawing stops. A word is one as the gap commands cut
// it ("z. B." is one, the full stop after "Test" the sentence's); one without a letter or digit (a
// dash between blanks, "&", "§") is no word. A drawn word is spelled as it stood in the text: its capital is
// its own unless it began a sentence.
QStringList LXTextProcessor::random_text_distractors(Request &request, QSet<QString> &listed) const
{
    const QString &source = request.source;
    if (source.isEmpty())
        return {};
    static const Regex white_space(QStringLiteral("\\s+"));
    static const Regex boundary(QStringLiteral("\\b"));
    // The words outside the gaps: a gap's answer is no distractor. Where each gap stood is kept:
    // a sentence may end inside one ("_Test._ Er").
    const QList<GapSpan> gaps = find_gaps(source);
    QList<qsizetype> removed_at;  // in the text without the gaps, where each gap stood
    const QString outside_gaps =
        splice_gaps(source, gaps, [&removed_at](qsizetype, QString &result) { removed_at << result.size(); });
    const QString sampling = white_space.replaceAllLiteral(outside_gaps, QStringLiteral(" "));
    const qint64 word_count = boundary.count(sampling) / 2;
    if (word_count == 0)
        return {};
    const QList<platform::WordEdges::Word> words =
        platform::WordEdges::words(outside_gaps, request.spelling.language());
    const qint64 draws = std::min(request.settings.text_distractors_number, MAX_TEXT_DISTRACTORS);
    const LXObfuscator word_obfuscator = obfuscator(request);
    QStringList drawn;
    // The words in random order, drawn one by one without putting any back, until enough are new
    // to the bank: only the words drawn are read.
    // Only the first word_count words are drawn from (all when there are fewer).
    QList<qsizetype> order(qsizetype(std::min<qint64>(word_count, words.size())));
    std::iota(order.begin(), order.end(), qsizetype(0));
    for (qsizetype i = 0; i < order.size() && drawn.size() < draws; ++i) {
        std::swap(order[i], order[i + qsizetype(request.random.below(std::uint64_t(order.size() - i)))]);
        const platform::WordEdges::Word &word = words[order[i]];
        const QString part = outside_gaps.sliced(word.part.start, word.part.end - word.part.start);
        const QString compared = bank_word(part, request.spelling);
        if (!platform::WordEdges::isWord(part) || listed.contains(compared))
            continue;
        const QString written = request.settings.gap.remove_punctuation
                                    ? part
                                    : outside_gaps.sliced(word.extent.start, word.extent.end - word.extent.start);
        const GapSpan span{word.extent.start, word.extent.end};
        const qsizetype in_source = source_position(word.extent.start, gaps, removed_at);
        const auto entry = word_bank_entry(written, place_of_word(outside_gaps, span, in_source, request), request);
        if (!entry)
            continue;
        if (!request.budget.take(entry->size() + HINT_ENTRY_FRAME))
            break;
        listed.insert(compared);
        drawn << word_obfuscator.process(*entry);
    }
    return drawn;
}

// A word as the bank's words are compared, as a choice list compares an answer with its options
// (platform::WordEdges::comparable); empty for punctuation alone. In German, case tells words
// apart ("Essen" and "essen", "Weg" and "weg"): only the capital a sentence's start gives is none,
// so the word is compared as it stands inside a sentence, its letters in their case. In English,
// where a capital mostly marks only a sentence's start or a heading, case is no difference.
QString LXTextProcessor::bank_word(const QString &word, const LXHintSpelling &spelling)
{
    QString compared = platform::WordEdges::comparable(word);
    if (compared.isEmpty() || spelling.language() == QLatin1String("en"))
        return compared;
    const QString inside_sentence = spelling.lowered(word, LXWordPlace());
    QString key = platform::WordEdges::comparable(inside_sentence);
    key += QChar(0x1F);  // no word holds it: what follows are the letters as written
    for (const QChar c : inside_sentence) {
        if (c.isLetter())
            key += c;
    }
    return key;
}

// The words the bank lists for the gaps, as they are compared.
QSet<QString> LXTextProcessor::words_of_hints(const LXHintSpelling &spelling) const
{
    QSet<QString> listed;
    for (const LXGap &gap : gaps_) {
        if (const QString compared = bank_word(gap.hint_source(), spelling); !compared.isEmpty())
            listed.insert(compared);
    }
    return listed;
}

// The words that fit a gap: every answer of every gap and every option of a gap's bracket.
QSet<QString> LXTextProcessor::words_of_gaps(const LXHintSpelling &spelling) const
{
    const QChar alternative = LXGapSyntax::GAP_MARKER_ALTERNATIVE.front();
    QSet<QString> listed;
    const auto add = [&](const QString &word) {
        const QString compared = bank_word(word, spelling);
        if (!compared.isEmpty())
            listed.insert(compared);
    };
    for (const LXGap &gap : gaps_) {
        for (const QString &answer : gap.alternatives())
            add(answer);
        if (const std::optional<QString> bracket = gap.bracket()) {
            for (const QString &option : bracket->split(alternative))
                add(option);
        }
    }
    return listed;
}

// Where the position `at` of the text without its gaps stands in the text with them.
qsizetype LXTextProcessor::source_position(qsizetype at, const QList<GapSpan> &gaps, const QList<qsizetype> &removed_at)
{
    qsizetype shift = 0;
    for (qsizetype i = 0; i < gaps.size() && removed_at[i] <= at; ++i)
        shift += gaps[i].end - gaps[i].start;
    return at + shift;
}

// Where a word drawn from `text` (the source without its gaps) stood: whether it begins a sentence
// is read in the source, at `in_source`, where an end of a sentence inside a gap is seen; the rest
// of its line is its sentence's rest.
LXWordPlace LXTextProcessor::place_of_word(const QString &text, const GapSpan &word, qsizetype in_source,
                                           const Request &request)
{
    LXWordPlace place;
    if (!request.settings.gap.lower_case)
        return place;
    place.may_start_sentence = request.spelling.may_start_sentence(request.source, in_source, false);
    if (place.may_start_sentence)
        place.sentence_after = [&text, word] { return sentence_after(text, {word}, 0); };
    return place;
}

QString LXTextProcessor::folding_mark() const
{
    const QString dashes(20, u'-');
    return dashes + u' ' + loc_str(QStringLiteral("fold here")) + u' ' + dashes;
}

// Every line with a word character gets its number and a blank in front; the count starts at 1
// for every call.
QString LXTextProcessor::number_paragraphs(const QString &text, const LXExerciseSettings &settings)
{
    if (!settings.number_paragraphs)
        return text;
    static const Regex line_with_word(QStringLiteral("^.*\\w.*$"));
    qint64 number = 0;
    return line_with_word.replaceMatches(text, [&number](const platform::text::RegexMatchRef &line, QString &result) {
        result += QString::number(++number);
        result += u' ';
        result += line.groupView(0);
    });
}

LXObfuscator LXTextProcessor::obfuscator(Request &request)
{
    return LXObfuscator(request.settings.gap.obfuscate_mode, request.settings.gap.fill_character, &request.budget,
                        &request.random);
}
