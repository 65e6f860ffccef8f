#pragma once
// Reading and writing the document package: a folder with the settings archive "index.plist" (a
// binary keyed archive of {"source_text_config": LXSourceTextConfig, "text_processing_config":
// LXTextProcessingConfig}) and the source text "content.md" (UTF-8, no byte-order mark, line ends
// as they stand; a mark at its start, as some editors write one, is dropped on reading, and a text
// that begins with U+FEFF is written behind one, so that it reads back as it was). Settings other than these are ignored; so are other members, which are not even
// read (read_package_folder), and which a save over the package keeps (AtomicPackageWriter).
//
// What is written can be read back, and what cannot be read back is not written. The text holds
// at most LXDocumentInterface::MAX_TEXT_LENGTH UTF-16 code units, so its UTF-8 at most three bytes
// for each (MAX_CONTENT_SIZE); the settings archive takes at most platform::MAX_ARCHIVE_BYTES
// (MAX_INDEX_SIZE). A member that is larger, a text that is longer, a link that leads out of the
// package, a pipe or a device is refused with its own message. Writing refuses a text that is too
// long, or settings too large, before anything is written.
//
// Reading checks the whole package first: both members, the archive's structure, the class
// names of the models and the text's UTF-8. Only a package that passes is handed to the host
// document, all at once; any fault throws std::runtime_error naming the package and the fault,
// and the document stays as it was. One setting never locks the text away: a value of another
// kind or out of range gives way to the setting's default, and the package's setting notes say
// which setting held what and what it uses now; the next save writes the value in use. A slider's
// stop between whole numbers is a value of its integer setting and is kept as it is.

#include "base/lx_document_interface.hpp"
#include "platform/foundation/file_wrapper.hpp"
#include "platform/foundation/keyed_archive.hpp"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class LXSourceTextConfig;
class LXTextProcessingConfig;

class LXDocumentFileWrapperModule {
public:
    static inline const QString DOCUMENT_TYPE = QStringLiteral("Kestro text");
    static inline const QString DOCUMENT_EXTENSION = QStringLiteral("kestro");

    // A package that passed every check: the values of both models in the order of their tables,
    // the exact text, and one sentence for each setting that holds a value it cannot take and
    // uses its default instead.
    struct PackageContents {
        QList<QVariant> text_processing_values;
        QList<QVariant> source_text_values;
        QString text;
        QStringList setting_notes;
    };

    static constexpr qint64 MAX_INDEX_SIZE = platform::MAX_ARCHIVE_BYTES;
    // Three bytes for each character, and the three of a byte-order mark before them.
    static constexpr qint64 MAX_CONTENT_SIZE = 3 * LXDocumentInterface::MAX_TEXT_LENGTH + 3;

    // The package folder at `path`, its two members only, each within its bound; throws
    // platform::ReadError for a member that cannot be taken.
    static platform::FileWrapper read_package_folder(const QString &path);

    // The type name is not looked at.
    void readFromFileWrapper(const platform::FileWrapper &wrapper, const QString &type);
    // Only DOCUMENT_TYPE can be written; throws std::runtime_error, saying why, for a text longer
    // than MAX_TEXT_LENGTH or settings beyond MAX_INDEX_SIZE.
    platform::FileWrapper fileWrapperOfType(const QString &type);

    // Checks a package without changing anything.
    PackageContents read_package(const platform::FileWrapper &wrapper);

    // The package last read successfully.
    const std::optional<platform::FileWrapper> &document_file_wrapper() const { return document_file_wrapper_; }

    static QString filename_index() { return QStringLiteral("index.plist"); }
    static QString filename_content() { return QStringLiteral("content.md"); }

protected:
    ~LXDocumentFileWrapperModule() = default;

    // What the mixin needs of its document.
    virtual LXTextProcessingConfig *text_processing_config() = 0;
    virtual LXSourceTextConfig *source_text_config() = 0;
    virtual QString package_text() = 0;
    virtual void apply_package(const PackageContents &contents) = 0;

private:
    platform::FileWrapper index_xml_file_wrapper();
    platform::FileWrapper content_file_wrapper();

    std::optional<platform::FileWrapper> document_file_wrapper_;

    // What the members last held, read or written, so that a save encodes only what changed: the
    // settings as archived (and their archive's bytes), the text (the very string, which stays
    // shared until the text changes) and its UTF-8.
    struct Encoded {
        std::optional<platform::ArchiveValue> settings;
        QByteArray index;
        QString text;
        QByteArray content;
    };
    Encoded encoded_;
};
