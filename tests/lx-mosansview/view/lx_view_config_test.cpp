/*
 * Checks how a description map is read: what state a key is in, how defaults are merged and how
 * values become text. A config made without a map reads the shared defaults until its first write,
 * when it gets a map of its own. One made with a map sees just that map; filling in defaults is
 * the separate job of merged().
 */
#include "mosansview/view/lx_view_config.hpp"

#include <gtest/gtest.h>

using State = LXViewConfig::KeyState;

TEST(LXViewConfig, NilDescriptionReadsTheSharedDefaults)
{
    const LXViewConfig config;
    EXPECT_EQ(config["var_title"].toString(), "lxviewconfig_unnamed_view");
    EXPECT_EQ(config["padding"].toInt(), 8);
    EXPECT_EQ(config["textfield_padding"].toInt(), 2);
    EXPECT_EQ(config["views"].toList().size(), 0);
    EXPECT_EQ(config.state("views"), State::Set) << "an empty list is not nil";
    EXPECT_EQ(config.state("action"), State::Absent);
    // Here the key exists but holds nil, while "action" above has no entry at all. is_set() is
    // false for both, so state() is what tells them apart.
    EXPECT_EQ(config.state("ui_title"), State::Nil);
    EXPECT_EQ(config.state("icon"), State::False);
    EXPECT_EQ(LXViewConfig::rect(config["frame"]), QRectF(0, 0, 200, 18));
    EXPECT_EQ(LXViewConfig::DEFAULT_CONFIG.size(), 15);
    EXPECT_TRUE(config.wraps_defaults());
}

TEST(LXViewConfig, GivenMapIsNotCompletedFromTheDefaults)
{
    const LXViewConfig config(QVariantMap{{"var_title", "counter"}});
    EXPECT_EQ(config["var_title"].toString(), "counter");
    EXPECT_EQ(config.state("ui_title"), State::Absent);
    EXPECT_FALSE(config["views"].isValid());
}

TEST(LXViewConfig, WritesNeverReachTheSharedDefaults)
{
    // Map copies share their data until one side is written, so this one keeps the old contents
    // even if a write did reach the defaults.
    const QVariantMap before = LXViewConfig::DEFAULT_CONFIG;
    LXViewConfig first;
    LXViewConfig second;
    // This compares the storage, not the contents, so it has to come before the first set(), which
    // detaches the written config.
    EXPECT_TRUE(first.to_h().isSharedWith(second.to_h())) << "objects without a description read one map";
    first.set("var_title", "mine");
    first.set("width", 280);
    EXPECT_EQ(first["var_title"].toString(), "mine");
    EXPECT_FALSE(first.wraps_defaults());
    EXPECT_EQ(second["var_title"].toString(), "lxviewconfig_unnamed_view");
    EXPECT_EQ(LXViewConfig::DEFAULT_CONFIG, before);
}

TEST(LXViewConfig, KeyStatesSeparateAbsentNilFalseAndSet)
{
    const LXViewConfig config(QVariantMap{{"nil", QVariant()},
                                          {"null_object", QVariant::fromValue<QObject *>(nullptr)},
                                          {"false", false},
                                          {"zero", 0},
                                          {"empty", QString("")}});
    struct Case {
        const char *key;
        State state;
        bool set;
        bool notNil;
    };
    // The two tests differ for false alone: is_set() rejects it, is_not_nil() accepts it. Zero and
    // empty text count as set, unlike in a C++ condition, and a valid variant with a null pointer
    // counts as nil.
    const Case cases[] = {{"absent", State::Absent, false, false},   {"nil", State::Nil, false, false},
                          {"null_object", State::Nil, false, false}, {"false", State::False, false, true},
                          {"zero", State::Set, true, true},          {"empty", State::Set, true, true}};
    for (const Case &c : cases) {
        EXPECT_EQ(config.state(c.key), c.state) << c.key;
        EXPECT_EQ(config.is_set(c.key), c.set) << c.key;
        EXPECT_EQ(config.is_not_nil(c.key), c.notNil) << c.key;
    }
}

TEST(LXViewConfig, MergeLetsEveryEntryOfTheDescriptionWinAPresentNilIncluded)
{
    const QVariantMap defaults{{"value", "defstr"}, {"ui_title", ""}, {"viewtype", "label"}};
    const QVariantMap description{{"value", QVariant()}, {"var_title", "x"}, {"viewtype", false}};
    const QVariantMap merged = LXViewConfig::merged(defaults, description);
    // value() also gives an invalid variant for a missing key, so contains() is needed to prove
    // that the nil entry itself survived.
    EXPECT_TRUE(merged.contains("value"));
    EXPECT_FALSE(merged.value("value").isValid()) << "a present nil beats the default";
    EXPECT_EQ(merged.value("ui_title").toString(), "") << "an absent key takes the default";
    EXPECT_EQ(merged.value("viewtype"), QVariant(false));
    EXPECT_EQ(merged.value("var_title").toString(), "x");
    EXPECT_EQ(description.size(), 3) << "the caller's map is unchanged";
}

TEST(LXViewConfig, TextFormOfValues)
{
    EXPECT_EQ(LXViewConfig::text_form(QVariant()), "");
    EXPECT_EQ(LXViewConfig::text_form(42), "42");
    // A double keeps its decimal even when whole, so 280.0 and the integer 280 have different text
    // forms.
    EXPECT_EQ(LXViewConfig::text_form(280.0), "280.0");
    EXPECT_EQ(LXViewConfig::text_form(12.5), "12.5");
    EXPECT_EQ(LXViewConfig::text_form(QString(">=100")), ">=100");
}
