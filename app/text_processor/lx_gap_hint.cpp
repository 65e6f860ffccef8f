#include "lx_gap_hint.hpp"

#include "text_processor/lx_obfuscator.hpp"
#include "text_processor/lx_gap_markup.hpp"
#include "text_processor/lx_text_processor.hpp"

#include "platform/foundation/random_source.hpp"

using platform::text::Regex;

LXGapHint::LXGapHint(const QString &source, const LXKestroConnectorsModule *owner)
    : process_src_(source.isNull() ? QString("") : source)
{
    if (owner)
        share_owner(*owner);
    process();
}

QString LXGapHint::to_s() const
{
    const QString joined = alternatives_.join(u' ');
    if (!is_alternatives())
        return joined;
    return LXTextProcessor::GAP_MARKER + joined + LXTextProcessor::GAP_MARKER;
}

bool LXGapHint::is_alternatives() const
{
    return process_src_.contains(LXTextProcessor::GAP_MARKER_ALTERNATIVE);
}

QStringList LXGapHint::key_s() const
{
    if (key_alternatives_)
        return *key_alternatives_;
    QStringList entries;
    for (QString entry : unshuffled_alternatives_) {
        if (is_alternatives() && correct_field_ && entry == *correct_field_)
            entry.replace(CHECKBOX, CORRECT_MARKER);
        entries << platform::text::strip(entry);
    }
    key_alternatives_ = entries;
    return entries;
}

// The order matters: punctuation goes first, the key copy is taken after the shuffle and the
// check boxes but before lower-casing and obfuscation, so the key lists the options in the order
// the exercise shows them, as the source wrote them.
void LXGapHint::process()
{
    const QStringList sources = src_alternatives();
    const bool remove_punct = cval_on(QStringLiteral("hint_remove_punctuation"));
    const bool lower_case = cval_on(QStringLiteral("hint_lower_case"));

    QStringList options = sources;
    if (remove_punct) {
        for (QString &option : options)
            option = LXGapMarkup::remove_punctuation(option);
    }
    if (is_alternatives()) {
        if (!options.isEmpty())
            correct_field_ = create_choice_field(options.first());
        platform::RandomSource::shared().shuffle(options);
        options = create_choice_fields(options);
    }
    unshuffled_alternatives_ = options;
    if (lower_case)
        options = normalize(options);
    alternatives_ = obfuscate(options);
}

// The options: the source without credits marks, reduced to the text inside its last bracket
// when it has one, split at every "/" and stripped.
QStringList LXGapHint::src_alternatives() const
{
    const QString output = LXGapMarkup::remove_credits_marks(process_src_);
    const std::optional<QString> bracket = LXGapMarkup::last_bracket_content(output);
    QStringList pieces = platform::text::split(bracket ? *bracket : output, LXTextProcessor::GAP_MARKER_ALTERNATIVE);
    for (QString &piece : pieces)
        piece = LXGapMarkup::stripped(piece);
    return pieces;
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

QStringList LXGapHint::normalize(const QStringList &options)
{
    QStringList lowered;
    lowered.reserve(options.size());
    for (const QString &option : options)
        lowered << LXGapMarkup::lower_ascii(option);
    return lowered;
}

// A multiple-choice field is obfuscated in its option text only: the check box and the blank
// after it stay, so the learner still sees a box to tick. The obfuscation settings are read once
// for all options of the hint; nothing can change them while it is processed.
QStringList LXGapHint::obfuscate(const QStringList &options) const
{
    const LXObfuscator word_obfuscator = obfuscator();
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

LXObfuscator LXGapHint::obfuscator() const
{
    return LXObfuscator(cval_int(QStringLiteral("hint_obfuscate_mode")),
                        cval_str(QStringLiteral("gap_fill_character")));
}

