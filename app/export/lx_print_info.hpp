#pragma once
// The paper and margins of one document's printouts and exports, which the preview's width follows
// too: the document's print info, made on first use and kept as long as the document lives. Each
// document starts with A4 portrait and margins of 50 points at the top and bottom and 30 at the
// sides; Page Setup… changes it. It is not saved in the package. The document itself knows
// nothing of it: paper is a concern of the floors that draw.

#include <QObject>
#include <QPageLayout>

class LXPrintInfo : public QObject {
    Q_OBJECT
public:
    // The print info of `document`, made on the first call.
    static LXPrintInfo &of(QObject &document);

    static QPageLayout default_page_layout();
    QPageLayout page_layout() const { return page_layout_; }
    // Emits page_layout_changed when the layout differs from the one held.
    void set_page_layout(const QPageLayout &layout);

signals:
    void page_layout_changed();

private:
    explicit LXPrintInfo(QObject &document);

    QPageLayout page_layout_ = default_page_layout();
};
