#include "lx_paragraph_scrambler.hpp"

#include "platform/foundation/random_source.hpp"

using platform::text::Regex;

namespace {
const QString PARAGRAPH_BREAK = QStringLiteral("\n\n");
}

LXParagraphScrambler::LXParagraphScrambler(int mode, const LXKestroConnectorsModule *owner) : mode_(mode)
{
    if (owner)
        share_owner(*owner);
}

LXParagraphScrambler::LXParagraphScrambler(int mode, const LXExerciseSettings &settings,
                                           const LXKestroConnectorsModule *owner)
    : mode_(mode), request_settings_(settings)
{
    if (owner)
        share_owner(*owner);
}

LXExerciseSettings LXParagraphScrambler::settings() const
{
    return request_settings_ ? *request_settings_ : LXExerciseSettings::read(*this);
}

void LXParagraphScrambler::set_src_string(const QString &text)
{
    src_string_ = text;
    paragraphs_.reset();
    mixed_paragraphs_.reset();
}

QString LXParagraphScrambler::scramble(const QString &text)
{
    set_src_string(text);
    const QStringList &source = paragraphs();
    const QString field = fill_in_field();
    QString result = field;
    bool first = true;
    for (const qsizetype position : mixed_paragraphs()) {
        if (!first)
            result += PARAGRAPH_BREAK + field;
        result += source[position];
        first = false;
    }
    return result;
}

QString LXParagraphScrambler::task_text() const
{
    const LXExerciseSettings current = settings();
    if (!current.scramble_paragraphs)
        return QString("");
    return u' ' + loc_str(current.scramble_task_text);
}

QString LXParagraphScrambler::key_text()
{
    const QStringList &source = paragraphs();
    QString result("");
    for (const qsizetype position : mixed_paragraphs())
        result += key_field(position + 1) + source[position] + PARAGRAPH_BREAK;
    return result;
}

const QStringList &LXParagraphScrambler::paragraphs()
{
    if (paragraphs_)
        return *paragraphs_;
    QStringList pieces = platform::text::split(src_string_, PARAGRAPH_BREAK);
    if (settings().number_paragraphs) {
        auto number = LXTextProcessor::number_block();
        for (QString &piece : pieces)
            piece = number(piece);
    }
    paragraphs_ = std::move(pieces);
    return *paragraphs_;
}

const QList<qsizetype> &LXParagraphScrambler::mixed_paragraphs()
{
    if (mixed_paragraphs_)
        return *mixed_paragraphs_;
    QList<qsizetype> positions;
    const qsizetype count = paragraphs().size();
    positions.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        positions << i;
    platform::RandomSource::shared().shuffle(positions);
    mixed_paragraphs_ = std::move(positions);
    return *mixed_paragraphs_;
}

QString LXParagraphScrambler::fill_in_field() const
{
    const QString line = loc_str(QStringLiteral("Paragraph")) + u' ' + filler().repeated(10) + u'\n';
    if (mode_ == LXTextProcessor::DOCX_MODE)
        return QStringLiteral("\n\n") + line + u'\n';
    return line;
}

QString LXParagraphScrambler::key_field(qsizetype number) const
{
    static const Regex filler_run(u'\\' + filler() + u'+');
    return filler_run.replaceAllLiteral(fill_in_field(), QString::number(number));
}
