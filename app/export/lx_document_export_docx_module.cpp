#include "export/lx_document_export_docx_module.hpp"

#include "base/lx_document_interface.hpp"
#include "formats/lx_exercise_typesetter.hpp"
#include "text_processor/lx_gap_hint.hpp"

#include "mosansview/module/lx_localization_module.hpp"
#include "platform/foundation/bundle.hpp"
#include "platform/foundation/file_path.hpp"
#include "platform/text/language_chooser.hpp"
#include "platform/text/lexicon_library.hpp"
#include "platform/text/text_tokenizer.hpp"

#include <QLocale>

#include <memory>
#include <stdexcept>

namespace {

const std::string CHECKBOX_UTF8 = LXGapHint::CHECKBOX.toStdString();
// The box ends the text's run and stands in a run of its own, as U+2610 in the template's
// character style for check boxes (a font that Word's own check boxes use, with a fallback in the
// font table), so that no reader draws the text around it in a symbol font; the text goes on in a
// new run in the paragraph's font.
const std::string CHECKBOX_MARKUP = "</w:t></w:r><w:r><w:rPr><w:rStyle w:val=\"" +
                                    LXDocumentExportDocxModule::BOX_STYLE + "\"/></w:rPr><w:t>" +
                                    LXDocumentExportDocxModule::BOX + "</w:t></w:r><w:r><w:t xml:space=\"preserve\">";
// So many characters of the gap text decide its language (over a hundred words).
constexpr qsizetype LANGUAGE_SAMPLE = 800;

Paperloom::Replacement styled(const char *pstyle, bool split = false, bool checkboxes = false, bool pagebreak = false)
{
    Paperloom::Replacement record;
    record.pstyle = pstyle;
    record.split_paragraphs = split;
    record.pagebreak = pagebreak;
    if (checkboxes)
        record.blocks.push_back(LXDocumentExportDocxModule::replace_select_fields_block());
    return record;
}

[[noreturn]] void fail(const QString &path, const QString &reason)
{
    if (platform::isFolderAt(path))
        throw std::runtime_error(
            loc_str(QStringLiteral(
                        "The Word file “%@” could not be written: a folder has this name. The folder is unchanged."),
                    platform::displayFileName(path))
                .toStdString());
    throw std::runtime_error(
        loc_str(QStringLiteral(
                    "The Word file “%@” could not be written: %@. A file already there under this name is unchanged."),
                platform::displayFileName(path), reason)
            .toStdString());
}

}  // namespace

QString LXDocumentExportDocxModule::bundle_template_zip()
{
    return platform::Bundle::main().resourcePath() + QStringLiteral("/docx_templates/") + TEMPLATE_NAME +
           QStringLiteral(".zip");
}

Paperloom::Replacement::Block LXDocumentExportDocxModule::replace_select_fields_block()
{
    return [](const std::string &text) {
        if (text.find(CHECKBOX_UTF8) == std::string::npos)
            return text;
        std::string out;
        out.reserve(text.size());
        std::size_t start = 0;
        for (std::size_t at = text.find(CHECKBOX_UTF8); at != std::string::npos; at = text.find(CHECKBOX_UTF8, start)) {
            out.append(text, start, at - start);
            out += CHECKBOX_MARKUP;
            start = at + CHECKBOX_UTF8.size();
        }
        out.append(text, start);
        return out;
    };
}

Paperloom::Replacement LXDocumentExportDocxModule::style_for_processor_output(const LXTextProcessor::Section &section)
{
    const bool choice_fields = section.tag == QLatin1String("gap_text") || section.tag == QLatin1String("key");
    Paperloom::Replacement record;
    if (section.tag == QLatin1String("task_text"))
        record = styled("tasktext");
    else if (section.tag == QLatin1String("hint_words"))
        record = styled("hints");
    else if (choice_fields)
        record = styled("kestrotext", true, true);
    else if (section.tag == QLatin1String("key_headline"))
        record = styled("berschrift21", false, false, true);
    // A choice field's mark and its word stay on one line, as in the preview, and so does a word
    // bank entry of several words.
    record.input_string = LXExerciseTypesetter::unbroken_text(section).toStdString();
    return record;
}

std::string LXDocumentExportDocxModule::word_language(const LXTextProcessor::Exercise &exercise)
{
    QString text;
    for (const LXTextProcessor::Section &section : exercise)
        if (section.tag == QLatin1String("gap_text"))
            text += section.text.left(LANGUAGE_SAMPLE - text.size());
    platform::LexiconLibrary &library = platform::LexiconLibrary::shared();
    const auto german = library.lexicon(QStringLiteral("de"));
    const auto english = library.lexicon(QStringLiteral("en"));
    const QString language = platform::LanguageChooser(german.get(), english.get())
                                 .choose(text, platform::TextTokenizer::tokenize(text, QString()));
    // The user's own variety of the language where the user's locale is one of it.
    const QLocale user;
    const bool users = user.language() == (language == QLatin1String("en") ? QLocale::English : QLocale::German);
    if (users && user.territory() != QLocale::AnyTerritory)
        return user.name().replace(u'_', u'-').toStdString();
    return language == QLatin1String("en") ? "en-GB" : "de-DE";
}

std::vector<Paperloom::Replacement> LXDocumentExportDocxModule::replacements(const LXTextProcessor::Exercise &exercise)
{
    std::vector<Paperloom::Replacement> records;
    records.reserve(std::size_t(exercise.size()));
    for (const LXTextProcessor::Section &section : exercise)
        records.push_back(style_for_processor_output(section));
    return records;
}

void LXDocumentExportDocxModule::write_exercise(const LXTextProcessor::Exercise &exercise, const QString &path)
{
    if (path.isEmpty())
        fail(path, loc_str(QStringLiteral("no file was chosen")));
    Paperloom::Configuration config;
    config.template_path = platform::encodeFileName(bundle_template_zip()).toStdString();
    // The archive is written beside the file a link names and renamed over it, as the other
    // exports write through a link: the link stays.
    config.target_file = platform::encodeFileName(platform::linkTarget(path)).toStdString();
    config.replacements = replacements(exercise);
    config.language = word_language(exercise);
    try {
        Paperloom::Converter(std::move(config)).write_to_output_file();
    } catch (const Paperloom::ConversionError &error) {
        fail(path, QString::fromStdString(error.what()));
    }
}

void LXDocumentExportDocxModule::export_docx(LXDocumentInterface &document, const QString &path)
{
    write_exercise(LXTextProcessor::exercise_of(document, LXTextProcessor::DOCX_MODE), path);
}
