#pragma once
// The office text format (ODF) of a rich text, as an office suite shows the text again.
//
// Qt's writer (QTextDocumentWriter "ODF") writes each paragraph right, with its runs' looks, its
// pictures and every style, but not what holds the paragraphs: a list stays open over a table that
// follows it (the table lands inside the list with a broken row, and a reader leaves it out), each
// paragraph of a cell becomes a cell of its own, a table in a cell lands between the cells, and a
// picture's frame is named by the picture's URL, so that of two alike a reader keeps one. So the
// paragraphs and styles Qt writes are kept, in the order the text has them, and what holds them is
// written anew from the text: each list in the item of the list it stands in, each table with its
// rows and its cells (Qt's cell with its looks and spans, the places a spanning cell covers as
// such), headings as headings, each picture's frame named apart. The archive's other members (the
// pictures, the manifest) stay as Qt wrote them; libzip replaces content.xml. Qt writes of a run's
// font only what the run's format states, so before it writes, every run states the family and the
// size it is shown in (the text's default font, a heading's size given against it).
//
// Should Qt's content not hold the paragraphs as the text has them (another Qt), it is left as Qt
// wrote it, with a warning.

#include <QByteArray>

class QTextDocument;

namespace platform {

class OdfWriter {
public:
    static QByteArray write(const QTextDocument &document);
};

}  // namespace platform
