// One value as it crosses the statement boundary: a parameter's value or a
// fetched column's value, with the conversions the accessors offer.
//
// A value is null or holds text (UTF-8), a scaled 64-bit integer (the server's
// SMALLINT, INTEGER, BIGINT, NUMERIC and DECIMAL), a double, a date, a time, a
// timestamp or a boolean; a blob's contents arrive as text (raw bytes for a
// binary blob). Conversions follow the process-wide format settings where text
// meets dates and numbers; a text that does not convert raises
// rtl::EConvertError. A null converts to the zero value of the asked type
// (empty text, 0, false, date-time 0). A plain value type.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "commons/ibx/IBCharset.h"
#include "rtl/Currency.h"
#include "rtl/DateTime.h"

namespace ibx {

class SqlValue {
 public:
  enum class Kind { kNull, kText, kInteger, kFloat, kDate, kTime, kTimestamp, kBoolean };

  SqlValue() = default;
  static SqlValue Text(std::string text);
  // `scale` is the power of ten of the last digit (-2 for cents).
  static SqlValue Integer(std::int64_t value, int scale = 0);
  static SqlValue Float(double value);
  static SqlValue Currency(rtl::Currency value);
  static SqlValue Date(rtl::TDateTime value);
  static SqlValue Time(rtl::TDateTime value);
  static SqlValue Timestamp(rtl::TDateTime value);
  static SqlValue Boolean(bool value);

  // Makes this value the text given, reusing its text buffer; the second
  // form converts ISO 8859-1 bytes to UTF-8 on the way.
  void AssignText(std::string_view text) {
    kind_ = Kind::kText;
    text_.assign(text);
  }
  void AssignLatin1Text(std::string_view latin1) {
    kind_ = Kind::kText;
    if (IsAscii(latin1)) {
      text_.assign(latin1);
    } else {
      text_.clear();
      AppendLatin1AsUtf8(text_, latin1);
    }
  }
  // Makes this value the text held by `bytes` (ISO 8859-1 when `latin1`),
  // taking its buffer where no conversion is needed and leaving this value's
  // old buffer in `bytes` for reuse: a memo read whole is not copied again.
  void TakeText(std::string& bytes, bool latin1) {
    if (latin1 && !IsAscii(bytes)) {
      AssignLatin1Text(bytes);
      return;
    }
    kind_ = Kind::kText;
    text_.swap(bytes);
  }
  // Make this value null, or one of the other kinds, in place: a fetched
  // row's values are set this way column by column, keeping the text buffer
  // for the next row's text.
  void AssignNull() { kind_ = Kind::kNull; }
  void AssignInteger(std::int64_t value, int scale = 0) {
    kind_ = Kind::kInteger;
    integer_ = value;
    scale_ = scale;
  }
  void AssignFloat(double value) { AssignReal(Kind::kFloat, value); }
  void AssignDate(rtl::TDateTime value) { AssignReal(Kind::kDate, value); }
  void AssignTime(rtl::TDateTime value) { AssignReal(Kind::kTime, value); }
  void AssignTimestamp(rtl::TDateTime value) { AssignReal(Kind::kTimestamp, value); }
  void AssignBoolean(bool value) {
    kind_ = Kind::kBoolean;
    integer_ = value ? 1 : 0;
  }

  Kind kind() const { return kind_; }
  bool IsNull() const { return kind_ == Kind::kNull; }
  // The integer's raw digits and scale (kInteger only).
  std::int64_t RawInteger() const { return integer_; }
  int Scale() const { return scale_; }
  // The text itself (kText only), valid until the value is next changed.
  std::string_view TextView() const { return text_; }

  std::string AsString() const;
  // Raises rtl::EConvertError when the value does not fit 32 bits.
  std::int32_t AsInteger() const;
  std::int64_t AsInt64() const;
  double AsFloat() const;
  rtl::Currency AsCurrency() const;
  rtl::TDateTime AsDateTime() const;
  bool AsBoolean() const;

 private:
  void AssignReal(Kind kind, double value) {
    kind_ = kind;
    real_ = value;
  }

  // Laid out without padding, in 56 bytes: a fetched row sets every
  // column's value, and each should cost one cache line (see TIBField).
  Kind kind_ = Kind::kNull;
  int scale_ = 0;
  std::string text_;
  std::int64_t integer_ = 0;
  double real_ = 0;  // float, date, time and timestamp values
};

}  // namespace ibx
