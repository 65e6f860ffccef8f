/*
 * Reads a folder of templates into records and serves the last list read as the rows of a table.
 * reload_data calls templates, which hands each subfolder to read_template; that reads the two
 * texts and then tries the package. A text that fails drops the folder, while a package that fails
 * keeps its record with the reason in it. Only reload_data changes records_, so the rows stay
 * fixed between reloads however often templates is called.
 */
#include "templating/lx_template_table_data_source.hpp"

#include "base/kestro_logging.hpp"
#include "document/lx_kestro_document.hpp"
#include "platform/foundation/bundle.hpp"
#include "platform/foundation/file_wrapper.hpp"
#include "platform/text/linguistic_tagger.hpp"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

namespace {

// An empty file is a valid result, a present but empty text, so callers test the optional and not
// the length.
struct TextFile {
    std::optional<QString> text;
    QString error;
};

// The whole file as UTF-8 text, or why it cannot be had. Only a regular file is read: a named pipe
// in a template folder would keep the chooser waiting for ever.
TextFile read_text(const QString &path)
{
    QByteArray bytes;
    try {
        bytes = platform::FileWrapper::readRegularFileContents(path);
    } catch (const platform::ReadError &error) {
        return {std::nullopt, error.cause()};
    }
    // Stateless treats the bytes as complete, so a character cut off at the end of the file counts
    // as an error instead of waiting for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() returns an object that converts only when it is turned into a string. Naming the
    // type QString makes that happen here, before hasError() is asked; with auto the check would
    // come too early.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return {std::nullopt, QStringLiteral("it is not UTF-8 text")};
    return {std::move(text), {}};
}

// What opening the package at `path` finds: why it cannot be opened, as opening would say it
// (empty when it can), and the language of its text.
struct Probe {
    QString unavailable;
    QString language;
};

// Reads the whole package into a throwaway document, so a listing costs as much as reading every
// offered template. Failures come back as text, so one bad package cannot end the listing.
Probe probe_package(const QString &path)
{
    // Tested first so that a missing package gets a translated message with its name.
    if (!QFileInfo::exists(path))
        return {loc_str(QStringLiteral("%@ is missing"), QFileInfo(path).fileName()), {}};
    try {
        LXKestroDocument probe;
        const LXDocumentFileWrapperModule::PackageContents contents =
            probe.read_package(LXDocumentFileWrapperModule::read_package_folder(path));
        return {{}, platform::LinguisticTagger::languageOf(contents.text)};
    } catch (const platform::ReadError &error) {
        return {error.cause(), {}};
    } catch (const std::exception &error) {
        return {QString::fromUtf8(error.what()), {}};
    }
}

}  // namespace

LXTemplateTableDataSource::LXTemplateTableDataSource(const QString &templates_dir, QObject *parent)
    : QAbstractListModel(parent), templates_dir_(templates_dir)
{
}

QString LXTemplateTableDataSource::templates_dir() const
{
    QString dir = templates_dir_.isEmpty() ? platform::Bundle::main().resourcePath() + QStringLiteral("/templates")
                                           : templates_dir_;
    // read_template appends the folder name directly: without the slash, "/data" and "essay" would
    // give "/dataessay".
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

QList<LXTemplateRecord> LXTemplateTableDataSource::templates() const
{
    const QString dir = templates_dir();
    const QDir folder(dir);
    if (!folder.exists()) {
        qCWarning(kestroLog, "No templates: the folder %s does not exist", qUtf8Printable(dir));
        return {};
    }
    QStringList names = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(names.begin(), names.end());  // by character codes: the same on every machine
    // With the code "de" this is "_de.txt", and read_template builds "title_de.txt" and
    // "description_de.txt" from it.
    const QString suffix = u'_' + loc_str(QStringLiteral("langcode")) + QStringLiteral(".txt");
    QList<LXTemplateRecord> list;
    for (const QString &name : names) {
        if (std::optional<LXTemplateRecord> record = read_template(name, suffix))
            list.append(std::move(*record));
    }
    return list;
}

// The record of one folder; none when the folder does not offer the language or one of its texts
// cannot be read (told in one line).
std::optional<LXTemplateRecord> LXTemplateTableDataSource::read_template(const QString &folder_name,
                                                                         const QString &suffix) const
{
    const QString base = templates_dir() + folder_name;
    const QString title_path = base + QStringLiteral("/title") + suffix;
    // No title means the template is not offered in this language, which is normal and goes
    // unlogged. A missing description, by contrast, is reported below as a text that cannot be
    // read.
    if (!QFileInfo::exists(title_path))
        return std::nullopt;
    const QString description_path = base + QStringLiteral("/description") + suffix;
    QString texts[2];
    const QString paths[2] = {title_path, description_path};
    // Stops at the first text that fails, so a folder left out is logged once.
    for (int i = 0; i < 2; ++i) {
        TextFile file = read_text(paths[i]);
        if (!file.text) {
            qCWarning(kestroLog, "The template \"%s\" is left out: %s cannot be read: %s", qUtf8Printable(folder_name),
                      qUtf8Printable(QFileInfo(paths[i]).fileName()), qUtf8Printable(file.error));
            return std::nullopt;
        }
        texts[i] = std::move(*file.text);
    }
    const QString package = base + QStringLiteral("/template.kestro");
    // The costly check comes last, after the folder has proved to be offered and readable.
    const Probe probe = probe_package(package);
    if (!probe.unavailable.isEmpty())
        qCWarning(kestroLog, "The template \"%s\" cannot be opened: %s", qUtf8Printable(folder_name),
                  qUtf8Printable(probe.unavailable));
    return LXTemplateRecord{texts[0], texts[1], package, probe.unavailable, probe.language};
}

std::optional<LXTemplateRecord> LXTemplateTableDataSource::record_at(int row) const
{
    // An invalid index has row -1 and ends here, so data() and flags() can pass index.row() on
    // unchecked. The record is returned as a copy and outlives a reload.
    if (row < 0 || row >= records_.size())
        return std::nullopt;
    return records_[row];
}

void LXTemplateTableDataSource::reload_data()
{
    // The reset makes attached views forget their selection, their current row and the widgets set
    // over their rows, so cells have to be laid again afterwards, as set_data_source does.
    beginResetModel();
    records_ = templates();
    endResetModel();
}

int LXTemplateTableDataSource::rowCount(const QModelIndex &parent) const
{
    // A list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : numberOfRowsInTableView();
}

QVariant LXTemplateTableDataSource::data(const QModelIndex &index, int role) const
{
    const std::optional<LXTemplateRecord> record = record_at(index.row());
    if (!record || index.column() != 0)
        return {};
    // No display text: the row's cell shows title and description over the item.
    if (role == Qt::AccessibleTextRole)
        return record->title;
    if (role == Qt::ToolTipRole || role == Qt::AccessibleDescriptionRole)
        return record->unavailable.isEmpty() ? record->description : unavailable_text(*record);
    return {};
}

Qt::ItemFlags LXTemplateTableDataSource::flags(const QModelIndex &index) const
{
    const std::optional<LXTemplateRecord> record = record_at(index.row());
    // Clearing all flags disables the row as well as making it unselectable; choose_current_row
    // relies on this to pass over it.
    if (record && !record->unavailable.isEmpty())
        return Qt::NoItemFlags;
    return QAbstractListModel::flags(index);
}

// A missing package gives "Not available: template.kestro is missing" in English. The tooltip and
// the row's cell both take their wording from here.
QString LXTemplateTableDataSource::unavailable_text(const LXTemplateRecord &record)
{
    return ::loc_str(QStringLiteral("Not available: %@"), record.unavailable);
}
