/*
 * Assembles a keyed archive with libplist and returns it as binary plist bytes. Nodes go into one
 * flat object table, and they refer to each other by UID, which is a node's index in that table.
 * Callers therefore work from the leaves up: values first, then the settings that point at them,
 * then the models, and last the call that adds the root, wraps the table and serialises it.
 */
#pragma once
// Builds a settings archive node by node, in the form the desktop platform writes it: strings as
// inline values or string objects, a mutable dictionary at the root, the exercise model first. Used
// by the tests that must read such archives without our own writer in the loop.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QStringList>
#include <plist/plist.h>

#include <cstdint>
#include <cstdlib>

class PlatformArchive {
public:
    // Index 0 is taken by "$null" before anything else, so UID 0 can stand for a null reference
    // and the first node added gets 1.
    PlatformArchive() : objects_(plist_new_array()) { add(plist_new_string("$null")); }

    // The table takes ownership of the node, so the caller must not free it or add it twice.
    uint64_t add(plist_t node)
    {
        plist_array_append_item(objects_, node);
        return plist_array_get_size(objects_) - 1;
    }
    uint64_t class_of(const QStringList &chain)
    {
        plist_t c = plist_new_dict();
        plist_dict_set_item(c, "$classname", plist_new_string(chain.first().toUtf8().constData()));
        plist_t classes = plist_new_array();
        for (const QString &name : chain)
            plist_array_append_item(classes, plist_new_string(name.toUtf8().constData()));
        plist_dict_set_item(c, "$classes", classes);
        return add(c);
    }
    // The class goes into the table before the string: on a new builder the class is 1 and the
    // returned UID is 2.
    uint64_t string_object(const char *text)  // an NSMutableString object, not an inline string
    {
        plist_t s = plist_new_dict();
        plist_dict_set_item(s, "NS.string", plist_new_string(text));
        plist_dict_set_item(s, "$class", plist_new_uid(class_of({"NSMutableString", "NSString", "NSObject"})));
        return add(s);
    }
    uint64_t setting(uint64_t datatype, uint64_t value)
    {
        // Zero can mean "not made yet" because "$null" holds that index; later settings share the
        // one class entry.
        if (!setting_class_)
            setting_class_ = class_of({"LXConfigObject", "NSObject"});
        plist_t s = plist_new_dict();
        // UID 0 makes the key a reference to "$null".
        plist_dict_set_item(s, "key", plist_new_uid(0));
        plist_dict_set_item(s, "datatype", plist_new_uid(datatype));
        plist_dict_set_item(s, "value", plist_new_uid(value));
        plist_dict_set_item(s, "$class", plist_new_uid(setting_class_));
        return add(s);
    }
    uint64_t model(const char *name, const QList<QPair<const char *, uint64_t>> &settings)
    {
        plist_t m = plist_new_dict();
        for (const auto &[key, uid] : settings)
            plist_dict_set_item(m, key, plist_new_uid(uid));
        plist_dict_set_item(m, "$class", plist_new_uid(class_of({name, "LXConfigModel", "NSObject"})));
        return add(m);
    }
    // The root: a mutable dictionary, the exercise model first.
    QByteArray finish(uint64_t processing, uint64_t source)
    {
        plist_t root = plist_new_dict();
        plist_t keys = plist_new_array();
        plist_t values = plist_new_array();
        // Keys and values pair up by position, so both arrays must be filled in the same order.
        plist_array_append_item(keys, plist_new_uid(add(plist_new_string("text_processing_config"))));
        plist_array_append_item(keys, plist_new_uid(add(plist_new_string("source_text_config"))));
        plist_array_append_item(values, plist_new_uid(processing));
        plist_array_append_item(values, plist_new_uid(source));
        plist_dict_set_item(root, "NS.keys", keys);
        plist_dict_set_item(root, "NS.objects", values);
        plist_dict_set_item(root, "$class",
                            plist_new_uid(class_of({"NSMutableDictionary", "NSDictionary", "NSObject"})));
        const uint64_t root_uid = add(root);

        plist_t top = plist_new_dict();
        plist_dict_set_item(top, "$archiver", plist_new_string("NSKeyedArchiver"));
        plist_dict_set_item(top, "$version", plist_new_uint(100000));
        plist_t top_entry = plist_new_dict();
        plist_dict_set_item(top_entry, "root", plist_new_uid(root_uid));
        plist_dict_set_item(top, "$top", top_entry);
        // The table now belongs to `top` and is freed with it below, so a builder can be finished
        // once and not used afterwards.
        plist_dict_set_item(top, "$objects", objects_);
        char *bin = nullptr;
        uint32_t length = 0;
        plist_to_bin(top, &bin, &length);
        // Copies the bytes, so libplist's buffer can be freed next.
        QByteArray bytes(bin, qsizetype(length));
        free(bin);
        plist_free(top);
        return bytes;
    }

private:
    plist_t objects_;
    uint64_t setting_class_ = 0;
};
