/*
 * Builds the source-mode inspectors for one window and stacks them in a column. make_entries gives
 * each view a name, and the horizontal and vertical formats place the views by those same names,
 * so an added entry has to appear in all three. The n-th word inspector's preview signal switches
 * the commands of the other two.
 */
#include "inspectors/lx_source_inspector_pane.hpp"

#include "inspectors/ctest_view_controller.hpp"
#include "inspectors/language_view_controller.hpp"
#include "inspectors/lx_nth_test_view_controller.hpp"
#include "inspectors/lx_outline_separator_view.hpp"

// Only stores the owner; make_entries hands it on later, so it must still be alive then.
LXSourceInspectorPane::LXSourceInspectorPane(LXWindowControllerInterface *owner, QWidget *parent)
    : LXInspectorPane(parent), owner_(owner)
{
}

LXInspectorPane::Entries LXSourceInspectorPane::make_entries()
{
    auto *nth = LXKestroInspectorViewController::make<LXNthTestViewController>(owner_);
    auto *tagger = LXKestroInspectorViewController::make<LanguageViewController>(owner_);
    auto *ctest = LXKestroInspectorViewController::make<CtestViewController>(owner_);
    // While an n-th word preview runs the editor shows the test, not the user's text: "Mark" and
    // "Create CTest" could not change it, so they are off until the preview ends.
    connect(nth, &LXNthTestViewController::preview_running_changed, tagger,
            [tagger](bool running) { tagger->set_command_enabled(!running); });
    // The captured inspector is also the connection's context object, so Qt drops the connection
    // when it is destroyed and the lambda never uses a dangling pointer.
    connect(nth, &LXNthTestViewController::preview_running_changed, ctest,
            [ctest](bool running) { ctest->set_command_enabled(!running); });
    Entries entries;
    entries.append({TOP_SEPARATOR, new LXOutlineSeparatorView});
    entries.append({NTH_WORD_TEST, nth});
    entries.append({TAGGER_SEPARATOR, new LXOutlineSeparatorView});
    entries.append({TAGGER, tagger});
    entries.append({CTEST_SEPARATOR, new LXOutlineSeparatorView});
    entries.append({CTEST, ctest});
    return entries;
}

QStringList LXSourceInspectorPane::horizontal_formats()
{
    return separated_column_formats({TOP_SEPARATOR, NTH_WORD_TEST, TAGGER_SEPARATOR, TAGGER, CTEST_SEPARATOR, CTEST});
}

QString LXSourceInspectorPane::vertical_format()
{
    // The names are spelled out here and must match the values of the constants.
    return QStringLiteral("V:|-(8)-[top_separator(1)]-[nth_word_test]-[tagger_"
                          "separator(1)]-[tagger]-"
                          "[ctest_separator(1)]-[ctest]-(>=0)-|");
}

void LXSourceInspectorPane::align_horizontical()
{
    add_constraints(QVariant(horizontal_formats()));
}

void LXSourceInspectorPane::align_vertical()
{
    add_constraints(vertical_format());
}
