#pragma once
// A document's settings and text as JSON, for the developer tool kestro-package:
//   {"source_text_config": {KEY: VALUE, ...}, "text_processing_config": {KEY: VALUE, ...}, "text": "..."}
// Values are JSON numbers, booleans and strings by each setting's data type (an integer setting
// set to a slider's stop between whole numbers shows that stop); the text is the exact text (line
// ends as they stand).

#include <QJsonObject>

class LXKestroDocument;

class LXDocumentJson {
public:
    static QJsonObject dump(LXKestroDocument &document);

    // Gives the document what `json` holds; missing keys leave their settings and the text as they
    // are. The whole object is checked first: an unknown key or a value that does not fit its
    // setting throws std::runtime_error, and the document is not changed.
    static void load(LXKestroDocument &document, const QJsonObject &json);
};
