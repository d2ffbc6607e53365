/*
 * Keeps an ordered list of lines, each with an object pointer that is stored but not freed here.
 * Added lines pass through InsertItem: InsertObject uses the caller's index, AddObject the end of
 * the list or, when it is sorted, the index from Find. Find's binary search needs the items in
 * CompareStrings order, so giving a line of a sorted list a new value deletes it and adds it
 * again, and a change of case rule sorts anew. Reading plain text, delimited text or a file clears
 * the list and feeds the pieces to Add, so the sorting and duplicate rules apply there too.
 */
#include "rtl/StringList.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include <fmt/format.h>

#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace rtl {
namespace {

// The cast matters where char is signed: bytes from 0x80 on, as in UTF-8 text, would be negative
// and count as blanks.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

TStringList::TStringList(std::initializer_list<std::string> lines) {
  for (const auto& line : lines) Add(line);
}

void TStringList::CheckIndex(int index) const {
  if (index < 0 || index >= Count())
    throw EStringListError(fmt::format("List index out of bounds ({})", index));
}

// Guards calls that put a line at a position of the caller's choice, which could break the order
// Find searches by.
void TStringList::CheckNotSorted() const {
  if (sorted_) throw EStringListError("Operation not allowed on sorted list");
}

const std::string& TStringList::Strings(int index) const {
  CheckIndex(index);
  return items_[index].line;
}

void TStringList::SetStrings(int index, std::string line) {
  CheckNotSorted();
  CheckIndex(index);
  items_[index].line = std::move(line);
}

void* TStringList::Objects(int index) const {
  CheckIndex(index);
  return items_[index].object;
}

void TStringList::SetObjects(int index, void* object) {
  CheckIndex(index);
  items_[index].object = object;
}

int TStringList::Add(std::string line) { return AddObject(std::move(line), nullptr); }

// Returns where the line stands. On a sorted list with dupIgnore that is the line already there,
// which keeps its own object while `object` is dropped. An unsorted list does not look at
// duplicates_.
int TStringList::AddObject(std::string line, void* object) {
  int index = Count();
  if (sorted_) {
    // Find sets `index` in either case: to the first equal line, or to the place where the new one
    // belongs.
    if (Find(line, index)) {
      if (duplicates_ == TDuplicates::dupIgnore) return index;
      if (duplicates_ == TDuplicates::dupError)
        throw EStringListError("String list does not allow duplicates");
      // An accepted duplicate goes after its equals, so equal lines keep their order.
      while (index < Count() && CompareStrings(items_[index].line, line) == 0) ++index;
    }
  }
  InsertItem(index, std::move(line), object);
  return index;
}

int TStringList::AddPair(std::string_view name, std::string_view value) {
  std::string line(name);
  line += name_value_separator_;
  line.append(value);
  return Add(std::move(line));
}

void TStringList::AddStrings(const TStringList& other) {
  if (&other == this) {
    // Adding to items_ while looping over it would invalidate the loop's iterators, so a list
    // added to itself reads from a copy.
    const TStringList copy = other;
    AddStrings(copy);
    return;
  }
  for (const auto& item : other.items_) AddObject(item.line, item.object);
}

void TStringList::Insert(int index, std::string line) {
  InsertObject(index, std::move(line), nullptr);
}

void TStringList::InsertObject(int index, std::string line, void* object) {
  CheckNotSorted();
  if (index < 0 || index > Count())
    throw EStringListError(fmt::format("List index out of bounds ({})", index));
  InsertItem(index, std::move(line), object);
}

void TStringList::InsertItem(int index, std::string line, void* object) {
  items_.insert(items_.begin() + index, Item{std::move(line), object});
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  items_.erase(items_.begin() + index);
}

void TStringList::Clear() { items_.clear(); }

void TStringList::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  std::swap(items_[index1], items_[index2]);
}

void TStringList::Move(int from, int to) {
  CheckNotSorted();
  if (from == to) return;
  CheckIndex(from);
  CheckIndex(to);
  // `to` is the index after the removal: moving 0 to 2 in A B C D gives B C A D.
  Item item = std::move(items_[from]);
  items_.erase(items_.begin() + from);
  items_.insert(items_.begin() + to, std::move(item));
}

// sorted_, duplicates_ and case_sensitive_ are not taken over, so a sorted target places the
// incoming lines by its own rules.
void TStringList::Assign(const TStringList& other) {
  // Without this check Clear would empty the source before it is read.
  if (&other == this) return;
  name_value_separator_ = other.name_value_separator_;
  delimiter_ = other.delimiter_;
  quote_char_ = other.quote_char_;
  strict_delimiter_ = other.strict_delimiter_;
  line_break_ = other.line_break_;
  Clear();
  AddStrings(other);
}

int TStringList::CompareStrings(std::string_view a, std::string_view b) const {
  return case_sensitive_ ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
}

int TStringList::IndexOf(std::string_view line) const {
  if (sorted_) {
    int index = 0;
    return Find(line, index) ? index : -1;
  }
  for (int i = 0; i < Count(); ++i) {
    if (CompareStrings(items_[i].line, line) == 0) return i;
  }
  return -1;
}

int TStringList::IndexOfObject(const void* object) const {
  for (int i = 0; i < Count(); ++i) {
    if (items_[i].object == object) return i;
  }
  return -1;
}

// Searches line by line even in a sorted list. The name ends at the first separator, so with '='
// the line "a=b=c" has the name "a"; lines without a separator do not match.
int TStringList::IndexOfName(std::string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string& line = items_[i].line;
    const auto p = line.find(name_value_separator_);
    if (p != std::string::npos && CompareStrings(std::string_view(line).substr(0, p), name) == 0)
      return i;
  }
  return -1;
}

std::string TStringList::Names(int index) const {
  const std::string& line = Strings(index);
  const auto p = line.find(name_value_separator_);
  return p == std::string::npos ? std::string() : line.substr(0, p);
}

std::string TStringList::ValueFromIndex(int index) const {
  const std::string& line = Strings(index);
  const auto p = line.find(name_value_separator_);
  return p == std::string::npos || p == 0 ? std::string() : line.substr(p + 1);
}

void TStringList::SetValueFromIndex(int index, std::string_view value) {
  std::string line = Names(index);
  line += name_value_separator_;
  line.append(value);
  if (sorted_) {
    // A sorted list keeps its order: the changed line is put back at its place.
    void* object = items_[index].object;
    Delete(index);
    AddObject(std::move(line), object);
  } else {
    items_[index].line = std::move(line);
  }
}

// A missing name and an empty value both give an empty string. IndexOfName matches only lines with
// a separator, so the find below succeeds.
std::string TStringList::Values(std::string_view name) const {
  const int i = IndexOfName(name);
  if (i < 0) return {};
  const std::string& line = items_[i].line;
  return line.substr(line.find(name_value_separator_) + 1);
}

// An empty value removes the line instead of storing a name without a value.
void TStringList::SetValues(std::string_view name, std::string_view value) {
  const int i = IndexOfName(name);
  if (value.empty()) {
    if (i >= 0) Delete(i);
    return;
  }
  std::string line(name);
  line += name_value_separator_;
  line.append(value);
  if (i < 0) {
    Add(std::move(line));
  } else if (sorted_) {
    // The object has to be read before Delete removes its item, or the line added again would lose
    // it.
    void* object = items_[i].object;
    Delete(i);
    AddObject(std::move(line), object);
  } else {
    items_[i].line = std::move(line);
  }
}

// A lower-bound search: lines before `low` are less than `line`, those from `high` on are not. In
// a, c, c, e the text "c" gives index 1 and true; "d" gives index 3 and false, the place where it
// would be inserted.
bool TStringList::Find(std::string_view line, int& index) const {
  int low = 0;
  int high = Count();
  while (low < high) {
    const int mid = low + (high - low) / 2;
    if (CompareStrings(items_[mid].line, line) < 0) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  index = low;
  return low < Count() && CompareStrings(items_[low].line, line) == 0;
}

void TStringList::Sort() {
  std::stable_sort(items_.begin(), items_.end(), [this](const Item& a, const Item& b) {
    return CompareStrings(a.line, b.line) < 0;
  });
}

void TStringList::CustomSort(const std::function<int(const TStringList&, int, int)>& compare) {
  if (sorted_) return;  // a sorted list keeps its own order
  // The comparison reads lines by index, so sort a permutation and apply it.
  std::vector<int> order(items_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  // Only the indexes move during the sort, so `compare` sees steady positions, and an exception
  // from it leaves the lines as they were.
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return compare(*this, a, b) < 0; });
  std::vector<Item> sorted;
  sorted.reserve(items_.size());
  for (int i : order) sorted.push_back(std::move(items_[i]));
  items_ = std::move(sorted);
}

void TStringList::SetSorted(bool sorted) {
  // Sorting does not apply duplicates_, so equal lines already in the list stay.
  if (sorted && !sorted_) Sort();
  sorted_ = sorted;
}

void TStringList::SetCaseSensitive(bool case_sensitive) {
  if (case_sensitive == case_sensitive_) return;
  case_sensitive_ = case_sensitive;
  if (sorted_) Sort();
}

void TStringList::SetCapacity(int capacity) {
  if (capacity > Count()) items_.reserve(static_cast<size_t>(capacity));
}

std::string TStringList::Text() const {
  std::string text;
  for (const auto& item : items_) {
    text += item.line;
    text += line_break_;
  }
  return text;
}

// CR, LF and CR LF each end a line, the pair counting as one break. A break at the very end adds
// no empty line, so "a\r\n\r\nb\r\n" gives "a", "" and "b".
void TStringList::SetText(std::string_view text) {
  Clear();
  size_t p = 0;
  while (p < text.size()) {
    const size_t start = p;
    while (p < text.size() && text[p] != '\r' && text[p] != '\n') ++p;
    Add(std::string(text.substr(start, p - start)));
    if (p < text.size() && text[p] == '\r') ++p;
    if (p < text.size() && text[p] == '\n') ++p;
  }
}

std::string TStringList::DelimitedText() const {
  // An empty result would be read back as no lines at all, so a single empty line is written as a
  // pair of quotes.
  if (Count() == 1 && items_[0].line.empty()) return std::string(2, quote_char_);
  std::string result;
  for (int i = 0; i < Count(); ++i) {
    const std::string& line = items_[i].line;
    const bool needs_quotes = std::any_of(line.begin(), line.end(), [this](char c) {
      if (c == quote_char_ || c == delimiter_ || c == '\0') return true;
      return !strict_delimiter_ && IsBlankOrControl(c);
    });
    if (i > 0) result += delimiter_;
    result += needs_quotes ? AnsiQuotedStr(line, quote_char_) : line;
  }
  return result;
}

// Without strict_delimiter_ blanks separate items as well, so "a b,c" gives three items with a
// comma as delimiter; with it they belong to the items.
void TStringList::SetDelimitedText(std::string_view text) {
  Clear();
  const auto skip_blanks = [&](size_t& p) {
    if (strict_delimiter_) return;
    while (p < text.size() && text[p] != '\0' && IsBlankOrControl(text[p])) ++p;
  };
  size_t p = 0;
  skip_blanks(p);
  while (p < text.size()) {
    std::string item;
    if (text[p] == quote_char_) {
      // A quoted item: doubled quotes stand for one; it ends at the lone closing quote.
      ++p;
      while (p < text.size()) {
        if (text[p] == quote_char_) {
          if (p + 1 < text.size() && text[p + 1] == quote_char_) {
            item += quote_char_;
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        item += text[p++];
      }
    } else {
      const size_t start = p;
      while (p < text.size() && text[p] != delimiter_ &&
             (strict_delimiter_ || !IsBlankOrControl(text[p]))) {
        ++p;
      }
      item = std::string(text.substr(start, p - start));
    }
    Add(std::move(item));
    skip_blanks(p);
    if (p < text.size() && text[p] == delimiter_) {
      // A delimiter at the very end still stands for an empty last item.
      if (p + 1 == text.size()) Add(std::string());
      ++p;
      skip_blanks(p);
    }
  }
}

std::string TStringList::CommaText() const {
  // Only the items are copied, so the text is written with a new list's default delimiter and
  // quote, not with this list's.
  TStringList copy;
  copy.items_ = items_;
  return copy.DelimitedText();
}

void TStringList::SetCommaText(std::string_view text) {
  const char delimiter = delimiter_, quote_char = quote_char_;
  const bool strict = strict_delimiter_;
  delimiter_ = ',';
  quote_char_ = '"';
  strict_delimiter_ = false;
  try {
    SetDelimitedText(text);
  } catch (...) {
    // Add throws on a sorted list that forbids duplicates, and the caller's settings must survive
    // that.
    delimiter_ = delimiter, quote_char_ = quote_char, strict_delimiter_ = strict;
    throw;
  }
  delimiter_ = delimiter, quote_char_ = quote_char, strict_delimiter_ = strict;
}

void TStringList::LoadFromFile(const std::string& file_name) {
  std::ifstream in(file_name, std::ios::binary);
  if (!in) {
    throw EFOpenError(fmt::format("Cannot open file \"{}\". {}", file_name, std::strerror(errno)));
  }
  // The whole file is read before SetText clears the list, so a failed read keeps the old lines.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw EFOpenError(fmt::format("Cannot read file \"{}\"", file_name));
  std::string_view view(text);
  // Drops a UTF-8 byte order mark, which would otherwise become part of the first line.
  if (view.substr(0, 3) == "\xEF\xBB\xBF") view.remove_prefix(3);
  SetText(view);
}

void TStringList::SaveToFile(const std::string& file_name) const {
  std::ofstream out(file_name, std::ios::binary | std::ios::trunc);
  if (!out) {
    throw EFCreateError(
        fmt::format("Cannot create file \"{}\". {}", file_name, std::strerror(errno)));
  }
  const std::string text = Text();
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing flushes the buffer, so a late write error, such as a full disk, is caught by the check
  // below.
  out.close();
  if (!out) throw EFCreateError(fmt::format("Cannot write file \"{}\"", file_name));
}

std::vector<std::string> TStringList::ToVector() const {
  std::vector<std::string> lines;
  lines.reserve(items_.size());
  for (const auto& item : items_) lines.push_back(item.line);
  return lines;
}

// Compares the lines byte for byte, whatever case_sensitive_ says, and ignores objects and
// settings.
bool TStringList::operator==(const TStringList& other) const {
  if (Count() != other.Count()) return false;
  for (int i = 0; i < Count(); ++i) {
    if (items_[i].line != other.items_[i].line) return false;
  }
  return true;
}

}  // namespace rtl
