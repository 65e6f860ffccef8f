#include "html_tree.hpp"

#include <csetjmp>
#include <cstdlib>
#include <gumbo.h>

namespace platform {

// Every block the parser takes, linked in a list so that all of them can be freed at once, with
// the time and memory the parse may still take. The parser is C and keeps nothing outside the
// blocks it is given, so leaving it by a jump from an allocation loses nothing but those blocks.
class HtmlTree::Account {
public:
    Account(qsizetype maxBytes, std::chrono::steady_clock::time_point deadline)
        : maxBytes_(maxBytes), deadline_(deadline)
    {
    }
    ~Account()
    {
        while (last_) {
            Header *previous = last_->previous;
            std::free(last_);
            last_ = previous;
        }
    }
    Account(const Account &) = delete;
    Account &operator=(const Account &) = delete;

    static void *allocate(void *account, size_t size) { return static_cast<Account *>(account)->take(size); }
    static void deallocate(void *account, void *block) { static_cast<Account *>(account)->give(block); }

    // Where a parse that passed a bound goes on.
    std::jmp_buf escape{};

private:
    // Before each block; 32 bytes, so the block keeps malloc's alignment.
    struct Header {
        Header *previous;
        Header *next;
        size_t size;
        size_t unused;
    };

    void *take(size_t size)
    {
        const bool late = ++allocations_ % kCheckEvery == 0 && std::chrono::steady_clock::now() > deadline_;
        if (late || size > size_t(maxBytes_ - live_))
            std::longjmp(escape, 1);
        auto *header = static_cast<Header *>(std::malloc(sizeof(Header) + size));
        if (!header)
            std::longjmp(escape, 1);
        *header = Header{last_, nullptr, size, 0};
        if (last_)
            last_->next = header;
        last_ = header;
        live_ += qsizetype(size);
        return header + 1;
    }

    void give(void *block)
    {
        if (!block)
            return;
        Header *header = static_cast<Header *>(block) - 1;
        if (header->previous)
            header->previous->next = header->next;
        if (header->next)
            header->next->previous = header->previous;
        else
            last_ = header->previous;
        live_ -= qsizetype(header->size);
        std::free(header);
    }

    const qsizetype maxBytes_;
    const std::chrono::steady_clock::time_point deadline_;
    Header *last_ = nullptr;
    qsizetype live_ = 0;
    quint64 allocations_ = 0;
};

namespace {

// The parse, or null when it passed a bound (the account's escape brings it back here).
GumboOutput *parseWithin(HtmlTree::Account &account, const GumboOptions &options, QByteArrayView utf8)
{
    if (setjmp(account.escape) != 0)
        return nullptr;
    return gumbo_parse_with_options(&options, utf8.data(), size_t(utf8.size()));
}

}  // namespace

std::chrono::milliseconds HtmlTree::parseTime(qsizetype bytes)
{
    return kParseBase + std::chrono::milliseconds(bytes * 1000 / kBytesPerSecond);
}

HtmlTree::HtmlTree(QByteArrayView utf8)
{
    if (utf8.size() > kMaxBytes)
        return;
    account_ = std::make_unique<Account>(kMaxTreeBytes, std::chrono::steady_clock::now() + parseTime(utf8.size()));
    GumboOptions options = kGumboDefaultOptions;
    options.allocator = &Account::allocate;
    options.deallocator = &Account::deallocate;
    options.userdata = account_.get();
    options.max_errors = 0;  // none kept: they would only take memory
    const GumboOutput *output = parseWithin(*account_, options, utf8);
    if (output)
        document_ = output->document;
    else
        account_.reset();
}

HtmlTree::~HtmlTree() = default;

}  // namespace platform
