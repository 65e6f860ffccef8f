#pragma once
// A read-only text label built from a description: its text is the description's `ui_title`;
// font, background, bezel, border and text colour come from the description too. Unless the
// description gives an `accessibility_label`, a screen reader reads the text the label shows,
// also after the text changed (a statistics value, the length of the gaps).

#include "lx_mosa_nsview_of.hpp"
#include "platform/app/control.hpp"

#include <QLabel>

class LXLabelView : public QLabel, public LXMosaNSViewOf<LXLabelView>, public platform::Control {
    Q_OBJECT
public:
    explicit LXLabelView(QWidget *parent = nullptr);

    QWidget *controlWidget() const override { return const_cast<LXLabelView *>(this); }

    QVariant objectValue() const override { return text(); }
    void setObjectValue(const QVariant &value) override { setText(LXViewConfig::text_form(value)); }
    QStringList exposedBindings() const override { return {NSValueBinding}; }

protected:
    void configure() override;
    bool named_by_shown_text() const override { return true; }
};
