// The address half of the name and address parser (ZINNameAddressParser.h).
#include "cem/rules/ZINNameAddressParser.h"

#include <algorithm>
#include <vector>

#include "commons/utils/ZinStrings.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

// Word kinds of a street line.
enum Kind {
  kPlain = 0,
  // Values 1 to 3 must not change: ParseStreetLine takes the number after "=" in a SecUnit rule
  // directly as the kind.
  kPOBoxWord = 1,
  kDirection = 2,
  kQuadrant = 3,
  kUnit = 4,
  kStreetType = 5,
  kNumber = 6,
  // Not given while words are classified; the storing pass sets it on the word that follows a box
  // word.
  kPOBox = 7,
  kFraction = 9
};

// A word as it stands in the line, its kind, and the text to store for it: the mapped street type,
// the unit's rule value, or "#" plus a number taken as a unit. An item turned back to kPlain needs
// `text` reset to `word` too, or the mapped form would land in the street name.
struct StreetWord {
  std::string word;
  int kind = kPlain;
  std::string text;
};

// Only ASCII capitals count as letters, so "a1b2c3" fails the postal code pattern that "A1B2C3"
// meets.
bool InClass(char c, char cls) {
  const bool digit = c >= '0' && c <= '9';
  const bool upper = c >= 'A' && c <= 'Z';
  if (cls == 'A') return upper;
  if (cls == 'N') return digit;
  return digit || upper;  // 'Z'
}

// Trimmed, runs of blanks made one.
std::string CollapseBlanks(const std::string& text) {
  std::string result;
  for (char c : rtl::Trim(text)) {
    if (c == ' ' && !result.empty() && result.back() == ' ') continue;
    result += c;
  }
  return result;
}

// Makes "#" and "-" word breaks. "62701-1234" thus becomes two words, which is why
// ParseCityStateZip also tries neighbouring words joined.
std::string TranslateChars(std::string text) {
  for (char& c : text) {
    if (c == '#' || c == '-') c = ' ';
  }
  return text;
}

// An empty line gives no words; two blanks in a row give an empty word between them.
std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  const int count = TAddressParser::WordCount(line, ' ');
  for (int i = 1; i <= count; ++i) words.push_back(TAddressParser::ExtractWord(line, ' ', i));
  return words;
}

std::string JoinWords(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t i = from; i < to && i < words.size(); ++i) {
    if (!text.empty()) text += " ";
    text += words[i];
  }
  return text;
}

bool IsZip(const std::string& word) {
  return TAddressParser::MatchesPattern(word, "5N") || TAddressParser::MatchesPattern(word, "9N") ||
         TAddressParser::MatchesPattern(word, "11N");
}

// 123456789 gives 12345-6789, 12345678901 12345-6789-01, A1B2C3 A1B-2C3.
std::string FormatZip(std::string zip) {
  if (zip.size() == 6) {
    zip.insert(3, "-");
  } else if (zip.size() > 8) {
    zip.insert(5, "-");
    // The first dash has already lengthened the text, so 12 here means eleven digits; nine digits
    // have become 10 and keep one dash.
    if (zip.size() == 12) zip.insert(10, "-");
  }
  return zip;
}

}  // namespace

// Without a cache the parser owns its lists, empty until LoadFromFile fills them. The raw pointers
// let the parsing code read own and borrowed lists alike.
TAddressParser::TAddressParser() : ConvertCase_(std::make_unique<TProperCase>()) {
  for (auto& list : own_) list = std::make_unique<rtl::TStringList>();
  FStreetTypes = own_[0].get();
  FStates = own_[1].get();
  FSecUnits = own_[2].get();
}

// Borrows the cache's lists, here and in the case converter, so the cache must outlive the parser.
TAddressParser::TAddressParser(TParserINICache& cache)
    : FStreetTypes(&cache.StreetTypes()),
      FStates(&cache.States()),
      FSecUnits(&cache.SecUnits()),
      ConvertCase_(std::make_unique<TProperCase>(cache)) {}

// Writes into whatever lists the pointers name: on a parser built from a cache this replaces the
// rules of the cache's other users as well.
void TAddressParser::LoadFromFile(const std::string& file_name) {
  ReadParserSection(file_name, "StreetTypeMappings", *FStreetTypes);
  ReadParserSection(file_name, "States", *FStates);
  ReadParserSection(file_name, "SecUnit", *FSecUnits);
  ConvertCase_->LoadFromFile(file_name);
}

// A pattern is a row of counted classes (A capital, N digit, Z either) and quoted literals, and
// must cover the whole value. Count 0 takes all that is left, even nothing: "1A0N" on "N123" takes
// N, then 123. A class letter without a count fails the match.
bool TAddressParser::MatchesPattern(const std::string& value, const std::string& pattern) {
  if (value.empty()) return false;
  // Without this a lone letter such as "N" would meet "1A0N", because 0N accepts nothing at all,
  // and would pass for a street number.
  if (value.size() == 1 && !(value[0] >= '0' && value[0] <= '9')) return false;
  std::size_t pos = 0;
  int count = 0;
  bool has_count = false;
  for (std::size_t p = 0; p < pattern.size(); ++p) {
    const char c = pattern[p];
    if (c >= '0' && c <= '9') {
      count = count * 10 + (c - '0');
      has_count = true;
    } else if (c == 'A' || c == 'N' || c == 'Z') {
      if (!has_count) return false;
      if (count == 0) {
        for (; pos < value.size(); ++pos) {
          if (!InClass(value[pos], c)) return false;
        }
      } else {
        for (int i = 0; i < count; ++i, ++pos) {
          if (pos >= value.size() || !InClass(value[pos], c)) return false;
        }
      }
      count = 0;
      has_count = false;
    } else if (c == '"') {
      // Literals are compared without regard to case; with no closing quote the rest of the
      // pattern is the literal.
      const std::size_t close = pattern.find('"', p + 1);
      const std::string literal =
          pattern.substr(p + 1, close == std::string::npos ? std::string::npos : close - p - 1);
      if (!rtl::SameText(value.substr(pos, literal.size()), literal)) return false;
      pos += literal.size();
      p = close == std::string::npos ? pattern.size() : close;
    } else {
      return false;
    }
  }
  return pos == value.size();
}

// Counts from 1 at the front and from -1 at the back: in "A B C", 1 is A and -1 is C. 0 and
// numbers out of range give an empty string.
std::string TAddressParser::ExtractWord(const std::string& text, char delimiter, int n) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(delimiter, start);
    fields.push_back(
        text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  const int count = static_cast<int>(fields.size());
  const int index = n > 0 ? n - 1 : count + n;
  return n == 0 || index < 0 || index >= count ? std::string() : fields[index];
}

// Counts as ExtractWord splits, empty fields included, so "A  B" with two blanks has three words;
// only empty text has none.
int TAddressParser::WordCount(const std::string& text, char delimiter) {
  if (text.empty()) return 0;
  return static_cast<int>(std::count(text.begin(), text.end(), delimiter)) + 1;
}

// Needs FAddressList, which SplitStrings sets, so this and both line parsers may run only within
// that call. The last non-empty value of a part wins, and a new name is added even without a
// value.
void TAddressParser::Put(const std::string& name, const std::string& value) {
  const int index = FAddressList->IndexOfName(name);
  if (index >= 0) {
    // Each part is held once; an empty value never blanks a part found
    // before (a country line read first keeps its country).
    if (!value.empty()) FAddressList->SetStrings(index, name + "=" + value);
  } else {
    FAddressList->Add(name + "=" + value);
  }
}

// Drops the words whose SecUnit value is 1 and puts a blank after each word kept: with PO and BOX
// ruled 1, "PO BOX 12" gives "12 " with a blank at the end.
std::string TAddressParser::RemovePOBox(const std::string& po_box) const {
  const std::string text = zin::StrReplaceAll(po_box, ":", " ");
  std::string result;
  const int count = WordCount(text, ' ');
  for (int i = 1; i <= count; ++i) {
    const std::string word = ExtractWord(text, ' ', i);
    const int index = FSecUnits->IndexOfName(word);
    if (index >= 0 && rtl::Trim(FSecUnits->ValueFromIndex(index)) == "1") continue;
    result += word + " ";
  }
  return result;
}

// Reads the line from its end: an optional country, the ZIP or postal code, the state, and the
// rest as city. "SPRINGFIELD IL 62701" gives all but a country. With neither a code nor a listed
// state it stores nothing and returns the line, so that the caller can try it as a street;
// otherwise it returns an empty string.
std::string TAddressParser::ParseCityStateZip(const std::string& line) {
  std::vector<std::string> words = SplitWords(line);
  const std::size_t n = words.size();
  std::size_t zip_words = 0;
  std::string country;
  auto joined = [&](std::size_t a, std::size_t b) { return words[a] + words[b]; };
  if (n >= 1 && IsZip(words[n - 1])) {
    zip_words = 1;
  } else if (n >= 2 && MatchesPattern(joined(n - 2, n - 1), "9N")) {
    zip_words = 2;
  } else if (n >= 2 && IsZip(words[n - 2])) {
    zip_words = 1;
    // A single word after the code is taken as the country, as in "IL 62701 USA".
    country = words[n - 1];
  } else if (n >= 3 && MatchesPattern(joined(n - 3, n - 2), "9N")) {
    zip_words = 2;
    country = words[n - 1];
  } else if (n >= 1 && MatchesPattern(words[n - 1], "1A1N1A1N1A1N")) {
    zip_words = 1;
  } else if (n >= 2 && MatchesPattern(joined(n - 2, n - 1), "1A1N1A1N1A1N")) {
    zip_words = 2;
  }
  // The country must go first, so that the code ends the list and can be counted back from its end
  // below.
  if (!country.empty()) words.pop_back();

  std::string state;
  if (zip_words > 0) {
    std::string zip_text;
    for (std::size_t i = words.size() - zip_words; i < words.size(); ++i) zip_text += words[i];
    words.resize(words.size() - zip_words);
    Put("ZIPCODE", FormatZip(zip_text));
    // After a code any two capitals pass as the state, listed or not. Without a code only a listed
    // state will do, as nothing else marks the line as a city line.
    if (!words.empty() &&
        (FStates->IndexOfName(words.back()) >= 0 || MatchesPattern(words.back(), "2A"))) {
      state = words.back();
      words.pop_back();
    }
  } else if (!words.empty() && FStates->IndexOfName(words.back()) >= 0) {
    state = words.back();
    words.pop_back();
  } else {
    return line;
  }
  const std::string city = JoinWords(words, 0, words.size());
  if (!city.empty() && city != line) Put("CITY", city);
  // State and country may be empty here; Put then adds the bare name or keeps the value an earlier
  // line gave.
  Put("STATE", state);
  Put("COUNTRY", country);
  return {};
}

// Works in passes: classify the words, settle which street type counts, then store the parts. With
// N ruled 2 and ST a street type, "123 N MAIN ST" gives number 123, direction N, name MAIN and the
// mapped type of ST. Returns an empty string once the line is split.
std::string TAddressParser::ParseStreetLine(const std::string& line) {
  std::vector<std::string> words = SplitWords(line);
  if (words.empty()) return line;
  auto is_unit_word = [&](const std::string& word) { return FSecUnits->IndexOfName(word) >= 0; };
  // A rule key may join two words with "_": under a key P_O, "P O BOX 12" starts with the one word
  // P_O. Only the start of the line is tried.
  if (!is_unit_word(words[0]) && words.size() >= 2 && is_unit_word(words[0] + "_" + words[1])) {
    words[0] += "_" + words[1];
    words.erase(words.begin() + 1);
  }
  // Only a line that opens with a unit word, digits, or a capital and digits is split. Another is
  // stored whole as the street name and also returned, so a line above the last is then tried as a
  // city line.
  if (!is_unit_word(words[0]) && !MatchesPattern(words[0], "0N") &&
      !MatchesPattern(words[0], "1A0N")) {
    Put("STREETNAME", line);
    return line;
  }

  std::vector<StreetWord> items;
  bool fraction_seen = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    StreetWord item{words[i], kPlain, words[i]};
    const int unit = FSecUnits->IndexOfName(words[i]);
    const int street_type = FStreetTypes->IndexOfName(words[i]);
    // The tests below run in the order unit, street type, number, fraction, so a word in both rule
    // lists counts as a unit.
    if (unit >= 0) {
      const std::string value = FSecUnits->ValueFromIndex(unit);
      int number = 0;
      item.kind =
          rtl::TryStrToInt(rtl::Trim(value), number) && number >= 1 && number <= 3 ? number : kUnit;
      if (item.kind == kPOBoxWord) item.text.clear();
      // A quadrant word right after the house number is a direction: with NW ruled 3, "12 NW MAIN"
      // has a direction and "12 MAIN NW" a quadrant. A fraction, as in "12 1/2 NW MAIN", moves
      // that place one word on.
      if (item.kind == kQuadrant && (i == 1 || (i == 2 && fraction_seen))) item.kind = kDirection;
      if (item.kind == kUnit) item.text = value;
    } else if (street_type >= 0) {
      item.kind = kStreetType;
      item.text = FStreetTypes->ValueFromIndex(street_type);
    } else if (MatchesPattern(words[i], "0N") || MatchesPattern(words[i], "1A0N")) {
      item.kind = kNumber;
    } else if (words[i].find('/') != std::string::npos) {
      item.kind = kFraction;
      fraction_seen = true;
    }
    items.push_back(item);
  }

  // Only the last street-type word counts.
  int street_type_at = -1;
  for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
    if (items[i].kind != kStreetType) continue;
    if (street_type_at < 0) {
      street_type_at = i;
    } else {
      // An earlier type word goes back to the name: if PARK and ST are both types, "10 PARK ST"
      // has the name PARK.
      items[i].kind = kPlain;
      items[i].text = items[i].word;
    }
  }
  if (street_type_at >= 0) {
    bool number_before = false;
    for (int i = 0; i < street_type_at; ++i) {
      // A unit word ahead of the street type belongs to the name and gets its own spelling back.
      if (items[i].kind == kUnit) {
        items[i].kind = kPlain;
        items[i].text = items[i].word;
      }
      if (items[i].kind == kNumber) number_before = true;
    }
    if (number_before) {
      // The first number after the type is a unit when a house number came before: "12 MAIN ST 4"
      // gives unit 4. The "#" tells the storing pass to take the bare number. A unit word ends the
      // search, since it claims the words behind it itself.
      for (std::size_t i = street_type_at + 1; i < items.size() && items[i].kind != kUnit; ++i) {
        if (items[i].kind == kNumber) {
          items[i].kind = kUnit;
          items[i].text = "#" + items[i].word;
          break;
        }
      }
    }
  }

  std::string street, number, direction;
  for (std::size_t i = 0; i < items.size(); ++i) {
    StreetWord& item = items[i];
    switch (item.kind) {
      case kPOBoxWord:
        // In a run of box words only the last marks its neighbour, so "PO BOX 12" stores 12. The
        // new kind replaces kNumber, which keeps 12 from becoming the house number.
        if (i + 1 < items.size() && items[i + 1].kind != kPOBoxWord) items[i + 1].kind = kPOBox;
        break;
      case kPlain:
        street = street.empty() ? item.text : street + " " + item.text;
        break;
      case kDirection:
        // The first direction counts; a second is part of the name, as WEST in "12 N WEST ST".
        if (direction.empty()) {
          direction = item.word;
        } else {
          street = street.empty() ? item.word : street + " " + item.word;
        }
        break;
      case kQuadrant:
        Put("QUADRANT", item.word);
        break;
      case kUnit:
        // A rule value that starts with "*" drops the unit word and a number right after it.
        if (!item.text.empty() && item.text[0] == '*') {
          if (i + 1 < items.size() && items[i + 1].kind == kNumber) ++i;
        } else if (!item.text.empty() && item.text[0] == '#') {
          Put("UNITNBR", item.text.substr(1));
        } else if (i + 1 < items.size()) {
          // The unit takes the rest of the line, so the loop ends here: "APT 4 B" under APT=Apt
          // gives "Apt 4 B". A unit word with nothing after it stores nothing.
          std::string unit = item.text;
          for (std::size_t j = i + 1; j < items.size(); ++j) unit += " " + items[j].word;
          Put("UNITNBR", unit);
          i = items.size();
        }
        break;
      case kStreetType:
        // A type word with no name before it starts the name: "12 AVENUE C" has the name "AVENUE
        // C" and no type.
        if (street.empty()) {
          street = item.word;
        } else {
          // One type is left per line, so a type already stored comes from an earlier line; it
          // moves into the name before Put overwrites it.
          const int existing = FAddressList->IndexOfName("STREETTYPE");
          if (existing >= 0) street += " " + FAddressList->ValueFromIndex(existing);
          Put("STREETTYPE", item.text);
        }
        break;
      case kNumber:
        // The first number is the house number; a later one joins the name, as in "12 ROUTE 5"
        // when ROUTE has no rule.
        if (number.empty()) {
          number = item.word;
        } else {
          street = street.empty() ? item.word : street + " " + item.word;
        }
        break;
      case kPOBox:
        Put("POBOX", item.word);
        break;
      case kFraction:
        Put("FRACTIONAL", item.word);
        break;
    }
  }
  if (!rtl::Trim(number).empty()) Put("STREETNBR", number);
  if (!rtl::Trim(street).empty()) Put("STREETNAME", rtl::Trim(street));
  if (!rtl::Trim(direction).empty()) Put("DIRECTION", direction);
  return {};
}

// Cleans each line and hands it to both line parsers: the last line with text as city first, the
// others as street first, with the second parser getting what the first returns. Case conversion
// and the final corrections then work on the complete list.
void TAddressParser::SplitStrings(const rtl::TStringList& lines, rtl::TStringList& address_list) {
  address_list.Clear();
  FAddressList = &address_list;
  if (lines.Count() == 0) return;
  int last_line = lines.Count() - 1;
  while (last_line >= 0 && rtl::Trim(lines[last_line]).empty()) --last_line;
  // When all lines are blank the index must still be valid for the read below.
  if (last_line < 0) last_line = lines.Count() - 1;
  int processed = lines.Count();
  const std::string country = rtl::UpperCase(rtl::Trim(lines[last_line]));
  // A country on its own line is taken out of the loop, and the line above it becomes the one
  // tried as city first: of three lines with USA last, two are parsed and the second is the city
  // line.
  if (country == "USA" || country == "US" || country == "UK") {
    Put("COUNTRY", rtl::Trim(lines[last_line]));
    processed = last_line;
    --last_line;
  }
  std::string remainder;
  for (int i = 0; i < processed; ++i) {
    std::string line = CollapseBlanks(TranslateChars(lines[i]));
    // Colons must become blanks before RemovePunctuation, which deletes them and would fuse
    // "BOX:12" into one word.
    line = zin::StrReplaceAll(line, ":", " ");
    line = zin::StrReplaceAll(line, "  ", " ");
    if (FRemovePunct) line = RemovePunctuation(line);
    // A blank line holds no part; parsing it would only blank parts found before.
    if (rtl::Trim(line).empty()) continue;
    if (i == last_line) {
      remainder = ParseCityStateZip(line);
      if (!rtl::Trim(remainder).empty()) remainder = ParseStreetLine(remainder);
    } else {
      remainder = ParseStreetLine(line);
      if (!rtl::Trim(remainder).empty()) remainder = ParseCityStateZip(remainder);
    }
  }
  // Holds what is left of the last line with text; it counts as the country only when some line
  // gave a ZIP code.
  if (!rtl::Trim(remainder).empty() && address_list.IndexOfName("ZIPCODE") >= 0) {
    Put("COUNTRY", remainder);
  }
  ConvertStringCase(FCharacterCase, address_list, *ConvertCase_);
  // A city line tried as a street first was stored whole as the street name; it is removed when it
  // equals the city line rebuilt from its parts. This must come before the upper-casing below:
  // "Springfield Il 62701" would not equal a line rebuilt with "IL".
  const int street = address_list.IndexOfName("STREETNAME");
  if (street >= 0) {
    const std::string street_name = rtl::Trim(address_list.ValueFromIndex(street));
    const std::string city_line = zin::JoinNonBlank(
        {address_list.Values("CITY"), address_list.Values("STATE"), address_list.Values("ZIPCODE")},
        " ");
    if (!street_name.empty() && street_name == city_line) address_list.Delete(street);
  }
  // Proper case without a rule makes "IL" into "Il", so these parts are raised last, whatever
  // FCharacterCase says.
  for (const char* name : {"STREETTYPE", "STATE", "DIRECTION", "QUADRANT"}) {
    const int index = address_list.IndexOfName(name);
    if (index >= 0) {
      address_list.SetStrings(
          index, std::string(name) + "=" + rtl::AnsiUpperCase(address_list.ValueFromIndex(index)));
    }
  }
  // The list is the caller's, so the pointer is not kept beyond the call.
  FAddressList = nullptr;
}

}  // namespace cem
