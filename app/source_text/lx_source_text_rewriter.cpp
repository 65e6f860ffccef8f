#include "source_text/lx_source_text_rewriter.hpp"

#include "modules/lx_kestro_connectors_module.hpp"
#include "platform/foundation/text_storage.hpp"
#include "platform/rich_text/text_document_binding.hpp"

#include <QTextDocument>
#include <algorithm>

QString LXSourceTextRewriter::string() const
{
    return storage_ ? storage_->plainString() : QString();
}

bool LXSourceTextRewriter::replace_text(const QString &text)
{
    LXDocumentInterface *doc = owner_.document();
    if (!doc || !storage_ || text == string())
        return false;
    with_lazy_layout(text, [doc, &text] { doc->replace_source_string(text); });
    return true;
}

bool LXSourceTextRewriter::preview_text(const QString &text)
{
    LXDocumentInterface *doc = owner_.document();
    if (!doc)
        return false;
    with_lazy_layout(text, [doc, &text] { doc->set_source_string(text); });
    return true;
}

// A replacement that reaches most blocks (every noun gapped, a C-test, an n-th word test preview)
// would have QTextDocument lay the whole changed range out at once, shaping every line of it
// before the editor answers. Without a page size the layout only forgets the changed blocks;
// given back, the page size starts QTextDocument's lazy layout, which lays out the top at once and
// the rest in steps from the event loop, as on loading.
void LXSourceTextRewriter::with_lazy_layout(const QString &text, const std::function<void()> &apply)
{
    QTextDocument *shown = storage_ ? platform::textDocumentOf(*storage_) : nullptr;
    const QString now = string();
    const platform::TextStorage::Difference same = platform::TextStorage::difference(now, text);
    const qsizetype changed = std::max(text.size(), now.size()) - same.prefix - same.suffix;
    const bool defer_layout = shown && changed > kLazyLayoutChange && !shown->pageSize().isNull();
    if (!defer_layout) {
        apply();
        return;
    }
    const QSizeF page = shown->pageSize();
    shown->setPageSize(QSizeF(0, 0));  // null: no layout at all
    apply();
    shown->setPageSize(page);
}
