/*
 * Turns a document's two settings models and its text into one JSON object and back. Loading works
 * in two passes: the first looks up the setting for each key and converts its value into a list of
 * assignments, throwing at the first fault; the second applies that list and then the text. The
 * document is written to only in the second pass, so a new check belongs in the first, or a
 * refused object could leave the document half changed.
 */
#include "document/lx_document_json.hpp"

#include "document/lx_kestro_document.hpp"
#include "linguistics/lx_source_text_config.hpp"
#include "text_processor/lx_text_processing_config.hpp"

#include <QJsonValue>
#include <cmath>
#include <stdexcept>

namespace {

const QString TEXT_KEY = QStringLiteral("text");

QJsonValue json_value(const LXConfigObject &setting)
{
    const QVariant value = setting.value();
    // A slider's stop between whole numbers is shown as it is held, not as its whole part.
    if (setting.datatype() == LXConfigObject::INTEGER && value.typeId() == QMetaType::Double &&
        std::trunc(value.toDouble()) != value.toDouble())
        return QJsonValue(value.toDouble());
    // Comes after the test for fractions, because toLongLong() would lose them: 2.5 has already
    // returned as 2.5, while a double 3.0 reaches this line and is shown as 3.
    if (setting.datatype() == LXConfigObject::INTEGER)
        return QJsonValue(value.toLongLong());
    if (setting.datatype() == LXConfigObject::BOOLEAN)
        return QJsonValue(value.toBool());
    return QJsonValue(value.toString());
}

QJsonObject json_model(const LXConfigModel &model)
{
    QJsonObject object;
    for (const auto &[key, setting] : model.config_values())
        object.insert(key, json_value(*setting));
    return object;
}

[[noreturn]] void refuse(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

// The setting's value from JSON: for integers whole numbers and the stops of the setting's
// sliders within its range (any other fraction is refused rather than cut), booleans, strings.
QVariant setting_value(const LXConfigObject &setting, const QJsonValue &json, const QString &where)
{
    const QString &type = setting.datatype();
    if (type == LXConfigObject::INTEGER && json.isDouble()) {
        const double number = json.toDouble();
        // Below 9.0e15 a double holds whole numbers exactly and the cast to qint64 cannot
        // overflow. So 4.0 is tried as the integer 4, while 2.5 stays a double and passes only if
        // the setting's of_kind accepts it.
        const bool whole = std::trunc(number) == number && std::fabs(number) < 9.0e15;
        const QVariant value = whole ? QVariant(qint64(number)) : QVariant(number);
        // Two faults are told apart here: a value of the right kind that fitted() rejects gets the
        // message with the range, and one of the wrong kind falls through to the type message at
        // the end.
        if (setting.of_kind(value).isValid()) {
            if (QVariant fitted = setting.fitted(value); fitted.isValid())
                return fitted;
            refuse(QStringLiteral("%1 must be from %2 to %3")
                       .arg(where)
                       .arg(setting.range()->minimum)
                       .arg(setting.range()->maximum));
        }
    } else if (type == LXConfigObject::BOOLEAN && json.isBool()) {
        return json.toBool();
    } else if (type == LXConfigObject::STRING && json.isString()) {
        return json.toString();
    }
    refuse(QStringLiteral("%1 must be of the type %2").arg(where, type));
}

using Assignments = QList<QPair<LXConfigObject *, QVariant>>;

// Only reads the model: the pointers gathered in `into` still belong to it, so the list must be
// used while the model lives.
void collect_model(const LXConfigModel &model, const QString &name, const QJsonValue &json, Assignments &into)
{
    if (!json.isObject())
        refuse(QStringLiteral("\"%1\" must be an object").arg(name));
    const QJsonObject object = json.toObject();
    for (auto entry = object.begin(); entry != object.end(); ++entry) {
        LXConfigObject *setting = model.value_for_key(entry.key());
        if (!setting)
            refuse(QStringLiteral("%1 has no setting \"%2\"").arg(name, entry.key()));
        into.append({setting, setting_value(*setting, entry.value(), name + u'.' + entry.key())});
    }
}

}  // namespace

QJsonObject LXDocumentJson::dump(LXKestroDocument &document)
{
    QJsonObject json;
    json.insert(QStringLiteral("source_text_config"), json_model(*document.source_text_config()));
    json.insert(QStringLiteral("text_processing_config"), json_model(*document.text_processing_config()));
    json.insert(TEXT_KEY, document.text_storage()->string());
    return json;
}

void LXDocumentJson::load(LXKestroDocument &document, const QJsonObject &json)
{
    Assignments assignments;
    for (auto entry = json.begin(); entry != json.end(); ++entry) {
        if (entry.key() == u"source_text_config")
            collect_model(*document.source_text_config(), entry.key(), entry.value(), assignments);
        else if (entry.key() == u"text_processing_config")
            collect_model(*document.text_processing_config(), entry.key(), entry.value(), assignments);
        else if (entry.key() != TEXT_KEY)
            refuse(QStringLiteral("unknown key \"%1\"").arg(entry.key()));
    }
    // A missing key gives an undefined value and leaves the text alone; an explicit null is not
    // undefined and is refused like a number.
    const QJsonValue text = json.value(TEXT_KEY);
    if (!text.isUndefined() && !text.isString())
        refuse(QStringLiteral("\"text\" must be a string"));

    for (const auto &[setting, value] : assignments)
        setting->set_value(value);
    if (text.isString())
        document.setString(text.toString());
}
