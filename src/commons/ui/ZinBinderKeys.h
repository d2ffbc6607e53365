// The naming rules of the binding protocol, free of any widget.
//
// A control binds to the property its name gives: the name without its
// leading run of lower-case letters, lower-cased ("edtMemdateplacedStr" binds
// memdateplacedstr). A run followed by a digit, "_" or any other non-letter
// gives no key, so such controls bind to nothing. Message texts carry one
// "key=message" line per error; `ReplaceErrPropName` renames the first one.
#pragma once

#include <string>
#include <string_view>

namespace zin {

// The property key of a control name: empty when the name binds to nothing.
std::string BinderControlKey(std::string_view control_name);

// The text with the property name of its first line replaced by `new_prop`:
// the name runs from the first letter or digit before the first "=" up to it;
// what precedes it (a "?") stays, and at most 255 characters follow from the
// "=" on. A text without "=" or without a letter or digit before it is
// returned unchanged.
std::string ReplaceErrPropName(std::string_view err_msg, std::string_view new_prop);

// The text of a domain-limited edit's maximum length: `max_length` lowered to
// `domain_size` when the domain has a size and the edit has no limit (0) or a
// larger one. A domain of size 0 (text BLOBs) leaves the limit as it is.
int DomainLimitedMaxLength(int max_length, int domain_size);

}  // namespace zin
