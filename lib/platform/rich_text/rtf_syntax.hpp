#pragma once
// The pieces of RTF the writer's parts share: lengths in twips, control words with a number,
// text escaped to 7-bit RTF (see rtf_writer.hpp for the rules) and bytes as hexadecimal digits.

#include <QByteArray>
#include <QStringView>
#include <QtGlobal>

namespace platform::text::rtf {

// Points in twips, rounded; a length that is no finite number, or one beyond what a page can
// hold many times over, is held at the nearest a reader takes.
int twips(qreal points);

// One control word with a numeric parameter: "\li567".
void appendControl(QByteArray &out, const char *word, int value);

void appendEscaped(QByteArray &out, QStringView text);

// The bytes as two hexadecimal digits each, in lines of kHexLine digits.
constexpr qsizetype kHexLine = 128;
void appendHex(QByteArray &out, const QByteArray &bytes);

}  // namespace platform::text::rtf
