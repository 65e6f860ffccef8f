#pragma once
// What a document needs of the controllers of its windows. The windows themselves belong to the
// application shell; the document only makes, shows and finally closes them through this face.

namespace platform {

class Document;

class DocumentWindowController {
public:
    virtual ~DocumentWindowController() = default;
    // The document the controller shows; null once the document has closed.
    virtual void setDocument(Document *document) = 0;
    virtual void showWindow() = 0;
    // Closes the window; the document releases the controller right after.
    virtual void close() = 0;
    // Asked before the document closes (Close, Quit): a window that holds work the document does
    // not keep, which saving would not store either, asks the user whether to let it go. False: the
    // user chose to keep it, and nothing closes.
    virtual bool shouldCloseWindow() { return true; }
    // What the window holds that the document does not keep, in a sentence or two for the question
    // whether to save the document: changes that are lost whether it is saved or not. Empty when
    // it holds none. A document with unsaved changes of its own asks one question that names both,
    // and does not ask shouldCloseWindow then.
    virtual QString changesLostWithWindow() { return {}; }
};

}  // namespace platform
