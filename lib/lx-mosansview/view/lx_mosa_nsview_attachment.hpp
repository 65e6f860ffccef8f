#pragma once
// The configurable-view mixin given to one existing object at run time (make_mosa_nsview): a
// child of the object that holds the mixin's state and answers actions sent to the object before
// the object's own class does.

#include "lx_mosa_nsview.hpp"

#include <QObject>

class LXMosaNSViewAttachment : public QObject, public LXMosaNSView {
    Q_OBJECT
public:
    static LXMosaNSView *attach(QObject *object);
    QObject *mosa_object() const override { return object_; }

private:
    explicit LXMosaNSViewAttachment(QObject *object);
    QObject *object_;
};
