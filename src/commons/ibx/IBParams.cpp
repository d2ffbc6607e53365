/*
 * Rewrites named parameters to "?" marks and keeps the values bound to them. ParseParams makes one
 * pass and copies literals, quoted identifiers and comments whole, so a colon inside them is left
 * alone. Its names feed Rebuild, which maps each placeholder number to a parameter index;
 * EnsurePlaceholders later fits that map to the number of inputs asked for.
 */
#include "commons/ibx/IBParams.h"

#include <cctype>

#include "commons/ibx/IBErrors.h"
#include "rtl/SysUtils.h"

namespace ibx {

namespace {

bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }

bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

char ClosingDelimiter(char open) {
  switch (open) {
    case '(':
      return ')';
    case '[':
      return ']';
    case '{':
      return '}';
    case '<':
      return '>';
    default:
      return open;
  }
}

}  // namespace

ParsedSQL ParseParams(std::string_view sql) {
  ParsedSQL result;
  result.text.reserve(sql.size());
  const std::size_t n = sql.size();
  std::size_t i = 0;
  // Copies text from `from` up to (not including) `to` unchanged.
  auto copy = [&](std::size_t from, std::size_t to) {
    result.text.append(sql.substr(from, to - from));
  };
  while (i < n) {
    const char c = sql[i];
    // The character before must not belong to a name, or a word ending in q would start a literal.
    // In q'[it's :x]' the inner quote is passed over, since only ]' closes the text.
    if ((c == 'q' || c == 'Q') && i + 2 < n && sql[i + 1] == '\'' &&
        (i == 0 || !IsNameChar(sql[i - 1]))) {
      // An alternative string literal q'<delim>...<close>'.
      const char close = ClosingDelimiter(sql[i + 2]);
      std::size_t j = i + 3;
      while (j + 1 < n && !(sql[j] == close && sql[j + 1] == '\'')) ++j;
      j = j + 1 < n ? j + 2 : n;
      copy(i, j);
      i = j;
    } else if (c == '\'' || c == '"') {
      // A string literal or a quoted identifier; a doubled quote stays inside.
      std::size_t j = i + 1;
      while (j < n) {
        if (sql[j] == c) {
          if (j + 1 < n && sql[j + 1] == c) {
            j += 2;
            continue;
          }
          ++j;
          break;
        }
        ++j;
      }
      copy(i, j);
      i = j;
    } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
      // The newline is left out of the copy and passes through the loop as ordinary text.
      std::size_t j = sql.find('\n', i);
      j = j == std::string_view::npos ? n : j;
      copy(i, j);
      i = j;
    } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
      std::size_t j = sql.find("*/", i + 2);
      j = j == std::string_view::npos ? n : j + 2;
      copy(i, j);
      i = j;
    } else if (c == ':' && i + 1 < n && IsNameStart(sql[i + 1])) {
      std::size_t j = i + 1;
      while (j < n && IsNameChar(sql[j])) ++j;
      // From "a = :Id or b = :id" come two "?" and the names ID and ID, which Rebuild joins into
      // one parameter. A colon before a digit or a blank stays plain text.
      result.names.push_back(rtl::UpperCase(sql.substr(i + 1, j - i - 1)));
      result.text.push_back('?');
      i = j;
    } else if (c == ':' && i + 1 < n && sql[i + 1] == '"') {
      std::size_t j = sql.find('"', i + 2);
      if (j == std::string_view::npos) {
        // Without a closing quote the rest is copied as it stands and yields no parameter.
        copy(i, n);
        i = n;
      } else {
        result.names.emplace_back(sql.substr(i + 2, j - i - 2));
        result.text.push_back('?');
        i = j + 1;
      }
    } else if (c == '?') {
      result.names.emplace_back();
      result.text.push_back('?');
      ++i;
    } else {
      result.text.push_back(c);
      ++i;
    }
  }
  return result;
}

TIBParam& TIBParams::Items(int index) {
  if (index < 0 || index >= Count()) {
    throw EIBClientError("Parameter index out of range (" + std::to_string(index) + ")");
  }
  return *FItems[static_cast<std::size_t>(index)];
}

TIBParam* TIBParams::FindParam(std::string_view name) {
  // Unquoted names are kept in upper case; a quoted name matches exactly first.
  for (auto& item : FItems) {
    if (!item->Name().empty() && item->Name() == name) return item.get();
  }
  const std::string upper = rtl::UpperCase(name);
  for (auto& item : FItems) {
    if (!item->Name().empty() && item->Name() == upper) return item.get();
  }
  return nullptr;
}

TIBParam& TIBParams::ByName(std::string_view name) {
  TIBParam* param = FindParam(name);
  if (param == nullptr) throw EIBClientError("Parameter \"" + std::string(name) + "\" not found");
  return *param;
}

// The names ID, empty, ID give two parameters and the placeholder map 0, 1, 0. Values set earlier
// are lost, because the list starts afresh.
void TIBParams::Rebuild(const std::vector<std::string>& placeholder_names) {
  Clear();
  for (const std::string& name : placeholder_names) {
    int index = -1;
    if (!name.empty()) {
      for (int i = 0; i < Count(); ++i) {
        if (FItems[static_cast<std::size_t>(i)]->Name() == name) index = i;
      }
    }
    if (index < 0) index = Add(name);
    FPlaceholders.push_back(index);
  }
}

int TIBParams::Add(std::string name) {
  FItems.push_back(std::make_unique<TIBParam>(std::move(name)));
  return Count() - 1;
}

void TIBParams::Clear() {
  FItems.clear();
  FPlaceholders.clear();
}

void TIBParams::EnsurePlaceholders(int count) {
  // Surplus placeholders are dropped, but their parameters stay in FItems and keep their indexes.
  if (PlaceholderCount() > count) FPlaceholders.resize(static_cast<std::size_t>(count));
  while (PlaceholderCount() < count) FPlaceholders.push_back(Add(std::string()));
}

}  // namespace ibx
