#pragma once
// The document tests run the generator, the settings and the gapping tools on.

#include "document/lx_headless_document.hpp"

#include <ostream>

// Failure messages show texts as text.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// The headless document with two shortcuts for tests.
class FakeDocument : public LXHeadlessDocument {
public:
    using LXHeadlessDocument::LXHeadlessDocument;

    // Sets an exercise setting without an undo step.
    void set(const QString &key, const QVariant &value)
    {
        undo.disableUndoRegistration();
        config->value_for_key(key)->set_value(value);
        undo.enableUndoRegistration();
    }
    QVariant get(const QString &key) const { return config->value_for_key(key)->value(); }
};
