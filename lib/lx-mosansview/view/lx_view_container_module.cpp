/*
 * Turns descriptions into registered children and visual-format texts into constraints between
 * them. Descriptions pass through the factory's create_views() and then one by one through
 * add_view_to_container(), which fills both the registry and the attribute table. Constraint texts
 * are normalised to entry maps, completed with defaults and resolved against the names in the
 * registry, so children must be registered before a text mentions them. A layout failure ends in a
 * logged report and does not stop the remaining entries, while a bad name or a specification of
 * the wrong type throws.
 */
#include "lx_view_container_module.hpp"

#include "lx_mosa_nsview.hpp"
#include "mosansview/module/mosansview_logging.hpp"

#include <QWidget>
#include <execinfo.h>
#include <stdexcept>
#include <utility>

namespace {

// Appends the text and a line break unless it already ends with one, as a line-oriented print
// does. A report is built line by line this way and logged as one message.
void append_line(QString &out, const QString &text)
{
    out += text;
    if (!text.endsWith(u'\n'))
        out += u'\n';
}

QStringList call_stack()
{
    // At most 64 frames are kept. backtrace_symbols() returns one allocated block that holds the
    // pointers and the texts, so the texts are copied before the single free(); on failure it
    // returns null and the list stays empty.
    void *frames[64];
    const int count = backtrace(frames, 64);
    char **symbols = backtrace_symbols(frames, count);
    QStringList result;
    for (int i = 0; symbols && i < count; ++i)
        result.append(QString::fromLocal8Bit(symbols[i]));
    free(symbols);
    return result;
}

bool names_attribute(const QString &name)
{
    // The first character may not be a digit: "ok_button" and "_x" pass, while "2nd" and
    // "ok-button" do not.
    if (name.isEmpty() || !(name[0].isLetter() || name[0] == u'_'))
        return false;
    for (const QChar c : name) {
        if (!(c.isLetterOrNumber() || c == u'_'))
            return false;
    }
    return true;
}

QString subviews_description(const QWidget *owner)
{
    if (!owner)
        return QStringLiteral("[]");
    QStringList parts;
    for (const QWidget *child : owner->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        parts.append(LXMosaNSView::inspection_text_of(child));
    return QStringLiteral("[") + parts.join(QStringLiteral(", ")) + QStringLiteral("]");
}

}  // namespace

LXViewContainerModule::~LXViewContainerModule() = default;

LXViewContainer &LXViewContainerModule::contained_views()
{
    if (!contained_views_)
        init_contained_views();
    return *contained_views_;
}

const LXViewContainer &LXViewContainerModule::contained_views() const
{
    // The registry is created on first use even by a const query, hence the cast; the const
    // lookups below rely on it and need no null check.
    return const_cast<LXViewContainerModule *>(this)->contained_views();
}

LXViewContainer &LXViewContainerModule::init_contained_views()
{
    // The assignment destroys the former registry, which deletes those of its children that have
    // no parent. References obtained earlier from contained_views() end here, whereas attributes_
    // is left as it is.
    contained_views_ = std::make_unique<LXViewContainer>();
    return *contained_views_;
}

QString LXViewContainerModule::key_for_viewobject(const QWidget *view) const
{
    return contained_views().key_for(view);
}

QWidget *LXViewContainerModule::get_view(const QString &name) const
{
    return contained_views().value(name);
}

bool LXViewContainerModule::includes_view(const QVariant &name) const
{
    return contained_views().contains(LXViewConfig::text_form(name));
}

LXViewContainer &LXViewContainerModule::create_contained_views(const QVariant &descriptions)
{
    // All views are built before the first is registered, so an unusable description leaves the
    // registry untouched. The result has one view per description in the same order, which is what
    // lets given[i] supply the name of views[i].
    QList<QWidget *> views = create_views(descriptions);
    const QVariantList given = descriptions.toList();
    for (int i = 0; i < views.size(); ++i) {
        const std::optional<LXViewConfig> description = LXViewConfig::from_variant(given[i]);
        const QString name = description ? (*description)["var_title"].toString() : QString();
        try {
            // Two descriptions with the same name are no error: the second view takes over the
            // entry of the first, and the first is deleted if it has no parent.
            add_view_to_container(views[i], name);
        } catch (...) {
            // The views not registered yet belong to nobody.
            for (int j = i; j < views.size(); ++j) {
                if (!views[j]->parentWidget())
                    delete views[j];
            }
            throw;
        }
    }
    return contained_views();
}

QWidget *LXViewContainerModule::add_view_to_container(QWidget *view, const QString &name)
{
    if (name.isEmpty())
        throw std::runtime_error(
            ("View without view name added for " + LXMosaNSView::inspection_text_of(view)).toStdString());
    LXMosaNSView::make_mosa_nsview(view);
    LXLayoutBridge::use_constraints_only(view, name);
    if (!names_attribute(name))
        throw std::runtime_error(("'" + name + "' is not allowed as an attribute name").toStdString());
    // The registry comes last because insert() may delete the view it replaces. By then the
    // attribute, and any typed member set in did_set_attribute(), already refer to the new view. A
    // name refused above reaches none of the three.
    attributes_.insert(name, view);
    did_set_attribute(name, view);
    contained_views().insert(name, view);
    return view;
}

LXViewContainer &LXViewContainerModule::remove_all_subviews()
{
    LXViewContainer &registry = contained_views();
    // keys() is a copy, so entries can be removed during the loop. With one view under "a" and
    // "b", the pass for "a" only removes the entry and the pass for "b" deletes the view. A child
    // that died together with an earlier one comes back as null and is skipped.
    for (const QString &name : registry.keys()) {
        QWidget *view = registry.remove(name);
        if (view && !registry.key_for(view).isNull())
            continue;  // still registered under a later name; it goes with that entry
        if (view) {
            view->setParent(nullptr);
            delete view;
        }
    }
    return registry;
}

QWidget *LXViewContainerModule::remove_view_from_container(const QString &name)
{
    return contained_views().remove(name);
}

QWidget *LXViewContainerModule::attribute(const QString &name) const
{
    return attributes_.value(name);
}

void LXViewContainerModule::set_constraints()
{
    // Children without an active mixin are passed over, since they have no layout of their own to
    // run.
    for (QWidget *child : contained_views().views()) {
        if (LXMosaNSView *mixin = LXMosaNSView::of(child); mixin && mixin->is_mosa_active())
            mixin->set_constraints();
    }
}

QVariantList LXViewContainerModule::normalised_constraint_entries(const QVariant &specification)
{
    if (LXViewConfig::is_nil(specification))
        return {};
    if (specification.typeId() == QMetaType::QString)
        return {QVariantMap{{QStringLiteral("constraint"), specification}}};
    if (specification.typeId() != QMetaType::QVariantList && specification.typeId() != QMetaType::QStringList)
        throw std::runtime_error(
            ("add_constraints: expected a text or a list, received " + QString::fromLatin1(specification.typeName()))
                .toStdString());
    // Lists may mix both forms: ["H:|-[a]-|", {constraint: "V:|-[a]", options: 2}] becomes two
    // maps, the first holding only its constraint. Defaults are not added here, so callers of
    // add_constraints() get back entries without them.
    QVariantList entries;
    for (const QVariant &element : specification.toList()) {
        if (element.typeId() == QMetaType::QVariantMap)
            entries.append(element);
        else
            entries.append(QVariantMap{{QStringLiteral("constraint"), element}});
    }
    return entries;
}

QVariantList LXViewContainerModule::add_constraints(const QVariant &specification)
{
    QVariantList entries = normalised_constraint_entries(specification);
    for (const QVariant &entry : std::as_const(entries))
        add_constraint_entry(entry.toMap());
    return entries;
}

bool LXViewContainerModule::add_constraint_entry(const QVariantMap &entry)
{
    const QVariantMap defaults{{QStringLiteral("options"), 0},
                               {QStringLiteral("metrics"), QVariant()},
                               {QStringLiteral("target_object"), QVariant::fromValue<QObject *>(container_widget())}};
    // An entry that names target_object with a nil value overrides the default owner. It then
    // fails the target check below, just as an owner that is not a view does when the entry leaves
    // the target out.
    const QVariantMap merged = LXViewConfig::merged(defaults, entry);
    try {
        auto *target = qobject_cast<QWidget *>(merged.value(QStringLiteral("target_object")).value<QObject *>());
        if (!target)
            throw LXLayoutBridge::Failure(
                QStringLiteral("InvalidConstraintTarget"),
                QStringLiteral("Cannot add constraints to ") +
                    LXMosaNSView::inspection_text_of(merged.value(QStringLiteral("target_object")).value<QObject *>()) +
                    QStringLiteral(": it is not a view"));
        const LXLayoutBridge::Constraints constraints = LXLayoutBridge::constraints_with_visual_format(
            merged.value(QStringLiteral("constraint")).toString(), merged.value(QStringLiteral("options")).toUInt(),
            merged.value(QStringLiteral("metrics")).toMap(), contained_views().views_dictionary());
        LXLayoutBridge::add_constraints(target, constraints);
        return true;
    } catch (const LXLayoutBridge::Failure &failure) {
        // Failures end here as a false result, which add_constraints() ignores so that the next
        // entry gets its turn. The merged map is passed on so that the report shows the options
        // really used.
        report_layout_failure(failure, merged);
    } catch (const std::exception &error) {
        report_layout_failure(
            LXLayoutBridge::Failure(QStringLiteral("std::exception"), QString::fromStdString(error.what())), merged);
    }
    return false;
}

void LXViewContainerModule::report_layout_failure(const LXLayoutBridge::Failure &failure, const QVariantMap &entry)
{
    const QString stars(20, u'*');
    QString report;
    append_line(report, QStringLiteral("\n") + stars + QStringLiteral(" Error in ") + container_name());
    append_line(report, QStringLiteral("\t'") + failure.name + QStringLiteral("' in set_constraints"));
    append_line(report, QStringLiteral("\t ") + failure.reason + QStringLiteral(" \n\t ") + failure.user_info);
    // Each child is listed with the title it carries itself, or with its registered name when it
    // has none.
    for (const auto &[name, child] : contained_views().entries()) {
        append_line(report, QStringLiteral("\t") + LXMosaNSView::inspection_text_of(child) +
                                QStringLiteral(" -> var_title: ") + LXMosaNSView::var_title_of(child).value_or(name));
    }
    append_line(report, QStringLiteral("\t subviews: ") + subviews_description(container_widget()));
    append_line(report,
                QStringLiteral("\t with options: ") + LXViewConfig::text_form(entry.value(QStringLiteral("options"))));
    append_line(report, call_stack().join(QStringLiteral("\n\t")));
    append_line(report, stars + QStringLiteral("\n\n\n"));
    // The report goes in as an argument, not as the format, because its text may contain percent
    // signs.
    qCWarning(mosansviewLog, "%s", qUtf8Printable(report));
}

void LXViewContainerModule::line_up_views_horizontally()
{
    add_constraints(QVariant(line_up_views_horizontally_constraint()));
}

QStringList LXViewContainerModule::line_up_views_horizontally_constraint()
{
    QStringList result;
    // Each child gets its own text, so one failing row does not affect the others. If
    // h_constraint() gives "[a]", the text is "H:|-[a]-|". The mixin is used without a null check,
    // which relies on add_view_to_container() having prepared the child.
    for (QWidget *child : contained_views().views())
        result.append(QStringLiteral("H:|-") + LXMosaNSView::of(child)->h_constraint() + QStringLiteral("-|"));
    return result;
}

void LXViewContainerModule::line_up_views_vertically()
{
    add_constraints(line_up_views_vertically_constraint());
}

QString LXViewContainerModule::line_up_views_vertically_constraint()
{
    // All children share one chain, in registry order from top to bottom: parts "[a]" and "[b]"
    // give "V:|-[a]-[b]-|". As a single entry it applies or fails as a whole.
    QString result = QStringLiteral("V:|-");
    for (QWidget *child : contained_views().views())
        result += LXMosaNSView::of(child)->v_constraint() + QStringLiteral("-");
    return result + QStringLiteral("|");
}

void LXViewContainerModule::debug_views()
{
    const QString stars(40, u'*');
    QString dump;
    append_line(dump, QStringLiteral("\n") + stars +
                          QStringLiteral(" START LXViewContainerModule::debug_views START ") + stars);
    for (const auto &[name, child] : contained_views().entries()) {
        const QString description = LXMosaNSView::inspection_text_of(child);
        if (child && LXLayoutBridge::has_ambiguous_layout(child))
            append_line(dump, QStringLiteral("\tDebugging ") + name + QStringLiteral(": ") + description);
        else
            append_line(dump,
                        QStringLiteral("\t") + name + QStringLiteral(": ") + description + QStringLiteral(" is OK"));
    }
    append_line(dump, QStringLiteral("\n") + stars + QStringLiteral(" END debug_views END ") + stars);
    qCInfo(mosansviewLog, "%s", qUtf8Printable(dump));
}

QString LXViewContainerModule::inspect()
{
    QString result;
    for (const auto &[name, child] : contained_views().entries()) {
        LXMosaNSView *mixin = LXMosaNSView::of(child);
        const QString own =
            mixin && mixin->is_mosa_active() ? mixin->inspect() : LXMosaNSView::inspection_text_of(child);
        // Every line break inside the child's outline gains a tab, so nested levels add up. An own
        // text of "\nb: B" under the name "a" yields "\na: \n\tb: B". The copy is needed because
        // replace() changes the string it is called on.
        result += QStringLiteral("\n") + name + QStringLiteral(": ") +
                  QString(own).replace(QStringLiteral("\n"), QStringLiteral("\n\t"));
    }
    return result;
}
