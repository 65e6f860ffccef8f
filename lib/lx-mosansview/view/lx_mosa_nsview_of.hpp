#pragma once
// The configurable-view mixin as a base of the class it configures: `Self` is that class, so the
// mixin's object is the object itself (CRTP) and no class has to say so again. An object given the
// mixin at run time has an LXMosaNSViewAttachment instead.

#include "lx_mosa_nsview.hpp"

#include <QObject>

template <class Self>
class LXMosaNSViewOf : public LXMosaNSView {
public:
    QObject *mosa_object() const final { return const_cast<Self *>(static_cast<const Self *>(this)); }

protected:
    LXMosaNSViewOf() = default;
};
