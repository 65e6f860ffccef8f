/*
 * Fills and styles a QLabel from a view description. configure reads every setting through
 * view_config(), so the description has to be stored before it runs.
 */
#include "lx_label_view.hpp"

#include <QColor>
#include <QFont>

LXLabelView::LXLabelView(QWidget *parent) : QLabel(parent) {}

void LXLabelView::configure()
{
    const LXViewConfig &config = view_config();
    // A nil value or one of another type leaves the label's current font in place.
    if (config["font"].typeId() == QMetaType::QFont)
        setFont(config["font"].value<QFont>());
    setAutoFillBackground(LXViewConfig::truthy(config["drawsbackground"]));
    // Bezel and border lead to the same styled panel; either one is enough.
    const bool framed = LXViewConfig::truthy(config["bezeled"]) || LXViewConfig::truthy(config["bordered"]);
    setFrameShape(framed ? QFrame::StyledPanel : QFrame::NoFrame);
    // An editable label takes the keyboard and mouse for its text; a label cannot change it.
    setTextInteractionFlags(LXViewConfig::truthy(config["editable"]) ? Qt::TextEditorInteraction
                                                                     : Qt::NoTextInteraction);
    if (!LXViewConfig::is_nil(config["text_color"])) {
        // The palette is copied, changed and set back, so that the other colour roles keep their
        // values.
        QPalette colours = palette();
        colours.setColor(QPalette::WindowText, config["text_color"].value<QColor>());
        setPalette(colours);
    }
    setText(LXViewConfig::text_form(config["ui_title"]));
}
