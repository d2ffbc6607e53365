/*
 * Turns date and time values into text and back under a set of format settings. Writing decodes
 * the value once, then walks the format code by code and descends into the settings' own formats
 * where a code asks for them. Reading moves one cursor through the text with ScanDate and
 * ScanTime, and a Try function succeeds only if the whole text was used. The raising functions
 * wrap the Try ones, and overloads without settings use the shared process-wide object as it is at
 * the time of the call.
 */
#include "rtl/FormatSettings.h"

#include <cctype>
#include <charconv>
#include <iterator>

#include <fmt/format.h>

#include "rtl/Exceptions.h"

namespace rtl {

TFormatSettings TFormatSettings::Invariant() {
  TFormatSettings fs;
  // The null character stands for no separator; the decimal separator is "." by default already.
  fs.ThousandSeparator = '\0';
  return fs;
}

TFormatSettings& FormatSettings() {
  // Built on the first call, so code that runs during static initialization can use it too.
  // Callers get a reference, and a change through it shows in later conversions.
  static TFormatSettings settings;
  return settings;
}

namespace {

// toupper is undefined for negative values other than EOF, so a char above 127 must pass through
// unsigned char.
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool StartsWithNoCase(std::string_view s, size_t at, std::string_view prefix) {
  // The test of at comes before the subtraction, which would wrap around in unsigned arithmetic.
  // An empty prefix never matches; otherwise an empty AM string in the settings would make every
  // time a morning time.
  if (prefix.empty() || at > s.size() || s.size() - at < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (Upper(s[at + i]) != Upper(prefix[i])) return false;
  }
  return true;
}

// Writes one date-time format; nested formats (c, ddddd, t) recurse one level deep.
class DateTimeWriter {
 public:
  // The settings are held by reference and must outlive the writer.
  DateTimeWriter(TDateTime value, const TFormatSettings& fs) : value_(value), fs_(fs) {
    DecodeDateTime(value, year_, month_, day_, hour_, min_, sec_, msec_);
  }

  // level is 0 for the caller's format and rises by one for each nested format. At level 2 the
  // nested codes write nothing, which stops a ShortDateFormat that itself contains ddddd from
  // recursing without end.
  void Write(std::string_view format, int level) {
    if (format.empty()) format = "c";
    char last_token = ' ';
    size_t p = 0;
    while (p < format.size()) {
      const char starter = format[p];
      char token = Upper(starter);
      if (token >= 'A' && token <= 'Z') {
        // An m means minutes if the last letter code was an hour. Separators and quoted text do
        // not touch last_token, so "h:mm" works, while a further m after those minutes is a month
        // again.
        if (token == 'M' && last_token == 'H') token = 'N';
        last_token = token;
      }
      switch (token) {
        case 'Y': {
          const size_t count = Count(format, p);
          // One or two letters give 2024 as "24"; three or more give all four digits, so year 5 is
          // "0005".
          Number(count <= 2 ? year_ % 100 : year_, count <= 2 ? 2 : 4);
          break;
        }
        case 'M': {
          const size_t count = Count(format, p);
          if (count <= 2) {
            // A month of 0, from a value outside the calendar, prints as a number here, but the
            // names below skip it because it would index before their tables.
            Number(month_, static_cast<int>(count));
          } else if (month_ >= 1) {
            out_ += count == 3 ? fs_.ShortMonthNames[month_ - 1] : fs_.LongMonthNames[month_ - 1];
          }
          break;
        }
        case 'D': {
          const size_t count = Count(format, p);
          // DayOfWeek starts at 1 for Sunday and the name tables at 0.
          const int dow = DayOfWeek(value_) - 1;
          if (count <= 2) {
            Number(day_, static_cast<int>(count));
          } else if (count == 3) {
            out_ += fs_.ShortDayNames[dow];
          } else if (count == 4) {
            out_ += fs_.LongDayNames[dow];
          } else if (level < 2) {
            Write(count == 5 ? fs_.ShortDateFormat : fs_.LongDateFormat, level + 1);
          }
          break;
        }
        case 'H': {
          const size_t count = Count(format, p);
          int hour = hour_;
          // Count has already moved p past the hour letters, so the search does not stop at this
          // hour code itself.
          if (UsesTwelveHourClock(format, p)) {
            // On the 12-hour clock 0 becomes 12, 13 becomes 1, and 12 stays.
            if (hour == 0) {
              hour = 12;
            } else if (hour > 12) {
              hour -= 12;
            }
          }
          Number(hour, count > 2 ? 2 : static_cast<int>(count));
          break;
        }
        case 'N': {
          const size_t count = Count(format, p);
          Number(min_, count > 2 ? 2 : static_cast<int>(count));
          break;
        }
        case 'S': {
          const size_t count = Count(format, p);
          Number(sec_, count > 2 ? 2 : static_cast<int>(count));
          break;
        }
        case 'Z': {
          const size_t count = Count(format, p);
          // 7 ms is "7" with z and "007" with zzz.
          Number(msec_, count > 3 ? 3 : static_cast<int>(count));
          break;
        }
        case 'T': {
          const size_t count = Count(format, p);
          if (level < 2) Write(count == 1 ? fs_.ShortTimeFormat : fs_.LongTimeFormat, level + 1);
          break;
        }
        case 'C': {
          // The count is not needed, but the call moves p on; without it the loop would stay at
          // this letter.
          Count(format, p);
          if (level < 2) {
            Write(fs_.ShortDateFormat, level + 1);
            // Midnight prints the date alone. Milliseconds are not tested, so half a second past
            // midnight prints no time either.
            if (hour_ != 0 || min_ != 0 || sec_ != 0) {
              out_ += ' ';
              Write(fs_.LongTimeFormat, level + 1);
            }
          }
          break;
        }
        case 'A':
          if (StartsWithNoCase(format, p, "AMPM")) {
            out_ += hour_ >= 12 ? fs_.TimePMString : fs_.TimeAMString;
            p += 4;
          } else if (StartsWithNoCase(format, p, "AM/PM")) {
            // The letters keep the case the format gives them.
            out_ += hour_ >= 12 ? format.substr(p + 3, 2) : format.substr(p, 2);
            p += 5;
          } else if (StartsWithNoCase(format, p, "A/P")) {
            out_ += hour_ >= 12 ? format[p + 2] : format[p];
            p += 3;
          } else {
            // An a that starts no am/pm code is copied as text.
            out_ += format[p++];
          }
          break;
        case '/':
          if (fs_.DateSeparator != '\0') out_ += fs_.DateSeparator;
          ++p;
          break;
        case ':':
          if (fs_.TimeSeparator != '\0') out_ += fs_.TimeSeparator;
          ++p;
          break;
        case '"':
        case '\'': {
          // Only the same kind of quote closes the text, so "o'clock" can stand in double quotes.
          const size_t end = format.find(starter, p + 1);
          // Without a closing quote the literal runs to the end of the format.
          const size_t stop = end == std::string_view::npos ? format.size() : end;
          out_.append(format.substr(p + 1, stop - p - 1));
          p = end == std::string_view::npos ? format.size() : end + 1;
          break;
        }
        default:
          out_ += format[p++];
          break;
      }
    }
  }

  // Moves the text out, so it can be called only on an expiring writer.
  std::string Result() && { return std::move(out_); }

 private:
  // Counts the run of the letter at p (any case) and moves past it.
  static size_t Count(std::string_view format, size_t& p) {
    // The run is matched against the letter in the format, not the token, so an m that was turned
    // into minutes is counted correctly.
    const char letter = Upper(format[p]);
    const size_t start = p;
    while (p < format.size() && Upper(format[p]) == letter) ++p;
    return p - start;
  }

  // An hour is on the 12-hour clock when an am/pm code follows before the next
  // hour code; any other unquoted 'a' ends the search.
  static bool UsesTwelveHourClock(std::string_view format, size_t p) {
    // Quoted letters are text: in "h 'a' a/p" the first a is skipped and the a/p code is found.
    bool quoted = false;
    char quote = 0;
    for (; p < format.size(); ++p) {
      const char c = format[p];
      if (quoted) {
        if (c == quote) quoted = false;
        continue;
      }
      if (c == '"' || c == '\'') {
        quoted = true;
        quote = c;
      } else if (c == 'a' || c == 'A') {
        return StartsWithNoCase(format, p, "AM/PM") || StartsWithNoCase(format, p, "A/P") ||
               StartsWithNoCase(format, p, "AMPM");
      } else if (c == 'h' || c == 'H') {
        return false;
      }
    }
    return false;
  }

  // `n` padded with zeros to `digits` characters, a minus sign counted among
  // them: a date is written field by field for every row an export or a
  // report prints, so no format string is parsed here.
  void Number(int n, int digits) {
    // 16 characters hold any 32-bit int. to_chars writes no terminator, so the end pointer marks
    // the length.
    char text[16];
    const char* const end = std::to_chars(std::begin(text), std::end(text), n).ptr;
    const char* first = text;
    const auto length = static_cast<int>(end - text);
    // The sign goes out before the zeros: -5 in 3 digits is "-05".
    if (n < 0) out_ += *first++;
    if (length < digits) out_.append(static_cast<std::size_t>(digits - length), '0');
    out_.append(first, end);
  }

  TDateTime value_;
  const TFormatSettings& fs_;
  int year_, month_, day_, hour_, min_, sec_, msec_;
  std::string out_;
};

// The order of day, month and year in a short date format.
enum class DateOrder { MDY, DMY, YMD };

// The first d, m or y in the format decides, so "M/d/yyyy" is MDY. A format with none of them
// counts as MDY.
DateOrder OrderOf(std::string_view format) {
  for (char c : format) {
    switch (Upper(c)) {
      case 'D':
        return DateOrder::DMY;
      case 'M':
        return DateOrder::MDY;
      case 'Y':
        return DateOrder::YMD;
      default:
        break;
    }
  }
  return DateOrder::MDY;
}

// A cursor over the text being read, with the scanning steps of the date and time readers.
class Scanner {
 public:
  // Keeps a view only, so the text must outlive the scanner.
  explicit Scanner(std::string_view s) : s_(s) {}
  bool AtEnd() const { return p_ >= s_.size(); }
  size_t Position() const { return p_; }
  void Reset(size_t p) { p_ = p; }
  void SkipBlanks() {
    while (p_ < s_.size() && s_[p_] == ' ') ++p_;
  }
  // Up to four digits after blanks.
  bool Number(int& n, int& length) {
    SkipBlanks();
    const size_t start = p_;
    n = 0;
    // The limit of four keeps n at 9999 or less, so it cannot overflow. Further digits stay for
    // the next step, which normally rejects them.
    while (p_ < s_.size() && p_ - start < 4 && std::isdigit(static_cast<unsigned char>(s_[p_]))) {
      n = n * 10 + (s_[p_++] - '0');
    }
    // The length tells the year "24" from "0024", which have the same value.
    length = static_cast<int>(p_ - start);
    return length > 0;
  }
  bool Char(char c) {
    // Blanks stay consumed even if the character does not match.
    SkipBlanks();
    if (p_ < s_.size() && s_[p_] == c) {
      ++p_;
      return true;
    }
    return false;
  }
  bool Word(std::string_view word) {
    SkipBlanks();
    // Tests a prefix only; what follows the word is left to the next step.
    if (!StartsWithNoCase(s_, p_, word)) return false;
    p_ += word.size();
    return true;
  }

 private:
  std::string_view s_;
  size_t p_ = 0;
};

bool ScanDate(Scanner& in, TDateTime& date, const TFormatSettings& fs) {
  const DateOrder order = OrderOf(fs.ShortDateFormat);
  int n1, n2, n3, l1, l2, l3;
  if (!in.Number(n1, l1) || !in.Char(fs.DateSeparator) || !in.Number(n2, l2)) return false;
  int y, m, d, year_length;
  // A second separator makes the third number compulsory, so "1/2/" is rejected.
  if (in.Char(fs.DateSeparator)) {
    if (!in.Number(n3, l3)) return false;
    switch (order) {
      case DateOrder::MDY:
        y = n3, m = n1, d = n2, year_length = l3;
        break;
      case DateOrder::DMY:
        y = n3, m = n2, d = n1, year_length = l3;
        break;
      default:
        y = n1, m = n2, d = n3, year_length = l1;
        break;
    }
  } else {
    // Marks the year as complete, so the century step below leaves it alone.
    year_length = 4;
    y = YearOf(Now());
    if (order == DateOrder::DMY) {
      d = n1, m = n2;
    } else {
      m = n1, d = n2;
    }
  }
  if (year_length <= 2) {
    // With the year 2025 and a window of 50 the base is 1975: 80 becomes 1980, while 30 becomes
    // 1930, lies before the base and moves to 2030. With a window of 0 the current century is
    // used.
    const int century_base = YearOf(Now()) - fs.TwoDigitYearCenturyWindow;
    y += century_base / 100 * 100;
    if (fs.TwoDigitYearCenturyWindow > 0 && y < century_base) y += 100;
  }
  // Trailing blanks are used up here so that the callers' AtEnd test holds.
  in.SkipBlanks();
  return TryEncodeDate(y, m, d, date);
}

bool ScanAmPm(Scanner& in, const TFormatSettings& fs, int& base_hour) {
  // The settings' own words are tried before the fixed AM and PM. With no match base_hour keeps
  // its value, which ScanTime relies on.
  if (in.Word(fs.TimeAMString) || in.Word("AM")) {
    base_hour = 0;
  } else if (in.Word(fs.TimePMString) || in.Word("PM")) {
    base_hour = 12;
  } else {
    return false;
  }
  return true;
}

bool ScanTime(Scanner& in, TDateTime& time, const TFormatSettings& fs) {
  // -1 means no AM or PM was seen yet.
  int base_hour = -1;
  ScanAmPm(in, fs, base_hour);
  int hour, min = 0, sec = 0, msec = 0, length;
  if (!in.Number(hour, length)) return false;
  if (in.Char(fs.TimeSeparator)) {
    if (!in.Number(min, length)) return false;
    if (in.Char(fs.TimeSeparator)) {
      if (!in.Number(sec, length)) return false;
      // These digits are a count of milliseconds, not a decimal fraction: "10:20:30.5" gives 5 ms.
      if (in.Char(fs.DecimalSeparator) && !in.Number(msec, length)) return false;
    }
  }
  // Looked for after the time only if none stood before it, so "AM 10 AM" leaves text over and
  // fails in the callers.
  if (base_hour < 0) ScanAmPm(in, fs, base_hour);
  if (base_hour >= 0) {
    // With a marker the hour must be 1 to 12. 12 AM becomes 0, 12 PM becomes 12 and 3 PM becomes
    // 15.
    if (hour == 0 || hour > 12) return false;
    if (hour == 12) hour = 0;
    hour += base_hour;
  }
  in.SkipBlanks();
  return TryEncodeTime(hour, min, sec, msec, time);
}

}  // namespace

std::string FormatDateTime(std::string_view format, TDateTime value, const TFormatSettings& fs) {
  DateTimeWriter writer(value, fs);
  writer.Write(format, 0);
  return std::move(writer).Result();
}

std::string FormatDateTime(std::string_view format, TDateTime value) {
  return FormatDateTime(format, value, FormatSettings());
}

std::string DateToStr(TDateTime value, const TFormatSettings& fs) {
  // The code ddddd stands for ShortDateFormat.
  return FormatDateTime("ddddd", value, fs);
}
std::string DateToStr(TDateTime value) { return DateToStr(value, FormatSettings()); }
std::string TimeToStr(TDateTime value, const TFormatSettings& fs) {
  // The code tt stands for LongTimeFormat.
  return FormatDateTime("tt", value, fs);
}
std::string TimeToStr(TDateTime value) { return TimeToStr(value, FormatSettings()); }
std::string DateTimeToStr(TDateTime value, const TFormatSettings& fs) {
  return FormatDateTime("c", value, fs);
}
std::string DateTimeToStr(TDateTime value) { return DateTimeToStr(value, FormatSettings()); }

bool TryStrToDate(std::string_view s, TDateTime& value, const TFormatSettings& fs) {
  Scanner in(s);
  TDateTime date = 0;
  // Text left after the date, as in "1/2/2024x", is an error, and value is then left unchanged.
  if (!ScanDate(in, date, fs) || !in.AtEnd()) return false;
  value = date;
  return true;
}

bool TryStrToDate(std::string_view s, TDateTime& value) {
  return TryStrToDate(s, value, FormatSettings());
}

TDateTime StrToDate(std::string_view s, const TFormatSettings& fs) {
  TDateTime value = 0;
  // RaiseNotValid does not return, so the value below comes only from a successful read.
  if (!TryStrToDate(s, value, fs)) RaiseNotValid(s, "date");
  return value;
}

TDateTime StrToDate(std::string_view s) { return StrToDate(s, FormatSettings()); }

bool TryStrToTime(std::string_view s, TDateTime& value, const TFormatSettings& fs) {
  Scanner in(s);
  TDateTime time = 0;
  if (!ScanTime(in, time, fs) || !in.AtEnd()) return false;
  value = time;
  return true;
}

bool TryStrToTime(std::string_view s, TDateTime& value) {
  return TryStrToTime(s, value, FormatSettings());
}

TDateTime StrToTime(std::string_view s, const TFormatSettings& fs) {
  TDateTime value = 0;
  if (!TryStrToTime(s, value, fs)) RaiseNotValid(s, "time");
  return value;
}

TDateTime StrToTime(std::string_view s) { return StrToTime(s, FormatSettings()); }

bool TryStrToDateTime(std::string_view s, TDateTime& value, const TFormatSettings& fs) {
  Scanner in(s);
  TDateTime date = 0, time = 0;
  // "14:30" fails here at the missing date separator, after 14 was consumed, so the cursor must go
  // back before the text is read as a time.
  if (!ScanDate(in, date, fs)) {
    // No date: the whole text must be a time.
    in.Reset(0);
    date = 0;
    if (!ScanTime(in, time, fs)) return false;
  } else if (!in.AtEnd() && !ScanTime(in, time, fs)) {
    return false;
  }
  if (!in.AtEnd()) return false;
  // The same sign rule as in EncodeDateTime, so that SplitDateTime recovers both parts.
  value = date < 0 ? date - time : date + time;
  return true;
}

bool TryStrToDateTime(std::string_view s, TDateTime& value) {
  return TryStrToDateTime(s, value, FormatSettings());
}

TDateTime StrToDateTime(std::string_view s, const TFormatSettings& fs) {
  TDateTime value = 0;
  if (!TryStrToDateTime(s, value, fs)) RaiseNotValid(s, "date and time");
  return value;
}

TDateTime StrToDateTime(std::string_view s) { return StrToDateTime(s, FormatSettings()); }

}  // namespace rtl
