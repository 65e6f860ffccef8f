#pragma once
// The title row of one collapsible inspector: the disclosure triangle at the leading edge and the
// title beside it, semibold grey, 20 high. A click on the row or on the triangle collapses an
// expanded inspector or expands a collapsed one by asking the inspector view that holds the bar.
//
// Named children, in this order: "label" (an LXLabelView) and "disclose_triangle".
// The bar keeps no collapsed flag of its own: is_hidden() reads the triangle, so a toggle that
// came from elsewhere (a menu shortcut) is never out of step with the next click.

#include "mosansview/view/lx_mosa_nsview_of.hpp"

#include <QWidget>

class LXDiscloseTriangle;
class LXLabelView;

class LXInspectorTitlebar : public QWidget, public LXMosaNSViewOf<LXInspectorTitlebar> {
    Q_OBJECT
public:
    static inline const QString LABEL = QStringLiteral("label");
    static inline const QString DISCLOSE_TRIANGLE = QStringLiteral("disclose_triangle");
    static inline const QString DEFAULT_TITLE = QStringLiteral("default_titlebar");
    static constexpr int HEIGHT = 20;

    // A bar showing the text form of `title` (nil gives the empty text).
    static LXInspectorTitlebar *create_with_title(const QVariant &title, QWidget *parent = nullptr);
    // A bar titled "default_titlebar".
    explicit LXInspectorTitlebar(QWidget *parent = nullptr);

    QString ui_title() const { return ui_title_; }
    // Shows the title in the label and as tool tip and accessible name of label and bar; the
    // triangle gets it as accessible name only.
    void set_ui_title(const QVariant &title);

    // What a click on the bar does: flips the triangle, then toggle_content with the new state.
    void click();
    // Asks the inspector view that holds the bar to collapse (true) or expand (false) its
    // content, naming the bar as sender. Without such a holder nothing happens.
    void toggle_content(bool hidden);
    // Collapsed: the triangle is off.
    bool is_hidden() const;

    LXDiscloseTriangle *disclose_triangle() const { return triangle_; }
    LXLabelView *label() const;

    static QFont title_font();
    // The bar's three layout strings, in the order they are added.
    static QStringList layout_formats();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QVariantMap title_label_config() const;
    void setup_constraints();

    QString ui_title_;
    LXDiscloseTriangle *triangle_ = nullptr;
};
