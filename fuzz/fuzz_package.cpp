// The package reader on hostile members: the settings archive "index.plist" and the text
// "content.md", handed to a document the way opening a package does.
//
// Input: the archive's bytes, the separator below, then the text's bytes (no separator: all of it
// is the archive, and the text is empty).
//
// Faults: a crash, a sanitizer report; a refused package that changed the document; an accepted
// one that does not come back the same after a save (settings, text, and the saved bytes, which a
// second save must reproduce exactly).

#include "fuzz_support.hpp"

#include "document/lx_kestro_document.hpp"
#include "linguistics/lx_source_text_config.hpp"
#include "text_processor/lx_text_processing_config.hpp"

#include "platform/foundation/file_wrapper.hpp"
#include "platform/foundation/keyed_archive.hpp"

#include <exception>

namespace {

const QByteArray SEPARATOR("\n--content.md--\n");

using platform::FileWrapper;

FileWrapper package_of(const QByteArray &index, const QByteArray &content)
{
    return FileWrapper::directory(
        {{LXDocumentFileWrapperModule::filename_index(), FileWrapper::regularFile(index)},
         {LXDocumentFileWrapperModule::filename_content(), FileWrapper::regularFile(content)}},
        QStringLiteral("Fuzz.kestro"));
}

// Everything a package gives the document, as bytes.
QByteArray state_of(LXKestroDocument &document)
{
    platform::ArchiveDictionary settings;
    settings.entries = {{QStringLiteral("a"), document.text_processing_config()->encode()},
                        {QStringLiteral("b"), document.source_text_config()->encode()}};
    return platform::archiveToData(platform::ArchiveValue(std::move(settings))) + '\0' +
           document.text_storage()->string().toUtf8();
}

QByteArray member(const FileWrapper &package, const QString &name)
{
    return package.member(name)->regularFileContents();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start_application();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(bytes), qsizetype(size));
    const qsizetype at = input.indexOf(SEPARATOR);
    const QByteArray index = at < 0 ? input : input.left(at);
    const QByteArray content = at < 0 ? QByteArray() : input.mid(at + SEPARATOR.size());

    LXKestroDocument document;
    document.setString(QStringLiteral("before"));
    const QByteArray before = state_of(document);
    try {
        document.readFromFileWrapper(package_of(index, content), LXKestroDocument::DOCUMENT_TYPE);
    } catch (const std::exception &) {
        if (state_of(document) != before)
            fuzz::fault("a refused package changed the document");
        return 0;
    }

    const QByteArray opened = state_of(document);
    const FileWrapper saved = document.fileWrapperOfType(LXKestroDocument::DOCUMENT_TYPE);
    LXKestroDocument reopened;
    try {
        reopened.readFromFileWrapper(saved, LXKestroDocument::DOCUMENT_TYPE);
    } catch (const std::exception &error) {
        fuzz::fault("a saved package does not open", QString::fromStdString(error.what()));
    }
    if (state_of(reopened) != opened)
        fuzz::fault("a saved package reads back otherwise than it was");
    const FileWrapper again = reopened.fileWrapperOfType(LXKestroDocument::DOCUMENT_TYPE);
    for (const QString &name :
         {LXDocumentFileWrapperModule::filename_index(), LXDocumentFileWrapperModule::filename_content()}) {
        if (member(saved, name) != member(again, name))
            fuzz::fault("saving what was read back does not give the same bytes", name);
    }
    return 0;
}
