// Reads report templates in their text form into a tree of objects.
//
// A template is a nest of `object Name: Class` ... `end` blocks holding
// "Name = Value" lines. Values are strings (single-quoted parts with ''
// escapes and #NN character codes, joined by +), numbers, identifiers, sets
// `[a, b]`, lists `( ... )` that may span lines, and binary data `{ hex }`.
// The reader knows nothing of what the objects mean (ReportModel.h does); it
// keeps every property in file order. Plain C++, no Qt; the result is a value
// that threads may read together once built.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rtl/Exceptions.h"

namespace zin::reports {

// Bad template text; the message names the line.
class ETemplateError : public rtl::Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "ETemplateError"; }
};

struct TemplateValue {
  enum class Kind { String, Number, Identifier, Set, List, Binary };

  Kind kind = Kind::Identifier;
  // String: the decoded UTF-8 text; Number: the text as written; Identifier:
  // the word; Binary: the decoded bytes. Empty for sets and lists.
  std::string text;
  std::vector<std::string> set_items;  // Set only, in written order
  std::vector<TemplateValue> items;    // List only
};

struct TemplateProperty {
  std::string name;  // may hold dots, "Font.Name"
  TemplateValue value;
  int line = 0;
};

struct TemplateObject {
  std::string name;
  std::string class_name;
  int line = 0;
  std::vector<TemplateProperty> properties;
  std::vector<TemplateObject> children;

  // The first property of this name (case-insensitive), or null.
  const TemplateProperty* Find(std::string_view property_name) const;
};

// Reads one top-level object; anything but blanks after its `end` is an error.
// Throws ETemplateError naming the line on any malformed text.
TemplateObject ReadTemplate(std::string_view text);

// Reads a template file; throws rtl::EFOpenError when it cannot be read.
TemplateObject ReadTemplateFile(const std::string& file_name);

}  // namespace zin::reports
