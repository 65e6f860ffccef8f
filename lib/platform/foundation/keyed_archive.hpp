#pragma once
// A keyed archive in the desktop platform's format: a binary property list with "$archiver"
// "NSKeyedArchiver", "$version" 100000, "$top" {"root": UID}, and "$objects", whose first entry is
// "$null". Objects are dictionaries with a "$class" UID pointing at {"$classname", "$classes"};
// dictionaries are stored as "NS.keys"/"NS.objects" lists of UIDs; strings, numbers and booleans
// are stored inline in "$objects" and referenced by UID.
//
// The archive is written from, and read into, a tree of ArchiveValue. Reading validates the whole
// structure and throws ArchiveError with a message on anything malformed; it never crashes.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>
#include <variant>

namespace platform {

class ArchiveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ArchiveValue;
using ArchiveMembers = QList<QPair<QString, ArchiveValue>>;  // ordered, keys unique

struct ArchiveObject {
    QString className;       // "$classname"
    QStringList classChain;  // "$classes", most derived first, e.g. {"LXConfigObject", "NSObject"}
    ArchiveMembers members;  // the keyed entries the object encoded
};

struct ArchiveDictionary {  // NSDictionary / NSMutableDictionary with string keys
    ArchiveMembers entries;
};

struct ArchiveArray {  // NSArray / NSMutableArray
    QList<ArchiveValue> items;
};

struct ArchiveNull {};

struct ArchiveValue {
    using Data = std::variant<ArchiveNull, bool, qint64, double, QString, std::shared_ptr<ArchiveObject>,
                              std::shared_ptr<ArchiveDictionary>, std::shared_ptr<ArchiveArray>>;
    Data data;

    ArchiveValue() = default;
    ArchiveValue(bool b) : data(b) {}
    ArchiveValue(int i) : data(qint64(i)) {}
    ArchiveValue(qint64 i) : data(i) {}
    ArchiveValue(double d) : data(d) {}
    ArchiveValue(const QString &s) : data(s) {}
    // Without this a string literal would silently become a boolean (pointer to bool).
    ArchiveValue(const char *s) : data(QString::fromUtf8(s)) {}
    ArchiveValue(ArchiveObject o) : data(std::make_shared<ArchiveObject>(std::move(o))) {}
    ArchiveValue(ArchiveDictionary d) : data(std::make_shared<ArchiveDictionary>(std::move(d))) {}
    ArchiveValue(ArchiveArray a) : data(std::make_shared<ArchiveArray>(std::move(a))) {}

    bool isNull() const { return std::holds_alternative<ArchiveNull>(data); }
    const bool *asBool() const { return std::get_if<bool>(&data); }
    const qint64 *asInteger() const { return std::get_if<qint64>(&data); }
    const double *asReal() const { return std::get_if<double>(&data); }
    const QString *asString() const { return std::get_if<QString>(&data); }
    const ArchiveObject *asObject() const;
    const ArchiveDictionary *asDictionary() const;
    const ArchiveArray *asArray() const;
};

// The largest archive, in bytes, that is written or read: far beyond what settings take, small
// enough that a damaged or hostile file cannot make the reader take much memory or time.
inline constexpr qsizetype MAX_ARCHIVE_BYTES = qsizetype(16) << 20;

// Looks a member up by key; null when absent.
const ArchiveValue *findMember(const ArchiveMembers &members, const QString &key);

// Writes the tree as a binary keyed archive whose "$top" "root" is `root`. An object, dictionary
// or array reached twice (the same shared pointer) is archived once; equal plain values share one
// entry. An object without a class chain gets {className, "NSObject"}. Throws ArchiveError for a
// tree the format cannot hold: duplicate keys, member keys starting with "$", the class names
// reserved for strings, dictionaries and arrays, two chains for one class name, NUL characters,
// cycles, nesting deeper than 64, or an archive larger than MAX_ARCHIVE_BYTES (which could not be
// read back).
QByteArray archiveToData(const ArchiveValue &root);

// Reads a keyed archive (binary or XML property list). "NSString"/"NSMutableString" objects come
// back as strings, "NSDictionary"/"NSMutableDictionary" as dictionaries, "NSArray"/
// "NSMutableArray" as arrays, every other class as an ArchiveObject. Throws ArchiveError, also for
// a value that would otherwise read as another value: an integer beyond 64 bits or whose XML text
// is no plain number, a string with a NUL or a lone surrogate, a key given twice in one dictionary,
// text inside <true/>, an XML document without its <plist> root. A text that a binary archive
// stores as a value (an entry of "$objects") comes back with its lone surrogate, as stored: one
// value its reader cannot take must not make the whole archive unreadable.
ArchiveValue archiveFromData(const QByteArray &data);

}  // namespace platform
