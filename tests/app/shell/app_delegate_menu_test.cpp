/*
 * Checks the application's menus as plain descriptions: titles, commands and shortcuts against a
 * written table, commands against the objects that answer them, and titles against the German
 * strings and the manual pages. Small helpers flatten a menu into lists of strings, so that one
 * matcher compares a whole menu and a failure prints readable rows. A menu comes from buildMenu(),
 * which publishes it as platform::mainMenu(), or from AppDelegate::menu_description(), which takes
 * a bundle and so lets a test choose the application name and the build mode. The main menu, the
 * application delegate and the main bundle's language are shared by the whole process, so the
 * tests that change them put them back.
 */
#include "document/lx_kestro_document.hpp"
#include "info_bundle.hpp"
#include "platform/app/action_dispatch.hpp"
#include "platform/app/menu_description.hpp"
#include "platform/app/responder_chain.hpp"
#include "platform/foundation/bundle.hpp"
#include "preview/lx_preview_textview.hpp"
#include "preview/lx_preview_textview_controller.hpp"
#include "print/lx_export_responder.hpp"
#include "shell/app_delegate.hpp"
#include "shell/kestro_program.hpp"
#include "source_text/lx_source_text_view.hpp"
#include "source_text/lx_source_textview_controller.hpp"
#include "window/lx_editor_window.hpp"
#include "window/lx_kestro_window_controller.hpp"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gmock/gmock.h>

using platform::MenuDescription;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// One row per item: "title | action | Linux shortcut", "-" for a separator, "title >" for an
// entry that opens a submenu.
QStringList rows(const MenuDescription &menu)
{
    QStringList result;
    for (const platform::MenuItemDescription &item : menu.items) {
        if (item.separator) {
            result << QStringLiteral("-");
        } else if (item.submenu) {
            // A submenu gives one row and is not descended into; its own items need a separate
            // rows() call on it.
            result << item.title + QStringLiteral(" >");
        } else {
            // An item without a shortcut leaves the third field empty, so its row still ends in "
            // | ", as in "Revert to Saved | revertDocumentToSaved: | ".
            const QKeySequence keys = platform::keySequenceFor(item.key, item.modifiers);
            result << QStringLiteral("%1 | %2 | %3")
                          .arg(item.title, item.action, keys.toString(QKeySequence::PortableText));
        }
    }
    return result;
}

// The rows as a test writes them: the shortcut normalised through QKeySequence, so the order of
// the modifiers in the text does not matter.
QStringList expected(const QStringList &written)
{
    QStringList result;
    for (const QString &row : written) {
        // Empty parts are kept, so a row without a shortcut still has three. "Center |
        // alignCenter: | Ctrl+|" also splits into three, because its last bar has no spaces around
        // it.
        const QStringList parts = row.split(QStringLiteral(" | "));
        // Separators ("-") and submenu rows ("Font >") have a single part and are compared as
        // written.
        if (parts.size() != 3) {
            result << row;
            continue;
        }
        // Both sides have to pass through the same QKeySequence format: "Ctrl+Meta+C" in a table
        // comes out as "Meta+Ctrl+C", just as rows() writes it.
        const QKeySequence keys(parts[2], QKeySequence::PortableText);
        result << QStringLiteral("%1 | %2 | %3").arg(parts[0], parts[1], keys.toString(QKeySequence::PortableText));
    }
    return result;
}

// Separators are not skipped, so the positions in the list are those of the menu's items.
QStringList titles(const MenuDescription &menu)
{
    QStringList result;
    for (const platform::MenuItemDescription &item : menu.items)
        result << item.title;
    return result;
}

// googletest prints std::string as text, which it does not do for QString, so a failed match stays
// readable.
std::vector<std::string> std_strings(const QStringList &list)
{
    std::vector<std::string> result;
    for (const QString &text : list)
        result.push_back(text.toStdString());
    return result;
}

// Walks the menu depth first and appends to the caller's list. Duplicates stay in, such as
// addFontTrait: for both Bold and Italic, and the entry that opens a submenu adds no action of its
// own.
void collect_actions(const MenuDescription &menu, QStringList &actions)
{
    for (const platform::MenuItemDescription &item : menu.items) {
        if (item.submenu)
            collect_actions(*item.submenu, actions);
        else if (!item.separator)
            actions << item.action;
    }
}

class AppDelegateMenuTest : public testing::Test {
protected:
    // Runs while the delegate member is still alive, and keeps a menu built in one test from being
    // seen by the next.
    void TearDown() override { platform::setMainMenu(nullptr); }
    AppDelegate delegate;
};

TEST_F(AppDelegateMenuTest, MenusItemsAndLinuxShortcutsFollowTheTable)
{
    delegate.buildMenu();
    std::shared_ptr<MenuDescription> menu = platform::mainMenu();
    ASSERT_TRUE(menu);
    // Compares the pointers: the delegate and the platform must share one description, not hold
    // two equal ones.
    EXPECT_EQ(menu, delegate.main_menu());
    EXPECT_THAT(std_strings(titles(*menu)), ElementsAre("Kestro", "File", "Edit", "Format", "View", "Window", "Help"));

    // Each entry holds a top-level title and its rows in order. The order, the separators and the
    // ellipses all count, since whole lists are compared.
    const std::vector<std::pair<QString, QStringList>> table = {
        {"Kestro",
         {"About Kestro | orderFrontStandardAboutPanel: | ", "-", "Preferences | openPreferences: | Ctrl+,", "-",
          "Quit Kestro | terminate: | Ctrl+Q"}},
        {"File",
         {"New | newDocument: | Ctrl+N", "New from template… | open_template_window | Ctrl+Shift+N",
          "Open… | openDocument: | Ctrl+O", "-", "Close | performClose: | Ctrl+W", "Save… | saveDocument: | Ctrl+S",
          "Save As… | saveDocumentAs: | Ctrl+Shift+S", "Revert to Saved | revertDocumentToSaved: | ", "Export >", "-",
          "Page Setup… | runPageLayout: | Ctrl+Shift+P", "Print… | printDocument: | Ctrl+P"}},
        {"Edit",
         {"Undo | undo: | Ctrl+Z", "Redo | redo: | Ctrl+Shift+Z", "-", "Turn selection into gap | add_gap | Ctrl+G",
          "Remove all gaps | remove_all_gaps | Ctrl+Alt+G", "Show Source | show_source_from_menu | ",
          "Show Preview | show_preview_from_menu | Ctrl+R", "-", "Cut | cut: | Ctrl+X", "Copy | copy: | Ctrl+C",
          "Paste | paste: | Ctrl+V", "Paste and Match Style | pasteAsPlainText: | Ctrl+Alt+Shift+V",
          "Delete | delete: | ", "Select All | selectAll: | Ctrl+A"}},
        {"Format", {"Font >", "Text >"}},
        {"View",
         {"Show nth-test | show_nth_test | Ctrl+1", "Show tagger | show_tagger | Ctrl+2",
          "Show c-test | show_ctest | Ctrl+3", "Show gap setup | show_gap_setup | Ctrl+4",
          "Show hint setup | show_hint_setup | Ctrl+5", "Show task setup | show_task_setup | Ctrl+6"}},
        {"Window",
         {"Minimize | performMiniaturize: | Ctrl+M", "Zoom | performZoom: | ", "-",
          "Bring All To Front | arrangeInFront: | "}},
        {"Help", {"Kestro Help | open_help_url: | Ctrl+?", "Contact support | open_contact_url: | "}},
    };
    for (const auto &[title, written] : table) {
        SCOPED_TRACE(title.toStdString());
        std::shared_ptr<MenuDescription> submenu = menu->submenuWithTitle(title);
        // Ends the test here when the title is missing, before the null submenu is dereferenced.
        ASSERT_TRUE(submenu);
        EXPECT_EQ(submenu->title, title);
        EXPECT_THAT(std_strings(rows(*submenu)), ElementsAreArray(std_strings(expected(written))));
    }

    // The table shows the Format menu's children only as "Font >" and "Text >", so their items are
    // compared here.
    std::shared_ptr<MenuDescription> format = menu->submenuWithTitle("Format");
    EXPECT_THAT(std_strings(rows(*format->submenuWithTitle("Font"))),
                ElementsAreArray(
                    std_strings(expected({"Show Fonts | orderFrontFontPanel: | Ctrl+T", "Bold | addFontTrait: | Ctrl+B",
                                          "Italic | addFontTrait: | Ctrl+I", "Underline | underline: | Ctrl+U", "-",
                                          "Bigger | modifyFont: | Ctrl++", "Smaller | modifyFont: | Ctrl+-"}))));
    EXPECT_THAT(
        std_strings(rows(*format->submenuWithTitle("Text"))),
        ElementsAreArray(std_strings(expected(
            {"Align Left | alignLeft: | Ctrl+{", "Center | alignCenter: | Ctrl+|", "Justify | alignJustified: | ",
             "Align Right | alignRight: | Ctrl+}", "-", "Show Ruler | toggleRuler: | ",
             "Copy Ruler | copyRuler: | Ctrl+Meta+C", "Paste Ruler | pasteRuler: | Ctrl+Meta+V"}))));

    std::shared_ptr<MenuDescription> export_menu = menu->submenuWithTitle("File")->submenuWithTitle("Export");
    ASSERT_TRUE(export_menu);
    // These rows are already in the form rows() gives and have no shortcut to normalise, so they
    // skip expected().
    EXPECT_THAT(std_strings(rows(*export_menu)), ElementsAre("RTF … | exportRTF: | ", "Word … | export_docx | "));

    // Roles do not appear in the rows, so the table above would not notice a wrong one.
    EXPECT_EQ(menu->submenuWithTitle("Window")->role, MenuDescription::WindowsMenu);
    EXPECT_EQ(menu->submenuWithTitle("Help")->role, MenuDescription::HelpMenu);
    EXPECT_EQ(menu->submenuWithTitle("Edit")->role, MenuDescription::PlainMenu);
}

// The commands of the menus that no object answers, so that their items stay disabled: the program
// keeps no preferences of its own, and the preview shows no ruler.
const QStringList kAnsweredByNobody = {"openPreferences:", "toggleRuler:"};

// Every command of the menus (a development build's, with the Export menu) reaches an object of a
// document window's responder chain, with the keys in the editor or in the preview, as the program
// puts its pieces together: a renamed handler, table entry or slot leaves its item with nobody to
// answer. The program's own handlers (the window's and the document's command tables, the
// delegate's slots) answer a command once at most, and every entry of the tables is a command of
// the menus.
TEST_F(AppDelegateMenuTest, MenuCommandsAndCommandTablesMatch)
{
    // The development build mode brings in the Debug menu, so its commands are checked too.
    InfoBundle development("CFBundleName=Example\nLXBuildMode=development\n");
    std::shared_ptr<MenuDescription> menu = AppDelegate::menu_description(development.bundle());
    // Changes the description in place, so it has to come before the actions are collected.
    AppDelegate::add_export_menu(*menu);
    QStringList actions;
    collect_actions(*menu, actions);
    actions.removeDuplicates();

    // Lives on the stack, so the delegate registered on the next line has to be unregistered
    // before this function ends normally.
    KestroProgram program;
    platform::setApplicationDelegate(&program.delegate);
    program.interaction.newDocument();
    ASSERT_EQ(program.documents.documents().size(), 1U);
    auto *document = dynamic_cast<LXKestroDocument *>(program.documents.documents().front());
    // A failed cast of the document also leaves the controller null, so the one assertion below
    // covers both.
    auto *controller = document ? dynamic_cast<LXKestroWindowController *>(document->window_controller()) : nullptr;
    ASSERT_NE(controller, nullptr);
    QSet<QString> answered;
    // Adds to the set and never removes from it: a command counts as answered if it has a target
    // in at least one of the two passes, with the focus in the editor or in the preview.
    const auto take_answers = [&] {
        for (const QString &action : actions) {
            if (platform::targetForAction(action, controller->window()))
                answered.insert(action);
        }
    };
    controller->src_text_controller()->view()->setFocus();
    take_answers();
    // The view mode changes before the focus does, so that the second pass searches from the
    // preview as it is shown in use.
    controller->change_view_mode(LXViewMode::Preview);
    controller->preview_text_controller()->view()->setFocus();
    take_answers();
    document->close();
    // Objects given to deleteLater() normally wait for an event loop, which this test does not
    // run. Sending the deferred deletes now destroys them while the program is still there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform::setApplicationDelegate(nullptr);

    const auto &window_commands = LXKestroWindowController::commands();
    const auto &document_commands = LXExportResponder::commands();
    for (const QString &action : actions) {
        SCOPED_TRACE(action.toStdString());
        // Works both ways: a command that loses its handler fails, and so does one listed in
        // kAnsweredByNobody that gains one.
        EXPECT_EQ(answered.contains(action), !kAnsweredByNobody.contains(action));
        // Counts the program's own handlers, one for each source that claims the command. Zero is
        // allowed, because another object of the chain, or nobody, may be the one to answer; two
        // would make the target depend on the order of the chain.
        const int owners = int(window_commands.answers(action)) + int(document_commands.answers(action)) +
                           int(platform::respondsToAction(&program.delegate, action));
        EXPECT_LE(owners, 1);
    }
    // The reverse check: an entry that no menu item sends, for example after an action was renamed
    // only in the menu, fails here.
    for (const QString &selector : window_commands.selectors() + document_commands.selectors()) {
        SCOPED_TRACE(selector.toStdString());
        EXPECT_TRUE(actions.contains(selector));
    }
}

TEST_F(AppDelegateMenuTest, DebugMenuOnlyInDevelopmentBuildsAndFourth)
{
    const QStringList seven = {"Example", "File", "Edit", "Format", "View", "Window", "Help"};
    const QStringList eight = {"Example", "File", "Edit", "Debug", "Format", "View", "Window", "Help"};
    // The build mode has to match exactly: a missing key, another case ("Development") and a
    // longer word ("developments") all give the seven menus without Debug.
    const std::vector<std::pair<QString, QStringList>> cases = {
        {"", seven},
        {"LXBuildMode=release\n", seven},
        {"LXBuildMode=Development\n", seven},
        {"LXBuildMode=developments\n", seven},
        {"LXBuildMode=development\n", eight},
    };
    for (const auto &[info, expected_titles] : cases) {
        SCOPED_TRACE(info.toStdString());
        InfoBundle bundle("CFBundleName=Example\n" + info);
        std::shared_ptr<MenuDescription> menu = AppDelegate::menu_description(bundle.bundle());
        EXPECT_THAT(std_strings(titles(*menu)), ElementsAreArray(std_strings(expected_titles)));
    }

    InfoBundle development("CFBundleName=Example\nLXBuildMode=development\n");
    std::shared_ptr<MenuDescription> debug =
        AppDelegate::menu_description(development.bundle())->submenuWithTitle("Debug");
    ASSERT_TRUE(debug);
    EXPECT_THAT(
        std_strings(rows(*debug)),
        ElementsAreArray(std_strings(expected(
            {"Debug Views | debug_views | ", "Debug SourceTextView | debug_src_text_view | ", "-",
             "Add Debug Text | add_debug_text | ", "Add Debug Text - de | add_debug_text_de | ",
             "Add Debug Text - en | add_debug_text_en | ", "Add Numbered Debug Text | add_numbered_debug_text | Ctrl+D",
             "Add Paragraph Debug Text | add_paragraphs_debug_text | ", "Add MC Debug Text | add_mc_debug_text | ", "-",
             "Log Caret Position | debugLogCaretPosition | "}))));
}

TEST_F(AppDelegateMenuTest, ApplicationNameFillsTheFormatTitlesAndNamesTheApplicationMenu)
{
    InfoBundle bundle("CFBundleName=Example\n");
    std::shared_ptr<MenuDescription> menu = AppDelegate::menu_description(bundle.bundle());
    ASSERT_FALSE(menu->items.empty());
    EXPECT_EQ(menu->items.front().title, "Example");
    std::shared_ptr<MenuDescription> application = menu->items.front().submenu;
    EXPECT_EQ(application->title, "Example");
    EXPECT_EQ(application->indexOfItemWithTitle("About Example"), 0);
    // Only the presence of the item is checked; its position is covered by the table test.
    EXPECT_GE(application->indexOfItemWithTitle("Quit Example"), 0);
    EXPECT_EQ(menu->submenuWithTitle("Help")->indexOfItemWithTitle("Example Help"), 0);
    // The application name is never looked up in the string table.
    InfoBundle named_like_a_title("CFBundleName=Edit\n");
    EXPECT_EQ(AppDelegate::menu_description(named_like_a_title.bundle())->items.front().title, "Edit");
}

// Every title has its German text; the few that read the same in German are named here.
TEST_F(AppDelegateMenuTest, EveryTitleHasAGermanTranslation)
{
    platform::Bundle &bundle = platform::Bundle::main();
    // Titles are translated while a menu is built, so the language is set before both German menus
    // are made. They keep their German titles after the language is reset below.
    bundle.setLanguage(QStringLiteral("de"));
    InfoBundle development("CFBundleName=Example\nLXBuildMode=development\n");
    delegate.buildMenu();
    std::shared_ptr<MenuDescription> german = platform::mainMenu();
    std::shared_ptr<MenuDescription> german_debug = AppDelegate::menu_description(development.bundle());
    bundle.setLanguage(QString());

    // A title that reads the same in both languages has to be added here, or the comparison
    // reports it as untranslated.
    const QStringList same_in_german = {"Kestro", "Example", "Format", "Text", "Debug", "RTF …", "Word …"};
    // A std::function, because the lambda calls itself by name for submenus.
    const std::function<void(const MenuDescription &, const MenuDescription &)> compare =
        [&](const MenuDescription &english, const MenuDescription &translated) {
            // Items are paired by index, so the sizes must agree first. A failed ASSERT leaves
            // only this call of the lambda; the menus around it are still compared.
            ASSERT_EQ(english.items.size(), translated.items.size());
            for (size_t i = 0; i < english.items.size(); ++i) {
                const auto &item = english.items[i];
                if (item.separator)
                    continue;
                if (!same_in_german.contains(item.title))
                    EXPECT_NE(translated.items[i].title, item.title) << "untranslated: " << item.title.toStdString();
                if (item.submenu)
                    compare(*item.submenu, *translated.items[i].submenu);
            }
        };
    delegate.buildMenu();
    compare(*platform::mainMenu(), *german);
    compare(*AppDelegate::menu_description(development.bundle()), *german_debug);
    // Separators count in the index: New, New from template, Open, separator, Close and Save take
    // 0 to 5, so Save As is 6.
    EXPECT_EQ(german->submenuWithTitle("Datei")->indexOfItemWithTitle("Speichern unter…"), 6);
    EXPECT_EQ(german->submenuWithTitle("Hilfe")->indexOfItemWithTitle("Kestro-Hilfe"), 0);
}

// "Show …" (or "…" alone) in the Help stands for the items of a menu that begin so, unless an item
// is titled so itself ("RTF …").
bool is_family(const QString &named, const MenuDescription &menu)
{
    // An exact title wins: "Save…" in the File menu is an item of its own and gets the full check
    // of name and key.
    if (!named.endsWith(u'…') || menu.indexOfItemWithTitle(named) >= 0)
        return false;
    // "Show …" becomes "Show", which begins "Show tagger". A lone "…" leaves an empty beginning,
    // which every title matches, so separators have to be excluded below.
    const QString begins = named.chopped(1).trimmed();
    return std::any_of(menu.items.begin(), menu.items.end(), [&](const platform::MenuItemDescription &item) {
        return !item.separator && item.title.startsWith(begins);
    });
}

// The Help's table of commands names each by its menu path in the menus' own words, with the
// menus' own keys: "Edit ▸ Undo, Redo" with "Ctrl+Z, Ctrl+Shift+Z" names two items of the Edit menu.
TEST_F(AppDelegateMenuTest, TheHelpNamesEachCommandAsTheMenusDo)
{
    platform::Bundle &bundle = platform::Bundle::main();
    for (const char *language : {"en", "de"}) {
        SCOPED_TRACE(language);
        bundle.setLanguage(QString::fromLatin1(language));
        delegate.buildMenu();
        const std::shared_ptr<MenuDescription> menu = platform::mainMenu();
        QFile page(bundle.pathForResource(QStringLiteral("manual_") + language, "html", "help"));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        // Takes only table rows whose first cell holds a menu path with "▸" and whose first two
        // cells contain no nested markup; other rows of the page are passed over.
        static const QRegularExpression row(QStringLiteral("<tr><td>([^<]+ ▸ [^<]+)</td><td>([^<]*)</td>"));
        int named = 0;
        for (auto rows = row.globalMatch(html); rows.hasNext();) {
            const QRegularExpressionMatch match = rows.next();
            // "Format ▸ Font ▸ Bold, Italic" gives the path Format, Font and the items Bold and
            // Italic. takeLast() removes the item list, so that only menus are left to walk.
            QStringList path = match.captured(1).split(QStringLiteral(" ▸ "));
            const QStringList items = path.takeLast().split(QStringLiteral(", "));
            std::shared_ptr<MenuDescription> submenu = menu;
            for (const QString &title : path) {
                submenu = submenu ? submenu->submenuWithTitle(title) : nullptr;
                ASSERT_TRUE(submenu) << "no menu " << title.toStdString();
            }
            // Splitting an empty cell would give one empty key, and the first item would then be
            // compared with it. An empty list means that the row states no keys.
            const QStringList keys = match.captured(2).isEmpty() ? QStringList() : match.captured(2).split(", ");
            for (qsizetype i = 0; i < items.size(); ++i) {
                // A family is skipped together with the key at its position, so the items after it
                // still line up with their own keys.
                if (is_family(items[i], *submenu))
                    continue;
                const int index = submenu->indexOfItemWithTitle(items[i]);
                ASSERT_GE(index, 0) << "no item " << items[i].toStdString() << " in " << submenu->title.toStdString();
                const platform::MenuItemDescription &item = submenu->items[size_t(index)];
                // Uses the native text, the form shown to users, where the tables above use the
                // portable one.
                const QString shown =
                    platform::keySequenceFor(item.key, item.modifiers).toString(QKeySequence::NativeText);
                // Keys are paired with items by position; items beyond the last key are checked by
                // name only.
                if (i < keys.size())
                    EXPECT_EQ(keys[i], shown) << items[i].toStdString();
                ++named;
            }
        }
        // Counted per language. Without this minimum, a page whose markup no longer fits the
        // pattern would yield no rows and pass unchecked.
        EXPECT_GE(named, 10);
    }
    bundle.setLanguage(QString());
}

}  // namespace
