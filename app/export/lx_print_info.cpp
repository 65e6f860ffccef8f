/*
 * Keeps the layout in a child object of the document, found again by searching the direct
 * children, so the document owns it and callers only borrow the reference.
 */
#include "export/lx_print_info.hpp"

LXPrintInfo::LXPrintInfo(QObject &document) : QObject(&document) {}

LXPrintInfo &LXPrintInfo::of(QObject &document)
{
    if (auto *info = document.findChild<LXPrintInfo *>(QString(), Qt::FindDirectChildrenOnly))
        return *info;
    // Parenting in the constructor lets the next call find this object.
    return *new LXPrintInfo(document);
}

QPageLayout LXPrintInfo::default_page_layout()
{
    constexpr qreal top_margin = 50.0;
    constexpr qreal left_margin = 30.0;
    constexpr qreal right_margin = 30.0;
    constexpr qreal bottom_margin = 50.0;
    // QMarginsF takes left, top, right, bottom; A4's 595 x 842 points leave 535 x 742 printable.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(left_margin, top_margin, right_margin, bottom_margin), QPageLayout::Point);
}

void LXPrintInfo::set_page_layout(const QPageLayout &layout)
{
    // Equivalence ignores units: the same margins given in millimetres emit nothing.
    if (layout.isEquivalentTo(page_layout_))
        return;
    // Stored before the signal, so slots read the new layout.
    page_layout_ = layout;
    emit page_layout_changed();
}
