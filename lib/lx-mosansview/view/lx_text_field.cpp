#include "lx_text_field.hpp"

#include <QColor>
#include <QValidator>

LXTextField::LXTextField(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::returnPressed, this, [this] { atEventBoundary([this] { return_pressed(); }); });
    connect(this, &QLineEdit::editingFinished, this, [this] { atEventBoundary([this] { editing_finished(); }); });
}

void LXTextField::configure()
{
    // The platform's autoresizing mask has no part here: registered children are placed by
    // constraints, and a field keeps its natural height.
    const LXViewConfig &config = view_config();
    configure_editing(this, config);
    setText(LXViewConfig::text_form(config["value"]));
    committed_text_ = text();
    if (!LXViewConfig::is_nil(config["delegate"]))
        set_delegate(config["delegate"].value<QObject *>());
}

void LXTextField::configure_editing(QWidget *field, const LXViewConfig &config)
{
    field->setProperty("readOnly", !LXViewConfig::truthy(config["editable"]));
    if (!LXViewConfig::is_nil(config["text_color"])) {
        QPalette colours = field->palette();
        colours.setColor(QPalette::Text, config["text_color"].value<QColor>());
        field->setPalette(colours);
    }
}

void LXTextField::setObjectValue(const QVariant &value)
{
    const QString shown = LXViewConfig::text_form(value);
    committed_text_ = shown;
    if (shown != text())
        setText(shown);
}

void LXTextField::return_pressed()
{
    commit_text();
    sendAction();
}

void LXTextField::editing_finished()
{
    commit_text();
}

bool LXTextField::commit_text()
{
    if (text() == committed_text_)
        return false;
    committed_text_ = text();
    commitBinding();
    return true;
}

bool LXTextField::is_history_action(const QString &selector)
{
    return selector == QLatin1String("undo:") || selector == QLatin1String("redo:");
}

bool LXTextField::answersAction(const QString &selector) const
{
    return (is_history_action(selector) && holds_typing()) || LXMosaNSView::answersAction(selector);
}

bool LXTextField::performAction(const QString &selector, QObject *sender)
{
    if (!is_history_action(selector))
        return LXMosaNSView::performAction(selector, sender);
    if (!holds_typing())
        return false;
    if (is_redo(selector))
        return true;
    // A text the field does not accept is put right first, as the end of editing puts it right.
    if (!hasAcceptableInput() && validator()) {
        QString fixed = text();
        validator()->fixup(fixed);
        setText(fixed);
    }
    // Written: the history goes on from that step. Nothing written: the typing is gone already.
    return !commit_text();
}

bool LXTextField::validateAction(const QString &selector) const
{
    return !is_redo(selector) || !holds_typing();
}
