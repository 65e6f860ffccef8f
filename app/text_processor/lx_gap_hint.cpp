#include "lx_gap_hint.hpp"

#include "text_processor/lx_gap_markup.hpp"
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
    return pieces.size() == 1 ? pieces.first() : pieces.join(separator);
}

}  // namespace

LXGapHint::LXGapHint(const QString &source, const LXGapSettings &settings)
    : process_src_(source.isNull() ? QString("") : source)
{
    is_alternatives_ = process_src_.contains(LXGapSyntax::GAP_MARKER_ALTERNATIVE.front());
    LXOutputBudget own(process_src_.size() + settings.fill_character.size());
    process(settings, own, platform::RandomSource::shared());
}

LXGapHint::LXGapHint(const QString &source, const LXGapSettings &settings, LXOutputBudget &budget,
                     platform::RandomSource &random)
    : process_src_(source.isNull() ? QString("") : source)
{
    is_alternatives_ = process_src_.contains(LXGapSyntax::GAP_MARKER_ALTERNATIVE.front());
    process(settings, budget, random);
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
    QStringList entries;
    entries.reserve(unshuffled_alternatives_.size());
    for (const QString &option : unshuffled_alternatives_)
        entries << key_entry(option);
    return entries;
}

void LXGapHint::append_key(QString &key) const
{
    for (qsizetype i = 0; i < unshuffled_alternatives_.size(); ++i) {
        if (i > 0)
            key += u' ';
        key += key_entry(unshuffled_alternatives_[i]);
    }
}

// The option as the key shows it: the correct choice's box ticked, the text stripped.
QString LXGapHint::key_entry(const QString &option) const
{
    if (is_alternatives() && correct_field_ && option == *correct_field_) {
        QString entry = option;
        return LXGapMarkup::stripped(entry.replace(CHECKBOX, CORRECT_MARKER));
    }
    return LXGapMarkup::stripped(option);
}

// The order matters: punctuation goes first, the key copy is taken after the shuffle and the
// check boxes but before lower-casing and obfuscation, so the key lists the options in the order
// the exercise shows them, as the source wrote them.
void LXGapHint::process(const LXGapSettings &settings, LXOutputBudget &budget, platform::RandomSource &random)
{
    QStringList options = src_alternatives();
    // Punctuation that stood apart ("Haus .") would leave a blank at the end of the option.
    if (settings.remove_punctuation) {
        for (QString &option : options)
            option = LXGapMarkup::stripped(LXGapMarkup::remove_punctuation(option));
    }
    if (is_alternatives()) {
        if (!options.isEmpty())
            correct_field_ = create_choice_field(options.first());
        random.shuffle(options);
        options = create_choice_fields(options);
    }
    unshuffled_alternatives_ = options;
    if (settings.lower_case)
        options = normalize(options);
    alternatives_ =
        obfuscate(options, LXObfuscator(settings.obfuscate_mode, settings.fill_character, &budget, &random));
}

// The options: the source without credits marks, reduced to the text inside its last bracket
// when it has one, split at every "/" and stripped.
QStringList LXGapHint::src_alternatives() const
{
    const QString output = LXGapMarkup::remove_credits_marks(process_src_);
    const std::optional<QString> bracket = LXGapMarkup::last_bracket_content(output);
    return LXGapMarkup::stripped_pieces(bracket ? *bracket : output, LXGapSyntax::GAP_MARKER_ALTERNATIVE.front());
}

QString LXGapHint::create_choice_field(const QString &option)
{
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

// Lower-cased options; an option without an ASCII capital keeps its text, and the list is not
// copied when none has one.
QStringList LXGapHint::normalize(const QStringList &options)
{
    QStringList lowered = options;
    for (qsizetype i = 0; i < options.size(); ++i) {
        const QString option = LXGapMarkup::lower_ascii(options[i]);
        if (option != options[i])
            lowered[i] = option;
    }
    return lowered;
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
