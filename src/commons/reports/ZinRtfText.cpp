/*
 * Converts rich text to RTF and back. Writing walks the document block by block and puts each
 * fragment in a group of its own, with its text passed through RtfEscape. Reading is one pass over
 * the bytes: Read keeps a stack of character states for the groups, ControlWord changes the top
 * state or the paragraph settings, and Text inserts with the state in force. Paragraph settings
 * are gathered while text comes in and applied by EndParagraph, so it has to run before each new
 * block and once more at the end.
 */
#include "commons/reports/ZinRtfText.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

namespace zin::reports {

namespace {

void RtfEscape(const QString& text, QByteArray& out) {
  for (const QChar ch : text) {
    const char16_t c = ch.unicode();
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\t') {
      out += "\\tab ";
    } else if (c == QChar::LineSeparator || c == '\n') {
      out += "\\line ";
    } else if (c >= 0x20 && c < 0x80) {
      out += static_cast<char>(c);
    } else if (c >= 0x80) {
      // RTF takes a signed 16-bit number; '?' is what readers without
      // Unicode show.
      out += "\\u" + QByteArray::number(static_cast<int>(static_cast<std::int16_t>(c))) + '?';
    }
  }
}

const char* RtfAlignment(Qt::Alignment alignment) {
  if (alignment & Qt::AlignHCenter) return "\\qc";
  if (alignment & Qt::AlignRight) return "\\qr";
  if (alignment & Qt::AlignJustify) return "\\qj";
  return "\\ql";
}

}  // namespace

QByteArray DocumentToRtf(const QTextDocument& document) {
  QByteArray out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\uc1\\f0\\fs20\n";
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    // \pard comes first because it clears the alignment and bullet of the paragraph before; a
    // bullet group placed ahead of it would be lost on reading.
    out += "\\pard";
    // The paragraph's words end with a control word, so the blank after them
    // is a delimiter, not text.
    if (block.textList() != nullptr)
      out += "{\\pntext\\bullet\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\bullet}}\\fi-360\\li360";
    out += RtfAlignment(block.blockFormat().alignment());
    out += ' ';
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      const QTextCharFormat format = fragment.charFormat();
      // The braces confine these words to the fragment, so nothing has to be switched off
      // afterwards.
      QByteArray words;
      if (format.fontWeight() >= QFont::Bold) words += "\\b";
      if (format.fontItalic()) words += "\\i";
      if (format.fontUnderline()) words += "\\ul";
      if (format.fontStrikeOut()) words += "\\strike";
      // The blank ends the last control word; without one it would be text.
      out += '{' + words + (words.isEmpty() ? "" : " ");
      RtfEscape(fragment.text(), out);
      out += '}';
    }
    // The last paragraph gets no \par: the reader opens a block at each one, so a closing \par
    // would add an empty paragraph with every save and load.
    if (block.next().isValid()) out += "\\par\n";
  }
  out += "}\n";
  return out;
}

namespace {

// Copied when a group opens and dropped when it closes, which is how formatting set inside braces
// ends with them.
struct RtfCharState {
  bool bold = false, italic = false, underline = false, strike = false;
  bool skip = false;  // inside a group whose text is not the letter's
  int unicode_skip = 1;
};

class RtfReader {
 public:
  RtfReader(const QByteArray& rtf, QTextDocument& document)
      : rtf_(rtf), document_(document), cursor_(&document) {}

  void Read() {
    document_.clear();
    cursor_ = QTextCursor(&document_);
    states_.push_back({});
    std::size_t i = 0;
    const std::size_t n = static_cast<std::size_t>(rtf_.size());
    while (i < n) {
      const char c = rtf_[static_cast<qsizetype>(i)];
      if (c == '{') {
        // The group starts with its parent's state, skip included, so groups nested in a skipped
        // one insert no text either.
        states_.push_back(states_.back());
        ++i;
        // A destination the letter does not show: fonts, colours, pictures,
        // "\*" groups. A bullet's "\pn" group marks the paragraph.
        const QByteArray ahead = rtf_.mid(static_cast<qsizetype>(i), 12);
        // Tested before the general \* case, which would skip the group without noting the bullet.
        // The longest word looked for, \stylesheet, is 11 bytes and fits in the 12 taken.
        if (ahead.startsWith("\\*\\pn") || ahead.startsWith("\\pntext")) {
          if (ahead.startsWith("\\*\\pn")) bullet_ = true;
          states_.back().skip = true;
        } else if (ahead.startsWith("\\*") || ahead.startsWith("\\fonttbl") ||
                   ahead.startsWith("\\colortbl") || ahead.startsWith("\\stylesheet") ||
                   ahead.startsWith("\\info") || ahead.startsWith("\\pict")) {
          states_.back().skip = true;
        }
      } else if (c == '}') {
        // The bottom state stays, so a surplus '}' cannot leave states_ empty for the back()
        // calls.
        if (states_.size() > 1) states_.pop_back();
        ++i;
      } else if (c == '\\') {
        i = ControlWord(i + 1);
      } else if (c == '\r' || c == '\n') {
        ++i;
      } else {
        Text(QString(QChar::fromLatin1(c)));
        ++i;
      }
    }
    EndParagraph();
  }

 private:
  // Takes the index just after the backslash and returns where reading goes on. That may lie past
  // the end when the input stops inside an escape, which simply ends the loop in Read.
  std::size_t ControlWord(std::size_t i) {
    const std::size_t n = static_cast<std::size_t>(rtf_.size());
    if (i >= n) return i;
    const char c = rtf_[static_cast<qsizetype>(i)];
    if (c == '\\' || c == '{' || c == '}') {
      Text(QString(QChar::fromLatin1(c)));
      return i + 1;
    }
    if (c == '\'') {
      if (i + 2 < n) {
        bool ok = false;
        const int value = rtf_.mid(static_cast<qsizetype>(i + 1), 2).toInt(&ok, 16);
        // \'e9 gives 0xE9, the letter é; digits that do not parse insert nothing but are still
        // passed over.
        if (ok) Text(QString(QChar(value)));
      }
      return i + 3;
    }
    if (!std::isalpha(static_cast<unsigned char>(c))) return i + 1;  // "\~", "\-" ...
    std::size_t end = i;
    while (end < n && std::isalpha(static_cast<unsigned char>(rtf_[static_cast<qsizetype>(end)])))
      ++end;
    const QByteArray word = rtf_.mid(static_cast<qsizetype>(i), static_cast<qsizetype>(end - i));
    std::size_t number_end = end;
    if (number_end < n && rtf_[static_cast<qsizetype>(number_end)] == '-') ++number_end;
    while (number_end < n &&
           std::isdigit(static_cast<unsigned char>(rtf_[static_cast<qsizetype>(number_end)])))
      ++number_end;
    const QByteArray digits =
        rtf_.mid(static_cast<qsizetype>(end), static_cast<qsizetype>(number_end - end));
    const bool has_number = !digits.isEmpty() && digits != "-";
    // A word without a number counts as 1, so \b switches bold on and \b0 switches it off.
    const int number = has_number ? digits.toInt() : 1;
    std::size_t next = number_end;
    if (next < n && rtf_[static_cast<qsizetype>(next)] == ' ') ++next;
    RtfCharState& state = states_.back();
    if (word == "b")
      state.bold = number != 0;
    else if (word == "i")
      state.italic = number != 0;
    else if (word == "ul")
      state.underline = number != 0;
    else if (word == "ulnone")
      state.underline = false;
    else if (word == "strike")
      state.strike = number != 0;
    else if (word == "plain")
      state.bold = state.italic = state.underline = state.strike = false;
    else if (word == "uc")
      state.unicode_skip = number;
    else if (word == "pard") {
      alignment_ = Qt::AlignLeft;
      bullet_ = false;
    } else if (word == "ql")
      alignment_ = Qt::AlignLeft;
    else if (word == "qc")
      alignment_ = Qt::AlignHCenter;
    else if (word == "qr")
      alignment_ = Qt::AlignRight;
    else if (word == "qj")
      alignment_ = Qt::AlignJustify;
    else if (word == "par") {
      // The finished block takes its settings first; after insertBlock the cursor would already
      // stand in the next one.
      EndParagraph();
      cursor_.insertBlock();
    } else if (word == "line")
      Text(QString(QChar::LineSeparator));
    else if (word == "tab")
      Text(QStringLiteral("\t"));
    else if (word == "bullet")
      Text(QString(QChar(0x2022)));
    else if (word == "u" && has_number) {
      Text(QString(QChar(static_cast<char16_t>(static_cast<std::int16_t>(number)))));
      // The stand-in characters readers without Unicode would show.
      for (int k = 0; k < state.unicode_skip && next < n; ++k) {
        if (rtf_[static_cast<qsizetype>(next)] == '\\' && next + 1 < n &&
            rtf_[static_cast<qsizetype>(next + 1)] == '\'')
          next += 4;
        else
          ++next;
      }
    } else if (word == "fonttbl" || word == "colortbl" || word == "stylesheet" || word == "info" ||
               word == "pict") {
      state.skip = true;
    }
    return next;
  }

  void Text(const QString& text) {
    const RtfCharState& state = states_.back();
    if (state.skip) return;
    QTextCharFormat format;
    format.setFontWeight(state.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(state.italic);
    format.setFontUnderline(state.underline);
    format.setFontStrikeOut(state.strike);
    cursor_.insertText(text, format);
  }

  // Gives the block under the cursor the alignment and list membership in force at the paragraph's
  // end, so the last setting read before \par wins for the whole paragraph.
  void EndParagraph() {
    QTextBlockFormat block = cursor_.blockFormat();
    block.setAlignment(alignment_);
    cursor_.setBlockFormat(block);
    if (!bullet_) {
      // A new block goes on with the list of the one before it.
      if (QTextList* list = cursor_.block().textList()) {
        list->remove(cursor_.block());
        // Read again because remove() changes the block's format: the earlier copy still names the
        // list, and Qt moves the list's indent onto the block, which is then set to 0.
        block = cursor_.blockFormat();
        block.setIndent(0);
        cursor_.setBlockFormat(block);
      }
    } else {
      // Joining the previous block's list keeps neighbouring bullets in one list; the first after
      // a plain paragraph starts a new one.
      const QTextBlock previous = cursor_.block().previous();
      if (previous.isValid() && previous.textList() != nullptr)
        previous.textList()->add(cursor_.block());
      else
        cursor_.createList(QTextListFormat::ListDisc);
    }
  }

  const QByteArray& rtf_;
  QTextDocument& document_;
  QTextCursor cursor_;
  std::vector<RtfCharState> states_;
  Qt::Alignment alignment_ = Qt::AlignLeft;
  // Not part of RtfCharState: it is set inside the \*\pn group and has to outlast that group's
  // closing brace.
  bool bullet_ = false;
};

}  // namespace

void RtfToDocument(const QByteArray& rtf, QTextDocument& document) {
  RtfReader(rtf, document).Read();
}

}  // namespace zin::reports
