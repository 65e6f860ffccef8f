/*
 * Checks that a newly constructed settings model holds exactly the expected keys, in order, with
 * the right datatype names, values and value types, and that two models keep separate settings.
 * Each table test builds a fresh model and passes it with its rows to one shared helper, which
 * compares them by position, so moving a setting fails as surely as renaming one.
 */
#include "linguistics/lx_source_text_config.hpp"
#include "text_processor/lx_text_processing_config.hpp"

#include <gtest/gtest.h>

namespace {

struct Expected {
    const char *key;
    const char *datatype;
    QVariant value;
};

// A fatal failure in here ends only this helper, not the calling test, which still goes on to
// check the notification name.
void expect_table(const LXConfigModel &model, const QList<Expected> &expected)
{
    // Must be fatal: the loop indexes the model by the row number of the expected list, so a
    // shorter model would be read past its end.
    ASSERT_EQ(model.keys().size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const auto &[key, setting] = model.config_values()[size_t(i)];
        EXPECT_EQ(key, expected[i].key) << "position " << i;
        EXPECT_EQ(setting->datatype(), expected[i].datatype) << expected[i].key;
        EXPECT_EQ(setting->value(), expected[i].value) << expected[i].key;
        // QVariant equality converts between numeric types, so an int 2 equals a qint64 2 in the
        // check above; only the type id tells them apart.
        EXPECT_EQ(setting->value().typeId(), expected[i].value.typeId()) << expected[i].key;
    }
}

}  // namespace

TEST(LXTextProcessingConfig, HoldsTheTwentySixSettingsInOrder)
{
    LXTextProcessingConfig model;
    // A plain 0 in a row would be stored as an int and fail the type id check against a qint64
    // setting.
    const qint64 zero = 0;
    expect_table(model,
                 {
                     {"start_preview", "boolean", false},
                     {"cancel_preview", "boolean", false},
                     {"submit_preview", "boolean", false},
                     {"hint_show_mode", "integer", zero},
                     {"hint_distractors", "boolean", false},
                     {"hint_distractors_list", "string", QString("")},
                     {"hint_remove_punctuation", "boolean", true},
                     {"hint_lower_case", "boolean", true},
                     {"hint_text_distractors", "boolean", false},
                     {"hint_text_distractors_number", "integer", zero},
                     {"hint_obfuscate_mode", "integer", zero},
                     {"hint_multiple_words", "boolean", true},
                     {"gap_include_hints", "boolean", true},
                     {"gap_number_gaps", "boolean", false},
                     {"gap_show_credits", "boolean", true},
                     {"gap_sizing_mode", "integer", zero},
                     {"gap_fill_character", "string", QString("_")},
                     {"gap_length", "integer", qint64(2)},
                     {"include_task", "boolean", true},
                     {"include_key", "boolean", true},
                     {"number_paragraphs", "boolean", false},
                     {"scramble_paragraphs", "boolean", false},
                     {"scramble_task_text", "string", QString("and bring the paragraphs into the correct order")},
                     {"task_text", "string", QString("Fill the gaps with the following words")},
                     {"task_show_credits", "boolean", true},
                     {"nth_word_gap_every", "integer", zero},
                 });
    EXPECT_EQ(model.notification_name(), "text_processing_config_changed");
}

TEST(LXSourceTextConfig, HoldsTheSixSettingsInOrder)
{
    LXSourceTextConfig model;
    expect_table(model, {
                            {"nth_word_start_preview", "boolean", false},
                            {"nth_word_cancel_preview", "boolean", false},
                            {"nth_word_submit", "boolean", false},
                            {"nth_word_gap_every", "integer", qint64(0)},
                            {"nth_word_remove_gaps", "boolean", true},
                            {"lang_tag", "integer", qint64(1)},
                        });
    EXPECT_EQ(model.notification_name(), "source_config_changed");
}

TEST(SettingsModels, NoTwoModelsShareASetting)
{
    LXTextProcessingConfig a, b;
    EXPECT_NE(a["gap_length"], b["gap_length"]);
    a["gap_length"]->set_value(qint64(5));
    // Still the initial 2 from the table above, although the other model's gap_length was just set
    // to 5.
    EXPECT_EQ(b["gap_length"]->value().toLongLong(), 2);
}
