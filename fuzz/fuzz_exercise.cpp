// The gap markup and the exercise generator on hostile text and settings.
//
// Input: the first bytes give every exercise setting a value of its type (in the order of the
// settings table: integers small or extreme, booleans, short texts), then the seed of the random
// source and the mode; the rest is the source text as UTF-8 (invalid sequences become U+FFFD).
//
// Faults: a crash, a sanitizer report, a markup operation whose shortcut gives something else than
// its ICU pattern, or an exercise whose size grows beyond its allowance and a fixed multiple of its input.

#include "fuzz_support.hpp"

#include "document/lx_headless_document.hpp"
#include "text_processor/lx_gap_markup.hpp"
#include "text_processor/lx_text_processor.hpp"

#include "platform/foundation/random_source.hpp"
#include "platform/text/icu_text.hpp"

#include <fuzzer/FuzzedDataProvider.h>

#include <optional>

using platform::text::Regex;

namespace {

qint64 draw_integer(FuzzedDataProvider &data)
{
    switch (data.ConsumeIntegralInRange(0, 7)) {
    case 0:
        return data.ConsumeIntegral<qint32>();
    case 1:
        return data.ConsumeIntegral<qint64>();
    default:
        return data.ConsumeIntegralInRange<qint64>(-2, 12);
    }
}

void draw_settings(FuzzedDataProvider &data, LXTextProcessingConfig &config)
{
    for (const auto &[key, setting] : config.config_values()) {
        const QString type = setting->datatype();
        if (type == LXConfigObject::INTEGER)
            setting->set_value(draw_integer(data));
        else if (type == LXConfigObject::BOOLEAN)
            setting->set_value(data.ConsumeBool());
        else
            setting->set_value(QString::fromStdString(data.ConsumeRandomLengthString(48)));
    }
}

std::optional<QString> group_of(const Regex &pattern, const QString &text, int group)
{
    const auto match = pattern.findFirst(text);
    return match ? std::optional<QString>(match->group(group)) : std::nullopt;
}

template <typename T>
void expect_same(const char *operation, const QString &text, const T &shortcut, const T &pattern)
{
    if (!(shortcut == pattern))
        fuzz::fault(operation, QStringLiteral("differs from its pattern on: ") + text);
}

// Each markup operation against the pattern that defines it. The texts are short, as some of the
// patterns take time that grows with the square of a line's length.
void check_markup(const QString &text)
{
    static const Regex fold("\\n|\\t|\\s\\s+"), credits("\\(\\d+cr\\)"), appendix("\\<.+?\\>"),
        punctuation("[[:punct:]]"), line_start("^\\s+"), space("\\s"), last_bracket("(.*)(\\[(.*?)\\])(.*)"),
        credits_digits("(?<=\\()(\\d+)\\s*(?=cr\\))");
    expect_same("fold_white_space", text, LXGapMarkup::fold_white_space(text), fold.replaceAllLiteral(text, " "));
    expect_same("remove_credits_marks", text, LXGapMarkup::remove_credits_marks(text),
                credits.replaceAllLiteral(text, ""));
    expect_same("remove_appendix", text, LXGapMarkup::remove_appendix(text), appendix.replaceAllLiteral(text, ""));
    expect_same("remove_punctuation", text, LXGapMarkup::remove_punctuation(text),
                punctuation.replaceAllLiteral(text, ""));
    expect_same("remove_line_start_space", text, LXGapMarkup::remove_line_start_space(text),
                line_start.replaceAllLiteral(text, ""));
    expect_same("split_at_white_space", text, LXGapMarkup::split_at_white_space(text), space.split(text));
    expect_same("last_bracket_content", text, LXGapMarkup::last_bracket_content(text), group_of(last_bracket, text, 3));
    const QString answers = LXGapMarkup::without_brackets_and_credits(text);
    if (answers.size() > text.size() || answers != platform::text::strip(answers))
        fuzz::fault("without_brackets_and_credits", QStringLiteral("is longer than its text or not stripped: ") + text);
    expect_same("credits_digits", text, LXGapMarkup::credits_digits(text), group_of(credits_digits, text, 0));
    if (LXGapMarkup::is_one_word(text))
        expect_same("is_one_word", text, QStringList{text}, space.split(text));
    if (!LXGapMarkup::may_hold_credits_mark(text) && credits.findFirst(text))
        fuzz::fault("may_hold_credits_mark", text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start_application();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    // One document for every input, its settings set without undo steps, which would pile up.
    static LXHeadlessDocument document;
    [[maybe_unused]] static const bool without_undo = (document.undo.disableUndoRegistration(), true);
    FuzzedDataProvider data(bytes, size);
    draw_settings(data, *document.text_processing_config());
    platform::RandomSource random(data.ConsumeIntegral<std::uint64_t>());
    const LXTextProcessor::OutputMode mode =
        data.ConsumeBool() ? LXTextProcessor::DOCX_MODE : LXTextProcessor::PLAIN_TEXT_MODE;
    const std::string rest = data.ConsumeRemainingBytesAsString();
    const QString text = QString::fromUtf8(rest.data(), qsizetype(rest.size()));

    check_markup(text.left(256));

    document.set_source_string(text);
    const LXTextProcessor::Exercise exercise = LXTextProcessor().process(document, mode, random);
    qsizetype total = 0;
    for (const LXTextProcessor::Section &section : exercise)
        total += section.text.size();
    // Whatever the settings say, the exercise stays within the allowance for what the settings can
    // multiply (each input byte gives at most one UTF-16 unit of it), plus what no setting
    // multiplies: the text's copies in the exercise and the key and a few characters per gap, line
    // or paragraph, a small fixed multiple of the text, and a little for the section headings.
    // Once the allowance is spent, those copies alone pass an allowance with no room left for them.
    constexpr qint64 UNBUDGETED_MULTIPLE = 16;
    if (total > (LXOutputBudget::INPUT_MULTIPLE + UNBUDGETED_MULTIPLE) * qint64(size) + LXOutputBudget::CONSTANT + 4096)
        fuzz::fault("the exercise grew beyond its bound", QString::number(total));
    return 0;
}
