/*
 * Turns a stored setting that could not be used into one sentence for the user. note() finds the
 * control that shows the setting, prepares the three arguments common to all sentences (pane,
 * title, value held) and passes them to the function for that kind of control, which adds the
 * value now in use. The two lookup tables, one for each settings model, hold English texts that
 * double as string-table keys; translation happens only while a sentence is being put together.
 */
#include "document/lx_setting_notice.hpp"

#include "linguistics/lx_source_text_config.hpp"
#include "mosansview/model/lx_setting_misfit.hpp"
#include "mosansview/module/lx_localization_module.hpp"
#include "text_processor/lx_exercise_setting_keys.hpp"
#include "text_processor/lx_obfuscator.hpp"
#include "text_processor/lx_text_processing_config.hpp"
#include "text_processor/lx_text_processor.hpp"

#include <QHash>
#include <QLocale>
#include <cmath>

namespace {

using Key = LXExerciseKey;
using Kind = LXSettingNotice::Kind;
using Control = LXSettingNotice::Control;

// The panes' titles.
const QString NTH_PANE = QStringLiteral("Nth-Word-Test");
const QString TAGGER_PANE = QStringLiteral("Language Tagger");
const QString HINTS_PANE = QStringLiteral("Hints");
const QString GAPS_PANE = QStringLiteral("Gaps");
const QString TASK_PANE = QStringLiteral("Task");

// The n-th word test's slider has no fixed title of its own: its label reads "Gap every 05-nth
// word" for the interval set.
const QString NTH_SLIDER_TITLE = QStringLiteral("Gap every n-th word");

// The key itself serves as the title, which is why note() neither translates nor trims the title
// of an internal control.
Control internal(const QString &pane, const QString &key)
{
    return {Kind::Internal, pane, key, {}};
}

QHash<QString, Control> exercise_controls()
{
    using P = LXTextProcessor;
    using O = LXObfuscator;
    // choice_name() searches these pairs by tag, so their order has no influence on the sentence.
    const QList<std::pair<qint64, QString>> hint_places{
        {P::HINT_BEFORE_TEXT, QStringLiteral("before text")},
        {P::HINT_BEHIND_GAPS, QStringLiteral("behind gaps (grammar tests, mc tests)")},
        {P::HINT_BEHIND_TEXT_FOLDING, QStringLiteral("behind text (with folding mark)")},
        {P::HINT_BEHIND_TEXT_NO_FOLDING, QStringLiteral("behind text (no folding mark)")},
        {P::HINT_NONE, QStringLiteral("no hints")}};
    const QList<std::pair<qint64, QString>> obfuscations{
        {O::HINT_OBFUSCATE_NONE, QStringLiteral("don't obfuscate")},
        {O::HINT_OBFUSCATE_ANAGRAM, QStringLiteral("anagrams")},
        {O::HINT_OBFUSCATE_VOWELS, QStringLiteral("remove vowels")},
        {O::HINT_OBFUSCATE_CONSONANTS, QStringLiteral("remove consonants")}};
    const QList<std::pair<qint64, QString>> sizings{{P::GAP_PROPORTIONAL_SIZING, QStringLiteral("proportionally")},
                                                    {P::GAP_EQUAL_SIZING, QStringLiteral("equally")}};
    // Settings without a control are listed too, so that each names its own pane: control_of()
    // puts an exercise key it does not find under Gaps.
    return {
        {Key::START_PREVIEW, internal(NTH_PANE, Key::START_PREVIEW)},
        {Key::CANCEL_PREVIEW, internal(NTH_PANE, Key::CANCEL_PREVIEW)},
        {Key::SUBMIT_PREVIEW, internal(NTH_PANE, Key::SUBMIT_PREVIEW)},
        {Key::NTH_WORD_GAP_EVERY, {Kind::Slider, NTH_PANE, NTH_SLIDER_TITLE, {}}},
        {Key::HINT_SHOW_MODE, {Kind::Choice, HINTS_PANE, QStringLiteral("Show hints…"), hint_places}},
        {Key::HINT_DISTRACTORS, internal(HINTS_PANE, Key::HINT_DISTRACTORS)},
        {Key::HINT_DISTRACTORS_LIST,
         {Kind::TextField, HINTS_PANE, QStringLiteral("Add distractors (enter separated by comma)"), {}}},
        {Key::HINT_TEXT_DISTRACTORS, internal(HINTS_PANE, Key::HINT_TEXT_DISTRACTORS)},
        {Key::HINT_TEXT_DISTRACTORS_NUMBER,
         {Kind::Slider, HINTS_PANE, QStringLiteral("Random distractors from text"), {}}},
        {Key::HINT_OBFUSCATE_MODE, {Kind::Choice, HINTS_PANE, QStringLiteral("Obfuscate words by…"), obfuscations}},
        {Key::HINT_REMOVE_PUNCTUATION, {Kind::CheckBox, HINTS_PANE, QStringLiteral("Remove punctuation"), {}}},
        {Key::HINT_LOWER_CASE, {Kind::CheckBox, HINTS_PANE, QStringLiteral("Convert hints to lowercase"), {}}},
        {Key::GAP_SIZING_MODE, {Kind::Choice, GAPS_PANE, QStringLiteral("Size gaps"), sizings}},
        {Key::GAP_LENGTH, {Kind::Slider, GAPS_PANE, QStringLiteral("Length of gaps"), {}}},
        {Key::GAP_FILL_CHARACTER, {Kind::TextField, GAPS_PANE, QStringLiteral("Gap fill character: "), {}}},
        {Key::GAP_NUMBER_GAPS, {Kind::CheckBox, GAPS_PANE, QStringLiteral("Number gaps"), {}}},
        {Key::HINT_MULTIPLE_WORDS, {Kind::CheckBox, GAPS_PANE, QStringLiteral("Hint multiple words"), {}}},
        {Key::GAP_SHOW_CREDITS, {Kind::CheckBox, GAPS_PANE, QStringLiteral("credits"), {}}},
        {Key::GAP_INCLUDE_HINTS, internal(GAPS_PANE, Key::GAP_INCLUDE_HINTS)},
        {Key::INCLUDE_TASK, {Kind::CheckBox, TASK_PANE, QStringLiteral("Include task"), {}}},
        {Key::TASK_TEXT, {Kind::TextField, TASK_PANE, QStringLiteral("Task text"), {}}},
        {Key::TASK_SHOW_CREDITS, {Kind::CheckBox, TASK_PANE, QStringLiteral("Show total credits in task"), {}}},
        {Key::INCLUDE_KEY, {Kind::CheckBox, TASK_PANE, QStringLiteral("Include key"), {}}},
        {Key::NUMBER_PARAGRAPHS, {Kind::CheckBox, TASK_PANE, QStringLiteral("Number paragraphs"), {}}},
        {Key::SCRAMBLE_PARAGRAPHS, {Kind::CheckBox, TASK_PANE, QStringLiteral("Scramble paragraphs"), {}}},
        {Key::SCRAMBLE_TASK_TEXT, {Kind::TextField, TASK_PANE, QStringLiteral("Scramble task"), {}}},
    };
}

// The source-text settings. The n-th word test's slider edits the exercise settings' interval;
// this one only keeps the last interval of a test, as its buttons' switches do.
QHash<QString, Control> source_controls()
{
    // The numbers are the values the setting stores: a lang_tag now set to 3 is reported as
    // "Adverb".
    const QList<std::pair<qint64, QString>> word_classes{{1, QStringLiteral("Noun")},
                                                         {2, QStringLiteral("Verb")},
                                                         {3, QStringLiteral("Adverb")},
                                                         {4, QStringLiteral("Pronoun")},
                                                         {5, QStringLiteral("Adjective")}};
    QHash<QString, Control> controls;
    for (const char *key : {"nth_word_start_preview", "nth_word_cancel_preview", "nth_word_submit",
                            "nth_word_gap_every", "nth_word_remove_gaps"})
        controls.insert(QString::fromLatin1(key), internal(NTH_PANE, QString::fromLatin1(key)));
    controls.insert(QStringLiteral("lang_tag"),
                    {Kind::Choice, TAGGER_PANE, QStringLiteral("Choose word type…"), word_classes});
    return controls;
}

// The language comes from the string table, not from the system, so the decimal sign fits the
// sentence around it: 2.5 reads "2,5" when the table says "de".
QLocale language()
{
    return QLocale(loc_str(QStringLiteral("langcode")));
}

// The quotation marks are part of a translatable text, so each language can bring its own.
QString quoted(const QString &text)
{
    return loc_str(QStringLiteral("“%@”"), text);
}

QString shown_number(const QVariant &value)
{
    // Only a double needs the locale, for its decimal sign, and it is written with the fewest
    // digits that still identify it. Everything else goes through toLongLong() without group
    // separators, so 12000 stays "12000"; a value that does not convert comes out as 0.
    if (value.typeId() == QMetaType::Double)
        return language().toString(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return QString::number(value.toLongLong());
}

// A text as a message can show it: half of a character (a lone surrogate) as U+FFFD.
QString showable(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

// What the setting held, as the sentence names it: a number as written in the program's
// language, a text in quotes (its start only, when it is long), and what is neither by its kind.
QString shown_held(const LXSettingMisfit &misfit)
{
    // Counted in UTF-16 units, so a character outside the basic plane takes two of the 40.
    constexpr qsizetype SHOWN_TEXT = 40;
    const QVariant &held = misfit.held;
    switch (held.typeId()) {
    case QMetaType::Bool:
        return loc_str(QStringLiteral("a yes-or-no value"));
    case QMetaType::Double:
        // Infinity and NaN are caught before the number is formatted, which would put "inf" or
        // "nan" into the sentence.
        if (!std::isfinite(held.toDouble()))
            return loc_str(QStringLiteral("an invalid number"));
        return shown_number(held);
    case QMetaType::LongLong:
        return shown_number(held);
    case QMetaType::QString: {
        // Repaired before it is measured and cut: from here on each high surrogate is sure to have
        // its low one behind it, and the cut below relies on that.
        const QString text = showable(held.toString());
        if (text.size() <= SHOWN_TEXT)
            return quoted(text);
        // The text has at least 41 units here, so index 39 exists. If it holds a high surrogate,
        // its partner sits at index 40 and the cut moves to 39 units; otherwise 40 units are kept.
        // The ellipsis is added on top of that.
        const qsizetype cut = text[SHOWN_TEXT - 1].isHighSurrogate() ? SHOWN_TEXT - 1 : SHOWN_TEXT;  // pairs whole
        return quoted(text.left(cut) + u'…');
    }
    default:
        break;
    }
    // Reached by values of none of the types above; these are told apart by the name of the class
    // they were stored as, and one that is not recognised is quoted as it stands.
    if (misfit.held_class == QLatin1String("NSArray") || misfit.held_class == QLatin1String("NSMutableArray"))
        return loc_str(QStringLiteral("a list"));
    if (misfit.held_class == QLatin1String("NSDictionary") || misfit.held_class == QLatin1String("NSMutableDictionary"))
        return loc_str(QStringLiteral("a table of values"));
    return loc_str(QStringLiteral("data of an unknown kind (%@)"), quoted(misfit.held_class));
}

QString choice_name(const Control &control, const QVariant &value)
{
    for (const auto &[tag, name] : control.choices) {
        // Tags are compared as integers, whatever number type the value has. When no tag matches,
        // the number itself stands in for the name.
        if (tag == LXConfigObject::integer_of(value))
            return loc_str(name);
    }
    return shown_number(value);
}

QString choice_note(const Control &control, const QStringList &named, const LXSettingMisfit &misfit)
{
    // The first three arguments are the ones note() prepared. They are numbered so that a
    // translation may put them in another order.
    return loc_str(QStringLiteral("%1$@: “%2$@” held %3$@, which is none of its choices; it is now set to “%4$@”."),
                   named + QStringList{choice_name(control, misfit.used)});
}

QString slider_note(const LXConfigObject &setting, const QStringList &named, const LXSettingMisfit &misfit)
{
    const QString used = shown_number(misfit.used);
    // Only this case reads the range, so a setting reported as out of range must have one. With a
    // range from 1 to 20, a held 35 gives "held 35, which lies outside the slider’s range from 1
    // to 20".
    if (misfit.fault == LXSettingMisfit::Fault::OutOfRange)
        return loc_str(
            QStringLiteral("%1$@: “%2$@” held %3$@, which lies outside the slider’s range from %4$@ to %5$@; "
                           "it is now set to %6$@."),
            named + QStringList{QString::number(setting.range()->minimum), QString::number(setting.range()->maximum),
                                used});
    // A double that was not reported as out of range is a number all the same, for example 2.5
    // between the stops 2 and 3, so it must not fall through to "not a number" below.
    if (misfit.held.typeId() == QMetaType::Double)
        return loc_str(QStringLiteral("%1$@: “%2$@” held %3$@, which is no stop of the slider; it is now set to %4$@."),
                       named + QStringList{used});
    return loc_str(QStringLiteral("%1$@: “%2$@” held %3$@, which is not a number; it is now set to %4$@."),
                   named + QStringList{used});
}

QString check_box_note(const QStringList &named, const LXSettingMisfit &misfit)
{
    // Two complete sentences, not one with a word swapped in, so that each can be translated as a
    // whole.
    if (LXConfigObject::is_on(misfit.used))
        return loc_str(QStringLiteral("%1$@: “%2$@” held %3$@, which means neither on nor off; the box is now ticked."),
                       named);
    return loc_str(QStringLiteral("%1$@: “%2$@” held %3$@, which means neither on nor off; the box is now unticked."),
                   named);
}

QString text_field_note(const QStringList &named, const LXSettingMisfit &misfit)
{
    // Passed on without quoted(), because the sentences below already carry the quotation marks
    // around the fourth argument.
    const QString used = misfit.used.toString();
    // The replacement sign in this sentence is the one showable() has put into the held text, so
    // the reader can see where the half character was.
    if (misfit.fault == LXSettingMisfit::Fault::BrokenText)
        return loc_str(QStringLiteral("%1$@: “%2$@” held %3$@, a text with half a character in it (shown as �); the "
                                      "field now holds “%4$@”."),
                       named + QStringList{used});
    if (misfit.fault == LXSettingMisfit::Fault::OutOfRange)
        return loc_str(QStringLiteral("%1$@: “%2$@” held %3$@, which is no character to draw a gap with; the field now "
                                      "holds “%4$@”."),
                       named + QStringList{used});
    // An empty text gets a sentence of its own, as the one below would end in a pair of quotation
    // marks with nothing between them.
    if (used.isEmpty())
        return loc_str(QStringLiteral("%1$@: “%2$@” held %3$@, which is not a text; the field is now empty."), named);
    return loc_str(QStringLiteral("%1$@: “%2$@” held %3$@, which is not a text; the field now holds “%4$@”."),
                   named + QStringList{used});
}

QString internal_note(const QStringList &named, const LXSettingMisfit &misfit)
{
    // This sentence has no quotation marks around its last argument, unlike those for choices and
    // text fields, so a text must bring its own here while on, off and numbers stay bare.
    QString used;
    if (misfit.used.typeId() == QMetaType::Bool)
        used = misfit.used.toBool() ? loc_str(QStringLiteral("on")) : loc_str(QStringLiteral("off"));
    else if (misfit.used.typeId() == QMetaType::QString)
        used = quoted(misfit.used.toString());
    else
        used = shown_number(misfit.used);
    return loc_str(
        QStringLiteral("%1$@: the internal setting “%2$@” held %3$@, which does not fit it; it is now %4$@."),
        named + QStringList{used});
}

}  // namespace

LXSettingNotice::Control LXSettingNotice::control_of(const QString &model_class, const QString &key)
{
    // Both tables are built at the first call and kept. That is sound across languages because
    // they hold the English keys and no translated text.
    static const QHash<QString, Control> exercise = exercise_controls();
    static const QHash<QString, Control> source = source_controls();
    // Any class name other than the source-text model's is looked up among the exercise settings.
    const QHash<QString, Control> &controls = model_class == LXSourceTextConfig::CLASS_NAME ? source : exercise;
    // A key missing from its table is treated as internal, so a setting that was never listed
    // still gets a sentence, under the Nth-Word-Test pane for the source-text model and under Gaps
    // for the other.
    return controls.value(key, internal(model_class == LXSourceTextConfig::CLASS_NAME ? NTH_PANE : GAPS_PANE, key));
}

QString LXSettingNotice::bare_title(const QString &title)
{
    QString bare = title;
    // Loops because several such characters can follow one another: "Gap fill character: " loses
    // its blank first and then its colon. The test for empty comes first, since back() must not be
    // called on an empty string; a title made up of nothing else ends up empty.
    while (!bare.isEmpty() && (bare.back() == u'…' || bare.back() == u':' || bare.back().isSpace()))
        bare.chop(1);
    return bare;
}

QString LXSettingNotice::note(const LXConfigModel &model, const LXSettingMisfit &misfit)
{
    const Control control = control_of(model.class_name(), misfit.key);
    // Trimmed after the translation, because it is the translated title whose ending shows in the
    // sentence. An internal key is left exactly as it is.
    const QString title = control.kind == Kind::Internal ? control.title : bare_title(loc_str(control.title));
    // The order is fixed: these fill %1, %2 and %3 in each sentence, and the functions below
    // append from %4 on.
    const QStringList named{loc_str(control.pane), title, shown_held(misfit)};
    switch (control.kind) {
    case Kind::Choice:
        return choice_note(control, named, misfit);
    case Kind::Slider:
        // The result is dereferenced at once, so the model must know the key of each setting
        // listed as a slider.
        return slider_note(*model.value_for_key(misfit.key), named, misfit);
    case Kind::CheckBox:
        return check_box_note(named, misfit);
    case Kind::TextField:
        return text_field_note(named, misfit);
    // Leaves the switch instead of returning, so the function ends in a return statement whatever
    // the kind.
    case Kind::Internal:
        break;
    }
    return internal_note(named, misfit);
}
