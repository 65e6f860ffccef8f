/*
 * Builds a fixed list of named entries, a separator before each inspector, and lays them out with
 * constraint formats that refer to the entries by name.
 */
#include "inspectors/lx_preview_inspector_pane.hpp"

#include "inspectors/lx_gap_setup_view_controller.hpp"
#include "inspectors/lx_hint_setup_view_controller.hpp"
#include "inspectors/lx_outline_separator_view.hpp"
#include "inspectors/lx_task_setup_view_controller.hpp"

// The owner is kept as a plain pointer and first used in make_entries(), so it must still exist
// then.
LXPreviewInspectorPane::LXPreviewInspectorPane(LXWindowControllerInterface *owner, QWidget *parent)
    : LXInspectorPane(parent), owner_(owner)
{
}

LXInspectorPane::Entries LXPreviewInspectorPane::make_entries()
{
    Entries entries;
    // No entry is given a parent here, so whoever receives the list has to take them over.
    entries.append({TOP_SEPARATOR, new LXOutlineSeparatorView});
    entries.append({GAP_SETUP, LXKestroInspectorViewController::make<LXGapSetupViewController>(owner_)});
    entries.append({SEPARATOR_1, new LXOutlineSeparatorView});
    entries.append({HINT_SETUP, LXKestroInspectorViewController::make<LXHintSetupViewController>(owner_)});
    entries.append({SEPARATOR_2, new LXOutlineSeparatorView});
    entries.append({TASK_SETUP, LXKestroInspectorViewController::make<LXTaskSetupViewController>(owner_)});
    return entries;
}

QStringList LXPreviewInspectorPane::horizontal_formats()
{
    return separated_column_formats({TOP_SEPARATOR, GAP_SETUP, SEPARATOR_1, HINT_SETUP, SEPARATOR_2, TASK_SETUP});
}

QString LXPreviewInspectorPane::vertical_format()
{
    // The names are spelled out, so renaming a constant means changing this string too. The
    // closing >=0 lets spare height collect under the last inspector.
    return QStringLiteral("V:|-(8)-[top_separator(1)]-[gap_setup]-[separator_1(1)]-[hint_setup]-"
                          "[separator_2(1)]-[task_setup]-(>=0)-|");
}

void LXPreviewInspectorPane::align_horizontical()
{
    add_constraints(QVariant(horizontal_formats()));
}

void LXPreviewInspectorPane::align_vertical()
{
    add_constraints(vertical_format());
}
