#pragma once
// The sidebar pane of preview mode: the gaps, hints and task inspectors of one window, each
// under a separator rule. The entry names are what the inspector shortcuts look up.

#include "mosansview/lx_inspector/lx_inspector_pane.hpp"

class LXWindowControllerInterface;

class LXPreviewInspectorPane : public LXInspectorPane {
    Q_OBJECT
public:
    static inline const QString TOP_SEPARATOR = QStringLiteral("top_separator");
    static inline const QString GAP_SETUP = QStringLiteral("gap_setup");
    static inline const QString SEPARATOR_1 = QStringLiteral("separator_1");
    static inline const QString HINT_SETUP = QStringLiteral("hint_setup");
    static inline const QString SEPARATOR_2 = QStringLiteral("separator_2");
    static inline const QString TASK_SETUP = QStringLiteral("task_setup");

    // The inspectors are made for `owner`'s window when the content is first built.
    explicit LXPreviewInspectorPane(LXWindowControllerInterface *owner, QWidget *parent = nullptr);

    static QStringList horizontal_formats();
    static QString vertical_format();

protected:
    Entries make_entries() override;
    void align_horizontical() override;
    void align_vertical() override;

private:
    LXWindowControllerInterface *owner_;
};
