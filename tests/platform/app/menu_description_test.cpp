/*
 * Checks how a key equivalent and its modifier flags become a Qt key sequence, and how a menu
 * description finds and inserts items by title. The first test runs a table of keys through
 * keySequenceFor(); the second builds a small File menu and follows the positions of its items as
 * more are inserted.
 */
#include "platform/app/menu_description.hpp"

#include <gtest/gtest.h>

namespace {

using platform::CommandKey;
using platform::ControlKey;
using platform::OptionKey;
using platform::ShiftKey;

// One key equivalent and the keys expected for it. The case of the key matters, and the modifiers
// are flags joined by "|".
struct KeyCase {
    const char *key;
    int modifiers;
    Qt::KeyboardModifiers linuxModifiers;
    Qt::Key linuxKey;
};

}  // namespace

// Every key equivalent of the program's menus, with the modifiers it is given there.
TEST(KeySequenceFor, MapsEveryKeyOfTheMenusToItsLinuxKeys)
{
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    const Qt::KeyboardModifiers meta = Qt::MetaModifier;
    // CommandKey becomes Ctrl, OptionKey Alt and ControlKey Meta. Shift comes either from
    // ShiftKey, as with "n", or from a capital letter, as with "P", which needs no flag. Signs
    // such as "{" and "?" get no Shift of their own.
    const KeyCase cases[] = {
        {",", CommandKey, ctrl, Qt::Key_Comma},
        {"h", CommandKey, ctrl, Qt::Key_H},
        {"H", CommandKey | OptionKey, ctrl | alt | shift, Qt::Key_H},
        {"q", CommandKey, ctrl, Qt::Key_Q},
        {"n", CommandKey, ctrl, Qt::Key_N},
        {"n", CommandKey | ShiftKey, ctrl | shift, Qt::Key_N},
        {"o", CommandKey, ctrl, Qt::Key_O},
        {"w", CommandKey, ctrl, Qt::Key_W},
        {"s", CommandKey, ctrl, Qt::Key_S},
        {"P", CommandKey, ctrl | shift, Qt::Key_P},
        {"p", CommandKey, ctrl, Qt::Key_P},
        {"z", CommandKey, ctrl, Qt::Key_Z},
        {"Z", CommandKey, ctrl | shift, Qt::Key_Z},
        {"g", CommandKey, ctrl, Qt::Key_G},
        {"g", CommandKey | OptionKey, ctrl | alt, Qt::Key_G},
        {"r", CommandKey, ctrl, Qt::Key_R},
        {"x", CommandKey, ctrl, Qt::Key_X},
        {"c", CommandKey, ctrl, Qt::Key_C},
        {"v", CommandKey, ctrl, Qt::Key_V},
        {"V", CommandKey | OptionKey, ctrl | alt | shift, Qt::Key_V},
        {"a", CommandKey, ctrl, Qt::Key_A},
        {"t", CommandKey, ctrl, Qt::Key_T},
        {"b", CommandKey, ctrl, Qt::Key_B},
        {"i", CommandKey, ctrl, Qt::Key_I},
        {"u", CommandKey, ctrl, Qt::Key_U},
        {"+", CommandKey, ctrl, Qt::Key_Plus},
        {"-", CommandKey, ctrl, Qt::Key_Minus},
        {"{", CommandKey, ctrl, Qt::Key_BraceLeft},
        {"|", CommandKey, ctrl, Qt::Key_Bar},
        {"}", CommandKey, ctrl, Qt::Key_BraceRight},
        {"c", CommandKey | ControlKey, ctrl | meta, Qt::Key_C},
        {"v", CommandKey | ControlKey, ctrl | meta, Qt::Key_V},
        {"1", CommandKey, ctrl, Qt::Key_1},
        {"2", CommandKey, ctrl, Qt::Key_2},
        {"3", CommandKey, ctrl, Qt::Key_3},
        {"4", CommandKey, ctrl, Qt::Key_4},
        {"5", CommandKey, ctrl, Qt::Key_5},
        {"6", CommandKey, ctrl, Qt::Key_6},
        {"m", CommandKey, ctrl, Qt::Key_M},
        {"?", CommandKey, ctrl, Qt::Key_Question},
        {"d", CommandKey, ctrl, Qt::Key_D},
    };
    for (const KeyCase &c : cases) {
        // The sequences are compared whole, so a modifier too many fails just as a missing one
        // does.
        const QKeySequence expected(QKeyCombination(c.linuxModifiers, c.linuxKey));
        const QKeySequence mapped = platform::keySequenceFor(QString::fromUtf8(c.key), c.modifiers);
        EXPECT_EQ(mapped, expected) << c.key << " " << c.modifiers << ": got "
                                    << mapped.toString(QKeySequence::PortableText).toStdString() << ", expected "
                                    << expected.toString(QKeySequence::PortableText).toStdString();
    }
    // Without a key there is no sequence at all, not one of Ctrl alone.
    EXPECT_TRUE(platform::keySequenceFor("", CommandKey).isEmpty());
}

TEST(MenuDescription, FindsAndInsertsItemsByTitle)
{
    platform::MenuDescription file("File");
    file.addItem("New", "newDocument:", "n");
    file.addItem("Revert to Saved", "revertDocumentToSaved:", "");
    file.addSeparator();
    file.addItem("Print…", "printDocument:", "p");
    auto exportMenu = std::make_shared<platform::MenuDescription>("Export");
    exportMenu->addItem("RTF …", "exportRTF:", "");

    // An entry goes right after a named item, as the Export entry follows "Revert to Saved".
    platform::MenuItemDescription entry;
    entry.title = exportMenu->title;
    entry.submenu = exportMenu;
    // "Revert to Saved" is item 1, so the entry becomes item 2; the separator moves to 3 and
    // "Print…" to 4.
    file.insertItem(entry, file.indexOfItemWithTitle("Revert to Saved") + 1);

    // Fatal on purpose, as the lines below index into the items.
    ASSERT_EQ(file.items.size(), 5u);
    EXPECT_EQ(file.indexOfItemWithTitle("Export"), 2);
    EXPECT_TRUE(file.items[3].separator);
    // Compares pointers: the very submenu put in comes back, not a copy.
    EXPECT_EQ(file.submenuWithTitle("Export"), exportMenu);
    // "New" exists but has no submenu, which gives null.
    EXPECT_EQ(file.submenuWithTitle("New"), nullptr);
    // A caller that adds 1 to this result gets 0, the front of the menu, when the title is
    // missing.
    EXPECT_EQ(file.indexOfItemWithTitle("Missing"), -1);
    // addItem() was given no modifiers, so the item has the default.
    EXPECT_EQ(file.items[0].modifiers, CommandKey);

    // An index out of range appends.
    file.insertItem(platform::MenuItemDescription::separatorItem(), 99);
    EXPECT_TRUE(file.items.back().separator);
}
