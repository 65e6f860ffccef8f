#include "document/lx_document_file_wrapper_module.hpp"

#include "document/lx_setting_notice.hpp"
#include "linguistics/lx_source_text_config.hpp"
#include "mosansview/model/lx_setting_misfit.hpp"
#include "mosansview/module/lx_localization_module.hpp"
#include "platform/foundation/file_path.hpp"
#include "platform/foundation/keyed_archive.hpp"
#include "text_processor/lx_exercise_setting_keys.hpp"
#include "text_processor/lx_text_processing_config.hpp"

#include <QStringDecoder>
#include <cstring>
#include <stdexcept>

namespace {

const QString SOURCE_TEXT_CONFIG_KEY = QStringLiteral("source_text_config");
const QString TEXT_PROCESSING_CONFIG_KEY = QStringLiteral("text_processing_config");

// The text the desktop platform gives for a document wrapper that is not a folder.
const char *const NOT_A_FOLDER_ERROR =
    "Error in LXKestroDocument::readFromFileWrapper {\"NSLocalizedDescription\"=>\"Illegal Document Format\"}";

QString package_name(const platform::FileWrapper &wrapper)
{
    return wrapper.filename().isEmpty() ? wrapper.preferredFilename() : wrapper.filename();
}

[[noreturn]] void refuse(const platform::FileWrapper &package, const QString &reason)
{
    const QString name = platform::displayFileName(package_name(package));
    const QString message = name.isEmpty()
                                ? loc_str(QStringLiteral("This package is not a Kestro document: %@"), reason)
                                : loc_str(QStringLiteral("“%@” is not a Kestro document: %@"), name, reason);
    throw platform::ReadError(message, reason);
}

const QByteArray &member_contents(const platform::FileWrapper &package, const QString &name)
{
    const platform::FileWrapper *member = package.member(name);
    if (!member)
        refuse(package, loc_str(QStringLiteral("%@ is missing"), name));
    if (member->isDirectory())
        refuse(package, loc_str(QStringLiteral("%@ is a folder, not a file"), name));
    return member->regularFileContents();
}

platform::ArchiveValue settings_archive(const platform::FileWrapper &package, const QByteArray &bytes)
{
    try {
        return platform::archiveFromData(bytes);
    } catch (const platform::ArchiveError &error) {
        refuse(package, loc_str(QStringLiteral("%@ is not a settings archive (%@)"),
                                LXDocumentFileWrapperModule::filename_index(), QString::fromStdString(error.what())));
    }
}

const platform::ArchiveValue &archived_model(const platform::FileWrapper &package,
                                             const platform::ArchiveDictionary &settings, const QString &key)
{
    const platform::ArchiveValue *model = platform::findMember(settings.entries, key);
    if (!model || model->isNull())
        refuse(package, loc_str(QStringLiteral("the settings archive holds no %@"), key));
    return *model;
}

// The values of an archived model; each value the model cannot take gives way to its default and
// adds a note to `notes`. Only a model that cannot be read at all refuses the package.
QList<QVariant> model_values(const platform::FileWrapper &package, const LXConfigModel &model,
                             const platform::ArchiveValue &archived, QStringList &notes)
{
    QList<QVariant> values;
    QList<LXSettingMisfit> misfits;
    try {
        values = model.read_archive(archived, &misfits);
    } catch (const platform::ArchiveError &error) {
        refuse(package, QString::fromStdString(error.what()));
    }
    for (const LXSettingMisfit &misfit : misfits)
        notes.append(LXSettingNotice::note(model, misfit));
    return values;
}

// A byte-order mark, which some editors put at the start of a UTF-8 file.
const QByteArray BYTE_ORDER_MARK = QByteArrayLiteral("\xEF\xBB\xBF");

// The text's bytes without a leading byte-order mark: it marks the encoding and is no character of
// the text (kept, it would be an invisible first character, counted towards the text's limit).
QByteArray text_bytes(const QByteArray &content)
{
    return content.startsWith(BYTE_ORDER_MARK) ? content.sliced(BYTE_ORDER_MARK.size()) : content;
}

// The bytes of "content.md" for `text`: its UTF-8. A text that begins with U+FEFF itself gets a
// mark in front, which reading drops, so that the character comes back.
QByteArray content_bytes(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    if (text.startsWith(QChar(0xFEFF)))
        bytes.prepend(BYTE_ORDER_MARK);
    return bytes;
}

QString decoded_text(const platform::FileWrapper &package, const QByteArray &bytes)
{
    // The fast decoder drops a leading byte-order mark and puts U+FFFD where the bytes are not
    // UTF-8. Its result stands for a text without either; any other goes through the strict
    // decoder, which keeps U+FEFF (what was written comes back character for character: the
    // caller took off the one mark that is no character) and reports a fault. The fast decoder and
    // the scan together take less time than the strict decoder alone on a text with many letters
    // beyond ASCII.
    if (!bytes.startsWith(BYTE_ORDER_MARK)) {
        QString text = QString::fromUtf8(bytes);
        if (!text.contains(QChar::ReplacementCharacter))
            return text;
    }
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        refuse(package,
               loc_str(QStringLiteral("%@ is not UTF-8 text"), LXDocumentFileWrapperModule::filename_content()));
    return text;
}

// Why `text` is too long for a document; empty when it is not.
QString text_too_long(QStringView text)
{
    const qsizetype length = LXDocumentInterface::text_length(text);
    if (length <= LXDocumentInterface::MAX_TEXT_LENGTH)
        return {};
    return loc_str(QStringLiteral("the text is %@ characters long, more than the %@ a document holds"),
                   QString::number(length), QString::number(LXDocumentInterface::MAX_TEXT_LENGTH));
}

// Whether two archive trees are the same, value for value (reals bit for bit), so they archive
// into the same bytes.
bool same_tree(const platform::ArchiveValue &a, const platform::ArchiveValue &b);

bool same_members(const platform::ArchiveMembers &a, const platform::ArchiveMembers &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].first != b[i].first || !same_tree(a[i].second, b[i].second))
            return false;
    }
    return true;
}

bool same_tree(const platform::ArchiveValue &a, const platform::ArchiveValue &b)
{
    if (a.data.index() != b.data.index())
        return false;
    if (const double *x = a.asReal())
        return std::memcmp(x, b.asReal(), sizeof(double)) == 0;
    if (const platform::ArchiveObject *x = a.asObject()) {
        const platform::ArchiveObject *y = b.asObject();
        return x->className == y->className && x->classChain == y->classChain && same_members(x->members, y->members);
    }
    if (const platform::ArchiveDictionary *x = a.asDictionary())
        return same_members(x->entries, b.asDictionary()->entries);
    if (const platform::ArchiveArray *x = a.asArray()) {
        const platform::ArchiveArray *y = b.asArray();
        if (x->items.size() != y->items.size())
            return false;
        for (qsizetype i = 0; i < x->items.size(); ++i) {
            if (!same_tree(x->items[i], y->items[i]))
                return false;
        }
        return true;
    }
    if (a.isNull())
        return true;
    if (const bool *x = a.asBool())
        return *x == *b.asBool();
    if (const qint64 *x = a.asInteger())
        return *x == *b.asInteger();
    return *a.asString() == *b.asString();
}

}  // namespace

platform::FileWrapper LXDocumentFileWrapperModule::read_package_folder(const QString &path)
{
    // A text file beyond the bound holds more characters than a document does (each takes three
    // bytes at most): said as the other limits of the text are said, in characters.
    const QString text_too_large = loc_str(QStringLiteral("the text is longer than the %@ characters a document holds"),
                                           QString::number(LXDocumentInterface::MAX_TEXT_LENGTH));
    return platform::FileWrapper::readPackage(
        path, {{filename_index(), MAX_INDEX_SIZE}, {filename_content(), MAX_CONTENT_SIZE, text_too_large}});
}

void LXDocumentFileWrapperModule::readFromFileWrapper(const platform::FileWrapper &wrapper, const QString &type)
{
    Q_UNUSED(type);
    PackageContents contents = read_package(wrapper);
    document_file_wrapper_ = wrapper;
    apply_package(contents);
    // The text as read is the text as it would be written: valid UTF-8 decodes and encodes back
    // byte for byte.
    encoded_.text = contents.text;
    // (A text that begins with U+FEFF was read from behind a mark, as content_bytes writes it.)
    const QByteArray &content = wrapper.member(filename_content())->regularFileContents();
    encoded_.content = contents.text.startsWith(QChar(0xFEFF)) ? content : text_bytes(content);
}

LXDocumentFileWrapperModule::PackageContents LXDocumentFileWrapperModule::read_package(
    const platform::FileWrapper &wrapper)
{
    if (!wrapper.isDirectory())
        throw platform::ReadError(std::string(NOT_A_FOLDER_ERROR),
                                  loc_str(QStringLiteral("it is a file, not a Kestro package folder")));
    if (!wrapper.member(filename_index()) && !wrapper.member(filename_content()))
        refuse(wrapper, loc_str(QStringLiteral("it is a folder without %@ and %@, not a document package"),
                                filename_index(), filename_content()));
    const QByteArray &index = member_contents(wrapper, filename_index());
    const QByteArray &content = member_contents(wrapper, filename_content());

    const platform::ArchiveValue root = settings_archive(wrapper, index);
    const platform::ArchiveDictionary *settings = root.asDictionary();
    if (!settings)
        refuse(wrapper, loc_str(QStringLiteral("the settings archive does not hold a map of settings")));

    PackageContents contents;
    contents.text_processing_values =
        model_values(wrapper, *text_processing_config(), archived_model(wrapper, *settings, TEXT_PROCESSING_CONFIG_KEY),
                     contents.setting_notes);
    contents.source_text_values =
        model_values(wrapper, *source_text_config(), archived_model(wrapper, *settings, SOURCE_TEXT_CONFIG_KEY),
                     contents.setting_notes);
    contents.text = decoded_text(wrapper, text_bytes(content));
    if (const QString reason = text_too_long(contents.text); !reason.isEmpty())
        refuse(wrapper, reason);
    return contents;
}

platform::FileWrapper LXDocumentFileWrapperModule::fileWrapperOfType(const QString &type)
{
    if (type != DOCUMENT_TYPE)
        throw std::runtime_error("Document type other than 'Kestro text' requested");
    // Refused before anything is encoded or written: such a package could not be opened again.
    if (const QString reason = text_too_long(package_text()); !reason.isEmpty())
        throw std::runtime_error(reason.toStdString());
    return platform::FileWrapper::directory({
        {filename_index(), index_xml_file_wrapper()},
        {filename_content(), content_file_wrapper()},
    });
}

platform::FileWrapper LXDocumentFileWrapperModule::index_xml_file_wrapper()
{
    platform::ArchiveDictionary settings;
    settings.entries = {
        {SOURCE_TEXT_CONFIG_KEY, source_text_config()->encode()},
        {TEXT_PROCESSING_CONFIG_KEY, text_processing_config()->encode()},
    };
    platform::ArchiveValue archived(std::move(settings));
    if (!encoded_.settings || !same_tree(*encoded_.settings, archived)) {
        try {
            encoded_.index = platform::archiveToData(archived);
        } catch (const platform::ArchiveError &error) {
            throw std::runtime_error(loc_str(QStringLiteral("the settings cannot be written to %@: %@"),
                                             filename_index(), QString::fromStdString(error.what()))
                                         .toStdString());
        }
        encoded_.settings = std::move(archived);
    }
    return platform::FileWrapper::regularFile(encoded_.index, filename_index());
}

platform::FileWrapper LXDocumentFileWrapperModule::content_file_wrapper()
{
    const QString text = package_text();
    // The same string (not merely an equal one): it cannot have changed while it is shared.
    if (text.constData() != encoded_.text.constData() || text.size() != encoded_.text.size() ||
        (text.isEmpty() && !encoded_.content.isEmpty())) {
        encoded_.content = content_bytes(text);
        encoded_.text = text;
    }
    return platform::FileWrapper::regularFile(encoded_.content, filename_content());
}
