#pragma once
// The sidebar pane of source mode: the n-th word test, the word-class tagger and the C-test
// inspectors of one window, each under a separator rule. The entry names are what the inspector
// shortcuts look up. While an n-th word preview runs, "Mark" and "Create CTest" are off.

#include "mosansview/lx_inspector/lx_inspector_pane.hpp"

class LXWindowControllerInterface;

class LXSourceInspectorPane : public LXInspectorPane {
    Q_OBJECT
public:
    static inline const QString TOP_SEPARATOR = QStringLiteral("top_separator");
    static inline const QString NTH_WORD_TEST = QStringLiteral("nth_word_test");
    static inline const QString TAGGER_SEPARATOR = QStringLiteral("tagger_separator");
    static inline const QString TAGGER = QStringLiteral("tagger");
    static inline const QString CTEST_SEPARATOR = QStringLiteral("ctest_separator");
    static inline const QString CTEST = QStringLiteral("ctest");

    // The inspectors are made for `owner`'s window when the content is first built.
    explicit LXSourceInspectorPane(LXWindowControllerInterface *owner, QWidget *parent = nullptr);

    static QStringList horizontal_formats();
    static QString vertical_format();

protected:
    Entries make_entries() override;
    void align_horizontical() override;
    void align_vertical() override;

private:
    LXWindowControllerInterface *owner_;
};
