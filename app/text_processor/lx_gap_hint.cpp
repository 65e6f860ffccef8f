#include "lx_gap_hint.hpp"

#include "text_processor/lx_gap_markup.hpp"
#include "text_processor/lx_gap_parts.hpp"
#include "text_processor/lx_gap_settings.hpp"
#include "text_processor/lx_gap_syntax.hpp"
#include "text_processor/lx_obfuscator.hpp"
#include "text_processor/lx_output_budget.hpp"

#include "platform/foundation/random_source.hpp"
#include "platform/text/icu_text.hpp"

using platform::text::Regex;

namespace {

QString joined(const QStringList &pieces, QChar separator)
{
    // An empty list takes the join branch and gives an empty text, so first() is called only when
    // a piece exists.
    return pieces.size() == 1 ? pieces.first() : pieces.join(separator);
}

}  // namespace

LXGapHint::LXGapHint(const QString &source, const LXGapSettings &settings, const Origin &origin)
    : process_src_(source.isNull() ? QString("") : source)
{
    // Must be set before process, which picks its branch by it. The whole source is tested, not
    // just its bracket: "a/b [c]" counts as a choice although its only option is "c".
    is_alternatives_ = process_src_.contains(LXGapSyntax::GAP_MARKER_ALTERNATIVE.front());
    LXOutputBudget own(process_src_.size() + settings.fill_character.size());
    const LXHintSpelling spelling(process_src_);
    process(settings, origin, spelling, own, platform::RandomSource::shared());
}

LXGapHint::LXGapHint(const QString &source, const LXGapSettings &settings, const Origin &origin,
                     const LXHintSpelling &spelling, LXOutputBudget &budget, platform::RandomSource &random)
    : process_src_(source.isNull() ? QString("") : source)
{
    is_alternatives_ = process_src_.contains(LXGapSyntax::GAP_MARKER_ALTERNATIVE.front());
    // The spelling, budget and random source are borrowed for this call; no member keeps a
    // reference to them.
    process(settings, origin, spelling, budget, random);
}

QString LXGapHint::to_s() const
{
    QString text = joined(alternatives_, u' ');
    if (!is_alternatives())
        return text;
    return LXGapSyntax::GAP_MARKER + text + LXGapSyntax::GAP_MARKER;
}

bool LXGapHint::is_alternatives() const
{
    return is_alternatives_;
}

QStringList LXGapHint::key_s() const
{
    return key_entries_;
}

void LXGapHint::append_key(QString &key) const
{
    for (qsizetype i = 0; i < key_entries_.size(); ++i) {
        // No blank goes before the first entry, so separating it from text already in the key is
        // up to the caller.
        if (i > 0)
            key += u' ';
        key += key_entries_[i];
    }
}

// The options are spelled as the settings ask (punctuation, then case), shuffled and put behind
// their check boxes, then obfuscated; the key takes the same order with each option as written,
// the right ones ticked.
void LXGapHint::process(const LXGapSettings &settings, const Origin &origin, const LXHintSpelling &spelling,
                        LXOutputBudget &budget, platform::RandomSource &random)
{
    const QStringList written = src_alternatives();
    QStringList options = spelled(written, settings, origin.place, spelling);
    if (is_alternatives()) {
        // Answers are compared with the options as written, since respelling could make a right
        // one differ.
        const QList<bool> correct = LXGapParts::correct_options(written, origin.answers);
        QList<qsizetype> order;
        order.reserve(written.size());
        for (qsizetype i = 0; i < written.size(); ++i)
            order << i;
        // Indices are shuffled instead of texts, so that options, written and correct stay
        // aligned. With "go/went" and the order 1, 0, both the exercise and the key list "went"
        // before "go".
        random.shuffle(order);
        QStringList shown;
        shown.reserve(order.size());
        for (const qsizetype i : order) {
            shown << options[i];
            QString field = create_choice_field(written[i]);
            if (correct[i])
                field.replace(CHECKBOX, CORRECT_MARKER);
            key_entries_ << LXGapMarkup::stripped(field);
        }
        options = create_choice_fields(shown);
    } else {
        // Without a separator there is at most one option, so nothing needs shuffling or ticking.
        key_entries_ = written;
    }
    alternatives_ =
        obfuscate(options, LXObfuscator(settings.obfuscate_mode, settings.fill_character, &budget, &random));
}

// Punctuation that stood apart ("Haus .") leaves no blank at the end of the option.
QStringList LXGapHint::spelled(const QStringList &options, const LXGapSettings &settings, const LXWordPlace &place,
                               const LXHintSpelling &spelling)
{
    QStringList result = options;
    // Options are changed in place and none is dropped, because process uses one index for the
    // written and the spelled list.
    for (QString &option : result) {
        if (settings.remove_punctuation)
            option = spelling.without_edge_punctuation(option, place.followed_by);
        if (settings.lower_case)
            option = spelling.lowered(option, place);
    }
    return result;
}

// The options: the source without credits marks, reduced to the text inside its last bracket
// when it has one, split at every "/" and stripped.
QStringList LXGapHint::src_alternatives() const
{
    // "[go/ went] (2cr)" loses its credits mark, is reduced to "go/ went" and gives "go" and
    // "went". An empty bracket gives no options at all.
    const QString output = LXGapMarkup::remove_credits_marks(process_src_);
    const std::optional<QString> bracket = LXGapMarkup::last_bracket_content(output);
    return LXGapMarkup::stripped_pieces(bracket ? *bracket : output, LXGapSyntax::GAP_MARKER_ALTERNATIVE.front());
}

QString LXGapHint::create_choice_field(const QString &option)
{
    // A box already at the front is taken off first, so a field passed in again does not end up
    // with two.
    static const Regex leading_checkbox(QStringLiteral("^") + Regex::escape(CHECKBOX) + QStringLiteral("\\s*"));
    const QString text = option.startsWith(CHECKBOX) ? leading_checkbox.replaceAllLiteral(option, QString()) : option;
    return platform::text::strip(CHECKBOX + u' ' + text);
}

QStringList LXGapHint::create_choice_fields(const QStringList &options)
{
    QStringList fields;
    fields.reserve(options.size());
    for (const QString &option : options)
        fields << create_choice_field(option);
    return fields;
}

// A multiple-choice field is obfuscated in its option text only: the check box and the blank
// after it stay, so the learner still sees a box to tick.
QStringList LXGapHint::obfuscate(const QStringList &options, const LXObfuscator &word_obfuscator) const
{
    if (word_obfuscator.mode() == LXObfuscator::HINT_OBFUSCATE_NONE)
        return options;
    QStringList result;
    result.reserve(options.size());
    for (const QString &option : options) {
        if (!is_alternatives()) {
            result << word_obfuscator.process(option);
            continue;
        }
        const QString text = option.startsWith(CHECKBOX) ? option.sliced(CHECKBOX.size()) : option;
        result << create_choice_field(word_obfuscator.process(platform::text::strip(text)));
    }
    return result;
}
