// The SQL literal writers of the ZinStrings unit.
//
// Every INSERT, UPDATE, DELETE and WHERE clause the data store sends is
// assembled from these literals, so their forms are fixed exactly: texts in
// single quotes with inner quotes doubled, integers in plain decimal, real
// numbers in the shortest general form with "." whatever the format settings,
// currency amounts exactly from their fixed-point count, timestamps as
// 'yyyy-mm-dd hh:nn:ss' and dates in the process-wide short date format. None
// has a NULL form: callers write the word null themselves. Stateless; the
// date writer reads the process-wide format settings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rtl/Currency.h"
#include "rtl/DateTime.h"

namespace zin {

// The text between single quotes, every single quote inside it doubled; no
// other character is escaped.
std::string SqlQuote(std::string_view text);
// A LIKE pattern that finds `text` literally: the quoted `before` + `text` +
// `after`, where only the wildcards of `before` and `after` stay wildcards.
// A "%", "_" or backslash in `text` is preceded by a backslash and
// " ESCAPE '\'" follows the literal; a text without them gives the plain
// literal, so that the statements of ordinary searches read as they always
// did ("O'N" with after "%" gives 'O''N%', "5%" gives '5\%%' ESCAPE '\').
std::string SqlLikePattern(std::string_view before, std::string_view text, std::string_view after);
// Decimal digits with a leading "-" for negative values.
std::string SqlInt(std::int32_t value);
std::string SqlInt64(std::int64_t value);
// The shortest general form with at most 15 significant digits and "." as
// decimal separator: fixed notation from 0.0001 in magnitude up to 15 digits
// before the point, otherwise scientific ("1E-6", "1.5E20"); trailing zeros
// and a trailing point dropped ("3", "0.5"). Raises rtl::EConvertError for a
// value that is not a finite number, which SQL cannot hold.
std::string SqlFloat(double value);
// A currency amount, written exactly from its count of ten-thousandths in
// fixed notation with "." and without trailing zeros ("12.5", "-0.0001", "3").
std::string SqlFloat(rtl::Currency value);
// 'yyyy-mm-dd hh:nn:ss' with ":" always; the fraction of a second is dropped.
std::string SqlTimeStamp(rtl::TDateTime value);
// The date in the process-wide short date format between single quotes; the
// time of day is not written.
std::string SqlDate(rtl::TDateTime value);

}  // namespace zin
