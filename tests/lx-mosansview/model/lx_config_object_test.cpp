/*
 * Pins down a single setting: how assignments become undo steps, when observers hear of them, what
 * is archived and which values are accepted. Assigning with a manager attached registers a step,
 * and closeEventGroup ends it, so the tests close the group between assignments that are to be
 * undone separately. The static coerce judges a value by data type alone, while of_kind and fitted
 * also use the range and slider stops set on the object.
 */
#include "mosansview/model/lx_config_object.hpp"

#include <gtest/gtest.h>

namespace {

// Each assignment stands for one user action: the event group closes after it.
void assign_in_own_event(LXConfigObject &setting, platform::UndoManager &undo, const QVariant &value)
{
    setting.set_value(value);
    undo.closeEventGroup();
}

}  // namespace

TEST(LXConfigObject, ConstructionRegistersNothingAndNamesItself)
{
    platform::UndoManager undo;
    LXConfigObject setting(LXConfigObject::INTEGER, qint64(2));
    // The value given at construction counts as no assignment, so there is no previous value yet.
    EXPECT_FALSE(setting.previous_value().isValid());
    EXPECT_TRUE(setting.key().isNull());
    EXPECT_EQ(setting.notification_name(), "config_changed");
    setting.set_value(qint64(3));  // before the manager is handed over: not undoable
    setting.set_undo_manager(&undo);
    EXPECT_FALSE(undo.canUndo());
}

TEST(LXConfigObject, UndoAndRedoWalkThroughTheAssignedValues)
{
    platform::UndoManager undo;
    LXConfigObject setting(LXConfigObject::STRING, QString("start"));
    setting.set_undo_manager(&undo);
    assign_in_own_event(setting, undo, QString("a"));
    assign_in_own_event(setting, undo, QString("b"));
    assign_in_own_event(setting, undo, QString("c"));

    // Undoing leaves the setting as an ordinary assignment of "b" would: "b" is current and the
    // replaced "c" is the previous value.
    undo.undo();
    EXPECT_EQ(setting.value(), QVariant("b"));
    EXPECT_EQ(setting.previous_value(), QVariant("c"));
    ASSERT_TRUE(undo.canRedo());
    undo.redo();
    EXPECT_EQ(setting.value(), QVariant("c"));
    // From "c" two undos pass "b" and reach "a", and a third reaches "start". Construction
    // registered nothing, so the stack is then empty.
    undo.undo();
    undo.undo();
    EXPECT_EQ(setting.value(), QVariant("a"));
    undo.undo();
    EXPECT_EQ(setting.value(), QVariant("start"));
    EXPECT_FALSE(undo.canUndo());
}

TEST(LXConfigObject, SameValueStillRegistersAndOneEventIsOneStep)
{
    platform::UndoManager undo;
    LXConfigObject setting(LXConfigObject::INTEGER, qint64(1));
    setting.set_undo_manager(&undo);
    // An equal value is not filtered out: assigning 1 over 1 still registers a step.
    setting.set_value(qint64(1));
    EXPECT_TRUE(undo.canUndo());
    // The assignments of 1, 2 and 3 all fall before the group closes, so one undo has to pass over
    // 2 and end at 1.
    setting.set_value(qint64(2));
    setting.set_value(qint64(3));
    undo.closeEventGroup();
    undo.undo();  // the whole event goes back at once
    EXPECT_EQ(setting.value().toLongLong(), 1);
    EXPECT_FALSE(undo.canUndo());
}

TEST(LXConfigObject, ObserversSeeUndoneValues)
{
    platform::UndoManager undo;
    LXConfigObject setting(LXConfigObject::BOOLEAN, false);
    setting.set_undo_manager(&undo);
    QObject context;
    QList<QVariant> seen;
    // The callback receives no value and reads the setting itself. The expected list therefore
    // holds only if observers are told after the new value is stored, and if subscribing causes no
    // call for the initial false.
    setting.observeValueForKey("value", &context, [&] { seen.append(setting.value()); });
    assign_in_own_event(setting, undo, true);
    undo.undo();
    EXPECT_EQ(seen, (QList<QVariant>{true, false}));
}

TEST(LXConfigObject, DestroyedSettingLeavesNoUndoStepBehind)
{
    platform::UndoManager undo;
    {
        // The inner scope ends the setting while the manager lives on. Its steps must go with it,
        // or undo would call into a destroyed object.
        LXConfigObject setting(LXConfigObject::INTEGER, qint64(1));
        setting.set_undo_manager(&undo);
        assign_in_own_event(setting, undo, qint64(2));
    }
    EXPECT_FALSE(undo.canUndo());
    undo.undo();  // nothing left to perform on a dead setting
}

TEST(LXConfigObject, ArchivesKeyDatatypeAndNormalisedValue)
{
    LXConfigObject setting(LXConfigObject::INTEGER, 5.0);  // as a slider delivers it
    const platform::ArchiveValue archived = setting.encode();
    const platform::ArchiveObject *object = archived.asObject();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->className, "LXConfigObject");
    EXPECT_EQ(object->classChain, (QStringList{"LXConfigObject", "NSObject"}));
    ASSERT_EQ(object->members.size(), 3);
    EXPECT_EQ(object->members[0].first, "key");
    // This setting was given no key, yet the null is written, so the archive keeps its three
    // members in the same order.
    EXPECT_TRUE(object->members[0].second.isNull());
    EXPECT_EQ(*object->members[1].second.asString(), "integer");
    // The double 5.0 is archived as the integer 5. The pointer is null for another kind of value,
    // hence the assertion before it is dereferenced.
    ASSERT_NE(object->members[2].second.asInteger(), nullptr);
    EXPECT_EQ(*object->members[2].second.asInteger(), 5);
}

TEST(LXConfigObject, CoercionToTheDataType)
{
    struct Case {
        QVariant value;
        QString datatype;
        QVariant expected;  // invalid: does not fit
    };
    // A real number passes as an integer only if it is whole, so 5.0 becomes 5 while 0.5 and -2.7
    // are refused and not rounded. NaN, 1e300 and 9.3e18 have no 64-bit integer, the largest being
    // about 9.22e18, and converting them would be undefined in C++. Booleans accept the numbers 0
    // and 1 alone, and text is not parsed, so "7" is no integer.
    const QList<Case> cases = {
        {qint64(4), "integer", qint64(4)},
        {5.0, "integer", qint64(5)},
        {-2.0, "integer", qint64(-2)},
        {true, "integer", qint64(1)},
        {0.5, "integer", {}},
        {-2.7, "integer", {}},
        {std::numeric_limits<double>::quiet_NaN(), "integer", {}},
        {1e300, "integer", {}},
        {9.3e18, "integer", {}},
        {QString("7"), "integer", {}},
        {qint64(0), "boolean", false},
        {qint64(1), "boolean", true},
        {1.0, "boolean", true},
        {0.0, "boolean", false},
        {false, "boolean", false},
        {0.5, "boolean", {}},
        {1e300, "boolean", {}},
        {qint64(2), "boolean", {}},
        {qint64(-1), "boolean", {}},
        {std::numeric_limits<double>::quiet_NaN(), "boolean", {}},
        {QString("yes"), "boolean", {}},
        {QString("abc"), "string", QString("abc")},
        {qint64(3), "string", {}},
        {QVariant(), "string", {}},
    };
    for (const Case &c : cases) {
        const QVariant got = LXConfigObject::coerce(c.value, c.datatype);
        EXPECT_EQ(got.isValid(), c.expected.isValid())
            << c.value.toString().toStdString() << " " << c.datatype.toStdString();
        if (c.expected.isValid()) {
            EXPECT_EQ(got, c.expected) << c.value.toString().toStdString();
            // Variants of different number types can compare equal, 5 with 5.0 for example, so the
            // type is checked separately.
            EXPECT_EQ(got.typeId(), c.expected.typeId());
        }
    }
}

// An integer setting with a range holds the whole numbers in it and the stops of its sliders as
// they are, fraction and all (a slider set to a stop stores it so).
TEST(LXConfigObject, ARangeTakesItsWholeNumbersAndItsSlidersStops)
{
    LXConfigObject setting(LXConfigObject::INTEGER, qint64(2));
    // The setting spans 1 to 30 and serves two sliders. The first has 20 stops over 1 to 20,
    // exactly 1 apart; the second has 30 stops over 5 to 30, which are 25/29 apart.
    setting.set_range({1, 30, {{1, 20, 20}, {5, 30, 30}}});
    struct Case {
        QVariant value;
        QVariant of_kind;  // invalid: another kind
        QVariant fitted;   // invalid: refused
    };
    // 0 and 31 are whole numbers of the right kind but outside the range, so of_kind returns them
    // while fitted refuses them. On the second slider stop 2 is about 6.72 and stop 3 about 7.59:
    // the latter is kept with its fraction, while 7.5 lies between stops and is refused by both. A
    // whole double such as 12.0 becomes the integer 12.
    const QList<Case> cases = {
        {qint64(1), qint64(1), qint64(1)},
        {qint64(30), qint64(30), qint64(30)},
        {qint64(0), qint64(0), {}},
        {qint64(31), qint64(31), {}},
        {qint64(std::numeric_limits<qint64>::max()), qint64(std::numeric_limits<qint64>::max()), {}},
        {12.0, qint64(12), qint64(12)},
        {5.0 + 3 * 25.0 / 29, 5.0 + 3 * 25.0 / 29, 5.0 + 3 * 25.0 / 29},  // the equal-sizing slider's fourth stop
        {5.0 + 28 * 25.0 / 29, 5.0 + 28 * 25.0 / 29, 5.0 + 28 * 25.0 / 29},
        {7.5, {}, {}},
        {0.5, {}, {}},
        {-2.7, {}, {}},
        {true, qint64(1), qint64(1)},
        {QString("7"), {}, {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(setting.of_kind(c.value), c.of_kind) << c.value.toString().toStdString();
        EXPECT_EQ(setting.fitted(c.value), c.fitted) << c.value.toString().toStdString();
    }
    // Twenty stops over 0 to 20 leave 19 gaps of about 1.053. Stop 1 and stop 19 are held, 1.0
    // falls between two stops, and positions -1 and 21 lie beyond the ends although they fit the
    // spacing.
    const LXConfigObject::SliderStops count{0, 20, 20};
    EXPECT_TRUE(count.holds(20.0 / 19));
    EXPECT_TRUE(count.holds(19 * 20.0 / 19));
    EXPECT_FALSE(count.holds(1.0));
    EXPECT_FALSE(count.holds(-20.0 / 19));
    EXPECT_FALSE(count.holds(21 * 20.0 / 19));
}
