#pragma once
// What a combo box paints as its label, caught on its way to the style: the text and the field it
// is drawn into. A test sees what the user sees, whether the box shortens its text or not.

#include <QComboBox>
#include <QProxyStyle>
#include <QStyleOptionComboBox>

struct PaintedComboLabel {
    QString text;
    int room = 0;  // the width the label has: its field, less the pixel kept free at each side
    bool fits(const QFontMetrics &metrics) const { return metrics.horizontalAdvance(text) <= room; }
};

namespace painted_combo_label_detail {

class Recorder : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(option);
            combo && element == CE_ComboBoxLabel) {
            const QRect field = subControlRect(CC_ComboBox, combo, SC_ComboBoxEditField, widget);
            label.text = combo->currentText;
            label.room = field.width() - 2 - (combo->currentIcon.isNull() ? 0 : combo->iconSize.width() + 4);
            painted = true;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    mutable PaintedComboLabel label;
    mutable bool painted = false;
};

}  // namespace painted_combo_label_detail

// Paints the box as it stands (at its present size, showing its present entry) and returns its
// label; an empty text where the box painted none.
inline PaintedComboLabel paintedComboLabel(QComboBox *combo)
{
    painted_combo_label_detail::Recorder recorder;
    combo->setStyle(&recorder);
    combo->grab();
    combo->setStyle(nullptr);
    return recorder.label;
}
