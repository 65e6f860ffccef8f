// The exercise settings announce each change of a value as one typed record (which setting, the
// value before, the value after), whoever made it: code, undo, redo. Values applied all at once
// (a package's) announce no single change.

#include "text_processor/lx_text_processing_config.hpp"

#include "platform/foundation/undo_manager.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct Seen {
    QString key;
    QVariant old_value;
    QVariant new_value;
    bool operator==(const Seen &) const = default;
};

class SettingsChange : public ::testing::Test {
protected:
    SettingsChange()
    {
        model.set_undo_manager(&undo);
        undo.setGroupsByEvent(false);
        QObject::connect(&model, &LXConfigModel::setting_changed, [this](const LXSettingChange &change) {
            seen.push_back({change.key, change.old_value, change.new_value});
        });
    }

    platform::UndoManager undo;
    LXTextProcessingConfig model;
    std::vector<Seen> seen;
};

}  // namespace

TEST_F(SettingsChange, EachWriteUndoAndRedoIsOneTypedChange)
{
    model.value_for_key("gap_length")->set_value(qint64(5));
    undo.undo();
    undo.redo();
    model.value_for_key("gap_number_gaps")->set_value(false);  // the value it held: still a write
    const std::vector<Seen> expected{
        {"gap_length", qint64(2), qint64(5)},
        {"gap_length", qint64(5), qint64(2)},
        {"gap_length", qint64(2), qint64(5)},
        {"gap_number_gaps", false, false},
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(SettingsChange, ValuesAppliedAtOnceAnnounceNoSingleChange)
{
    QList<QVariant> values;
    for (const auto &[key, setting] : model.config_values())
        values << (key == "gap_length" ? QVariant(qint64(9)) : setting->value());
    model.apply_values(values);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(model.value_for_key("gap_length")->value(), QVariant(qint64(9)));
}
