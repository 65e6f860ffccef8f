#pragma once
// HTML read into its element tree by an HTML5 parser (gumbo), the way a browser reads it: what
// another program puts on the clipboard was most often written by one, or for one.
//
// The parser is given bounds it cannot pass, because it cannot be trusted to stay within them on
// its own: its work grows with the square of the nesting depth (100,000 nested <div> take it half
// a minute) and with the square of a tag's attributes (20,000 take it two seconds), and its tree
// takes some forty bytes for each byte of dense markup. So
//  - HTML longer than kMaxBytes (UTF-8) is not parsed at all;
//  - the parser's memory comes from this tree, which keeps count: past kMaxTreeBytes, or once
//    parsing has taken longer than the input's length allows (kParseBase plus a second for every
//    kBytesPerSecond), the parse is abandoned at the allocation that finds it, all it took is
//    freed, and the tree is empty (read() false). The time is checked at every kCheckEvery-th
//    allocation; the parser allocates for every tag and attribute, and the work between two
//    allocations is at most a walk of the elements open at that moment.
// The tree is freed by the same account, never by the parser's own recursive release, which a
// deep tree would take the stack with.
//
// Text and attribute values in the tree are UTF-8, entities resolved; the input is read as UTF-8
// whatever the HTML says of its encoding.

#include <QByteArrayView>
#include <QtGlobal>
#include <chrono>
#include <memory>

struct GumboInternalNode;

namespace platform {

class HtmlTree {
public:
    static constexpr qsizetype kMaxBytes = qsizetype(8) << 20;
    static constexpr qsizetype kMaxTreeBytes = qsizetype(160) << 20;
    static constexpr std::chrono::milliseconds kParseBase{500};
    static constexpr qsizetype kBytesPerSecond = qsizetype(4) << 20;
    static constexpr int kCheckEvery = 256;

    explicit HtmlTree(QByteArrayView utf8);
    ~HtmlTree();
    HtmlTree(const HtmlTree &) = delete;
    HtmlTree &operator=(const HtmlTree &) = delete;

    // Whether the HTML was read; false when it was too long, or parsing it passed a bound.
    bool read() const { return document_ != nullptr; }
    // The document node, whose children are the top of the tree; null when not read.
    const GumboInternalNode *document() const { return document_; }

    // The time the parse of `bytes` of HTML may take.
    static std::chrono::milliseconds parseTime(qsizetype bytes);

    // The parser's memory, counted and bounded; what it still holds when the tree goes is freed.
    class Account;

private:
    std::unique_ptr<Account> account_;
    const GumboInternalNode *document_ = nullptr;
};

}  // namespace platform
