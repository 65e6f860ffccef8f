#pragma once
// The word-class tagger inspector of the source pane: a pop-up of five word classes and a "Mark"
// button that makes every word of the chosen class a gap, unless it already starts inside one.
// The work is the window's source editor's (one undoable step through the real tagger); the
// inspector only remembers the chosen class. It writes no setting and posts nothing: the stored
// "lang_tag" of the document's source settings gives the pop-up its first selection, and the
// class that "Mark" uses starts as the one the pop-up shows.

#include "inspectors/lx_kestro_inspector_view_controller.hpp"

#include <QVariantMap>

class LXPopUpButton;

class LanguageViewController : public LXKestroInspectorViewController {
    Q_OBJECT
public:
    static inline const QString LANG_TAG = QStringLiteral("lang_tag");
    static inline const QString BUTTON_PANE = QStringLiteral("ctest_button_pane");
    static inline const QString MARK_BUTTON = QStringLiteral("tag_words");

    // A word class: its pop-up tag and the tagger's name of it, which is also its English title.
    struct WordClass {
        int tag;
        QString lexical_class;
    };
    // Noun 1, Verb 2, Adverb 3, Pronoun 4, Adjective 5.
    static const QList<WordClass> &lang_data();
    // The tagger's name of the class of `tag`; empty for a tag no class has.
    static QString lexical_class_of(qint64 tag);

    explicit LanguageViewController(LXWindowControllerInterface *owner, QObject *parent = nullptr);

    QString ui_title() const override;

    // Turns the command's button on or off (off while an n-th word preview runs).
    void set_command_enabled(bool on) { set_button_pane_enabled(BUTTON_PANE, on); }

    // The pop-up's action: remembers the chosen class and returns its tag.
    Q_INVOKABLE qint64 tag_changed(QObject *sender);
    // "Mark": gaps every word of the remembered class in this window's editor. False when nothing
    // changed; without a window or source editor it does nothing and logs one line.
    Q_INVOKABLE bool gap_words();

    qint64 lang_tag_value() const { return lang_tag_value_; }
    LXPopUpButton *pop_up();

protected:
    QVariantList view_configs() override;
    void did_initialize() override;

private:
    QVariantMap lang_tag_conf();
    QVariantMap gap_words_button_conf();
    QVariantList lang_menu_items() const;
    void add_lang_tag_changed_handler();

    qint64 lang_tag_value_ = 1;
};
