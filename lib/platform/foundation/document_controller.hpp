#pragma once
// The application's list of open documents: it makes new untitled documents, opens documents
// from their packages (each package at most once), makes untitled copies of packages (templates)
// and forgets a document when it closes. Headless: showing a document means asking it to make
// and show its windows, which the application shell provides.
//
// Opening reads the document completely before it joins the list; a failure throws ReadError
// whose message is what the user reads (Document::openFailureMessage: the package's name and the
// cause) and leaves the list as it was.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class Document;

class DocumentController : public QObject {
    Q_OBJECT
public:
    using DocumentFactory = std::function<std::unique_ptr<Document>()>;

    DocumentController(const QString &defaultType, DocumentFactory factory, QObject *parent = nullptr);
    ~DocumentController() override;

    QString defaultType() const { return defaultType_; }
    // In the order they were opened.
    std::vector<Document *> documents() const;
    bool hasEditedDocuments() const;

    Document *openUntitledDocument(bool display);
    Document *openDocument(const QString &path, bool display);
    Document *openUntitledCopy(const QString &path, bool display);
    // The open document whose file is the package at `path`, or null.
    Document *documentForURL(const QString &path) const;

    // The name of the file that marks a package folder ("index.plist", say); none by default.
    void setPackageIndexName(const QString &name) { packageIndexName_ = name; }
    // The package a chosen path stands for: the path itself, or for the index file chosen inside
    // a package (file dialogs do not pick folders as files), the package folder around it.
    QString packagePath(const QString &chosen) const;

signals:
    void documentAdded(platform::Document *document);
    void documentRemoved(platform::Document *document);

private:
    friend class Document;
    void removeDocument(Document *document);
    std::unique_ptr<Document> makeDocument() const;
    Document *addDocument(std::unique_ptr<Document> document, bool display);
    QString nextUntitledName() const;

    QString defaultType_;
    QString packageIndexName_;
    DocumentFactory factory_;
    std::vector<std::unique_ptr<Document>> documents_;
};

}  // namespace platform
