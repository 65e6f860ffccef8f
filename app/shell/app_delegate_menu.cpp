// The menu bar, described once at launch; every document window makes its own menu bar from it.
//
// Every title is localised, the application menu's own title apart (the application's name as
// the bundle gives it); the four titles with "%@" are localised first and then filled with that
// name. The desktop items that mean nothing here (Services, Hide, Hide Others, Show All) are left
// out, and "Save As…" is added after "Save…". The Debug menu is there only in development builds.
// The Format menu's items are answered by the preview while it has the focus; Bold and Italic,
// Bigger and Smaller, share an action each and carry the tag that says which one they are.

#include "shell/app_delegate.hpp"

#include "modules/lx_edit_menu.hpp"
#include "platform/app/menu_description.hpp"
#include "platform/foundation/bundle.hpp"
#include "preview/lx_preview_textview.hpp"

namespace {

using platform::CommandKey;
using platform::ControlKey;
using platform::MenuDescription;
using platform::OptionKey;
using platform::ShiftKey;

using Fill = std::function<void(MenuDescription &menu)>;

// The fill function runs before this returns and is not kept, so callers may pass lambdas that
// capture their locals by reference. An empty function gives a menu without items.
std::shared_ptr<MenuDescription> create_menu(const QString &title, const Fill &fill)
{
    auto menu = std::make_shared<MenuDescription>(title);
    if (fill)
        fill(*menu);
    return menu;
}

// Returns the menu it has just attached, so that the caller can still set its role, as is done for
// Window and Help. Menus that belong below another menu, such as Font, are made with create_menu
// instead.
std::shared_ptr<MenuDescription> add_menu(MenuDescription &main_menu, const QString &title, const Fill &fill)
{
    auto menu = create_menu(title, fill);
    main_menu.addSubmenu(menu);
    return menu;
}

void fill_application_menu(MenuDescription &menu, const QString &name)
{
    menu.addItem(loc_str("About %@", name), QStringLiteral("orderFrontStandardAboutPanel:"), {});
    menu.addSeparator();
    menu.addItem(loc_str("Preferences"), QStringLiteral("openPreferences:"), QStringLiteral(","));
    menu.addSeparator();
    menu.addItem(loc_str("Quit %@", name), QStringLiteral("terminate:"), QStringLiteral("q"));
}

void fill_file_menu(MenuDescription &menu)
{
    menu.addItem(loc_str("New"), QStringLiteral("newDocument:"), QStringLiteral("n"));
    // New uses the key "n" too, so Shift is what tells the two apart. The assignment replaces the
    // item's whole modifier set, which is why CommandKey has to be named again beside ShiftKey.
    menu.addItem(loc_str("New from template…"), QStringLiteral("open_template_window"), QStringLiteral("n")).modifiers =
        CommandKey | ShiftKey;
    menu.addItem(loc_str("Open…"), QStringLiteral("openDocument:"), QStringLiteral("o"));
    menu.addSeparator();
    menu.addItem(loc_str("Close"), QStringLiteral("performClose:"), QStringLiteral("w"));
    menu.addItem(loc_str("Save…"), QStringLiteral("saveDocument:"), QStringLiteral("s"));
    // The capital S separates this key from the small s of "Save…", as P and p do for Page Setup
    // and Print below.
    menu.addItem(loc_str("Save As…"), QStringLiteral("saveDocumentAs:"), QStringLiteral("S"));
    // add_export_menu looks this item up by its localised title to find the place for Export. A
    // changed title has to be changed there as well, or the Export entry silently stays away.
    menu.addItem(loc_str("Revert to Saved"), QStringLiteral("revertDocumentToSaved:"), {});
    menu.addSeparator();
    menu.addItem(loc_str("Page Setup…"), QStringLiteral("runPageLayout:"), QStringLiteral("P"));
    menu.addItem(loc_str("Print…"), QStringLiteral("printDocument:"), QStringLiteral("p"));
}

// The actions are plain strings that match command names such as add_debug_text. The compiler does
// not compare them with the methods, so renaming a command means changing its string here too.
void fill_debug_menu(MenuDescription &menu)
{
    menu.addItem(loc_str("Debug Views"), QStringLiteral("debug_views"), {});
    menu.addItem(loc_str("Debug SourceTextView"), QStringLiteral("debug_src_text_view"), {});
    menu.addSeparator();
    menu.addItem(loc_str("Add Debug Text"), QStringLiteral("add_debug_text"), {});
    menu.addItem(loc_str("Add Debug Text - de"), QStringLiteral("add_debug_text_de"), {});
    menu.addItem(loc_str("Add Debug Text - en"), QStringLiteral("add_debug_text_en"), {});
    menu.addItem(loc_str("Add Numbered Debug Text"), QStringLiteral("add_numbered_debug_text"), QStringLiteral("d"));
    menu.addItem(loc_str("Add Paragraph Debug Text"), QStringLiteral("add_paragraphs_debug_text"), {});
    menu.addItem(loc_str("Add MC Debug Text"), QStringLiteral("add_mc_debug_text"), {});
    menu.addSeparator();
    menu.addItem(loc_str("Log Caret Position"), QStringLiteral("debugLogCaretPosition"), {});
}

void fill_font_menu(MenuDescription &menu)
{
    menu.addItem(loc_str("Show Fonts"), QStringLiteral("orderFrontFontPanel:"), QStringLiteral("t"));
    // The tag values come from LXPreviewTextview itself, so that the menu and the view that
    // answers the action use the same numbers.
    menu.addItem(loc_str("Bold"), QStringLiteral("addFontTrait:"), QStringLiteral("b")).tag =
        LXPreviewTextview::BOLD_TRAIT;
    menu.addItem(loc_str("Italic"), QStringLiteral("addFontTrait:"), QStringLiteral("i")).tag =
        LXPreviewTextview::ITALIC_TRAIT;
    menu.addItem(loc_str("Underline"), QStringLiteral("underline:"), QStringLiteral("u"));
    menu.addSeparator();
    menu.addItem(loc_str("Bigger"), QStringLiteral("modifyFont:"), QStringLiteral("+")).tag =
        LXPreviewTextview::SIZE_UP;
    menu.addItem(loc_str("Smaller"), QStringLiteral("modifyFont:"), QStringLiteral("-")).tag =
        LXPreviewTextview::SIZE_DOWN;
}

void fill_text_menu(MenuDescription &menu)
{
    menu.addItem(loc_str("Align Left"), QStringLiteral("alignLeft:"), QStringLiteral("{"));
    menu.addItem(loc_str("Center"), QStringLiteral("alignCenter:"), QStringLiteral("|"));
    menu.addItem(loc_str("Justify"), QStringLiteral("alignJustified:"), {});
    menu.addItem(loc_str("Align Right"), QStringLiteral("alignRight:"), QStringLiteral("}"));
    menu.addSeparator();
    menu.addItem(loc_str("Show Ruler"), QStringLiteral("toggleRuler:"), {});
    menu.addItem(loc_str("Copy Ruler"), QStringLiteral("copyRuler:"), QStringLiteral("c")).modifiers =
        CommandKey | ControlKey;
    menu.addItem(loc_str("Paste Ruler"), QStringLiteral("pasteRuler:"), QStringLiteral("v")).modifiers =
        CommandKey | ControlKey;
}

// The keys follow the two inspector panes: 1 to 3 open inspectors of the source pane, 4 to 6 those
// of the preview pane. Key 3, for example, brings the window into the source mode, key 4 into the
// preview.
void fill_view_menu(MenuDescription &menu)
{
    menu.addItem(loc_str("Show nth-test"), QStringLiteral("show_nth_test"), QStringLiteral("1"));
    menu.addItem(loc_str("Show tagger"), QStringLiteral("show_tagger"), QStringLiteral("2"));
    menu.addItem(loc_str("Show c-test"), QStringLiteral("show_ctest"), QStringLiteral("3"));
    menu.addItem(loc_str("Show gap setup"), QStringLiteral("show_gap_setup"), QStringLiteral("4"));
    menu.addItem(loc_str("Show hint setup"), QStringLiteral("show_hint_setup"), QStringLiteral("5"));
    menu.addItem(loc_str("Show task setup"), QStringLiteral("show_task_setup"), QStringLiteral("6"));
}

void fill_window_menu(MenuDescription &menu)
{
    menu.addItem(loc_str("Minimize"), QStringLiteral("performMiniaturize:"), QStringLiteral("m"));
    menu.addItem(loc_str("Zoom"), QStringLiteral("performZoom:"), {});
    menu.addSeparator();
    menu.addItem(loc_str("Bring All To Front"), QStringLiteral("arrangeInFront:"), {});
}

// The help window builds its title from the same "%@ Help" text, so one translation serves both;
// with the name "Kestro" it reads "Kestro Help".
void fill_help_menu(MenuDescription &menu, const QString &name)
{
    menu.addItem(loc_str("%@ Help", name), QStringLiteral("open_help_url:"), QStringLiteral("?"));
    menu.addItem(loc_str("Contact support"), QStringLiteral("open_contact_url:"), {});
}

}  // namespace

// The order of the add_menu calls is the order in which the menus are added to the bar. The Export
// entry is not part of this description; buildMenu adds it after installing.
std::shared_ptr<MenuDescription> AppDelegate::menu_description(const platform::Bundle &bundle)
{
    auto main_menu = std::make_shared<MenuDescription>();
    // A bundle without this entry gives an empty string, and the titles built from the name then
    // lack it.
    const QString name = bundle.infoValue(QStringLiteral("CFBundleName")).toString();

    add_menu(*main_menu, name, [&](MenuDescription &menu) { fill_application_menu(menu, name); });
    // The leading :: picks the free function; inside a member function a class member of the same
    // name would be found first.
    add_menu(*main_menu, ::loc_str("File"), fill_file_menu);
    add_menu(*main_menu, ::loc_str("Edit"), LXEditMenu::fill);
    const QVariant build_mode = bundle.infoValue(QStringLiteral("LXBuildMode"));
    // The comparison is exact and case-sensitive: a missing entry or "Development" gives no Debug
    // menu.
    if (build_mode.isValid() && build_mode.toString() == QLatin1String("development"))
        add_menu(*main_menu, ::loc_str("Debug"), fill_debug_menu);

    // Made before Format, whose fill function refers to both by reference and runs within the
    // add_menu call.
    auto font = create_menu(::loc_str("Font"), fill_font_menu);
    auto text = create_menu(::loc_str("Text"), fill_text_menu);
    add_menu(*main_menu, ::loc_str("Format"), [&](MenuDescription &menu) {
        menu.addSubmenu(font);
        menu.addSubmenu(text);
    });
    add_menu(*main_menu, ::loc_str("View"), fill_view_menu);
    add_menu(*main_menu, ::loc_str("Window"), fill_window_menu)->role = MenuDescription::WindowsMenu;
    add_menu(*main_menu, ::loc_str("Help"), [&](MenuDescription &menu) { fill_help_menu(menu, name); })->role =
        MenuDescription::HelpMenu;
    return main_menu;
}

// Works on a menu bar that is already built and finds its place by localised titles, so the texts
// must be in the same language as when the bar was described. If File or "Revert to Saved" is not
// found, the bar stays as it was and the new submenu is dropped.
void AppDelegate::add_export_menu(MenuDescription &main_menu)
{
    auto export_menu = create_menu(::loc_str("Export"), [](MenuDescription &menu) {
        menu.addItem(::loc_str("RTF …"), QStringLiteral("exportRTF:"), {});
        menu.addItem(::loc_str("Word …"), QStringLiteral("export_docx"), {});
    });
    std::shared_ptr<MenuDescription> file_menu = main_menu.submenuWithTitle(::loc_str("File"));
    if (!file_menu)
        return;
    // A negative index means not found. With the item at index 7, Export goes in at 8 and what
    // followed moves down by one.
    const int revert = file_menu->indexOfItemWithTitle(::loc_str("Revert to Saved"));
    if (revert < 0)
        return;
    // The submenu needs an entry of its own because it is placed by position; the entry takes its
    // title from the submenu so that the two cannot differ.
    platform::MenuItemDescription entry;
    entry.title = export_menu->title;
    entry.submenu = export_menu;
    file_menu->insertItem(std::move(entry), revert + 1);
}

// Describes, installs, then extends, in that order, since Export is added to whatever
// platform::mainMenu() reports as installed. Every run starts from a new description, so a
// repeated run does not put a second Export into the same menu.
void AppDelegate::buildMenu()
{
    main_menu_ = menu_description(platform::Bundle::main());
    platform::setMainMenu(main_menu_);
    // The Export entry joins the installed menu, after "Revert to Saved".
    if (std::shared_ptr<MenuDescription> installed = platform::mainMenu())
        add_export_menu(*installed);
}
