/*
 * Exercises the keyed settings model through TestModel, whose settings start as count 2, flag true
 * and text "_". A setting is followed through lookup, keyed writes, undo registration and an
 * archive round trip, and then hand-built archives are fed to the reading side.
 * LXConfigModel::restore yields a new model, while read_archive returns a list of values and can
 * fill a list of misfits. The helpers setting and model_with build the archives directly, so a
 * test can pick the kind of each stored value.
 */
#include "test_model.hpp"

#include <gtest/gtest.h>

using platform::ArchiveObject;
using platform::ArchiveValue;

TEST(LXConfigModel, LookupGivesTheSettingObjectOrNothing)
{
    TestModel model;
    LXConfigObject *count = model.value_for_key("count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->value().toLongLong(), 2);
    EXPECT_EQ(model["count"], count);
    // Keys match exactly. Names of the model's own methods, the empty key and "Count" with a
    // capital all give null.
    for (const char *key : {"undo_manager", "config_values", "", "Count", "lang_tag"})
        EXPECT_EQ(model.value_for_key(key), nullptr) << key;
    EXPECT_EQ(platform::valueForKeyPath(&model, "count.value").toLongLong(), 2);
    // A path whose first part finds nothing ends in an invalid variant, not in an exception.
    EXPECT_FALSE(platform::valueForKeyPath(&model, "nothing.value").isValid());
}

TEST(LXConfigModel, KeyedWriteKeepsTheSettingObject)
{
    TestModel model;
    LXConfigObject *before = model["count"];
    // The object passed in supplies just the value 4. The model keeps its own setting at the same
    // address, so a pointer taken earlier, like before, still sees the change.
    LXConfigObject four(LXConfigObject::INTEGER, qint64(4));
    model.set_value_for_key(four, "count");
    EXPECT_EQ(model["count"], before);
    EXPECT_EQ(before->value().toLongLong(), 4);
    // Reading an unknown key gives null, but writing one throws.
    EXPECT_THROW(model.set_value_for_key(QVariant(1), "missing"), std::runtime_error);
}

TEST(LXConfigModel, UndoManagerReachesEverySetting)
{
    TestModel model;
    platform::UndoManager undo;
    model.set_undo_manager(&undo);
    for (const auto &entry : model.config_values())
        EXPECT_EQ(entry.second->undo_manager(), &undo);
    // The path ends in the setting itself, so this write registers a step like a direct
    // assignment: 2 becomes 9, and one undo brings back 2.
    platform::setValueForKeyPath(&model, qint64(9), "count.value");
    EXPECT_EQ(undo.undoCount(), 1);
    undo.undo();
    EXPECT_EQ(model["count"]->value().toLongLong(), 2);
    // The manager is declared after the model and so is destroyed first. Passing null beforehand
    // leaves no setting holding its address.
    model.set_undo_manager(nullptr);
    for (const auto &entry : model.config_values())
        EXPECT_EQ(entry.second->undo_manager(), nullptr);
}

TEST(LXConfigModel, ArchiveRestoresValuesWithoutUndoSteps)
{
    TestModel original;
    original["count"]->set_value(qint64(7));
    original["flag"]->set_value(false);
    // The last character lies outside the basic plane, so the round trip also covers surrogate
    // pairs.
    original["text"]->set_value(QString("Ünïcödé 𝔸"));
    const ArchiveValue archived = original.encode();
    const ArchiveObject *object = archived.asObject();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->classChain, (QStringList{"TestModel", "LXConfigModel", "NSObject"}));

    // Going through bytes tests the serialised form and not just the tree in memory.
    const QByteArray bytes = platform::archiveToData(archived);
    auto restored = LXConfigModel::restore<TestModel>(platform::archiveFromData(bytes));
    EXPECT_EQ(restored->keys(), original.keys());
    for (const QString &key : original.keys()) {
        EXPECT_EQ(restored->value_for_key(key)->value(), original.value_for_key(key)->value()) << key.toStdString();
        // The values are equal but the objects are distinct: a restored model shares no setting
        // with the original.
        EXPECT_NE(restored->value_for_key(key), original.value_for_key(key));
        EXPECT_EQ(restored->value_for_key(key)->undo_manager(), nullptr);
    }
}

namespace {

// The key is null and the datatype is "x" whatever the value, so a reader that fits 5.0 to the
// integer 5 must take the type from the model's own setting.
ArchiveValue setting(const ArchiveValue &value)
{
    ArchiveObject o{"LXConfigObject",
                    {"LXConfigObject", "NSObject"},
                    {{"key", ArchiveValue()}, {"datatype", QString("x")}, {"value", value}}};
    return ArchiveValue(std::move(o));
}

// The name given as cls heads the class chain, with LXConfigModel behind it. That ancestor alone
// does not make an archive acceptable to a TestModel, as "OtherModel" shows below.
ArchiveValue model_with(platform::ArchiveMembers members, const QString &cls = "TestModel")
{
    return ArchiveValue(ArchiveObject{cls, {cls, "LXConfigModel", "NSObject"}, std::move(members)});
}

}  // namespace

TEST(LXConfigModel, RestoringFitsValuesToTheirTypesAndKeepsDefaults)
{
    // Reals in integer settings, 0/1 in booleans, a missing key, a bare value, an unknown key.
    const ArchiveValue archived = model_with({
        {"count", setting(5.0)},
        {"flag", setting(qint64(0))},
        {"unknown", setting(QString("ignored"))},
    });
    auto model = LXConfigModel::restore<TestModel>(archived);
    EXPECT_EQ((*model)["count"]->value(), QVariant(qint64(5)));
    EXPECT_EQ((*model)["flag"]->value(), QVariant(false));
    EXPECT_EQ((*model)["text"]->value(), QVariant(QString("_")));  // missing: default kept

    auto mistyped = LXConfigModel::restore<TestModel>(model_with({
        {"count", setting(QString("many"))},
        {"flag", ArchiveValue(true)},
        {"text", setting(ArchiveValue())},
    }));
    EXPECT_EQ((*mistyped)["count"]->value(), QVariant(qint64(2)));
    EXPECT_EQ((*mistyped)["flag"]->value(), QVariant(true));
    EXPECT_EQ((*mistyped)["text"]->value(), QVariant(QString("_")));
}

// A value the setting cannot take gives way to the default and is reported with it; absent and
// null values are no misfits.
TEST(LXConfigModel, ValuesThatDoNotFitAreReportedWithTheDefaultTheyGiveWayTo)
{
    TestModel model;
    const ArchiveObject foreign{"NSColor", {"NSColor", "NSObject"}, {}};
    QList<LXSettingMisfit> misfits;
    // A misfit does not stop the reading. The result has one value for each setting, in the order
    // of the default table, with defaults where the archive gave nothing usable.
    const QList<QVariant> values = model.read_archive(model_with({
                                                          {"count", ArchiveValue(foreign)},
                                                          {"flag", setting(ArchiveValue(platform::ArchiveArray{}))},
                                                          {"text", setting(ArchiveValue())},
                                                      }),
                                                      &misfits);
    EXPECT_EQ(values, (QList<QVariant>{qint64(2), true, QString("_")}));
    ASSERT_EQ(misfits.size(), 2);
    EXPECT_EQ(misfits[0].key, QStringLiteral("count"));
    EXPECT_EQ(misfits[0].held_class, QStringLiteral("NSColor"));
    // An archived object of a foreign class has no variant form here, so held stays invalid and
    // the class name tells what was found.
    EXPECT_FALSE(misfits[0].held.isValid());
    EXPECT_EQ(misfits[0].used, QVariant(qint64(2)));
    EXPECT_EQ(misfits[1].key, QStringLiteral("flag"));
    EXPECT_EQ(misfits[1].held_class, QStringLiteral("NSArray"));
    EXPECT_EQ(misfits[1].fault, LXSettingMisfit::Fault::WrongKind);
}

TEST(LXConfigModel, MalformedArchivesAreRefusedWithAMessage)
{
    TestModel model;
    // The first is no object at all, the second an object of another class; both must raise
    // ArchiveError.
    const QList<ArchiveValue> bad = {
        ArchiveValue(QString("not a model")),
        model_with({}, "OtherModel"),
    };
    for (const ArchiveValue &archived : bad) {
        try {
            model.read_archive(archived);
            ADD_FAILURE() << "accepted a malformed archive";
        } catch (const platform::ArchiveError &e) {
            EXPECT_FALSE(std::string(e.what()).empty());
        }
    }
    EXPECT_EQ(model["count"]->value().toLongLong(), 2);
}
