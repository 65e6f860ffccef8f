#include "lx_text_processor.hpp"

#include "text_processor/lx_gap.hpp"
#include "text_processor/lx_obfuscator.hpp"
#include "text_processor/lx_paragraph_scrambler.hpp"

#include "platform/foundation/random_source.hpp"

#include <algorithm>

using platform::text::Regex;

namespace {

const QString TASK_TEXT = QStringLiteral("task_text");
const QString HINT_WORDS = QStringLiteral("hint_words");
const QString GAP_TEXT = QStringLiteral("gap_text");
const QString FOLDING_MARK = QStringLiteral("folding_mark");
const QString KEY_HEADLINE = QStringLiteral("key_headline");
const QString KEY = QStringLiteral("key");

// Random words drawn from the text are capped, so that a damaged setting cannot exhaust memory.
constexpr qint64 MAX_TEXT_DISTRACTORS = 10000;

}  // namespace

platform::text::Regex LXTextProcessor::gap_regex()
{
    const QString pattern = QStringLiteral("\n    (?:") + GAP_MARKER + QStringLiteral(")\n    (.+?)\n    (?:")
                            + GAP_MARKER + QStringLiteral(")\n    ");
    return platform::text::Regex(pattern, platform::text::Regex::FreeSpacing | platform::text::Regex::DotAll);
}

LXTextProcessor::NumberBlock LXTextProcessor::number_block()
{
    auto counter = std::make_shared<int>(0);
    return [counter](const QString &text) {
        ++*counter;
        return QString::number(*counter) + QLatin1Char(' ') + text;
    };
}

// Every whole-gap match of the text replaced by what `replacement` gives for it, inserted as it
// stands, in text order. The result is reserved ahead, as the text of a long exercise is large.
QString LXTextProcessor::replace_gaps(const QString &text,
                                      const std::function<QString(const platform::text::RegexMatch &)> &replacement)
{
    const QList<platform::text::RegexMatch> matches = gap_regex().findAll(text);
    QString result("");
    result.reserve(text.size() + text.size() / 4);
    qsizetype copied = 0;
    for (const auto &match : matches) {
        result += QStringView(text).sliced(copied, match.start - copied);
        result += replacement(match);
        copied = match.end;
    }
    result += QStringView(text).sliced(copied);
    return result;
}

LXTextProcessor::LXTextProcessor(LXWindowControllerInterface *owner)
{
    if (owner)
        set_owner(owner);
}

LXTextProcessor::LXTextProcessor(LXDocumentInterface *owner)
{
    if (owner)
        set_owner(owner);
}

LXTextProcessor::~LXTextProcessor() = default;

LXTextProcessor::Exercise LXTextProcessor::process(int mode)
{
    mode_ = mode;
    paragraph_scrambler_ = std::make_unique<LXParagraphScrambler>(mode_, this);
    gaps_.clear();

    QString text = source_text();
    const bool scramble = cval_on(QStringLiteral("scramble_paragraphs"));
    if (!scramble && cval_on(QStringLiteral("number_paragraphs")))
        text = number_paragraphs(text);
    if (scramble)
        text = paragraph_scrambler_->scramble(text);

    Exercise exercise = parse_string_to_kestro_text(text);
    if (cval_on(QStringLiteral("include_key"))) {
        exercise.append({KEY_HEADLINE, loc_str(QStringLiteral("key"))});
        exercise.append({KEY, key_text()});
    }
    return exercise;
}

// Every gap is numbered in the order it stands in the exercise text, after any scrambling.
LXTextProcessor::Exercise LXTextProcessor::parse_string_to_kestro_text(const QString &text)
{
    qint64 credits_total = 0;
    const QString exercise_text = replace_gaps(text, [&](const platform::text::RegexMatch &match) {
        auto gap = std::make_unique<LXGap>(match.group(0), this);
        gap->set_numbering(qint64(gaps_.size()) + 1);
        credits_total += gap->credits();
        gaps_.push_back(std::move(gap));
        return gaps_.back()->to_s();
    });
    QStringList hints;
    hints.reserve(qsizetype(gaps_.size()));
    for (const auto &gap : gaps_)
        hints << gap->hint()->to_s();
    return create_output(exercise_text, credits_total, hints);
}

LXTextProcessor::Exercise LXTextProcessor::create_output(const QString &exercise_text, qint64 credits_total,
                                                         const QStringList &hints) const
{
    const qint64 hint_mode = cval_int(QStringLiteral("hint_show_mode"));
    Exercise exercise;
    exercise.append({TASK_TEXT, task_text(credits_total)});
    if (hint_mode == HINT_BEFORE_TEXT)
        exercise.append({HINT_WORDS, hint_words(hints)});
    exercise.append({GAP_TEXT, exercise_text});
    if (hint_mode == HINT_BEHIND_TEXT_FOLDING)
        exercise.append({FOLDING_MARK, folding_mark()});
    if (hint_mode == HINT_BEHIND_TEXT_NO_FOLDING || hint_mode == HINT_BEHIND_TEXT_FOLDING)
        exercise.append({HINT_WORDS, hint_words(hints)});
    return exercise;
}

QString LXTextProcessor::task_text(qint64 credits_total) const
{
    const bool include_task = cval_on(QStringLiteral("include_task"));
    if (!include_task && !cval_on(QStringLiteral("task_show_credits")))
        return QString("");
    QString line("");
    if (include_task) {
        line += loc_str(cval_str(QStringLiteral("task_text")));
        if (paragraph_scrambler_)
            line += paragraph_scrambler_->task_text();
    }
    line += total_credits(credits_total, include_task);
    if (include_task)
        line += u'.';
    return line;
}

QString LXTextProcessor::total_credits(qint64 credits_total, bool framed) const
{
    if (!cval_on(QStringLiteral("task_show_credits")))
        return QString("");
    const QString text = loc_str(QStringLiteral("Credits total")) + QStringLiteral(": ")
                         + QString::number(credits_total) + QStringLiteral("cr");
    return framed ? QStringLiteral(" (") + text + u')' : text;
}

// The key is made from the same text as the exercise (the scrambler's order, or a fresh copy
// numbered alike), so its i-th gap match is the i-th gap of the exercise.
QString LXTextProcessor::key_text()
{
    const QString base = cval_on(QStringLiteral("scramble_paragraphs")) && paragraph_scrambler_
                             ? paragraph_scrambler_->key_text()
                             : number_paragraphs(source_text());
    std::size_t i = 0;
    return replace_gaps(base, [&](const platform::text::RegexMatch &match) {
        return i < gaps_.size() ? gaps_[i++]->key_s() : match.group(0);
    });
}

QString LXTextProcessor::source_text() const
{
    const LXDocumentInterface *doc = document();
    return doc ? doc->source_string() : QString("");
}

QString LXTextProcessor::hint_words(const QStringList &hints) const
{
    if (cval_int(QStringLiteral("hint_show_mode")) == HINT_NONE)
        return QString("");
    QStringList words = hints;
    words += user_distractors();
    if (cval_int(QStringLiteral("hint_text_distractors_number")) > 0)
        words += random_text_distractors();
    platform::RandomSource::shared().shuffle(words);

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

QStringList LXTextProcessor::user_distractors() const
{
    static const Regex separator(QStringLiteral(",\\s*"));
    QStringList words;
    for (const QString &piece : separator.split(cval_str(QStringLiteral("hint_distractors_list"))))
        words << obfuscator().process(piece);
    return words;
}

// Words are drawn from the text outside the gaps, as typed (before numbering or scrambling).
// A text without a word outside its gaps gives none.
QStringList LXTextProcessor::random_text_distractors() const
{
    const QString source = source_text();
    if (source.isEmpty())
        return {};
    static const Regex white_space(QStringLiteral("\\s+"));
    static const Regex boundary(QStringLiteral("\\b"));
    const QString sampling = white_space.replaceAllLiteral(gap_regex().replaceAllLiteral(source, QString()),
                                                           QStringLiteral(" "));
    const qint64 word_count = boundary.count(sampling) / 2;
    if (word_count == 0)
        return {};
    const QStringList words = sampling.split(u' ', Qt::SkipEmptyParts);
    const qint64 draws = std::min(cval_int(QStringLiteral("hint_text_distractors_number")), MAX_TEXT_DISTRACTORS);
    QStringList drawn;
    for (qint64 i = 0; i < draws; ++i)
        drawn << obfuscator().process(random_word_sample(word_count, words));
    return drawn;
}

// One of the first `word_count` space-separated words (of all when there are fewer), each with
// the same chance; `word_count` counts runs of word characters, so it is at least 1 when there
// is a word. Drawing among the first min(word_count, words) directly gives the distribution of
// drawing below `word_count` and drawing again while the draw lies past the last word, without
// the repeated draws.
QString LXTextProcessor::random_word_sample(qint64 word_count, const QStringList &words)
{
    const auto candidates = std::uint64_t(std::min<qint64>(word_count, words.size()));
    if (candidates == 0)
        return QString("");
    return words[qsizetype(platform::RandomSource::shared().below(candidates))];
}

QString LXTextProcessor::folding_mark() const
{
    const QString dashes(20, u'-');
    return dashes + u' ' + loc_str(QStringLiteral("fold here")) + u' ' + dashes;
}

// Every line with a word character gets its number and a blank in front; the count starts at 1
// for every call.
QString LXTextProcessor::number_paragraphs(const QString &text) const
{
    if (!cval_on(QStringLiteral("number_paragraphs")))
        return text;
    static const Regex line_with_word(QStringLiteral("^.*\\w.*$"));
    NumberBlock number = number_block();
    return line_with_word.replaceAll(text, [&number](const platform::text::RegexMatch &match) {
        return number(match.group(0));
    });
}

LXObfuscator LXTextProcessor::obfuscator() const
{
    return LXObfuscator(cval_int(QStringLiteral("hint_obfuscate_mode")),
                        cval_str(QStringLiteral("gap_fill_character")));
}
