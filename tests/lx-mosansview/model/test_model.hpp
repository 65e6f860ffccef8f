/*
 * Makes LXConfigModel concrete by overriding its default table, class name and notification name.
 */
#pragma once
// A small settings model with one setting of each data type, for the base-class tests.

#include "mosansview/model/lx_config_model.hpp"

class TestModel : public LXConfigModel {
public:
    static inline const QString NOTIFICATION = QStringLiteral("test_config_changed");
    // The call stands in this constructor because virtual calls from a base constructor would not
    // reach the overrides below.
    TestModel() { initialize(); }
    ConfigTable default_config() const override
    {
        // The order of the entries matters: read_archive returns its values in it.
        ConfigTable t;
        t.emplace_back(QStringLiteral("count"), std::make_unique<LXConfigObject>(LXConfigObject::INTEGER, qint64(2)));
        t.emplace_back(QStringLiteral("flag"), std::make_unique<LXConfigObject>(LXConfigObject::BOOLEAN, true));
        t.emplace_back(QStringLiteral("text"), std::make_unique<LXConfigObject>(LXConfigObject::STRING, QString("_")));
        return t;
    }
    QString class_name() const override { return QStringLiteral("TestModel"); }
    QString notification_name() const override { return NOTIFICATION; }
};
