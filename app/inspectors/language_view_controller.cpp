/*
 * Offers word classes in a pop-up and gaps the words of the chosen one through the window's source
 * editor. The stored setting only seeds the pop-up; once the controls exist, did_initialize()
 * copies the selection into the remembered tag, and tag_changed() updates it after each choice.
 * gap_words() turns that tag into the tagger's class name and hands it to the editor.
 */
#include "inspectors/language_view_controller.hpp"

#include "inspectors/lx_source_command_target.hpp"
#include "linguistics/lx_source_text_config.hpp"
#include "mosansview/model/lx_config_object.hpp"
#include "mosansview/view/lx_pop_up_button.hpp"
#include "source_text/lx_source_textview_controller.hpp"

const QList<LanguageViewController::WordClass> &LanguageViewController::lang_data()
{
    // Built once on the first call, so the returned reference stays valid. The tags are matched
    // against the stored setting: renumbering them would make an existing document select another
    // class.
    static const QList<WordClass> classes = {{1, QStringLiteral("Noun")},
                                             {2, QStringLiteral("Verb")},
                                             {3, QStringLiteral("Adverb")},
                                             {4, QStringLiteral("Pronoun")},
                                             {5, QStringLiteral("Adjective")}};
    return classes;
}

QString LanguageViewController::lexical_class_of(qint64 tag)
{
    for (const WordClass &word_class : lang_data()) {
        if (word_class.tag == tag)
            return word_class.lexical_class;
    }
    return {};
}

LanguageViewController::LanguageViewController(LXWindowControllerInterface *owner, QObject *parent)
    : LXKestroInspectorViewController(owner, parent)
{
}

QString LanguageViewController::ui_title() const
{
    return loc_str(QStringLiteral("Language Tagger"));
}

QVariantList LanguageViewController::view_configs()
{
    return {lang_tag_conf(), gap_words_button_conf()};
}

QVariantMap LanguageViewController::lang_tag_conf()
{
    const LXSourceTextConfig *settings = source_config();
    // With no settings or no stored entry the pop-up starts at tag 1, Noun. A stored tag is passed
    // on unchecked.
    const LXConfigObject *stored = settings ? settings->value_for_key(LANG_TAG) : nullptr;
    return {{"viewtype", "popupbutton"},
            {"var_title", LANG_TAG},
            {"ui_title", loc_str(QStringLiteral("Choose word type…"))},
            {"value", stored ? integer_of(stored->value()) : qint64(1)},
            {"action", "tag_changed:"},
            {"action_target", QVariant::fromValue<QObject *>(this)},
            {"options", lang_menu_items()}};
}

QVariantList LanguageViewController::lang_menu_items() const
{
    QVariantList items;
    // Only the title is localized; the tagger's name is looked up again from the tag, so a
    // translation never reaches the editor.
    for (const WordClass &word_class : lang_data())
        items.append(QVariantMap{{"ui_title", loc_str(word_class.lexical_class)}, {"tag", word_class.tag}});
    return items;
}

QVariantMap LanguageViewController::gap_words_button_conf()
{
    return one_button_pane_conf(BUTTON_PANE, MARK_BUTTON, loc_str(QStringLiteral("Mark")), "gap_words");
}

// Needs the pop-up to exist already. If it is missing, or its selected tag belongs to no class,
// the remembered tag becomes 1.
void LanguageViewController::did_initialize()
{
    // The class "Mark" uses is the one the pop-up shows, whatever the stored tag made it.
    if (LXPopUpButton *shown = pop_up(); shown && !lexical_class_of(shown->selected_tag()).isEmpty())
        lang_tag_value_ = shown->selected_tag();
    else
        lang_tag_value_ = 1;
    add_lang_tag_changed_handler();
}

LXPopUpButton *LanguageViewController::pop_up()
{
    return qobject_cast<LXPopUpButton *>(control(LANG_TAG));
}

// The pop-up is bound to nothing, so the class's own handling of a choice would only move the
// selection: this one sends the pop-up's action to the inspector instead.
void LanguageViewController::add_lang_tag_changed_handler()
{
    LXPopUpButton *shown = pop_up();
    if (!shown)
        return;
    // The lambda captures the very pop-up it is set on, not the inspector; sendAction() then leads
    // to tag_changed() through the configured target.
    shown->set_value_change_handler([shown] { shown->sendAction(); });
}

qint64 LanguageViewController::tag_changed(QObject *sender)
{
    const auto *chooser = qobject_cast<LXPopUpButton *>(sender);
    // A sender that is no pop-up, or a tag without a class, leaves the earlier choice standing:
    // after Verb, such a call still returns 2.
    if (chooser && !lexical_class_of(chooser->selected_tag()).isEmpty())
        lang_tag_value_ = chooser->selected_tag();
    return lang_tag_value_;
}

bool LanguageViewController::gap_words()
{
    LXSourceTextviewController *editor = source_editor_for_command(window_controller(), QStringLiteral("Mark"));
    if (!editor)
        return false;
    // The name is never empty here, because the remembered tag is either 1 or one that passed the
    // lookup.
    return editor->gap_all_for_tag(lexical_class_of(lang_tag_value_));
}
