// The settings archive inside a document package: written by us and read back, checked with an
// independent property-list reader, and read from an archive in the form the desktop platform writes.

#include "source_text/linguistics/lx_source_text_config.hpp"
#include "text_processor/lx_text_processing_config.hpp"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdlib>
#include <memory>

using platform::ArchiveDictionary;
using platform::ArchiveValue;

namespace {

QByteArray archive_models(const LXSourceTextConfig &source, const LXTextProcessingConfig &processing)
{
    ArchiveDictionary root;
    root.entries = {{"source_text_config", source.encode()}, {"text_processing_config", processing.encode()}};
    return platform::archiveToData(ArchiveValue(std::move(root)));
}

const ArchiveValue &entry(const ArchiveValue &root, const char *key)
{
    const ArchiveDictionary *dict = root.asDictionary();
    EXPECT_NE(dict, nullptr);
    const ArchiveValue *found = platform::findMember(dict->entries, key);
    EXPECT_NE(found, nullptr) << key;
    return *found;
}

using PlistPtr = std::unique_ptr<std::remove_pointer_t<plist_t>, decltype(&plist_free)>;

PlistPtr parse_plist(const QByteArray &bytes)
{
    plist_t root = nullptr;
    plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &root);
    return PlistPtr(root, &plist_free);
}

QString string_of(plist_t node)
{
    char *text = nullptr;
    plist_get_string_val(node, &text);
    QString result = QString::fromUtf8(text);
    free(text);
    return result;
}

quint64 uid_of(plist_t node)
{
    uint64_t uid = 0;
    plist_get_uid_val(node, &uid);
    return uid;
}

}  // namespace

TEST(SettingsArchive, EveryValueComesBack)
{
    LXSourceTextConfig source;
    LXTextProcessingConfig processing;
    source["lang_tag"]->set_value(qint64(4));
    source["nth_word_remove_gaps"]->set_value(false);
    processing["gap_length"]->set_value(qint64(7));
    processing["hint_show_mode"]->set_value(qint64(3));
    processing["gap_number_gaps"]->set_value(true);
    processing["task_text"]->set_value(QString("Füll die Lücken: 100% \"richtig\" 😀"));
    processing["gap_fill_character"]->set_value(QString("$\\1"));

    const ArchiveValue root = platform::archiveFromData(archive_models(source, processing));
    auto restored_source = LXConfigModel::restore<LXSourceTextConfig>(entry(root, "source_text_config"));
    auto restored = LXConfigModel::restore<LXTextProcessingConfig>(entry(root, "text_processing_config"));
    for (const QString &key : processing.keys())
        EXPECT_EQ(restored->value_for_key(key)->value(), processing[key]->value()) << key.toStdString();
    for (const QString &key : source.keys())
        EXPECT_EQ(restored_source->value_for_key(key)->value(), source[key]->value()) << key.toStdString();
}

TEST(SettingsArchive, BytesAreABinaryKeyedArchiveOfTheModels)
{
    LXSourceTextConfig source;
    LXTextProcessingConfig processing;
    const QByteArray bytes = archive_models(source, processing);
    ASSERT_TRUE(bytes.startsWith("bplist00"));
    PlistPtr top = parse_plist(bytes);
    ASSERT_TRUE(top);
    EXPECT_EQ(string_of(plist_dict_get_item(top.get(), "$archiver")), "NSKeyedArchiver");
    plist_t objects = plist_dict_get_item(top.get(), "$objects");
    ASSERT_EQ(plist_get_node_type(objects), PLIST_ARRAY);
    EXPECT_EQ(string_of(plist_array_get_item(objects, 0)), "$null");

    // Collect the class names of every object in the archive.
    QStringList classnames;
    for (uint32_t i = 0; i < plist_array_get_size(objects); ++i) {
        plist_t item = plist_array_get_item(objects, i);
        if (plist_get_node_type(item) != PLIST_DICT)
            continue;
        if (plist_t name = plist_dict_get_item(item, "$classname"))
            classnames << string_of(name);
    }
    classnames.sort();
    EXPECT_EQ(classnames, (QStringList{"LXConfigObject", "LXSourceTextConfig", "LXTextProcessingConfig", "NSDictionary"}));

    // The root dictionary holds both models under their keys.
    plist_t root = plist_array_get_item(objects, uint32_t(uid_of(plist_dict_get_item(plist_dict_get_item(top.get(), "$top"), "root"))));
    plist_t keys = plist_dict_get_item(root, "NS.keys");
    ASSERT_EQ(plist_array_get_size(keys), 2u);
    QStringList names;
    for (uint32_t i = 0; i < 2; ++i)
        names << string_of(plist_array_get_item(objects, uint32_t(uid_of(plist_array_get_item(keys, i)))));
    EXPECT_EQ(names, (QStringList{"source_text_config", "text_processing_config"}));
}

namespace {

// An archive as the desktop platform writes it, built node by node: a mutable dictionary at the
// root, strings inline, a slider's real in an integer setting, a check box's 0/1 in a boolean, and
// an exercise model that lacks "gap_length" (written before that setting existed).
QByteArray platform_written_archive()
{
    plist_t objects = plist_new_array();
    auto add = [&](plist_t node) {
        plist_array_append_item(objects, node);
        return uint64_t(plist_array_get_size(objects) - 1);
    };
    add(plist_new_string("$null"));
    const uint64_t dict_class = add([] {
        plist_t c = plist_new_dict();
        plist_dict_set_item(c, "$classname", plist_new_string("NSMutableDictionary"));
        plist_t chain = plist_new_array();
        plist_array_append_item(chain, plist_new_string("NSMutableDictionary"));
        plist_array_append_item(chain, plist_new_string("NSDictionary"));
        plist_array_append_item(chain, plist_new_string("NSObject"));
        plist_dict_set_item(c, "$classes", chain);
        return c;
    }());
    auto class_of = [&](const char *name, const char *base) {
        plist_t c = plist_new_dict();
        plist_dict_set_item(c, "$classname", plist_new_string(name));
        plist_t chain = plist_new_array();
        plist_array_append_item(chain, plist_new_string(name));
        if (base)
            plist_array_append_item(chain, plist_new_string(base));
        plist_array_append_item(chain, plist_new_string("NSObject"));
        plist_dict_set_item(c, "$classes", chain);
        return add(c);
    };
    const uint64_t object_class = class_of("LXConfigObject", nullptr);
    const uint64_t datatype_integer = add(plist_new_string("integer"));
    const uint64_t datatype_boolean = add(plist_new_string("boolean"));
    auto setting = [&](uint64_t datatype, plist_t value) {
        plist_t s = plist_new_dict();
        plist_dict_set_item(s, "key", plist_new_uid(0));
        plist_dict_set_item(s, "datatype", plist_new_uid(datatype));
        plist_dict_set_item(s, "value", plist_new_uid(add(value)));
        plist_dict_set_item(s, "$class", plist_new_uid(object_class));
        return add(s);
    };
    auto model = [&](const char *name, const QList<QPair<const char *, uint64_t>> &members) {
        plist_t m = plist_new_dict();
        for (const auto &[key, uid] : members)
            plist_dict_set_item(m, key, plist_new_uid(uid));
        plist_dict_set_item(m, "$class", plist_new_uid(class_of(name, "LXConfigModel")));
        return add(m);
    };
    const uint64_t processing = model("LXTextProcessingConfig", {
        {"hint_show_mode", setting(datatype_integer, plist_new_real(2.0))},
        {"gap_number_gaps", setting(datatype_boolean, plist_new_uint(1))},
        {"nth_word_gap_every", setting(datatype_integer, plist_new_real(5.0))},
    });
    const uint64_t source = model("LXSourceTextConfig", {{"lang_tag", setting(datatype_integer, plist_new_uint(3))}});
    plist_t root = plist_new_dict();
    plist_t keys = plist_new_array();
    plist_t values = plist_new_array();
    plist_array_append_item(keys, plist_new_uid(add(plist_new_string("text_processing_config"))));
    plist_array_append_item(keys, plist_new_uid(add(plist_new_string("source_text_config"))));
    plist_array_append_item(values, plist_new_uid(processing));
    plist_array_append_item(values, plist_new_uid(source));
    plist_dict_set_item(root, "NS.keys", keys);
    plist_dict_set_item(root, "NS.objects", values);
    plist_dict_set_item(root, "$class", plist_new_uid(dict_class));
    const uint64_t root_uid = add(root);

    plist_t top = plist_new_dict();
    plist_dict_set_item(top, "$archiver", plist_new_string("NSKeyedArchiver"));
    plist_dict_set_item(top, "$version", plist_new_uint(100000));
    plist_t top_entry = plist_new_dict();
    plist_dict_set_item(top_entry, "root", plist_new_uid(root_uid));
    plist_dict_set_item(top, "$top", top_entry);
    plist_dict_set_item(top, "$objects", objects);
    char *bin = nullptr;
    uint32_t length = 0;
    plist_to_bin(top, &bin, &length);
    QByteArray bytes(bin, qsizetype(length));
    free(bin);
    plist_free(top);
    return bytes;
}

}  // namespace

TEST(SettingsArchive, ReadsWhatTheDesktopPlatformWrites)
{
    const ArchiveValue root = platform::archiveFromData(platform_written_archive());
    auto processing = LXConfigModel::restore<LXTextProcessingConfig>(entry(root, "text_processing_config"));
    auto source = LXConfigModel::restore<LXSourceTextConfig>(entry(root, "source_text_config"));
    EXPECT_EQ(processing->value_for_key("hint_show_mode")->value(), QVariant(qint64(2)));
    EXPECT_EQ(processing->value_for_key("gap_number_gaps")->value(), QVariant(true));
    EXPECT_EQ(processing->value_for_key("nth_word_gap_every")->value(), QVariant(qint64(5)));
    EXPECT_EQ(processing->value_for_key("gap_length")->value(), QVariant(qint64(2)));  // missing: default
    EXPECT_EQ(source->value_for_key("lang_tag")->value(), QVariant(qint64(3)));
    EXPECT_EQ(source->value_for_key("nth_word_remove_gaps")->value(), QVariant(true));
}
