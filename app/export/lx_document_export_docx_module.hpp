#pragma once
// The Word export of the exercise: the generator's sections in DOCX_MODE become paragraphs of the
// bundle's Word template "template_02", styled by a fixed map from section tag to paragraph style.
//
//   task_text    → "tasktext"            one paragraph
//   hint_words   → "hints"               one paragraph
//   gap_text     → "kestrotext"          one per piece cut at blank lines, check boxes in runs of their own,
//                                        each mark of a choice field (box, check mark) bound to its word by a
//                                        no-break space
//   key_headline → "berschrift21"        one paragraph, on a new page
//   key          → "kestrotext"          as gap_text
//   anything else (the folding mark) → one paragraph in the template's default style
// A line break inside a piece is a line break in Word. Word checks the spelling in the language
// of the gap text, English or German as the word-class tagger tells them apart.
//
// The file is written whole beside the target and renamed over it; a failure throws
// std::runtime_error with a translated text that names the path and the reason, and leaves no
// file at the path (a file that was there stays as it was). The caller runs it only after the
// user confirmed a path, and shows the text.

#include "text_processor/lx_text_processor.hpp"

#include "paperloom/converter.hpp"

#include <QString>

#include <string>
#include <vector>

class LXDocumentInterface;

class LXDocumentExportDocxModule {
public:
    static inline const QString TEMPLATE_NAME = QStringLiteral("template_02");
    // The check box as Word and LibreOffice both draw it, and the template's character style
    // that sets it in a font holding it.
    static inline const std::string BOX = "\u2610";
    static inline const std::string BOX_STYLE = "checkbox";

    // Generates the exercise of `document` in DOCX_MODE and writes it to `path`.
    static void export_docx(LXDocumentInterface &document, const QString &path);
    // Writes the sections to `path`.
    static void write_exercise(const LXTextProcessor::Exercise &exercise, const QString &path);

    // The template archive in the bundle.
    static QString bundle_template_zip();
    static std::vector<Paperloom::Replacement> replacements(const LXTextProcessor::Exercise &exercise);
    static Paperloom::Replacement style_for_processor_output(const LXTextProcessor::Section &section);
    // Each check box (U+2B1C U+FE0E) ends the run of the text before it, stands as BOX in a run
    // of its own in the style BOX_STYLE, and opens a new run for the text after it; a lone U+2B1C
    // stays a character.
    static Paperloom::Replacement::Block replace_select_fields_block();
    // The language Word is to check the exercise's spelling in, a BCP 47 tag: that of the gap
    // text, English ("en-GB") or German ("de-DE"), in the user's own variety of it (say "en-US")
    // where the user's locale is one.
    static std::string word_language(const LXTextProcessor::Exercise &exercise);
};
