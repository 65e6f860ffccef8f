#pragma once
// A horizontal separator line. It reads no key of its own; the toolkit still names it.

#include "lx_mosa_nsview_of.hpp"

#include <QFrame>

class LXHorizontalLine : public QFrame, public LXMosaNSViewOf<LXHorizontalLine> {
    Q_OBJECT
public:
    explicit LXHorizontalLine(QWidget *parent = nullptr);
};
