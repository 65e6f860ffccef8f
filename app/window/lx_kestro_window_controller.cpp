#include "window/lx_kestro_window_controller.hpp"

#include "base/kestro_logging.hpp"
#include "document/lx_kestro_document.hpp"
#include "export/lx_print_info.hpp"
#include "modules/lx_app_delegate_interface.hpp"
#include "platform/app/document_interaction.hpp"
#include "platform/app/menu_bar.hpp"
#include "platform/app/responder_chain.hpp"
#include "preview/lx_preview_textview_controller.hpp"
#include "print/lx_export_responder.hpp"
#include "sidebar/lx_counter_view.hpp"
#include "sidebar/lx_sidebar_view.hpp"
#include "source_text/lx_source_text_view.hpp"
#include "source_text/lx_source_textview_controller.hpp"
#include "text_processor/lx_text_processor.hpp"
#include "window/lx_editor_window.hpp"
#include "window/lx_preview_updater.hpp"
#include "window/lx_scroll_view.hpp"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QTextDocument>

namespace {

const QString kSidebarView = QStringLiteral("sidebar_view");
const QString kScrollView = QStringLiteral("scroll_view");

}  // namespace

std::unique_ptr<LXKestroWindowController> LXKestroWindowController::create_window_controller()
{
    auto controller = std::make_unique<LXKestroWindowController>();
    // The window is made now and shown by the first showWindow, which follows in the same call
    // of the document: showing it empty first would only cost a layout pass.
    controller->window();
    return controller;
}

LXKestroWindowController::LXKestroWindowController() = default;

LXKestroWindowController::~LXKestroWindowController()
{
    QObject::disconnect(undo_connection_);
    platform::setNextResponder(this, nullptr);
    release_window();
}

void LXKestroWindowController::release_window()
{
    if (!window_)
        return;
    LXEditorWindow *window = window_.data();
    window_.clear();
    window->removeEventFilter(this);
    window->set_window_controller(nullptr);
    platform::setNextResponder(window, nullptr);
    // The window may be the one whose closing closed the document: it goes once its event is over.
    if (window->is_closing())
        window->deleteLater();
    else
        delete window;
}

// ---- document ----

void LXKestroWindowController::setDocument(platform::Document *document)
{
    if (document_ == document)
        return;
    QObject::disconnect(undo_connection_);
    QObject::disconnect(notes_connection_);
    document_ = document;
    platform::setNextResponder(this, document);
    if (auto *kestro = dynamic_cast<LXKestroDocument *>(document))
        notes_connection_ = connect(kestro, &LXKestroDocument::contents_replaced, this, [this] {
            if (configured_)
                report_setting_notes();
        });
    // Print, Page Setup… and the exports answer for the document, after it in the chain; what
    // they print or write as RTF is this window's preview.
    if (LXExportResponder *responder = LXExportResponder::install(dynamic_cast<LXKestroDocument *>(document)))
        responder->set_preview_provider(this, this);
    if (configured_)
        bind_undo_menu_items();
}

LXDocumentInterface *LXKestroWindowController::document() const
{
    if (!document_ || document_->isClosed())
        return nullptr;
    return dynamic_cast<LXDocumentInterface *>(document_.data());
}

LXKestroDocument *LXKestroWindowController::kestro_document() const
{
    return dynamic_cast<LXKestroDocument *>(document());
}

platform::Document *LXKestroWindowController::platform_document() const
{
    return document_;
}

LXSourceTextConfig *LXKestroWindowController::source_text_config() const
{
    LXDocumentInterface *doc = document();
    return doc ? doc->source_text_config() : nullptr;
}

LXTextProcessingConfig *LXKestroWindowController::text_processing_config() const
{
    LXDocumentInterface *doc = document();
    return doc ? doc->text_processing_config() : nullptr;
}

// ---- window ----

LXEditorWindow *LXKestroWindowController::window()
{
    if (!window_) {
        window_ = LXEditorWindow::create_window();
        platform::setNextResponder(window_, this);
    }
    return window_;
}

void LXKestroWindowController::showWindow()
{
    const bool first_show = !configured_;
    if (first_show) {
        configure();
        hand_over_text();
        src_text_controller_->update_text_coloring();
        if (document_)
            platform::DocumentInteraction::bindWindowTitle(window_, document_);
        bind_undo_menu_items();
    }
    window()->show();
    // The offscreen platform of the tests cannot raise a window and says so at every call.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        window_->raise();
    window_->activateWindow();
    // A new, opened or template window takes typing in its text at once, not in the first
    // control of the sidebar.
    if (first_show) {
        focus_document_view();
        report_setting_notes();
    }
}

void LXKestroWindowController::report_setting_notes()
{
    LXKestroDocument *document = kestro_document();
    const QStringList notes = document ? document->take_setting_notes() : QStringList();
    if (notes.isEmpty())
        return;
    const QString what = loc_str(QStringLiteral("Some settings of “%@” could not be used and are at their defaults."),
                                 document->displayName());
    qCWarning(kestroLog, "%s %s", qUtf8Printable(what), qUtf8Printable(notes.join(u' ')));
    platform::Panels::current().showNotice(
        window_, what,
        notes.join(u'\n') + u'\n' + loc_str(QStringLiteral("Saving the document stores the values now in use.")));
}

void LXKestroWindowController::focus_document_view()
{
    if (QWidget *shown = scroll_view() ? scroll_view()->documentView() : nullptr)
        shown->setFocus(Qt::OtherFocusReason);
}

void LXKestroWindowController::close()
{
    QObject::disconnect(undo_connection_);
    if (window_)
        window_->close_for_document();
}

bool LXKestroWindowController::configure()
{
    text_processor_ = std::make_unique<LXTextProcessor>();
    init_views();
    configure_views();
    place_views();
    constrain_views();
    window()->installEventFilter(this);
    show_source_view();
    QWidget *counter = sidebar_view()->get_view(LXSidebarView::COUNTER);
    if (auto *panel = qobject_cast<LXCounterView *>(counter))
        connect(src_text_controller_.get(), &LXSourceTextviewController::statistics_changed, panel,
                &LXCounterView::show_statistics);
    src_text_controller_->set_outline_view_outlet(counter);
    if (LXKestroDocument *doc = kestro_document())
        preview_updater_ = std::make_unique<LXPreviewUpdater>(*doc, *this);
    window_->set_window_controller(this);
    configured_ = true;
    return true;
}

void LXKestroWindowController::hand_over_text()
{
    if (LXKestroDocument *doc = kestro_document())
        src_text_controller_->set_text_storage(doc->text_storage());
}

void LXKestroWindowController::init_views()
{
    LXMosaNSView::make_mosa_nsview(window()->content_view());

    // The sidebar belongs to this window: its mode switch asks this controller, whichever window
    // is current, and its inspectors are made for this window's document.
    add_contained_subview(LXSidebarView::create(static_cast<LXWindowControllerInterface *>(this)), kSidebarView);

    add_contained_subview(new LXScrollView, kScrollView);

    src_text_controller_ = std::make_unique<LXSourceTextviewController>();
    src_text_controller_->set_owner(static_cast<LXWindowControllerInterface *>(this));
    preview_text_controller_ = std::make_unique<LXPreviewTextviewController>();
    // The preview is one sheet of the document's page layout wide and follows Page Setup….
    preview_text_controller_->set_page_size_source([this] {
        LXKestroDocument *doc = kestro_document();
        return doc ? LXPrintInfo::of(*doc).page_layout().fullRectPoints().size() : QSizeF();
    });
    if (LXKestroDocument *doc = kestro_document())
        connect(&LXPrintInfo::of(*doc), &LXPrintInfo::page_layout_changed, preview_text_controller_.get(),
                &LXPreviewTextviewController::page_layout_changed);
}

void LXKestroWindowController::configure_views()
{
    scroll_view()->configure();
}

void LXKestroWindowController::place_views()
{
    scroll_view()->setDocumentView(src_text_controller_->view());
}

void LXKestroWindowController::constrain_views()
{
    scroll_view()->remove_all_constraints();
    LXMosaNSView::of(window()->content_view())
        ->add_constraints(QVariantList{
            QStringLiteral("V:|-(0)-[sidebar_view]-(0)-|"),
            QStringLiteral("V:|-(0)-[scroll_view]-(0)-|"),
            QStringLiteral("H:|-(0)-[sidebar_view(280)]-(0)-[scroll_view]-(0)-|"),
        });
}

void LXKestroWindowController::add_contained_subview(QWidget *view, const QString &name)
{
    add_view_to_container(view, name);
    add_subview(view, name);
}

void LXKestroWindowController::add_subview(QWidget *view, const QString &name)
{
    LXMosaNSView::of(window()->content_view())->add_contained_subview(view, name);
}

LXScrollView *LXKestroWindowController::scroll_view() const
{
    return qobject_cast<LXScrollView *>(get_view(kScrollView));
}

LXSidebarView *LXKestroWindowController::sidebar_view() const
{
    return qobject_cast<LXSidebarView *>(get_view(kSidebarView));
}

void LXKestroWindowController::set_preview_text_controller(std::unique_ptr<LXPreviewTextviewController> controller)
{
    preview_text_controller_ = std::move(controller);
    preview_source_.reset();
}

QString LXKestroWindowController::container_name()
{
    return window_ ? window_->windowTitle() : QString();
}

// ---- key window ----

void LXKestroWindowController::did_become_key_window()
{
    if (LXAppDelegateInterface *delegate = LXAppDelegateInterface::shared())
        delegate->set_current_window_controller(this);
}

bool LXKestroWindowController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_.data() && event->type() == QEvent::WindowActivate)
        did_become_key_window();
    return QObject::eventFilter(watched, event);
}

// ---- Edit menu actions ----

void LXKestroWindowController::add_gap()
{
    if (src_text_controller_)
        src_text_controller_->add_gap();
}

void LXKestroWindowController::remove_all_gaps()
{
    if (!src_text_controller_)
        return;
    src_text_controller_->remove_all_gaps();
    // The text under a shown preview changed: the preview follows it.
    refresh_preview_if_shown();
}

void LXKestroWindowController::refresh_preview_if_shown()
{
    if (configured_ && current_view_mode() == LXViewMode::Preview)
        regenerate_preview();
}

const platform::ActionTable<LXKestroWindowController> &LXKestroWindowController::commands()
{
    static const platform::ActionTable<LXKestroWindowController> table{
        {QStringLiteral("add_gap"), &LXKestroWindowController::add_gap},
        {QStringLiteral("remove_all_gaps"), &LXKestroWindowController::remove_all_gaps},
        {QStringLiteral("show_source_from_menu"), &LXKestroWindowController::show_source_from_menu},
        {QStringLiteral("show_preview_from_menu"), &LXKestroWindowController::show_preview_from_menu},
        {QStringLiteral("debug_views"), &LXKestroWindowController::debug_views},
    };
    return table;
}

bool LXKestroWindowController::answersAction(const QString &selector) const
{
    return commands().answers(selector);
}

bool LXKestroWindowController::performAction(const QString &selector, QObject *sender)
{
    Q_UNUSED(sender);
    return commands().perform(*this, selector);
}

// ---- view modes ----

LXViewMode LXKestroWindowController::current_view_mode()
{
    if (!current_view_mode_)
        current_view_mode_ = LXViewMode::Source;
    return *current_view_mode_;
}

void LXKestroWindowController::change_view_mode(LXViewMode mode)
{
    if (mode == current_view_mode())
        return;
    change_to_view_mode_ = view_mode_tag(mode);
    set_view_mode(mode);
    if (mode == LXViewMode::Preview)
        regenerate_preview();
    change_to_view_mode_ = 0;
    // The user switched (mode switch or Ctrl+R): the keys go to the view now shown, so arrows
    // and page keys scroll the preview and typing goes on in the editor.
    focus_document_view();
}

void LXKestroWindowController::set_view_mode(LXViewMode mode)
{
    if (mode == LXViewMode::Source)
        show_source_view();
    else
        install_preview();
}

void LXKestroWindowController::show_source_from_menu()
{
    change_view_mode(LXViewMode::Source);
}

void LXKestroWindowController::show_preview_from_menu()
{
    change_view_mode(LXViewMode::Preview);
}

void LXKestroWindowController::show_source_view()
{
    // Called straight from the preview (an inspector shortcut), this is a switch to the source
    // like change_view_mode's: with the pending mode on the source, the refreshes that the
    // sidebar's pane swap asks for rebuild the preview out of sight instead of switching back.
    const int source = view_mode_tag(LXViewMode::Source);
    const bool direct_switch = current_view_mode() == LXViewMode::Preview && change_to_view_mode_ != source;
    if (direct_switch)
        change_to_view_mode_ = source;

    set_current_view_mode(LXViewMode::Source);
    scroll_view()->setDocumentView(src_text_controller_->view());
    sidebar_view()->init_source_mode();
    set_views_key_equivalents();

    if (direct_switch)
        change_to_view_mode_ = 0;
}

void LXKestroWindowController::regenerate_preview()
{
    LXDocumentInterface *doc = document();
    if (!preview_text_controller_ || !doc)
        return;
    // Unchanged since it was built: shown as it is, its random choices kept.
    if (preview_is_current()) {
        set_views_key_equivalents();
        return;
    }
    fill_preview(text_processor_->process(*doc));
}

void LXKestroWindowController::fill_preview(const LXTextProcessor::Exercise &sections)
{
    if (!preview_text_controller_)
        return;
    // Every exercise shown is of the document as it is now (the exports generate theirs from it).
    if (preview_text_controller_->setString(sections)) {
        preview_source_ = current_preview_source();
        preview_document_ = preview_text_controller_->view()->document();
    } else {
        preview_source_.reset();
    }
    set_views_key_equivalents();
}

bool LXKestroWindowController::preview_is_current() const
{
    if (!preview_source_ || !preview_document_ || preview_text_controller_->view()->document() != preview_document_)
        return false;
    return preview_source_ == current_preview_source();
}

std::optional<LXKestroWindowController::PreviewSource> LXKestroWindowController::current_preview_source() const
{
    LXDocumentInterface *doc = document();
    if (!doc || !preview_updater_)
        return std::nullopt;
    return PreviewSource{doc->source_string(), preview_updater_->settings_revision()};
}

QTextDocument *LXKestroWindowController::current_preview()
{
    // A preview that is not of the document as it is now holds nothing to keep: the exporter sets
    // the exercise in type on its own (the same draw), which spares building a hidden preview.
    if (!configured_ || !preview_text_controller_)
        return nullptr;
    return preview_is_current() ? preview_text_controller_->document() : nullptr;
}

bool LXKestroWindowController::preview_holds_changes()
{
    return configured_ && preview_text_controller_ && preview_is_current() && preview_text_controller_->holds_changes();
}

void LXKestroWindowController::install_preview()
{
    // Installed already: a setting change must not scroll the preview back to the top.
    if (!preview_text_controller_ || !qobject_cast<LXSourceTextView *>(scroll_view()->documentView()))
        return;
    // A window that never switched, or one switching to the source, stays in the source.
    if (!change_to_view_mode_ || *change_to_view_mode_ == view_mode_tag(LXViewMode::Source))
        return;
    set_current_view_mode(LXViewMode::Preview);
    scroll_view()->setDocumentView(preview_text_controller_->view());
    scroll_view()->scroll_to_top_left();
    sidebar_view()->init_preview_mode();
    set_views_key_equivalents();
}

// ---- this window's Edit menu ----

QMenu *LXKestroWindowController::edit_menu() const
{
    return window_ ? window_->edit_menu_actions().menu.data() : nullptr;
}

void LXKestroWindowController::set_views_key_equivalents()
{
    QMenu *menu = edit_menu();
    if (!menu)
        return;
    const LXEditMenuActions &items = window_->edit_menu_actions();
    platform::MenuBar::setAutoenablesItems(menu, false);

    const auto set_key = [](QAction *item, const char *key) {
        if (item)
            platform::MenuBar::setKeyEquivalent(item, QString::fromLatin1(key));
    };
    const auto set_enabled = [](QAction *item, bool on) {
        if (item)
            item->setEnabled(on);
    };
    if (current_view_mode() == LXViewMode::Preview) {
        set_key(items.show_preview, "");
        set_enabled(items.show_preview, false);
        set_enabled(items.show_source, true);
        set_key(items.show_source, "r");
        set_enabled(items.add_gap, false);
    } else {
        set_enabled(items.show_preview, true);
        set_key(items.show_preview, "r");
        set_key(items.show_source, "");
        set_enabled(items.show_source, false);
        set_enabled(items.add_gap, true);
    }
}

void LXKestroWindowController::bind_undo_menu_items()
{
    QObject::disconnect(undo_connection_);
    LXKestroDocument *doc = kestro_document();
    if (!doc)
        return;
    LXDocumentUndoManager *manager = doc->document_undo_manager();
    undo_connection_ = connect(manager, &LXDocumentUndoManager::undo_menu_items_refreshed, this,
                               &LXKestroWindowController::apply_undo_states);
    apply_undo_states(manager->canUndo(), manager->canRedo());
}

void LXKestroWindowController::apply_undo_states(bool can_undo, bool can_redo)
{
    if (!window_)
        return;
    const LXEditMenuActions &items = window_->edit_menu_actions();
    if (items.undo)
        items.undo->setEnabled(can_undo);
    if (items.redo)
        items.redo->setEnabled(can_redo);
}
