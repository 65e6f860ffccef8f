#pragma once
// A horizontal separator line. It reads no key of its own; the toolkit still names it.

#include "lx_mosa_nsview.hpp"

#include <QFrame>

class LXHorizontalLine : public QFrame, public LXMosaNSView {
    Q_OBJECT
public:
    explicit LXHorizontalLine(QWidget *parent = nullptr);
    QObject *mosa_object() const override { return const_cast<LXHorizontalLine *>(this); }
};
