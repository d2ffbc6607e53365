/*
 * Parses template text by recursive descent in one forward pass over a string_view. ReadRoot takes
 * one object; ReadObject calls itself for child objects and ReadValue for property values, and
 * ReadValue picks the sub-reader from the value's first character. They share one cursor, pos_,
 * and the line count line_, which must move together because error messages take their line from
 * there. A mismatch throws through Fail, so a caller gets either a whole tree or an exception. The
 * tree holds copies of the text, so the input is needed only during the call.
 */
#include "commons/reports/TemplateReader.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "rtl/SysUtils.h"

namespace zin::reports {

namespace {

// Hostile text could otherwise nest objects or lists deep enough to exhaust
// the stack; real templates stay far below this.
constexpr int kMaxDepth = 64;

// The cast is needed because std::isalpha and its kin are undefined for negative char values,
// which non-ASCII bytes have where char is signed.
bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
// A dot may continue a name but not start one, so "Font.Name" is read as one word.
bool IsIdentChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Adds the code point as one to four UTF-8 bytes: 0xE9 gives 0xC3 0xA9 (0xE9 >> 6 is 3, the low
// six bits are 0x29). The range is not checked here; ReadCharCode has already refused codes past
// 0x10FFFF and surrogates.
void AppendUtf8(std::string& out, unsigned long code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Serves one text: pos_ and line_ are not reset, and the viewed text must stay valid while
// ReadRoot runs.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  TemplateObject ReadRoot() {
    SkipBlanks();
    TemplateObject root = ReadObject(0);
    SkipBlanks();
    if (!AtEnd()) Fail("text after the last 'end'");
    return root;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw ETemplateError("Template line " + std::to_string(line_) + ": " + what);
  }

  bool AtEnd() const { return pos_ >= text_.size(); }
  // Gives '\0' at the end, which is no digit, letter or mark the readers look for, so loops such
  // as the digit ones in ReadNumber stop there without a check of their own.
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  char PeekAt(std::size_t ahead) const {
    return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
  }
  // Must not be called at the end of the text. Lines are counted here alone, so code that sets
  // pos_ back across a line end must restore line_ too.
  void Advance() {
    if (text_[pos_] == '\n') ++line_;
    ++pos_;
  }

  // Blanks include line ends: lists, sets and joined strings may span lines.
  void SkipBlanks() {
    while (!AtEnd() && static_cast<unsigned char>(Peek()) <= ' ') Advance();
  }

  // Blanks up to the end of the line only.
  void SkipLineBlanks() {
    while (!AtEnd() && Peek() != '\n' && static_cast<unsigned char>(Peek()) <= ' ') Advance();
  }

  // A carriage return counts as a blank, so CRLF line ends pass. The '\n' itself is left for the
  // next SkipBlanks.
  void ExpectLineEnd() {
    SkipLineBlanks();
    if (!AtEnd() && Peek() != '\n') Fail("unexpected text after the value");
  }

  std::string ReadWord() {
    if (!IsIdentStart(Peek())) Fail("a name was expected");
    const std::size_t start = pos_;
    while (!AtEnd() && IsIdentChar(Peek())) Advance();
    return std::string(text_.substr(start, pos_ - start));
  }

  void Expect(char c, const char* what) {
    SkipBlanks();
    if (Peek() != c) Fail(std::string("'") + c + "' was expected " + what);
    Advance();
  }

  // Expects the cursor on the word 'object'. The root has depth 0 and each child one more; values
  // go on from the same count, so objects and lists together use up kMaxDepth.
  TemplateObject ReadObject(int depth) {
    if (depth > kMaxDepth) Fail("objects nested too deep");
    TemplateObject object;
    object.line = line_;
    // Testing the first character before ReadWord keeps the message about 'object' instead of
    // ReadWord's general one.
    if (!IsIdentStart(Peek()) || !SameText(ReadWord(), "object")) Fail("'object' was expected");
    SkipLineBlanks();
    object.name = ReadWord();
    SkipLineBlanks();
    if (Peek() != ':') Fail("':' and a class name were expected after '" + object.name + "'");
    Advance();
    SkipLineBlanks();
    object.class_name = ReadWord();
    ExpectLineEnd();
    for (;;) {
      SkipBlanks();
      if (AtEnd()) Fail("'end' of object '" + object.name + "' is missing");
      // Kept before the value is read, since a list or a joined string may end lines further down.
      const int line = line_;
      const std::size_t start = pos_;
      const std::string word = ReadWord();
      // 'end' and 'object' are tested before the '=', in either letter case, so neither can be a
      // property name.
      if (rtl::SameText(word, "end")) {
        ExpectLineEnd();
        return object;
      }
      if (rtl::SameText(word, "object")) {
        pos_ = start;  // the word holds no line end, so line_ is unchanged
        object.children.push_back(ReadObject(depth + 1));
        continue;
      }
      SkipLineBlanks();
      if (Peek() != '=') Fail("'=' was expected after '" + word + "'");
      Advance();
      SkipLineBlanks();
      if (AtEnd() || Peek() == '\n') Fail("a value was expected for '" + word + "'");
      TemplateProperty property{word, ReadValue(depth + 1), line};
      ExpectLineEnd();
      object.properties.push_back(std::move(property));
    }
  }

  static bool SameText(const std::string& a, const char* b) { return rtl::SameText(a, b); }

  // Expects the cursor on the value's first character. A sign starts a number only with a digit or
  // a dot after it. Only lists take the depth further, as no other kind holds values.
  TemplateValue ReadValue(int depth) {
    if (depth > kMaxDepth) Fail("values nested too deep");
    const char c = Peek();
    if (c == '\'' || c == '#') return ReadString();
    if (IsDigit(c) || c == '$' ||
        ((c == '-' || c == '+') && (IsDigit(PeekAt(1)) || PeekAt(1) == '.')) ||
        (c == '.' && IsDigit(PeekAt(1)))) {
      return ReadNumber();
    }
    if (IsIdentStart(c)) return TemplateValue{TemplateValue::Kind::Identifier, ReadWord(), {}, {}};
    if (c == '[') return ReadSet();
    if (c == '(') return ReadList(depth);
    if (c == '{') return ReadBinary();
    Fail(std::string("unexpected character '") + c + "' in a value");
  }

  // One quoted part or #NN code after another, joined directly or by '+'.
  TemplateValue ReadString() {
    TemplateValue value{TemplateValue::Kind::String, {}, {}, {}};
    for (;;) {
      if (Peek() == '\'') {
        Advance();
        for (;;) {
          if (AtEnd() || Peek() == '\n') Fail("unterminated string");
          if (Peek() == '\'') {
            Advance();
            // A quote followed by another stands for one quote: 'it''s' gives it's. The first is
            // passed over and the second is added as text below.
            if (Peek() != '\'') break;
          }
          value.text += Peek();
          Advance();
        }
      } else if (Peek() == '#') {
        Advance();
        AppendUtf8(value.text, ReadCharCode());
      } else {
        break;
      }
      if (Peek() == '\'' || Peek() == '#') continue;
      // A '+' joins the next part, also across a line end.
      const std::size_t save_pos = pos_;
      // Both are put back when no '+' follows: ExpectLineEnd must still find the line end there,
      // or the next property would count as text after the value. In a list, 'a' 'b' thus stays
      // two items.
      const int save_line = line_;
      SkipBlanks();
      if (Peek() != '+') {
        pos_ = save_pos;
        line_ = save_line;
        break;
      }
      Advance();
      SkipBlanks();
      if (Peek() != '\'' && Peek() != '#') Fail("a string was expected after '+'");
    }
    return value;
  }

  // Reads the digits after '#', as hex when a '$' comes first: #233 and #$E9 both give 233.
  unsigned long ReadCharCode() {
    const bool hex = Peek() == '$';
    if (hex) Advance();
    unsigned long code = 0;
    int digits = 0;
    while (!AtEnd() &&
           (hex ? std::isxdigit(static_cast<unsigned char>(Peek())) : IsDigit(Peek()))) {
      // A decimal digit has the same value in base 16, so one conversion serves both forms.
      code = code * (hex ? 16 : 10) +
             static_cast<unsigned long>(std::stoi(std::string(1, Peek()), nullptr, 16));
      // Testing after each digit stops a long run of digits before code can overflow.
      if (code > 0x10FFFF) Fail("character code out of range");
      ++digits;
      Advance();
    }
    if (digits == 0) Fail("a character code was expected after '#'");
    // Surrogates are halves of UTF-16 pairs and have no valid UTF-8 form of their own.
    if (code >= 0xD800 && code <= 0xDFFF) Fail("character code out of range");
    return code;
  }

  // Checks the form only and keeps the text as written; nothing is converted here.
  TemplateValue ReadNumber() {
    const std::size_t start = pos_;
    if (Peek() == '$') {
      Advance();
      if (!std::isxdigit(static_cast<unsigned char>(Peek()))) Fail("malformed number");
      while (std::isxdigit(static_cast<unsigned char>(Peek()))) Advance();
    } else {
      if (Peek() == '-' || Peek() == '+') Advance();
      while (IsDigit(Peek())) Advance();
      if (Peek() == '.') {
        Advance();
        while (IsDigit(Peek())) Advance();
      }
      if (Peek() == 'e' || Peek() == 'E') {
        Advance();
        if (Peek() == '-' || Peek() == '+') Advance();
        if (!IsDigit(Peek())) Fail("malformed number");
        while (IsDigit(Peek())) Advance();
      }
    }
    // Without this, "12ab" in a list would split into the number 12 and the identifier ab.
    if (IsIdentChar(Peek())) Fail("malformed number");
    return TemplateValue{
        TemplateValue::Kind::Number, std::string(text_.substr(start, pos_ - start)), {}, {}};
  }

  // Items are bare words parted by commas. [] is an empty set, while [a, ] fails, because a word
  // must follow a comma.
  TemplateValue ReadSet() {
    TemplateValue value{TemplateValue::Kind::Set, {}, {}, {}};
    Advance();
    SkipBlanks();
    if (Peek() == ']') {
      Advance();
      return value;
    }
    for (;;) {
      SkipBlanks();
      value.set_items.push_back(ReadWord());
      SkipBlanks();
      if (Peek() == ']') {
        Advance();
        return value;
      }
      if (Peek() != ',') Fail("',' or ']' was expected in a set");
      Advance();
    }
  }

  // Items follow one another without commas; a comma fails in ReadValue. () gives an empty list.
  TemplateValue ReadList(int depth) {
    TemplateValue value{TemplateValue::Kind::List, {}, {}, {}};
    Advance();
    for (;;) {
      SkipBlanks();
      if (AtEnd()) Fail("')' was expected to close the list");
      if (Peek() == ')') {
        Advance();
        return value;
      }
      value.items.push_back(ReadValue(depth + 1));
    }
  }

  // Two hex digits make a byte, the higher first: 4A gives 4 * 16 + 10 = 74. Blanks may fall even
  // between the two digits, so high carries the first one over, with -1 for none pending.
  TemplateValue ReadBinary() {
    TemplateValue value{TemplateValue::Kind::Binary, {}, {}, {}};
    Advance();
    int high = -1;
    for (;;) {
      SkipBlanks();
      if (AtEnd()) Fail("'}' was expected to close the binary data");
      const char c = Peek();
      if (c == '}') break;
      if (!std::isxdigit(static_cast<unsigned char>(c))) Fail("binary data holds a non-hex digit");
      const int digit = std::stoi(std::string(1, c), nullptr, 16);
      if (high < 0) {
        high = digit;
      } else {
        value.text += static_cast<char>(high * 16 + digit);
        high = -1;
      }
      Advance();
    }
    if (high >= 0) Fail("binary data has an odd number of hex digits");
    Advance();
    return value;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace

// Scans in file order. The pointer leads into properties and goes stale when that vector changes
// or the object is destroyed.
const TemplateProperty* TemplateObject::Find(std::string_view property_name) const {
  for (const TemplateProperty& property : properties) {
    if (rtl::SameText(property.name, property_name)) return &property;
  }
  return nullptr;
}

TemplateObject ReadTemplate(std::string_view text) { return Reader(text).ReadRoot(); }

TemplateObject ReadTemplateFile(const std::string& file_name) {
  std::ifstream in(file_name, std::ios::binary);
  if (!in) throw rtl::EFOpenError("Cannot open file \"" + file_name + "\"");
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return ReadTemplate(buffer.str());
}

}  // namespace zin::reports
