/*
 * Builds an exclusive column of radio buttons from a description and ties the checked one to an
 * integer tag. The cells are made first, and configure then gives them their titles, tags and
 * initial value. A click and the value-change selector both go through user_chose, while a value
 * set by code or a binding reaches the cells through select_tag.
 */
#include "lx_radio_button.hpp"

#include "lx_choice_tag.hpp"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr const char *kTagProperty = "_lx_tag";

}  // namespace

LXRadioButton::LXRadioButton(QWidget *parent) : QWidget(parent), group_(new QButtonGroup(this))
{
    group_->setExclusive(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // buttonClicked answers clicks, not setChecked, so the checks made by make_cells and
    // select_tag do not count as a user's choice.
    connect(group_, &QButtonGroup::buttonClicked, this, [this] { atEventBoundary([this] { user_chose(); }); });
}

LXRadioButton *LXRadioButton::init_with_config(const LXViewConfig &config)
{
    set_view_config(config);
    set_var_title(config["var_title"].toString());
    autoconfigure();
    // The cells must exist before configure, which fills those already made and adds none.
    make_cells(int(config["options"].toList().size()));
    configure();
    return this;
}

QRadioButton *LXRadioButton::prototype(const QString &title)
{
    return new QRadioButton(title, this);
}

// The matrix of copies of the prototype, one column, the first cell selected.
void LXRadioButton::make_cells(int rows)
{
    const QString title = LXViewConfig::text_form(view_config()["ui_title"]);
    for (int row = 0; row < rows; ++row) {
        QRadioButton *cell = prototype(title);
        group_->addButton(cell);
        layout()->addWidget(cell);
        cells_.append(cell);
    }
    if (!cells_.isEmpty())
        cells_.first()->setChecked(true);
}

void LXRadioButton::configure()
{
    const LXViewConfig &config = view_config();
    setAction(config["action"].toString());
    setTarget(config["action_target"].value<QObject *>());
    const QVariantList options = config["options"].toList();
    for (int i = 0; i < options.size() && i < cells_.size(); ++i) {
        const QVariantMap option = options[i].toMap();
        const QVariant tag = option.value(QStringLiteral("tag"));
        cells_[i]->setText(LXViewConfig::text_form(option.value(QStringLiteral("ui_title"))));
        // Options with tags nil, 5 and nil get 0, 5 and 2.
        cells_[i]->setProperty(kTagProperty, LXViewConfig::is_nil(tag) ? qint64(i) : LXChoiceTag::from(tag));
    }
    // Comes after the loop because select_tag compares with the tags stored there.
    const QVariant initial = config["value"];
    set_value(LXViewConfig::is_nil(initial) ? QVariant(0) : initial);
}

qint64 LXRadioButton::tag_of(const QRadioButton *cell) const
{
    // No checked cell also gives 0, the same as a cell tagged 0; has_selection tells the two
    // apart.
    return cell ? cell->property(kTagProperty).toLongLong() : 0;
}

QRadioButton *LXRadioButton::selected_cell() const
{
    return qobject_cast<QRadioButton *>(group_->checkedButton());
}

qint64 LXRadioButton::selected_tag() const
{
    return tag_of(selected_cell());
}

// The first match wins when tags repeat; an unknown tag leaves the selection as it was.
void LXRadioButton::select_tag(qint64 tag)
{
    for (QRadioButton *cell : cells_) {
        if (tag_of(cell) == tag) {
            cell->setChecked(true);
            return;
        }
    }
}

void LXRadioButton::handle_value_change()
{
    // A click on the button already chosen (Qt reports it as a click all the same) is no change.
    if (choice_is_stored(*this))
        return;
    // Read once, so both set_value calls carry the user's tag even if the first one's action moves
    // the selection.
    const qint64 tag = selected_tag();
    set_value(tag);
    if (!isBound())
        return;
    commitBinding();
    set_value(tag);
}

bool LXRadioButton::performAction(const QString &selector, QObject *sender)
{
    if (selector == HANDLE_VALUE_CHANGE) {
        user_chose();
        return true;
    }
    return LXMosaNSView::performAction(selector, sender);
}
