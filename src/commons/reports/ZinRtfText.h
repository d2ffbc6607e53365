// Letters are kept as RTF files. These two turn a rich-text document into RTF
// and back, for the formatting the letter editor offers: bold, italic,
// underline, strike-out, paragraph alignment and bulleted paragraphs. Every
// character is escaped on the way out (`\`, `{`, `}`, non-ASCII as `\uN?`);
// on the way in, groups and control words outside that set are skipped, so
// RTF written elsewhere loads as its text.
#pragma once

#include <QByteArray>

class QTextDocument;

namespace zin::reports {

QByteArray DocumentToRtf(const QTextDocument& document);
// Replaces the document's content.
void RtfToDocument(const QByteArray& rtf, QTextDocument& document);

}  // namespace zin::reports
