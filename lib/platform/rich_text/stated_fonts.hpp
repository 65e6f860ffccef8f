#pragma once
// What a writer of a rich text that another program reads (HTML, the office text format) needs
// said of each run's font: Qt's writers write of a run's font only what the run's format states,
// so the text's default font, and a size given against it (a heading's, from HTML), do not reach
// the reader, which shows the run in a font of its own (a word processor's heading style, often
// a serif one). stateFonts has every run state the family and the size it is shown in.

class QTextDocument;

namespace platform {

void stateFonts(QTextDocument &text);

}  // namespace platform
