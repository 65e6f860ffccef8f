#include "document/lx_kestro_document.hpp"

#include "source_text/linguistics/lx_source_text_config.hpp"
#include "text_processor/lx_text_processing_config.hpp"

#include <algorithm>

namespace {

// Turns undo registration off for a scope, so that loading a package is no step of the history.
class RegistrationPause {
public:
    explicit RegistrationPause(platform::UndoManager *manager) : manager_(manager)
    {
        manager_->disableUndoRegistration();
    }
    ~RegistrationPause() { manager_->enableUndoRegistration(); }
    RegistrationPause(const RegistrationPause &) = delete;
    RegistrationPause &operator=(const RegistrationPause &) = delete;

private:
    platform::UndoManager *manager_;
};

}  // namespace

LXKestroDocument::WindowHooks &LXKestroDocument::window_hooks()
{
    static WindowHooks hooks;
    return hooks;
}

void LXKestroDocument::set_window_hooks(WindowHooks hooks)
{
    window_hooks() = std::move(hooks);
}

LXKestroDocument::LXKestroDocument(QObject *parent) : platform::Document(parent)
{
    setFileType(DOCUMENT_TYPE);
    // The exercise model first: making it makes the undo manager, which both models receive.
    text_processing_config();
    source_text_config();
}

LXKestroDocument::~LXKestroDocument() = default;

QString LXKestroDocument::source_string() const
{
    return text_storage_ ? text_storage_->plainString() : QString();
}

LXTextProcessingConfig *LXKestroDocument::text_processing_config()
{
    if (!text_processing_config_) {
        auto model = std::make_unique<LXTextProcessingConfig>();
        model->set_owner(this);  // it answers the changes posted from this document's window only
        model->set_undo_manager(undoManager());
        text_processing_config_ = std::move(model);
    }
    return text_processing_config_.get();
}

LXSourceTextConfig *LXKestroDocument::source_text_config()
{
    if (!source_text_config_) {
        auto model = std::make_unique<LXSourceTextConfig>();
        model->set_undo_manager(undoManager());
        source_text_config_ = std::move(model);
    }
    return source_text_config_.get();
}

platform::UndoManager *LXKestroDocument::undoManager()
{
    return document_undo_manager();
}

LXDocumentUndoManager *LXKestroDocument::document_undo_manager()
{
    if (!undo_manager_) {
        undo_manager_ = LXDocumentUndoManager::create_with_document(this);
        setUndoManager(undo_manager_.get());
        connect(undo_manager_.get(), &platform::UndoManager::didRegister, this,
                &LXKestroDocument::history_step_registered);
    }
    undo_manager_->refresh_undo_menu_items();
    return undo_manager_.get();
}

// How to bring the text back from after an edit to before it: the text between the first
// `prefix` and the last `suffix` characters becomes `middle`. While its typing run may still
// grow, a record holds the whole text from before instead (`compact` false).
struct LXKestroDocument::TextRecord {
    QString before;
    bool compact = false;
    qsizetype prefix = 0;
    qsizetype suffix = 0;
    QString middle;

    void make_compact(const QString &after)
    {
        const platform::TextStorage::Difference same = platform::TextStorage::difference(before, after);
        prefix = same.prefix;
        suffix = same.suffix;
        middle = before.sliced(prefix, before.size() - prefix - suffix);
        before.clear();
        compact = true;
    }
    QString restored(const QString &current) const
    {
        if (!compact)
            return before;
        return current.left(prefix) + middle + current.right(suffix);
    }
};

platform::TextStorage *LXKestroDocument::text_storage()
{
    if (!text_storage_) {
        text_storage_ = std::make_unique<platform::TextStorage>();
        connect(text_storage_.get(), &platform::TextStorage::undoCommandAdded, this,
                &LXKestroDocument::text_edit_started);
    }
    return text_storage_.get();
}

void LXKestroDocument::setString(const QString &text)
{
    finish_pending_text_record();
    text_storage()->setString(text);
}

void LXKestroDocument::set_source_string(const QString &text)
{
    finish_pending_text_record();
    apply_text_unrecorded(text);
}

void LXKestroDocument::replace_source_string(const QString &text)
{
    finish_pending_text_record();
    auto record = std::make_shared<TextRecord>();
    record->before = text_storage()->plainString();
    apply_text_unrecorded(text);
    record->make_compact(text_storage_->plainString());
    register_text_record(record);
}

// QTextDocument announces a new entry before it reports the edit, so the storage's plain text is
// still the text from before the edit.
void LXKestroDocument::text_edit_started()
{
    if (applying_text_)
        return;
    finish_pending_text_record();
    auto record = std::make_shared<TextRecord>();
    record->before = text_storage_->plainString();
    pending_text_record_ = record;
    register_text_record(record);
}

void LXKestroDocument::register_text_record(const std::shared_ptr<TextRecord> &record)
{
    registering_text_step_ = true;
    undoManager()->registerUndo(text_storage_.get(), [this, record] { perform_text_record(*record); });
    registering_text_step_ = false;
}

// Undoing or redoing a text step: the text goes back, and the step that reverses that goes on the
// other stack.
void LXKestroDocument::perform_text_record(const TextRecord &record)
{
    finish_pending_text_record();
    auto reverse = std::make_shared<TextRecord>();
    reverse->before = text_storage_->plainString();
    apply_text_unrecorded(record.restored(reverse->before));
    reverse->make_compact(text_storage_->plainString());
    register_text_record(reverse);
}

void LXKestroDocument::finish_pending_text_record()
{
    if (pending_text_record_ && !pending_text_record_->compact)
        pending_text_record_->make_compact(text_storage_->plainString());
    pending_text_record_.reset();
}

// An edit of the document's own that no step records by itself; the next typing starts a new run.
void LXKestroDocument::apply_text_unrecorded(const QString &text)
{
    applying_text_ = true;
    text_storage()->replacePlainString(text);
    applying_text_ = false;
    text_storage_->endTypingRun();
}

// Once another step enters the history, the typing run ends: typing after it must not merge into
// the QTextDocument entry from before it.
void LXKestroDocument::history_step_registered()
{
    if (registering_text_step_ || !text_storage_)
        return;
    finish_pending_text_record();
    text_storage_->endTypingRun();
}

void LXKestroDocument::addObserver(const void *observer, const QString &key_path)
{
    observers_.push_back({observer, key_path});
}

void LXKestroDocument::removeObserver(const void *observer, const QString &key_path)
{
    const auto found = std::find_if(observers_.begin(), observers_.end(), [&](const Observer &entry) {
        return entry.observer == observer && entry.key_path == key_path;
    });
    if (found != observers_.end())
        observers_.erase(found);
}

void LXKestroDocument::makeWindowControllers()
{
    const WindowHooks &hooks = window_hooks();
    if (!hooks.create_window_controller)
        return;
    std::unique_ptr<platform::DocumentWindowController> controller = hooks.create_window_controller();
    platform::DocumentWindowController *made = controller.get();
    addWindowController(std::move(controller));
    // The controller finds its document through the current window controller when it first
    // shows, so it must be current before that.
    if (hooks.make_current)
        hooks.make_current(made);
    made->showWindow();
}

LXWindowControllerInterface *LXKestroDocument::own_window_controller() const
{
    const auto controllers = windowControllers();
    return controllers.empty() ? nullptr : dynamic_cast<LXWindowControllerInterface *>(controllers.front());
}

platform::DocumentWindowController *LXKestroDocument::window_controller()
{
    if (windowControllers().empty())
        makeWindowControllers();
    const auto controllers = windowControllers();
    return controllers.empty() ? nullptr : controllers.front();
}

void LXKestroDocument::close()
{
    // Each registration is removed under the key path it was made for.
    const std::vector<Observer> registered = observers_;
    for (const Observer &entry : registered)
        removeObserver(entry.observer, entry.key_path);
    observers_.clear();
    platform::Document::close();
}

platform::FileWrapper LXKestroDocument::fileWrapperFromURL(const QString &path, const QString &)
{
    return read_package_folder(path);
}

void LXKestroDocument::readFromFileWrapper(const platform::FileWrapper &wrapper, const QString &type)
{
    LXDocumentFileWrapperModule::readFromFileWrapper(wrapper, type);
}

platform::FileWrapper LXKestroDocument::fileWrapperOfType(const QString &type)
{
    return LXDocumentFileWrapperModule::fileWrapperOfType(type);
}

void LXKestroDocument::updateChangeCount(ChangeType change)
{
    // At the clean point the next typing must start an entry of its own, or it would merge into
    // the saved state's entry and leave the history unable to tell the two apart.
    if (change == ChangeCleared && text_storage_) {
        finish_pending_text_record();
        text_storage_->endTypingRun();
    }
    platform::Document::updateChangeCount(change);
}

QString LXKestroDocument::package_text()
{
    return text_storage()->string();
}

void LXKestroDocument::apply_package(const PackageContents &contents)
{
    const RegistrationPause pause(undoManager());
    text_processing_config()->apply_values(contents.text_processing_values);
    source_text_config()->apply_values(contents.source_text_values);
    setString(contents.text);
}
