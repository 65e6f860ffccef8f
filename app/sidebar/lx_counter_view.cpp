/*
 * Builds a panel of named rows and writes statistics into them by key. The constructor makes the
 * rows, while their layout waits until the panel gets a parent. Incoming figures go through
 * set_item_value, which finds the row and passes the value to its label. Each row makes its two
 * labels on first use and finds them by name afterwards, so the labels themselves hold the shown
 * state.
 */
#include "sidebar/lx_counter_view.hpp"

#include "base/kestro_logging.hpp"
#include "mosansview/view/lx_view_config.hpp"

#include <QEvent>
#include <QLabel>

namespace {

const QString kLabel = QStringLiteral("label");
const QString kValueLabel = QStringLiteral("value_label");

}  // namespace

// ---- the panel ----

LXCounterView *LXCounterView::create()
{
    return new LXCounterView;
}

// The configuration and the rows are set up only after the mixin is active. No constraints are
// made here; event() does that.
LXCounterView::LXCounterView(QWidget *parent) : QWidget(parent)
{
    activate_mosa_mixin();
    resize(100, 18);
    set_view_config(LXViewConfig(QVariantMap{{QStringLiteral("var_title"), QStringLiteral("counter")}}));
    create_views();
}

// The keys name the rows and stay untranslated, while the labels are localised. vertical_format()
// spells out the same keys, so a new row has to be added in both places.
void LXCounterView::create_views()
{
    const std::pair<const char *, const char *> rows[] = {{"gaps", "Gaps"},
                                                          {"characters", "Characters"},
                                                          {"words", "Words"},
                                                          {"sentences", "Sentences"},
                                                          {"reading_time", "Reading time"}};
    for (const auto &[key, label] : rows) {
        const QString name = QString::fromLatin1(key);
        add_contained_subview(LXCounterItemView::create(
                                  {{QStringLiteral("var_title"), name}, {QStringLiteral("ui_title"), loc_str(label)}}),
                              name);
    }
}

bool LXCounterView::event(QEvent *event)
{
    // Laid out anew on every move into a parent; leaving one changes nothing.
    if (event->type() == QEvent::ParentChange && parentWidget())
        setup_constraints();
    return QWidget::event(event);
}

// One format per key, each tying a row to both sides of the panel: "gaps" gives "H:|-[gaps]-|".
QStringList LXCounterView::horizontal_formats(const QStringList &keys)
{
    QStringList formats;
    for (const QString &key : keys)
        formats << QStringLiteral("H:|-[%1]-|").arg(key);
    return formats;
}

// The fixed parts add up to 6 + 5×18 + 4×1 = 100, plus at least 1 below the last row. That last
// gap takes up extra height, so the rows keep their 18.
QString LXCounterView::vertical_format()
{
    return QStringLiteral("V:|-(6)-[gaps(18)]-(1)-[characters(18)]-(1)-[words(18)]-(1)-"
                          "[sentences(18)]-(1)-[reading_time(18)]-(>=1)-|");
}

void LXCounterView::setup_constraints()
{
    remove_all_constraints();
    add_constraints(QVariant(horizontal_formats(item_keys())));
    add_constraints(vertical_format());
}

void LXCounterView::show_statistics(const QList<std::pair<QString, QString>> &items)
{
    for (const auto &[key, value] : items)
        set_item_value(key, value);
}

void LXCounterView::set_item_value(const QString &key, const QVariant &value)
{
    LXCounterItemView *row = item(key);
    if (!row) {
        qCWarning(kestroLog).noquote() << "Statistics panel: no row for the key" << key;
        return;
    }
    row->update_value(value);
    // Holds the value as well as the name, so it is set again with every update: "12" in the row
    // "Words" reads "12 Words".
    row->setAccessibleName(LXViewConfig::text_form(value) + QLatin1Char(' ') + row->title());
}

// Null for an unknown key and also for a view under that key that is not a row; callers test for
// it.
LXCounterItemView *LXCounterView::item(const QString &key) const
{
    return qobject_cast<LXCounterItemView *>(get_view(key));
}

QString LXCounterView::item_value(const QString &key) const
{
    const LXCounterItemView *row = item(key);
    return row ? row->value_text() : QString();
}

QString LXCounterView::item_title(const QString &key) const
{
    const LXCounterItemView *row = item(key);
    return row ? row->title() : QString();
}

QStringList LXCounterView::item_keys() const
{
    return contained_views().keys();
}

// ---- one row ----

LXCounterItemView *LXCounterItemView::create(const QVariantMap &config)
{
    // Made in two steps because the constructor has no description yet, and label() reads its text
    // from it.
    auto *row = new LXCounterItemView;
    row->init_with_config(LXViewConfig(config));
    return row;
}

LXCounterItemView::LXCounterItemView(QWidget *parent) : platform::StackView(Qt::Horizontal, parent)
{
    activate_mosa_mixin();
}

void LXCounterItemView::configure()
{
    addView(label(), Gravity::Leading);
    addView(value_label(), Gravity::Trailing);
}

// Looks before it makes, so repeated calls return the same label. The localised title is read only
// when the label is first made.
QWidget *LXCounterItemView::label()
{
    if (QWidget *view = get_view(kLabel))
        return view;
    return make_label(kLabel, view_config()["ui_title"]);
}

QWidget *LXCounterItemView::value_label()
{
    if (QWidget *view = get_view(kValueLabel))
        return view;
    return make_label(kValueLabel, QStringLiteral("0"));
}

QWidget *LXCounterItemView::make_label(const QString &name, const QVariant &title)
{
    QWidget *view = create_label(
        LXViewConfig(QVariantMap{{QStringLiteral("var_title"), name}, {QStringLiteral("ui_title"), title}}));
    view->setObjectName(name);
    // Registering under the name is what lets the next get_view() find the label; without it every
    // call would make another one.
    add_view_to_container(view, name);
    return view;
}

void LXCounterItemView::update_value(const QVariant &value)
{
    // Goes through value_label(), which makes the label if it is still missing. The const readers
    // below only look it up and return "" when there is none.
    if (auto *shown = qobject_cast<QLabel *>(value_label()))
        shown->setText(LXViewConfig::text_form(value));
}

QString LXCounterItemView::title() const
{
    const auto *shown = qobject_cast<QLabel *>(get_view(kLabel));
    return shown ? shown->text() : QString();
}

QString LXCounterItemView::value_text() const
{
    const auto *shown = qobject_cast<QLabel *>(get_view(kValueLabel));
    return shown ? shown->text() : QString();
}
