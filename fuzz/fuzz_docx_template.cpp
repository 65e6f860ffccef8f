// The Word template converter on a hostile template archive: the input is the archive.
//
// Faults: a crash, a sanitizer report; a conversion that fails but leaves a file (or a temporary
// one) behind; one that succeeds but writes an archive without the new paragraphs in its
// document part.

#include "fuzz_support.hpp"

#include "paperloom/converter.hpp"

#include <QDir>
#include <QFile>

#include <zip.h>

#include <memory>
#include <optional>
#include <string>

namespace {

// Each run saves the input as a template, converts it with three fixed replacements, then judges
// the result by the folder's listing and, after a success, by searching the raw XML for this text.
// It holds no character that XML must escape, so it can be found as it stands.
const std::string MARK = "Kestro fuzz paragraph";

std::vector<Paperloom::Replacement> replacements()
{
    Paperloom::Replacement task;
    task.pstyle = "tasktext";
    // The `&`, `<` and `>` are characters XML reserves, so this text depends on the converter
    // escaping them.
    task.input_string = "Fill in the gaps & <check> them.";
    Paperloom::Replacement text;
    text.pstyle = "kestrotext";
    text.split_paragraphs = true;
    // The marker comes before the blank line, so a split into paragraphs there leaves it whole.
    text.input_string = MARK + "\n\nZweiter Absatz mit ____ (1) und \u2B1C\uFE0E.";
    text.blocks.push_back([](const std::string &s) { return s + "<w:t/>"; });
    Paperloom::Replacement key;
    key.pstyle = "berschrift21";
    key.pagebreak = true;
    key.input_string = "Key";
    return {task, text, key};
}

// The document part of the archive at `path`, or nothing when it cannot be read.
std::optional<std::string> document_part(const std::string &path)
{
    int code = 0;
    // ZIP_CHECKCONS adds consistency checks on opening, so a malformed output archive yields
    // nothing here and counts as a fault.
    zip_t *archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive)
        return std::nullopt;
    std::optional<std::string> part;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive, "word/document.xml", 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
        if (zip_file_t *file = zip_fopen(archive, "word/document.xml", 0)) {
            std::string text(std::size_t(stat.size), '\0');
            // A short read or a read error (-1) leaves `part` empty, so a truncated member is
            // never searched.
            if (zip_fread(file, text.data(), stat.size) == zip_int64_t(stat.size))
                part = std::move(text);
            zip_fclose(file);
        }
    }
    zip_discard(archive);
    return part;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::start_application();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    const QString folder = fuzz::scratch();
    const QString templatePath = folder + QStringLiteral("/template.zip");
    const QString targetPath = folder + QStringLiteral("/out.docx");
    // An output left by an earlier input would otherwise look like the leftover of a failed
    // conversion.
    QFile::remove(targetPath);
    {
        // The inner scope closes the file, flushing its buffer, before the converter opens it by
        // path.
        QFile file(templatePath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char *>(bytes), qint64(size)) != qint64(size))
            fuzz::fault("cannot write the template");
    }
    Paperloom::Configuration config;
    config.template_path = QFile::encodeName(templatePath).toStdString();
    config.target_file = QFile::encodeName(targetPath).toStdString();
    config.replacements = replacements();
    bool written = true;
    try {
        // Any other exception type escapes and ends the run as a crash. The temporary converter is
        // destroyed with this statement, before the folder is listed.
        Paperloom::Converter(std::move(config)).write_to_output_file();
    } catch (const Paperloom::ConversionError &) {
        written = false;
    }

    // Hidden entries are included so that a dot-named temporary file shows up too. The default
    // order is by name, which the expected lists follow: out.docx, then template.zip.
    const QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const QStringList expected = written ? QStringList{QStringLiteral("out.docx"), QStringLiteral("template.zip")}
                                         : QStringList{QStringLiteral("template.zip")};
    if (left != expected)
        fuzz::fault(written ? "a conversion left more than its file" : "a failed conversion left a file",
                    left.join(u' '));
    if (written) {
        const std::optional<std::string> part = document_part(QFile::encodeName(targetPath).toStdString());
        if (!part || part->find(MARK) == std::string::npos)
            fuzz::fault("a written Word file lacks the new paragraphs");
    }
    return 0;
}
