/*
 * Creates the mixin as a QObject child of the given object, so Qt deletes it together with that
 * object.
 */
#include "lx_mosa_nsview_attachment.hpp"

#include "platform/app/action_dispatch.hpp"

LXMosaNSView *LXMosaNSViewAttachment::attach(QObject *object)
{
    auto *attachment = new LXMosaNSViewAttachment(object);
    platform::installActionExtension(object, attachment);
    return attachment;
}

LXMosaNSViewAttachment::LXMosaNSViewAttachment(QObject *object) : QObject(object), object_(object) {}
