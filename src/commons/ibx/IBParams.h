// Named statement parameters.
//
// With parameter checking on, a statement's text may name its parameters as
// ":NAME" (letters, digits, "_" and "$"; names compare in any case) or
// ':"Name"' (exact). `ParseParams` turns each into a "?" placeholder for the
// server; text between single quotes, inside double-quoted identifiers and in
// "--" and "/* */" comments is never taken for a parameter. A name that appears
// several times is one parameter bound at every place. A bare "?" is an
// unnamed parameter, reached by index.
//
// `TIBParam` holds one parameter's value: set it with the `SetAs...` calls or
// `Clear` (null); an unset parameter is null. A text set on a parameter that
// stands for a BLOB column is written as a text blob. For stored procedures
// the output parameters are `TIBParam`s too, read with the `As...` calls after
// the call. `TIBParams` owns its parameters; a reference stays valid until the
// statement's text changes. One thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "commons/ibx/SqlValue.h"

namespace ibx {

struct ParsedSQL {
  // The text with every parameter replaced by "?".
  std::string text;
  // One entry per "?", in order: the parameter's name (upper case unless it
  // was quoted), empty for a bare "?".
  std::vector<std::string> names;
};

ParsedSQL ParseParams(std::string_view sql);

class TIBParam {
 public:
  explicit TIBParam(std::string name) : FName(std::move(name)) {}

  const std::string& Name() const { return FName; }
  bool IsNull() const { return FValue.IsNull(); }
  const SqlValue& Value() const { return FValue; }
  void SetValue(SqlValue value) { FValue = std::move(value); }

  void Clear() { FValue = SqlValue(); }
  void SetAsString(std::string value) { FValue = SqlValue::Text(std::move(value)); }
  void SetAsInteger(std::int32_t value) { FValue = SqlValue::Integer(value); }
  void SetAsInt64(std::int64_t value) { FValue = SqlValue::Integer(value); }
  void SetAsFloat(double value) { FValue = SqlValue::Float(value); }
  void SetAsCurrency(rtl::Currency value) { FValue = SqlValue::Currency(value); }
  void SetAsDateTime(rtl::TDateTime value) { FValue = SqlValue::Timestamp(value); }
  void SetAsDate(rtl::TDateTime value) { FValue = SqlValue::Date(value); }
  void SetAsBoolean(bool value) { FValue = SqlValue::Boolean(value); }

  std::string AsString() const { return FValue.AsString(); }
  std::int32_t AsInteger() const { return FValue.AsInteger(); }
  std::int64_t AsInt64() const { return FValue.AsInt64(); }
  double AsFloat() const { return FValue.AsFloat(); }
  rtl::Currency AsCurrency() const { return FValue.AsCurrency(); }
  rtl::TDateTime AsDateTime() const { return FValue.AsDateTime(); }
  bool AsBoolean() const { return FValue.AsBoolean(); }

 private:
  std::string FName;
  SqlValue FValue;
};

class TIBParams {
 public:
  TIBParams() = default;
  TIBParams(const TIBParams&) = delete;
  TIBParams& operator=(const TIBParams&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  // Raises EIBClientError for an index out of range.
  TIBParam& Items(int index);
  TIBParam& operator[](int index) { return Items(index); }
  // Raises EIBClientError "Parameter \"NAME\" not found".
  TIBParam& ByName(std::string_view name);
  // nullptr when there is none.
  TIBParam* FindParam(std::string_view name);

  // For the statements of this layer: rebuilds the list from the names of a
  // parsed text (one parameter per distinct name, one per bare "?").
  void Rebuild(const std::vector<std::string>& placeholder_names);
  // Appends a parameter and returns its index.
  int Add(std::string name);
  void Clear();
  // The parameter bound at the given placeholder ("?" number from 0).
  TIBParam& AtPlaceholder(int placeholder) { return Items(FPlaceholders.at(placeholder)); }
  int PlaceholderCount() const { return static_cast<int>(FPlaceholders.size()); }
  // Makes `count` placeholders, keeping those known and adding unnamed ones.
  void EnsurePlaceholders(int count);

 private:
  std::vector<std::unique_ptr<TIBParam>> FItems;
  std::vector<int> FPlaceholders;
};

}  // namespace ibx
