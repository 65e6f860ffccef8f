#pragma once
// The paragraphs and tables of a frame or a table's cell in the order the text has them: each
// table to `table`, each paragraph to `block`. A frame that is no table holds paragraphs like those
// around it and is walked through. The walk stops at the first callback that returns false, and
// says whether it came to the end.

#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>

namespace platform {

template <typename OnTable, typename OnBlock>
bool walkFrame(QTextFrame::iterator child, OnTable &&table, OnBlock &&block)
{
    for (; !child.atEnd(); ++child) {
        if (const QTextFrame *frame = child.currentFrame()) {
            const auto *inner = qobject_cast<const QTextTable *>(frame);
            if (inner ? !table(*inner) : !walkFrame(frame->begin(), table, block))
                return false;
        } else if (!block(child.currentBlock())) {
            return false;
        }
    }
    return true;
}

}  // namespace platform
