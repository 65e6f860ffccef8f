// The two inspector panes as a teacher sees them, in English and in German: a picture of each
// mode's pane written under the build tree, and the German panes, statistics panel and mode switch
// checked for English left over.

#include "../window/window_test_support.hpp"
#include "grabbed_picture.hpp"

#include "platform/foundation/bundle.hpp"
#include "sidebar/lx_counter_view.hpp"
#include "sidebar/lx_sidebar_scroll_view.hpp"
#include "sidebar/lx_sidebar_view.hpp"
#include "sidebar/lx_sidebar_viewmode_view.hpp"
#include "window/lx_editor_window.hpp"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QXmlStreamReader>
#include <algorithm>
#include <gtest/gtest.h>

using namespace window_test;

namespace {

const QString kText = QStringLiteral("Der _Hund_ lief über die _Wiese_. Er sah die Vögel.");

// Sets the language for the scope and puts back the one before.
class LanguageScope {
public:
    explicit LanguageScope(const QString &language) : previous_(platform::Bundle::main().language())
    {
        platform::Bundle::main().setLanguage(language);
    }
    ~LanguageScope() { platform::Bundle::main().setLanguage(previous_); }

private:
    QString previous_;
};

// Every text a pane shows or says: captions, button titles, menu entries, tool tips and the names
// read out by assistive technology, each with where it came from, in the pane's child order.
QList<std::pair<QString, QString>> pane_texts(QWidget *pane)
{
    QList<std::pair<QString, QString>> texts;
    const auto add = [&texts](QWidget *widget, const char *what, const QString &text) {
        texts.append({QStringLiteral("%1 %2 %3")
                          .arg(widget->metaObject()->className(), widget->objectName(), QString::fromLatin1(what)),
                      text});
    };
    for (QWidget *widget : pane->findChildren<QWidget *>()) {
        // The statistics show figures as the editor sends them ("0.05 min"), not texts of their own.
        if (widget->objectName() == u"value_label")
            continue;
        if (auto *label = qobject_cast<QLabel *>(widget))
            add(widget, "text", label->text());
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            add(widget, "title", button->text());
        if (auto *popup = qobject_cast<QComboBox *>(widget)) {
            for (int i = 0; i < popup->count(); ++i)
                add(widget, "item", popup->itemText(i));
        }
        if (auto *field = qobject_cast<QLineEdit *>(widget))
            add(widget, "placeholder", field->placeholderText());
        add(widget, "tool tip", widget->toolTip());
        add(widget, "accessible name", widget->accessibleName());
    }
    return texts;
}

struct PaneTexts {
    QList<std::pair<QString, QString>> source;
    QList<std::pair<QString, QString>> preview;
    QList<std::pair<QString, QString>> sidebar;  // the statistics panel and the mode switch
};

// Opens a window in the language, writes a picture of each mode's pane and reads their texts.
PaneTexts shoot_panes(const QString &language)
{
    LanguageScope language_scope(language);
    DelegateScope delegate_scope;
    MainMenuScope menu_scope;
    WindowedDocument made(kText, &delegate_scope.delegate);
    LXEditorWindow *window = made.controller->window();
    window->resize(1200, 800);
    window->content_view()->layout()->activate();
    LXSidebarScrollView *scroll = made.controller->sidebar_view()->side_scroll();

    PaneTexts texts;
    texts.sidebar = pane_texts(made.controller->sidebar_view()->counter()) +
                    pane_texts(made.controller->sidebar_view()->viewmode_control());
    for (const LXViewMode mode : {LXViewMode::Source, LXViewMode::Preview}) {
        made.controller->change_view_mode(mode);
        QCoreApplication::processEvents();
        QWidget *pane = scroll->shown_pane();
        if (pane->layout())
            pane->layout()->activate();
        const bool source = mode == LXViewMode::Source;
        picture::grab(pane, QStringLiteral("pane-%1-%2").arg(source ? "source" : "preview", language));
        (source ? texts.source : texts.preview) = pane_texts(pane);
    }
    return texts;
}

// A text that reads the same in both languages and is still no English left over: empty, numbers
// and signs, names made of a setting's key.
bool language_neutral(const QString &text)
{
    const bool no_letters = std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
    const bool setting_key = text.contains(u'_') && std::all_of(text.begin(), text.end(), [](QChar c) {
                                 return c == u'_' || (c.isLower() && c.unicode() < 128);
                             });
    return no_letters || setting_key;
}

// The German string table as shipped: English text to its German translation.
QHash<QString, QString> german_table()
{
    // The fixtures folder sits in the test tree, two levels under the repository.
    QFile file(QDir::cleanPath(QStringLiteral(KESTRO_FIXTURES "/../../resources/translations/kestro_de.ts")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(file.fileName());
    QHash<QString, QString> table;
    QXmlStreamReader xml(&file);
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"source")
            source = xml.readElementText();
        else if (xml.name() == u"translation")
            table.insert(source, xml.readElementText());
    }
    return table;
}

TEST(SidebarPanes, GermanPanesLeaveNoEnglishText)
{
    const QHash<QString, QString> table = german_table();
    ASSERT_FALSE(table.isEmpty());
    const PaneTexts english = shoot_panes(QStringLiteral("en"));
    const PaneTexts german = shoot_panes(QStringLiteral("de"));
    for (const auto &[en, de] :
         {std::pair{&english.source, &german.source}, std::pair{&english.preview, &german.preview},
          std::pair{&english.sidebar, &german.sidebar}}) {
        ASSERT_EQ(en->size(), de->size());
        EXPECT_GT(en->size(), 0);
        for (qsizetype i = 0; i < en->size(); ++i) {
            const QString &text = (*de)[i].second;
            if (language_neutral(text))
                continue;
            // An English text the table translates otherwise, or one that did not change although
            // the table does not say German writes it the same ("Verb").
            const bool untranslated_key = table.contains(text) && table.value(text) != text;
            const bool unchanged = text == (*en)[i].second && table.value(text) != text;
            EXPECT_FALSE(untranslated_key || unchanged)
                << "still English: " << (*de)[i].first.toStdString() << ": \"" << text.toStdString() << '"';
        }
    }
}

}  // namespace
