/*
 * Keeps one exercise's text and two settings models on a single undo history. The constructor
 * makes both models, and the undo manager along with them; the text storage and its undo bridge
 * come as a pair on first use. Text then enters through the bridge by one of three routes: a load,
 * a replacement without an undo step, or a replacement with one. A package's contents arrive in
 * apply_package(), which swaps settings and text while registration is paused and announces the
 * change once at the end.
 */
#include "document/lx_kestro_document.hpp"

#include "document/lx_document_window_hooks.hpp"
#include "document/lx_text_undo_bridge.hpp"
#include "linguistics/lx_source_text_config.hpp"
#include "text_processor/lx_text_processing_config.hpp"

#include <algorithm>
#include <utility>

namespace {

// Turns undo registration off for a scope, so that loading a package is no step of the history.
class RegistrationPause {
public:
    explicit RegistrationPause(platform::UndoManager *manager) : manager_(manager)
    {
        manager_->disableUndoRegistration();
    }
    // Runs on every way out of the scope, an exception included, so each disable is matched by one
    // enable.
    ~RegistrationPause() { manager_->enableUndoRegistration(); }
    // A copy would enable registration a second time for a single disable.
    RegistrationPause(const RegistrationPause &) = delete;
    RegistrationPause &operator=(const RegistrationPause &) = delete;

private:
    platform::UndoManager *manager_;
};

// A settings model whose changes go into the document's undo history.
template <typename Config>
std::unique_ptr<Config> config_with_undo(LXKestroDocument &document)
{
    auto model = std::make_unique<Config>();
    model->set_undo_manager(document.document_undo_manager());
    return model;
}

}  // namespace

LXKestroDocument::LXKestroDocument(QObject *parent) : platform::Document(parent)
{
    setFileType(DOCUMENT_TYPE);
    // The exercise model first: making it makes the undo manager, which both models receive. Made
    // here without the virtual getters, which a constructor cannot reach in a subclass anyway.
    text_processing_config_ = config_with_undo<LXTextProcessingConfig>(*this);
    source_text_config_ = config_with_undo<LXSourceTextConfig>(*this);
}

// Defaulted here and not in the header, which only forward-declares the models and the bridge:
// destroying their unique_ptrs needs the complete types.
LXKestroDocument::~LXKestroDocument() = default;

QString LXKestroDocument::source_string() const
{
    // Reading does not make the storage; until something else has, the text is empty.
    return text_storage_ ? text_storage_->plainString() : QString();
}

LXTextProcessingConfig *LXKestroDocument::text_processing_config()
{
    if (!text_processing_config_) {
        auto model = std::make_unique<LXTextProcessingConfig>();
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

// Makes the manager once, but refreshes the undo menu items on every call, so even fetching it has
// an effect.
LXDocumentUndoManager *LXKestroDocument::document_undo_manager()
{
    if (!undo_manager_) {
        undo_manager_ = LXDocumentUndoManager::create_with_document(this);
        // The base class gets a plain pointer; undo_manager_ stays the owner.
        setUndoManager(undo_manager_.get());
    }
    undo_manager_->refresh_undo_menu_items();
    return undo_manager_.get();
}

platform::TextStorage *LXKestroDocument::text_storage()
{
    // Goes through the bridge, not the member, so that no storage is handed out before its edits
    // are linked to the undo history.
    return &text_undo_bridge().text_storage();
}

LXTextUndoBridge &LXKestroDocument::text_undo_bridge()
{
    if (!text_undo_bridge_) {
        // The bridge keeps a reference to the storage, so the storage is made first; the order of
        // the members also destroys it after the bridge.
        text_storage_ = std::make_unique<platform::TextStorage>();
        text_undo_bridge_ = std::make_unique<LXTextUndoBridge>(*text_storage_, *document_undo_manager());
    }
    return *text_undo_bridge_;
}

void LXKestroDocument::setString(const QString &text)
{
    text_undo_bridge().load(text);
}

void LXKestroDocument::set_source_string(const QString &text)
{
    text_undo_bridge().apply_unrecorded(text);
}

void LXKestroDocument::replace_source_string(const QString &text)
{
    // The step keeps only the part that differs: turning "the cat sat" into "the dog sat" records
    // 4 characters before, 4 behind and "cat" between them.
    text_undo_bridge().replace_text(text);
}

void LXKestroDocument::addObserver(const void *observer, const QString &key_path)
{
    // Pairs are not checked for duplicates: one added twice is held twice and takes two removals.
    observers_.push_back({observer, key_path});
}

void LXKestroDocument::removeObserver(const void *observer, const QString &key_path)
{
    const auto found = std::find_if(observers_.begin(), observers_.end(), [&](const Observer &entry) {
        return entry.observer == observer && entry.key_path == key_path;
    });
    // Drops the first match only; a pair that was not registered is ignored.
    if (found != observers_.end())
        observers_.erase(found);
}

void LXKestroDocument::makeWindowControllers()
{
    if (const LXDocumentWindowHooks *hooks = LXDocumentWindowHooks::installed())
        hooks->make_window_controller(*this);
}

platform::DocumentWindowController *LXKestroDocument::window_controller()
{
    if (windowControllers().empty())
        makeWindowControllers();
    // Asked for again, since makeWindowControllers() adds nothing when no hooks are installed.
    const auto controllers = windowControllers();
    return controllers.empty() ? nullptr : controllers.front();
}

void LXKestroDocument::close()
{
    // Each registration is removed under the key path it was made for.
    const std::vector<Observer> registered = observers_;
    // Walks the copy because removeObserver() erases from observers_, which would invalidate this
    // loop's iterators.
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
    // The qualified name picks the module's implementation; an unqualified call would come
    // straight back to this override.
    LXDocumentFileWrapperModule::readFromFileWrapper(wrapper, type);
}

platform::FileWrapper LXKestroDocument::fileWrapperOfType(const QString &type)
{
    // Emitted before the contents are gathered, so that directly connected slots can still change
    // the text that gets written.
    emit will_write();
    return LXDocumentFileWrapperModule::fileWrapperOfType(type);
}

void LXKestroDocument::updateChangeCount(ChangeType change)
{
    // At the clean point the next typing must start an entry of its own, or it would merge into
    // the saved state's entry and leave the history unable to tell the two apart.
    if (change == ChangeCleared && text_undo_bridge_)
        text_undo_bridge_->end_typing_run();
    platform::Document::updateChangeCount(change);
}

QString LXKestroDocument::package_text()
{
    return text_storage()->string();
}

void LXKestroDocument::apply_package(const PackageContents &contents)
{
    // Lasts until the function returns, so steps that directly connected slots of
    // contents_replaced() would register are not recorded either.
    const RegistrationPause pause(undoManager());
    text_processing_config()->apply_values(contents.text_processing_values);
    source_text_config()->apply_values(contents.source_text_values);
    setString(contents.text);
    setting_notes_ = contents.setting_notes;
    // Comes last, when settings, text and notes are all in place for whoever reads them in
    // response.
    emit contents_replaced();
}

QStringList LXKestroDocument::take_setting_notes()
{
    return std::exchange(setting_notes_, {});
}
