#include "commons/utils/ZinStringsLists.h"

#include <cstddef>

#include "commons/utils/ZinStrings.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

bool IsBlankOrControl(char c) { return c >= 1 && c <= 32; }

void SkipBlanks(std::string_view text, std::size_t& pos) {
  while (pos < text.size() && IsBlankOrControl(text[pos])) ++pos;
}

// Reads the quoted item that starts at pos (on the opening quote): doubled
// quotes inside give one quote; an unclosed quote runs to the end. Leaves pos
// after the closing quote.
std::string ReadQuotedItem(std::string_view text, std::size_t& pos) {
  std::string item;
  ++pos;
  while (pos < text.size()) {
    const char c = text[pos++];
    if (c != '"') {
      item += c;
    } else if (pos < text.size() && text[pos] == '"') {
      item += '"';
      ++pos;
    } else {
      break;
    }
  }
  return item;
}

// Reads the quoted run that starts at pos with its quote characters; a
// doubled quote right after a closing quote continues the item up to the
// quote that closes the following run. An unclosed quote runs to the end.
std::string ReadQuotedItemKeepingQuotes(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  for (;;) {
    const std::size_t close = text.find('"', pos + 1);
    if (close == std::string_view::npos) {
      pos = text.size();
      break;
    }
    pos = close + 1;
    if (pos >= text.size() || text[pos] != '"') break;
  }
  return std::string(text.substr(start, pos - start));
}

std::string ReadPlainItem(std::string_view text, std::string_view separators, std::size_t& pos) {
  const std::size_t end = text.find_first_of(separators, pos);
  const std::size_t stop = end == std::string_view::npos ? text.size() : end;
  std::string item(text.substr(pos, stop - pos));
  pos = stop;
  return item;
}

// The walk shared by SplitQuoted and SplitCsvTrimmed.
template <typename ReadQuoted, typename AddItem>
void SplitWalk(std::string_view text, std::string_view separators, ReadQuoted read_quoted,
               AddItem add_item) {
  std::size_t pos = 0;
  SkipBlanks(text, pos);
  while (pos < text.size()) {
    add_item(text[pos] == '"' ? read_quoted(text, pos) : ReadPlainItem(text, separators, pos));
    SkipBlanks(text, pos);
    if (pos < text.size() && separators.find(text[pos]) != std::string_view::npos) {
      ++pos;
      SkipBlanks(text, pos);
    }
  }
}

}  // namespace

std::string JoinStrings(const rtl::TStringList& list, std::string_view separator) {
  std::string result;
  for (int i = 0; i < list.Count(); ++i) {
    if (!result.empty()) result += separator;
    result += list[i];
  }
  return result;
}

void SetListValue(rtl::TStringList& list, std::string_view name, std::string_view value) {
  std::string line(name);
  line += list.NameValueSeparator();
  line += value;
  const int index = list.IndexOfName(name);
  if (index < 0) {
    list.Add(std::move(line));
  } else if (list.Sorted()) {
    // A sorted list refuses replacing in place; the new line finds its own place.
    list.Delete(index);
    list.Add(std::move(line));
  } else {
    list.SetStrings(index, std::move(line));
  }
}

std::string ValuesToLines(std::string_view text) {
  rtl::TStringList list;
  list.SetText(text);
  return ListValuesToLines(&list);
}

std::string ListValuesToLines(const rtl::TStringList* list) {
  std::string result;
  if (list == nullptr) return result;
  for (int i = 0; i < list->Count(); ++i) {
    const std::string value = rtl::Trim(list->ValueFromIndex(i));
    if (value.empty()) continue;
    if (!result.empty()) result += "\r\n";
    result += value;
  }
  return result;
}

void SplitQuoted(std::string_view text, std::string_view separators, rtl::TStringList& list) {
  list.Clear();
  SplitWalk(text, separators, ReadQuotedItem,
            [&list](std::string item) { list.Add(std::move(item)); });
}

void SplitCsvTrimmed(std::string_view text, rtl::TStringList& list) {
  list.Clear();
  SplitWalk(text, ",", ReadQuotedItemKeepingQuotes,
            [&list](const std::string& item) { list.Add(rtl::Trim(item)); });
}

void RemoveAdjacentDuplicates(rtl::TStringList& list) {
  std::string last_seen;
  for (int i = list.Count() - 1; i >= 0; --i) {
    if (list[i] == last_seen) {
      list.Delete(i);
    } else {
      last_seen = list[i];
    }
  }
}

void LowerCaseLines(rtl::TStringList& list) {
  for (int i = 0; i < list.Count(); ++i) list.SetStrings(i, rtl::LowerCase(list[i]));
}

void TrimLines(rtl::TStringList& list) {
  for (int i = 0; i < list.Count(); ++i) list.SetStrings(i, rtl::Trim(list[i]));
}

void StrReplaceAllLines(rtl::TStringList* list, std::string_view old_text,
                        std::string_view new_text) {
  if (list == nullptr) return;
  for (int i = 0; i < list->Count(); ++i) {
    list->SetStrings(i, StrReplaceAll((*list)[i], old_text, new_text));
  }
}

}  // namespace zin
