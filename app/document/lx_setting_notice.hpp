#pragma once
// What the program says about a stored setting it could not use (see LXSettingMisfit): one
// sentence in the teacher's words, in the program's language and with its quotation marks. It
// names the pane of the sidebar, the control by its title there and the value now in use as the
// control shows it ("Hints: “Show hints” held 5, which is none of its choices; it is now set to
// “before text”."), never the setting's key or its model's class. Only a setting that no control
// shows is named by its key, since nothing else names it. Every sentence begins with the pane's
// name and ends with a full stop.
//
// The words are the inspectors' own texts (the same keys of the string table). The inspectors
// cannot be reached from here, so a test builds their panes and holds this table to them: each
// control's title and each choice's name.

#include <QList>
#include <QString>
#include <utility>

class LXConfigModel;
struct LXSettingMisfit;

class LXSettingNotice {
public:
    enum class Kind {
        Choice,     // a pop-up or a group of radio buttons: one of its choices
        Slider,     // a whole number from the slider's range
        CheckBox,   // ticked or not
        TextField,  // a text
        Internal,   // no control shows it
    };
    struct Control {
        Kind kind = Kind::Internal;
        QString pane;   // the pane's title (the English text, the string table's key)
        QString title;  // the control's title as the pane gives it (the same); the key for an internal one
        QList<std::pair<qint64, QString>> choices;  // a choice's tags and names (English)
    };

    // The control that shows the setting `key` of the model whose class is `model_class`.
    static Control control_of(const QString &model_class, const QString &key);
    // A title as the sentence quotes it: without a trailing ellipsis, colon or blank.
    static QString bare_title(const QString &title);

    // The sentence about `misfit`, a setting of `model`.
    static QString note(const LXConfigModel &model, const LXSettingMisfit &misfit);
};
