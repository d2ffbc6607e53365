// An ordered list of text lines with name=value access.
//
// `TStringList` keeps UTF-8 lines, each with an optional borrowed pointer
// (`Objects`) that the list never frees. A line "name=value" has the name
// before the first `NameValueSeparator` and the value after it. Comparisons
// follow `CaseSensitive` (off by default). A `Sorted` list keeps its lines in
// comparison order and refuses positional changes; `Duplicates` decides what
// adding an existing line to a sorted list does. `Text` joins the lines with
// `LineBreak` (CR LF by default) after every line; setting it splits at CR LF,
// LF or CR. Index errors raise EStringListError "List index out of bounds (i)".
// A list is a value: copyable; not safe to change from two threads at once.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace rtl {

enum class TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList {
 public:
  TStringList() = default;
  TStringList(std::initializer_list<std::string> lines);
  TStringList(const TStringList&) = default;
  TStringList(TStringList&&) = default;
  TStringList& operator=(const TStringList&) = default;
  TStringList& operator=(TStringList&&) = default;
  // Lists with extra data per line derive from this class.
  virtual ~TStringList() = default;

  // Number of lines.
  int Count() const { return static_cast<int>(items_.size()); }
  bool IsEmpty() const { return items_.empty(); }

  // The line at index; raises EStringListError when out of bounds.
  const std::string& Strings(int index) const;
  const std::string& operator[](int index) const { return Strings(index); }
  // Replaces the line at index; raises on a sorted list.
  void SetStrings(int index, std::string line);

  // The borrowed pointer kept beside a line (nullptr when none was given).
  void* Objects(int index) const;
  void SetObjects(int index, void* object);

  // Adds a line (at the end, or at its sorted place) and returns its index.
  // On a sorted list an existing line is ignored (its index is returned),
  // accepted, or refused with EStringListError, as `Duplicates` says.
  int Add(std::string line);
  int AddObject(std::string line, void* object);
  // Adds "name" + separator + "value".
  int AddPair(std::string_view name, std::string_view value);
  void AddStrings(const TStringList& other);
  // Inserts before index (0..Count); raises on a sorted list.
  void Insert(int index, std::string line);
  void InsertObject(int index, std::string line, void* object);
  void Delete(int index);
  void Clear();
  void Exchange(int index1, int index2);
  void Move(int from, int to);

  // Copies lines, objects and the text settings (separator, delimiter, quote
  // character, line break); this list's sorting switches stay and apply.
  void Assign(const TStringList& other);

  // First index of the line, or -1 (binary search on a sorted list).
  int IndexOf(std::string_view line) const;
  int IndexOfObject(const void* object) const;
  // First index whose name is `name`, or -1. A line without a separator has no name.
  int IndexOfName(std::string_view name) const;

  // The text before the first separator; empty when the line has none.
  std::string Names(int index) const;
  // The text after the first separator; empty when the line has no name.
  std::string ValueFromIndex(int index) const;
  void SetValueFromIndex(int index, std::string_view value);
  // The value of the first line named `name`; empty when there is none.
  std::string Values(std::string_view name) const;
  // Replaces the first line named `name` by name=value, or adds it; an empty
  // value deletes that line instead.
  void SetValues(std::string_view name, std::string_view value);

  // Binary search of a sorted list: true when found; `index` is the first
  // match, or the place where the line would be inserted.
  bool Find(std::string_view line, int& index) const;
  void Sort();
  // Sorts with a three-way comparison of two lines (negative, 0, positive);
  // does nothing on a sorted list.
  void CustomSort(const std::function<int(const TStringList&, int, int)>& compare);

  // -1, 0 or 1 under the list's case sensitivity.
  int CompareStrings(std::string_view a, std::string_view b) const;

  bool Sorted() const { return sorted_; }
  void SetSorted(bool sorted);
  TDuplicates Duplicates() const { return duplicates_; }
  void SetDuplicates(TDuplicates duplicates) { duplicates_ = duplicates; }
  bool CaseSensitive() const { return case_sensitive_; }
  void SetCaseSensitive(bool case_sensitive);

  char NameValueSeparator() const { return name_value_separator_; }
  void SetNameValueSeparator(char separator) { name_value_separator_ = separator; }
  char Delimiter() const { return delimiter_; }
  void SetDelimiter(char delimiter) { delimiter_ = delimiter; }
  char QuoteChar() const { return quote_char_; }
  void SetQuoteChar(char quote_char) { quote_char_ = quote_char; }
  bool StrictDelimiter() const { return strict_delimiter_; }
  void SetStrictDelimiter(bool strict) { strict_delimiter_ = strict; }
  const std::string& LineBreak() const { return line_break_; }
  void SetLineBreak(std::string line_break) { line_break_ = std::move(line_break); }
  int Capacity() const { return static_cast<int>(items_.capacity()); }
  void SetCapacity(int capacity);

  // Every line followed by `LineBreak`.
  std::string Text() const;
  // Clears, then adds the lines of text split at CR LF, LF or CR; a final
  // line break adds no empty line.
  void SetText(std::string_view text);

  // The lines joined by `Delimiter`; a line holding a blank, a control
  // character, the quote character or the delimiter is quoted (under
  // `StrictDelimiter` only the last two). A single empty line gives two quotes.
  std::string DelimitedText() const;
  // Clears and splits text at `Delimiter` (and, unless `StrictDelimiter`, at
  // blanks); quoted items may hold either, with doubled quotes read as one.
  void SetDelimitedText(std::string_view text);
  // `DelimitedText` with ',' and '"' and a non-strict delimiter.
  std::string CommaText() const;
  void SetCommaText(std::string_view text);

  // Reads a UTF-8 file (a byte-order mark is skipped) as `Text`; raises
  // EFOpenError when it cannot be read.
  void LoadFromFile(const std::string& file_name);
  // Writes `Text` as UTF-8 without a byte-order mark; raises EFCreateError.
  void SaveToFile(const std::string& file_name) const;

  std::vector<std::string> ToVector() const;

  bool operator==(const TStringList& other) const;

 private:
  struct Item {
    std::string line;
    void* object = nullptr;
  };

  void CheckIndex(int index) const;
  void CheckNotSorted() const;
  void InsertItem(int index, std::string line, void* object);

  std::vector<Item> items_;
  bool sorted_ = false;
  TDuplicates duplicates_ = TDuplicates::dupIgnore;
  bool case_sensitive_ = false;
  char name_value_separator_ = '=';
  char delimiter_ = ',';
  char quote_char_ = '"';
  bool strict_delimiter_ = false;
  std::string line_break_ = "\r\n";
};

}  // namespace rtl
