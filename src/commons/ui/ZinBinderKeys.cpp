/*
 * Pure text and number rules without state: one strips a control name down to its lookup key, one
 * swaps the name in front of a message's first "=", and one lowers an edit's length to its domain.
 */
#include "commons/ui/ZinBinderKeys.h"

#include "rtl/SysUtils.h"

namespace zin {

namespace {

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLetterOrDigit(char c) { return IsLower(c) || IsUpper(c) || (c >= '0' && c <= '9'); }

constexpr std::size_t kMaxKeyLength = 999;
constexpr std::size_t kMaxMessageLength = 255;

}  // namespace

std::string BinderControlKey(std::string_view name) {
  std::size_t run = 0;
  while (run < name.size() && IsLower(name[run])) ++run;
  // A name in lower case throughout skips the branch below and is its own key: "memo" gives
  // "memo", while "edtName" has a run of 3 and gives "name".
  std::string_view key = name;
  if (run < name.size()) {
    if (!IsUpper(name[run])) return {};
    key = name.substr(run);
  }
  return rtl::LowerCase(std::string(key.substr(0, kMaxKeyLength)));
}

std::string ReplaceErrPropName(std::string_view err_msg, std::string_view new_prop) {
  const std::size_t equals = err_msg.find('=');
  if (equals == std::string_view::npos) return std::string(err_msg);
  std::size_t start = 0;
  while (start < equals && !IsLetterOrDigit(err_msg[start])) ++start;
  if (start == equals) return std::string(err_msg);
  std::string result(err_msg.substr(0, start));
  result += new_prop;
  // The 255 count the "=" itself, so 254 characters of message remain.
  result += err_msg.substr(equals, kMaxMessageLength);
  return result;
}

int DomainLimitedMaxLength(int max_length, int domain_size) {
  if (domain_size > 0 && (max_length == 0 || max_length > domain_size)) return domain_size;
  return max_length;
}

}  // namespace zin
