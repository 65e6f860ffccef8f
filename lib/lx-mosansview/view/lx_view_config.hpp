#pragma once
// A view description: a map from key to value that says what kind of view to build, what it is
// called, what it shows, where its action goes, what it is bound to and which children it holds.
//
// Three states of a key matter and a QVariant alone cannot tell them apart when read:
//   absent  the map has no such key;
//   nil     the key is present with a null value (an invalid QVariant or a null pointer);
//   false   the key holds the boolean false.
// A read treats absent as nil. A merge lets a present nil override a default. "Is set" excludes
// nil and false; "not nil" admits false.
//
// LXViewConfig wraps one map. Made without a map it reads the shared DEFAULT_CONFIG, which is
// immutable: a write through such a wrapper copies the defaults into a map of the wrapper's own.

#include <QMetaType>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class LXViewConfig {
public:
    enum class KeyState { Absent, Nil, False, Set };

    // The shared defaults of objects that have no description of their own. Never written.
    static const QVariantMap DEFAULT_CONFIG;

    LXViewConfig();                           // the nil description: reads DEFAULT_CONFIG
    LXViewConfig(const QVariantMap &config);  // NOLINT: a map is a description

    // The value of the key; an invalid QVariant when the key is absent or nil.
    QVariant operator[](const QString &key) const { return config_.value(key); }
    QVariant value(const QString &key) const { return config_.value(key); }
    // Stores into this description (never into DEFAULT_CONFIG); returns the value.
    QVariant set(const QString &key, const QVariant &value);
    void remove(const QString &key) { config_.remove(key); }

    KeyState state(const QString &key) const;
    bool contains(const QString &key) const { return config_.contains(key); }
    bool is_set(const QString &key) const { return state(key) == KeyState::Set; }
    bool is_not_nil(const QString &key) const;

    // The wrapped map (for a nil description, the shared defaults themselves).
    const QVariantMap &to_h() const { return config_; }
    bool wraps_defaults() const { return config_.isSharedWith(DEFAULT_CONFIG); }

    // A new map holding `defaults` overridden by every entry of `description`, nil values included.
    static QVariantMap merged(const QVariantMap &defaults, const QVariantMap &description);

    // Whether a value counts as nil, and as set (neither nil nor false).
    static bool is_nil(const QVariant &value);
    static bool truthy(const QVariant &value);
    // The text form of a value: "" for nil, decimal digits for numbers, the text of a text.
    static QString text_form(const QVariant &value);
    // A rectangle given as [[x, y], [width, height]], a QRect or a QRectF; null when unreadable.
    static QRectF rect(const QVariant &value);
    static QVariant rect_value(const QRectF &rect);

    // A description given as a map or a wrapped LXViewConfig; nullopt for anything else.
    static std::optional<LXViewConfig> from_variant(const QVariant &value);

private:
    static QVariantMap make_default_config();
    QVariantMap config_;
};

Q_DECLARE_METATYPE(LXViewConfig)
