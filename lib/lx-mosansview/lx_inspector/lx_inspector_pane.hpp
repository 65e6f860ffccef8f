#pragma once
// The base of the sidebar's mode panes: a column of inspectors with separator rules, each entry
// a plain subview placed by the subclass's visual-format constraints (not an arranged view).
//
// An entry is a name and an item: an LXInspectorViewController (shown by its view, adopted by the
// pane as a QObject child so it lives as long as its view) or a widget that is its own view (a
// separator). create_content builds the entries once: later runs (every mode switch moves the
// pane) add nothing, make nothing and install no constraint again.

#include "mosansview/view/lx_mosa_nsview_of.hpp"
#include "mosansview/view/lx_nsstack_view_module.hpp"
#include "platform/layout/stack_view.hpp"

#include <QFont>
#include <QList>
#include <QRectF>
#include <utility>

class LXInspectorPane : public platform::StackView, public LXMosaNSViewOf<LXInspectorPane>, public LXNSStackViewModule {
    Q_OBJECT
public:
    using Entries = QList<std::pair<QString, QObject *>>;
    static constexpr int DEFAULT_WIDTH = 200;
    static constexpr int DEFAULT_HEIGHT = 900;

    explicit LXInspectorPane(QWidget *parent = nullptr);

    // The system font, 12 points, regular.
    static QFont label_font();

    // Adds every entry not held yet, then installs the layout (once). Runs on every move of the
    // pane into or out of a parent too.
    void create_content();
    bool content_created() const { return content_created_; }

    // The entries, made on the first call by make_entries() and the same objects afterwards.
    const Entries &sub_views_hash();
    // The view an item shows: a controller's view, or the item itself when it is a widget.
    static QWidget *view_of_item(QObject *item);

    // Named children are plain subviews of the pane, never arranged views of the column.
    QWidget *add_subview(QWidget *view) override;

    // Layout fragments for the subclasses' strings.
    static QString vwidth() { return QStringLiteral("(>=100)"); }
    static QString separator_pad() { return QStringLiteral("-(10)-"); }
    static QString hpad() { return QStringLiteral("-(6)-"); }
    // The horizontal formats of a column whose entries alternate a separator and an inspector,
    // starting with a separator: a separator is inset by separator_pad() on both sides, an
    // inspector spans the pane.
    static QStringList separated_column_formats(const QStringList &names);

protected:
    // The ordered entries; called once.
    virtual Entries make_entries() = 0;
    // Install the pane's horizontal and vertical constraints; each is called once per pane.
    virtual void align_horizontical() = 0;
    virtual void align_vertical() = 0;

    void create_inspector_views(const Entries &entries);

    bool event(QEvent *event) override;
    platform::StackView *stack_view() override { return this; }
    LXViewContainerModule &stack_container() override { return *this; }

private:
    void dispose_unplaced(const Entries &entries);

    std::optional<Entries> entries_;
    bool content_created_ = false;
    bool aligned_ = false;
};
