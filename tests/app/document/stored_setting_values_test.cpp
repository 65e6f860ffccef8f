// Setting values as packages hold them. Every stop of every slider, also after a switch of the
// gap length's range (the slider keeps its tick count, so its stops fall between whole numbers),
// opens as it is and is saved unchanged. A value of another kind or out of range, in either
// settings model, never locks the text away: the document opens whole, that setting takes its
// default, one note in the teacher's words names the pane, the control, what it held and what it
// shows now, and the next save writes the value in use.

#include "document_test_support.hpp"
#include "platform/foundation/document_controller.hpp"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace document_test;
using platform::ArchiveValue;
using ::testing::HasSubstr;

namespace {

// The mix of a CRLF, a bare LF, underscores used as markup and a character outside the basic plane
// makes any normalising of line endings or loss in the UTF-8 round trip show up, because the tests
// compare the opened text with this string exactly.
const QString TEXT = QStringLiteral("Ein _Text_.\r\nZweite Zeile \U0001F600\n");
// These two names select the model in the helpers below and also form the first part of the
// "model/key" entries that settings_of() returns, so they have to match the names used there.
const char *const PROCESSING = "text_processing_config";
const char *const SOURCE = "source_text_config";

// A document whose every setting differs from its default, so a setting that falls back shows
// and one that is mixed up with another does too.
class StoredValueTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so these changes start from a fresh document
    // every time and nothing carries over from one test to the next.
    StoredValueTest()
    {
        change_every_setting(*stored_.text_processing_config(), 50);
        change_every_setting(*stored_.source_text_config(), 150);
    }

    // The package of the stored document with the setting `key` of `model` replaced by `setting`.
    QString package_with(const char *model, const QString &key, const ArchiveValue &setting)
    {
        // Both models are encoded anew on each call and the replacement is made in these local
        // copies. stored_ keeps its values, and a package differs from it in the one setting under
        // test.
        ArchiveValue processing = stored_.text_processing_config()->encode();
        ArchiveValue source = stored_.source_text_config()->encode();
        // QByteArrayView compares characters, not addresses, so a table entry need not be the very
        // same pointer. The reference makes the assignment below land in whichever copy is written
        // out; any name other than PROCESSING selects the source model.
        ArchiveValue &changed = QByteArrayView(model) == PROCESSING ? processing : source;
        changed = with_setting(changed, key, setting);
        // The file name is fixed, so calls within one test write to the same path. A test that
        // loops closes its document before it builds the next package.
        QString package = dir_.filePath(QStringLiteral("Stored.kestro"));
        // The source model goes first. Both arguments have the same type, so swapping them would
        // still compile and would put each model's settings in the other's place.
        write_package(package, {{"index.plist", settings_archive(source, processing)}, {"content.md", TEXT.toUtf8()}});
        return package;
    }
    // The same with the setting object holding `value`.
    QString package_with_value(const char *model, const QString &key, const ArchiveValue &value)
    {
        // The value is first changed inside the full encoded model, then the changed setting
        // object is picked out and handed to package_with(). That keeps the rest of the setting
        // object as the model encodes it. The key must exist in the chosen model, since the member
        // found is dereferenced directly.
        const ArchiveValue archived = with_value(config(stored_, model).encode(), key, value);
        return package_with(model, key, *platform::findMember(archived.asObject()->members, key));
    }

    static LXConfigModel &config(LXKestroDocument &document, const char *model)
    {
        if (QByteArrayView(model) == PROCESSING)
            return *document.text_processing_config();
        return *document.source_text_config();
    }
    // The key must be one the model knows, because the result of the lookup is dereferenced
    // without a test.
    static LXConfigObject &setting(LXKestroDocument &document, const char *model, const QString &key)
    {
        return *config(document, model).value_for_key(key);
    }

    // Opens as the program does; the document belongs to the controller.
    LXKestroDocument &open(const QString &package)
    {
        // The cast holds because the factory given to controller_ creates nothing but
        // LXKestroDocument. Callers get a reference and must not delete it; they either call
        // close() or leave the document to the controller.
        return *static_cast<LXKestroDocument *>(controller_.openDocument(package, false));
    }

    // A test body runs outside an event loop, so deferred deletions would stay queued. Sending
    // them here makes the document go away before the same package is opened again or overwritten.
    // The reference passed in must not be used afterwards.
    static void close(LXKestroDocument &document)
    {
        document.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Serves as the source of encoded settings and of expected values; the tests change copies of
    // its encoding, not the document itself.
    LXKestroDocument stored_;
    QTemporaryDir dir_;
    // Declared last so that it is destroyed first: documents a test leaves open go with the
    // controller while the temporary directory still exists.
    platform::DocumentController controller_{LXKestroDocument::DOCUMENT_TYPE,
                                             [] { return std::make_unique<LXKestroDocument>(); }};
};

// The stops of a slider with tick-mark values only, as the slider computes them.
QList<double> stops(double minimum, double maximum, int ticks)
{
    QList<double> values;
    // The range is a double, so the division is not an integer one, and multiplying before
    // dividing makes the last stop land on the maximum. From 5 to 30 with 20 ticks the second stop
    // is 5 + 25 * 1 / 19, about 6.316; from 1 to 20 with 20 ticks the stops are the whole numbers.
    // At least two ticks are needed, as ticks - 1 is the divisor.
    for (int i = 0; i < ticks; ++i)
        values << minimum + (maximum - minimum) * i / (ticks - 1);
    return values;
}

// One combination of range and tick count. The two are independent, because a slider whose range
// was switched keeps the tick count of its former range.
struct Slider {
    const char *model;
    const char *key;
    double minimum, maximum;
    int ticks;
    const char *how;  // how the slider came to these stops
};

}  // namespace

TEST_F(StoredValueTest, EverySlidersStopsOpenAsTheyAreAndSaveUnchanged)
{
    // The rows with a switched range give the awkward fractions: 1 to 20 with 30 ticks moves in
    // steps of 19/29, about 0.655, and 5 to 30 with 20 ticks in steps of 25/19, about 1.316. A
    // slider from 0 to 20 has whole stops with 21 ticks but steps of 20/19 with 20. A new slider
    // range or tick count in the program needs a row here.
    const Slider sliders[] = {
        {PROCESSING, "gap_length", 1, 20, 20, "made under proportional sizing"},
        {PROCESSING, "gap_length", 5, 30, 30, "made under equal sizing"},
        {PROCESSING, "gap_length", 5, 30, 20, "made under proportional sizing, switched to equal"},
        {PROCESSING, "gap_length", 1, 20, 30, "made under equal sizing, switched to proportional"},
        {PROCESSING, "hint_text_distractors_number", 0, 20, 20, "20 marks"},
        {PROCESSING, "hint_text_distractors_number", 0, 20, 21, "a mark at each whole number"},
        {PROCESSING, "nth_word_gap_every", 0, 20, 20, "20 marks"},
        {PROCESSING, "nth_word_gap_every", 0, 20, 21, "a mark at each whole number"},
        {SOURCE, "nth_word_gap_every", 0, 20, 20, "20 marks"},
        {SOURCE, "nth_word_gap_every", 0, 20, 21, "a mark at each whole number"},
    };
    for (const Slider &slider : sliders) {
        for (const double stop : stops(slider.minimum, slider.maximum, slider.ticks)) {
            // Seventeen significant digits identify a double uniquely, so a failure names the
            // exact stop and not a rounded neighbour.
            SCOPED_TRACE(testing::Message() << slider.model << "." << slider.key << " " << slider.how << ": "
                                            << QString::number(stop, 'g', 17).toStdString());
            // The stop is stored as a real even where it is whole, such as 7.0, so whole numbers
            // held as reals are covered as well.
            const QString package = package_with_value(slider.model, slider.key, ArchiveValue(stop));
            {
                LXKestroDocument &document = open(package);
                // The comparison is exact on purpose: a stop rounded to a whole number, or to
                // fewer digits, must fail here.
                EXPECT_EQ(setting(document, slider.model, slider.key).value().toDouble(), stop);
                EXPECT_THAT(document.take_setting_notes(), testing::IsEmpty());
                EXPECT_EQ(document.text_storage()->string(), TEXT);
                document.save();
                close(document);
            }
            // Opening the package again reads what save() wrote, so a value that was right in
            // memory but altered on its way to the file is caught.
            LXKestroDocument &reread = open(package);
            EXPECT_EQ(setting(reread, slider.model, slider.key).value().toDouble(), stop);
            EXPECT_THAT(reread.take_setting_notes(), testing::IsEmpty());
            close(reread);
        }
    }
}

namespace {

// One stored value that does not fit its setting, with the complete note expected for it.
struct MisfitCase {
    const char *name;
    const char *model;
    const char *key;
    ArchiveValue value;  // the setting's stored value
    // False wraps `value` in an otherwise regular setting object through package_with_value();
    // true hands it to package_with() as it is, for damage to the object itself.
    bool whole_setting;  // `value` stands in the place of the whole setting object
    const char *note;    // the note, in English
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// MisfitCase. It makes failures show the case's name in place of a dump of its bytes.
void PrintTo(const MisfitCase &c, std::ostream *os)
{
    *os << c.name;
}

class MisfitValue : public StoredValueTest, public ::testing::WithParamInterface<MisfitCase> {};

}  // namespace

TEST_P(MisfitValue, OpensWithTheDefaultAndANoteAndSavesTheValueInUse)
{
    const MisfitCase &c = GetParam();
    const QString package =
        c.whole_setting ? package_with(c.model, c.key, c.value) : package_with_value(c.model, c.key, c.value);
    // An untouched document supplies the defaults, so the expected values follow the program's
    // defaults without being repeated here.
    LXKestroDocument fresh;
    // The stored document sizes its gaps equally: a gap length it cannot use gives way to 10, a length
    // of the equal slider (AReplacedGapLengthFitsTheSizing), every other setting to its default.
    const bool gap_length = QByteArrayView(c.key) == "gap_length";
    const QVariant default_value = gap_length ? QVariant(qint64(10)) : setting(fresh, c.model, c.key).value();
    // The expectation is the full set of stored settings with one entry exchanged. As the stored
    // values differ from the defaults, a neighbouring setting that was reset along with the
    // damaged one would break the comparison.
    QVariantMap expected = settings_of(stored_);
    // The key must have exactly the form settings_of() uses; otherwise this would add an entry
    // instead of replacing one.
    expected.insert(QString::fromLatin1(c.model) + u'/' + c.key, default_value);

    LXKestroDocument &document = open(package);
    EXPECT_EQ(document.text_storage()->string(), TEXT);
    EXPECT_EQ(settings_of(document), expected);
    const QStringList notes = document.take_setting_notes();
    // An assertion that ends the test is needed here, because first() below requires a list that
    // is not empty.
    ASSERT_EQ(notes.size(), 1) << notes.join(u'\n').toStdString();
    EXPECT_EQ(notes.first(), QString::fromUtf8(c.note));
    EXPECT_THAT(document.take_setting_notes(), testing::IsEmpty()) << "the notes are handed out once";
    // Putting a default in place of a misfit does not count as an edit by the user; the value in
    // use reaches the file through the explicit save below.
    EXPECT_FALSE(document.isDocumentEdited());

    document.save();
    close(document);
    // The second opening finds the value in use in the file, so it gives the same settings and has
    // nothing left to report.
    LXKestroDocument &reread = open(package);
    EXPECT_EQ(settings_of(reread), expected);
    EXPECT_THAT(reread.take_setting_notes(), testing::IsEmpty());
    EXPECT_EQ(reread.text_storage()->string(), TEXT);
}

// The wording depends on the control. A slider tells a fraction between stops from a value out of
// range: 7.5 would need tick 6.5 * 29 / 19, about 9.9, on the slider from 1 to 20 with 30 ticks,
// so it is no stop, while 31 exceeds the joint range of both sizings. The key nth_word_gap_every
// appears under both models, with a control's note in one and an internal setting's note in the
// other. The function at the end turns the case names into test names, so they must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Values, MisfitValue,
    ::testing::Values(
        MisfitCase{"TextInAnInteger", PROCESSING, "gap_length", ArchiveValue("seven"), false,
                   "Gaps: “Length of gaps” held “seven”, which is not a number; it is now set to 10."},
        MisfitCase{"HalfInAnInteger", PROCESSING, "gap_length", ArchiveValue(0.5), false,
                   "Gaps: “Length of gaps” held 0.5, which is no stop of the slider; it is now set to 10."},
        MisfitCase{"FractionBetweenTheStopsOfEverySlider", PROCESSING, "gap_length", ArchiveValue(7.5), false,
                   "Gaps: “Length of gaps” held 7.5, which is no stop of the slider; it is now set to 10."},
        MisfitCase{
            "FractionBetweenACountSlidersStops", PROCESSING, "hint_text_distractors_number", ArchiveValue(1.5), false,
            "Hints: “Random distractors from text” held 1.5, which is no stop of the slider; it is now set to 0."},
        MisfitCase{
            "NotANumber", PROCESSING, "gap_length", ArchiveValue(std::numeric_limits<double>::quiet_NaN()), false,
            "Gaps: “Length of gaps” held an invalid number, which is no stop of the slider; it is now set to 10."},
        MisfitCase{
            "LengthBelowItsRange", PROCESSING, "gap_length", ArchiveValue(qint64(-3)), false,
            "Gaps: “Length of gaps” held -3, which lies outside the slider’s range from 1 to 30; it is now set to 10."},
        MisfitCase{
            "LengthBeyondItsRange", PROCESSING, "gap_length", ArchiveValue(31.0), false,
            "Gaps: “Length of gaps” held 31, which lies outside the slider’s range from 1 to 30; it is now set to 10."},
        MisfitCase{
            "CodeBeyondTheChoices", PROCESSING, "hint_show_mode", ArchiveValue(std::numeric_limits<qint64>::max()),
            false,
            "Hints: “Show hints” held 9223372036854775807, which is none of its choices; it is now set to “before "
            "text”."},
        MisfitCase{"HalfInABoolean", PROCESSING, "gap_number_gaps", ArchiveValue(0.5), false,
                   "Gaps: “Number gaps” held 0.5, which means neither on nor off; the box is now unticked."},
        MisfitCase{"HugeRealInABoolean", PROCESSING, "include_key", ArchiveValue(1e300), false,
                   "Task: “Include key” held 1E+300, which means neither on nor off; the box is now ticked."},
        MisfitCase{"NumberInAText", PROCESSING, "gap_fill_character", ArchiveValue(qint64(5)), false,
                   "Gaps: “Gap fill character” held 5, which is not a text; the field now holds “_”."},
        MisfitCase{"NoFillCharacter", PROCESSING, "gap_fill_character", ArchiveValue(""), false,
                   "Gaps: “Gap fill character” held “”, which is no character to draw a gap with; the field now "
                   "holds “_”."},
        MisfitCase{"ListAsAValue", PROCESSING, "hint_distractors_list", ArchiveValue(platform::ArchiveArray{}), false,
                   "Hints: “Add distractors (enter separated by comma)” held a list, which is not a text; the field is "
                   "now empty."},
        MisfitCase{
            "MapInThePlaceOfTheSetting", PROCESSING, "hint_lower_case", ArchiveValue(platform::ArchiveDictionary{}),
            true,
            "Hints: “Convert hints to lowercase” held a table of values, which means neither on nor off; the box "
            "is now ticked."},
        MisfitCase{"TruthValueInAText", PROCESSING, "task_text", ArchiveValue(true), false,
                   "Task: “Task text” held a yes-or-no value, which is not a text; the field now holds “Fill the gaps "
                   "with the following words”."},
        MisfitCase{"SwitchWithoutAControl", PROCESSING, "gap_include_hints", ArchiveValue("ja"), false,
                   "Gaps: the internal setting “gap_include_hints” held “ja”, which does not fit it; it is now on."},
        MisfitCase{
            "TwoInABoolean", SOURCE, "nth_word_remove_gaps", ArchiveValue(qint64(2)), false,
            "Nth-Word-Test: the internal setting “nth_word_remove_gaps” held 2, which does not fit it; it is now "
            "on."},
        MisfitCase{"TagBeyondThePopUp", SOURCE, "lang_tag", ArchiveValue(6.0), false,
                   "Language Tagger: “Choose word type” held 6, which is none of its choices; it is now set to "
                   "“Noun”."},
        MisfitCase{"TextInATag", SOURCE, "lang_tag", ArchiveValue("de"), false,
                   "Language Tagger: “Choose word type” held “de”, which is none of its choices; it is now set to "
                   "“Noun”."},
        MisfitCase{"IntervalBeyondItsSlider", SOURCE, "nth_word_gap_every", ArchiveValue(qint64(21)), false,
                   "Nth-Word-Test: the internal setting “nth_word_gap_every” held 21, which does not fit it; it is now "
                   "0."},
        MisfitCase{
            "IntervalBetweenItsStops", SOURCE, "nth_word_gap_every", ArchiveValue(0.5), false,
            "Nth-Word-Test: the internal setting “nth_word_gap_every” held 0.5, which does not fit it; it is now "
            "0."},
        MisfitCase{
            "IntervalBetweenTheSlidersStops", PROCESSING, "nth_word_gap_every", ArchiveValue(0.5), false,
            "Nth-Word-Test: “Gap every n-th word” held 0.5, which is no stop of the slider; it is now set to 0."},
        MisfitCase{"SettingOfAnUnknownClass", SOURCE, "lang_tag", setting_object("NSURL", "integer", qint64(2)), true,
                   "Language Tagger: “Choose word type” held data of an unknown kind (“NSURL”), which is none of its "
                   "choices; it is now set to “Noun”."}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(StoredValueTest, EachMisfitOfBothModelsHasItsOwnNote)
{
    ArchiveValue processing = with_value(stored_.text_processing_config()->encode(), "gap_length", ArchiveValue("x"));
    // This builds on the result of the line before, so the processing model carries both misfits.
    // The package is put together by hand because package_with() replaces one setting of one
    // model.
    processing = with_value(processing, "hint_show_mode", ArchiveValue(qint64(7)));
    const ArchiveValue source = with_value(stored_.source_text_config()->encode(), "lang_tag", ArchiveValue(0.0));
    const QString package = dir_.filePath(QStringLiteral("Three.kestro"));
    write_package(package, {{"index.plist", settings_archive(source, processing)}, {"content.md", TEXT.toUtf8()}});

    LXKestroDocument &document = open(package);
    const QStringList notes = document.take_setting_notes();
    // The fixed indices below need exactly three notes, so the test stops here if the count
    // differs.
    ASSERT_EQ(notes.size(), 3) << notes.join(u'\n').toStdString();
    // The order is part of the expectation: the note on hints precedes the one on gaps although
    // the gap length was damaged first, and the source model's note follows those of the
    // processing model.
    EXPECT_THAT(notes[0].toStdString(), HasSubstr("Hints: “Show hints” held 7"));
    EXPECT_THAT(notes[1].toStdString(), HasSubstr("Gaps: “Length of gaps” held “x”"));
    EXPECT_THAT(notes[2].toStdString(), HasSubstr("Language Tagger: “Choose word type” held 0"));
    EXPECT_EQ(document.text_storage()->string(), TEXT);
}

// A gap length that takes its default on opening takes one its slider shows under the document's
// sizing: two (fill characters per letter) for proportional gaps, ten for equal ones, whose slider
// runs from 5 to 30. The note names the value in use; a length that is fine stays as it is.
TEST_F(StoredValueTest, AReplacedGapLengthFitsTheSizing)
{
    // In gap_sizing_mode 1 stands for equal and 0 for proportional sizing. The second row stores
    // it as the real 1.0, which has to count as equal too. In the last row the sizing itself is
    // damaged, and the length of 25 must survive that although it lies beyond the proportional
    // slider's 20.
    const struct {
        const char *name;
        ArchiveValue sizing;  // the stored gap_sizing_mode
        ArchiveValue length;  // the stored gap_length; null: none stored
        qint64 opened;        // the gap length it opens with
        const char *note;     // the note about the length; empty: none
    } cases[] = {
        {"equal sizing, length of no number", ArchiveValue(qint64(1)), ArchiveValue("a lot"), 10,
         "Gaps: “Length of gaps” held “a lot”, which is not a number; it is now set to 10."},
        {"equal sizing, length out of range", ArchiveValue(1.0), ArchiveValue(qint64(99)), 10,
         "Gaps: “Length of gaps” held 99, which lies outside the slider’s range from 1 to 30; it is now set to 10."},
        {"equal sizing, no length", ArchiveValue(qint64(1)), ArchiveValue(), 10, ""},
        {"proportional sizing, length of no number", ArchiveValue(qint64(0)), ArchiveValue("a lot"), 2,
         "Gaps: “Length of gaps” held “a lot”, which is not a number; it is now set to 2."},
        {"damaged sizing, a fine length", ArchiveValue("x"), ArchiveValue(qint64(25)), 25, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ArchiveValue processing = with_value(stored_.text_processing_config()->encode(), "gap_sizing_mode", c.sizing);
        // A null length takes the whole setting out of the archive, which differs from storing a
        // value that does not fit: the length still follows the sizing, but there is no note, as
        // nothing was held.
        processing = c.length.isNull() ? with_setting(processing, "gap_length", ArchiveValue())
                                       : with_value(processing, "gap_length", c.length);
        const QString package = dir_.filePath(QStringLiteral("Sized.kestro"));
        write_package(package, {{"index.plist", settings_archive(stored_.source_text_config()->encode(), processing)},
                                {"content.md", TEXT.toUtf8()}});
        LXKestroDocument &document = open(package);
        EXPECT_EQ(setting(document, PROCESSING, "gap_length").value().toLongLong(), c.opened);
        // Only notes about the length are compared, since a damaged sizing may bring a note of its
        // own, as in the last case.
        QStringList length_notes;
        for (const QString &note : document.take_setting_notes()) {
            if (note.contains(QStringLiteral("Length of gaps")))
                length_notes << note;
        }
        // `*c.note` looks at the first character, so an empty string stands for an expected empty
        // list and not for a list with one empty note.
        EXPECT_EQ(length_notes, *c.note ? QStringList{QString::fromUtf8(c.note)} : QStringList());
        // The next round writes to the same path, so this document has to be gone by then.
        close(document);
    }
}
