/*
 * Answers Intermediate for an empty text, which makes QLineEdit call fixup before it ends editing;
 * fixup then restores the field's committed text.
 */
#include "lx_non_empty_validator.hpp"

#include "lx_text_field.hpp"

LXNonEmptyValidator::LXNonEmptyValidator(LXTextField *field) : QValidator(field), field_(field) {}

QValidator::State LXNonEmptyValidator::validate(QString &input, int &position) const
{
    Q_UNUSED(position);
    return input.isEmpty() ? Intermediate : Acceptable;
}

void LXNonEmptyValidator::fixup(QString &input) const
{
    if (input.isEmpty())
        input = field_->committed_text();
}
