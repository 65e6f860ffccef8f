/*
 * Creates, opens, finds and drops the application's documents, owning each from addDocument until
 * removeDocument. The three ways to open one share makeDocument, which gives a fresh document its
 * type, and addDocument, which lists it, announces it and, when asked, shows it. The two that read
 * a package do so before addDocument runs, so a read that throws destroys the new document while
 * documents_ is still untouched. Lookups compare canonical paths, so different spellings of one
 * package find the same open document.
 */
#include "document_controller.hpp"

#include "bundle.hpp"
#include "document.hpp"
#include "file_path.hpp"
#include "file_wrapper.hpp"

#include <QFileInfo>
#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>

namespace platform {

namespace {

// Through encodeFileName, not QFileInfo, which loses the bytes of a name that is not UTF-8.
QString canonicalPath(const QString &path)
{
    // With a null buffer realpath allocates its answer with malloc, hence the free. It fails for a
    // path that does not exist, and the fallback then only makes the path absolute, leaving links
    // in it unresolved.
    if (char *real = ::realpath(encodeFileName(path).constData(), nullptr)) {
        QString canonical = decodeFileName(QByteArray(real));
        std::free(real);
        return canonical;
    }
    return QFileInfo(path).absoluteFilePath();
}

// Reads the package into the document; a failure becomes the report the user reads.
void readPackage(Document &document, const QString &path, const QString &type)
{
    try {
        document.readFromURL(path, type);
    } catch (const std::exception &error) {
        // A ReadError carries its cause apart from its message, and that cause is passed on; for
        // other exceptions the text of what() has to serve.
        const ReadError *readError = dynamic_cast<const ReadError *>(&error);
        throw ReadError(Document::openFailureMessage(path, error),
                        readError ? readError->cause() : QString::fromStdString(error.what()));
    }
}

}  // namespace

DocumentController::DocumentController(const QString &defaultType, DocumentFactory factory, QObject *parent)
    : QObject(parent), defaultType_(defaultType), factory_(std::move(factory))
{
}

DocumentController::~DocumentController()
{
    // The documents are destroyed after this body, together with documents_; by then none of them
    // points back to a controller that is being torn down.
    for (auto &document : documents_)
        document->setDocumentController(nullptr);
}

std::vector<Document *> DocumentController::documents() const
{
    std::vector<Document *> list;
    list.reserve(documents_.size());
    for (const auto &document : documents_)
        list.push_back(document.get());
    return list;
}

bool DocumentController::hasEditedDocuments() const
{
    return std::any_of(documents_.begin(), documents_.end(),
                       [](const auto &document) { return document->isDocumentEdited(); });
}

std::unique_ptr<Document> DocumentController::makeDocument() const
{
    std::unique_ptr<Document> document = factory_();
    document->setFileType(defaultType_);
    return document;
}

Document *DocumentController::openUntitledDocument(bool display)
{
    std::unique_ptr<Document> document = makeDocument();
    // Named before it joins documents_, so nextUntitledName does not compare the document with
    // itself.
    document->setUntitledName(nextUntitledName());
    return addDocument(std::move(document), display);
}

Document *DocumentController::openDocument(const QString &path, bool display)
{
    // An index file and the folder around it become one path here, so choosing either finds the
    // document that is already open.
    const QString package = packagePath(path);
    if (Document *open = documentForURL(package)) {
        if (display)
            open->showWindows();
        return open;
    }
    std::unique_ptr<Document> document = makeDocument();
    readPackage(*document, package, defaultType_);
    document->setFileURL(canonicalPath(package));
    document->updateChangeCount(Document::ChangeCleared);
    return addDocument(std::move(document), display);
}

Document *DocumentController::openUntitledCopy(const QString &path, bool display)
{
    std::unique_ptr<Document> document = makeDocument();
    // Unlike openDocument, this neither looks for an open document nor sets a file URL: each call
    // makes a new document, even when the package is open already.
    readPackage(*document, packagePath(path), defaultType_);
    document->setUntitledName(nextUntitledName());
    document->updateChangeCount(Document::ChangeCleared);
    return addDocument(std::move(document), display);
}

Document *DocumentController::documentForURL(const QString &path) const
{
    const QString wanted = canonicalPath(packagePath(path));
    for (const auto &document : documents_) {
        // An untitled document has no file URL and cannot match. The stored URL is resolved again
        // at each lookup, so a link changed in the meantime counts as it stands now.
        if (!document->fileURL().isEmpty() && canonicalPath(document->fileURL()) == wanted)
            return document.get();
    }
    return nullptr;
}

QString DocumentController::packagePath(const QString &chosen) const
{
    // Without a slash lastIndexOf gives -1, so mid(0) compares the whole string.
    if (packageIndexName_.isEmpty() || chosen.mid(chosen.lastIndexOf(u'/') + 1) != packageIndexName_)
        return chosen;
    struct stat info {};
    // Only an existing regular file counts as the index; a folder that happens to bear the index
    // name stays the chosen path itself.
    if (::stat(encodeFileName(chosen).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return chosen;
    const qsizetype slash = chosen.lastIndexOf(u'/');
    // With the index name "index.plist", "/a/b/index.plist" gives "/a/b", "/index.plist" gives
    // "/", and a bare "index.plist" gives the absolute path of the current folder.
    if (slash > 0)
        return chosen.left(slash);
    return slash == 0 ? QStringLiteral("/") : canonicalPath(QStringLiteral("."));
}

Document *DocumentController::addDocument(std::unique_ptr<Document> document, bool display)
{
    Document *added = document.get();
    added->setDocumentController(this);
    documents_.push_back(std::move(document));
    // Listeners find the document listed and tied to this controller, but this method makes its
    // windows only afterwards.
    emit documentAdded(added);
    if (display) {
        added->makeWindowControllers();
        added->showWindows();
    }
    return added;
}

void DocumentController::removeDocument(Document *document)
{
    const auto found = std::find_if(documents_.begin(), documents_.end(),
                                    [document](const auto &entry) { return entry.get() == document; });
    if (found == documents_.end())
        return;
    // Ownership leaves the list before the signal goes out, so a listener calling documents() no
    // longer sees the document, while the pointer it receives is still valid.
    std::unique_ptr<Document> removed = std::move(*found);
    documents_.erase(found);
    removed->setDocumentController(nullptr);
    emit documentRemoved(document);
    // The document may be closing from inside one of its own calls; it goes once that returns.
    removed.release()->deleteLater();
}

// "Untitled", "Untitled 2", "Untitled 3", ...: the lowest number no open document uses.
QString DocumentController::nextUntitledName() const
{
    const QString base = Bundle::main().localizedString(QStringLiteral("Untitled"));
    for (int number = 1;; ++number) {
        QString name = number == 1 ? base : QStringLiteral("%1 %2").arg(base).arg(number);
        // Only documents without a file URL take up a name, so a saved one shown as "Untitled"
        // does not count. With "Untitled" and "Untitled 3" in use, the result is "Untitled 2".
        const bool used = std::any_of(documents_.begin(), documents_.end(), [&name](const auto &document) {
            return document->fileURL().isEmpty() && document->displayName() == name;
        });
        if (!used)
            return name;
    }
}

}  // namespace platform
