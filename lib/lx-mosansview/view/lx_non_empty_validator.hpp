#pragma once
// Refuses an empty text in an LXTextField: while the field is empty its text is not acceptable,
// so leaving the field or pressing Return ends the editing with the last text the field
// committed back in place, and nothing is written. Any text of at least one character passes.

#include <QValidator>

class LXTextField;

class LXNonEmptyValidator : public QValidator {
    Q_OBJECT
public:
    // Validates `field`'s text; a child of the field.
    explicit LXNonEmptyValidator(LXTextField *field);

    State validate(QString &input, int &position) const override;
    // An empty text becomes the field's last committed text.
    void fixup(QString &input) const override;

private:
    LXTextField *field_;
};
