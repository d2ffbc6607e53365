/*
 * Splits a full name into title, first, middle and last name and suffix, and converts the case of
 * name and address parts, guided by word lists from the sections of an INI file. The lists are
 * borrowed from a TParserINICache or owned and filled by LoadFromFile; until they are filled no
 * word is recognised. SplitFullName sorts the words into parts, writes them as "NAME=value" rows
 * and passes these to ConvertStringCase, which uses TProperCase. The address parser shares the
 * section reader, the punctuation removal and the case conversion.
 */
#include "cem/rules/ZINNameAddressParser.h"

#include <exception>
#include <vector>

#include "commons/utils/IniFiles.h"
#include "commons/utils/ZinStrings.h"
#include "commons/utils/ZinStringsLists.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

// Compared with trimmed, upper-cased text, so it must stay in capitals.
constexpr const char* kToBeAssigned = "(TO BE ASSIGNED)";

// Leaves bytes beyond ASCII alone, so a UTF-8 word keeps its length and stays valid.
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The length in bytes of the UTF-8 character that starts at `pos`.
std::size_t CharLength(const std::string& text, std::size_t pos) {
  // A stray continuation byte counts as one, and a character cut off at the end gets the bytes
  // there are. `pos` must lie inside the text.
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return std::min(length, text.size() - pos);
}

// `text` from byte `pos` on: its first character upper-cased, the rest lower-cased.
std::string CapitalizedFrom(const std::string& text, std::size_t pos) {
  // Takes the first character whole, since one byte of an accented letter cannot be upper-cased
  // alone. "MCDONALD" from 2 on gives "Donald".
  if (pos >= text.size()) return {};
  const std::size_t first = CharLength(text, pos);
  return rtl::AnsiUpperCase(text.substr(pos, first)) + rtl::AnsiLowerCase(text.substr(pos + first));
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// Words split at blanks; a double-quoted item is kept whole.
std::vector<std::string> Words(const std::string& text) {
  rtl::TStringList list;
  zin::SplitQuoted(text, " ", list);
  return list.ToVector();
}

// The part and the word with one blank between them.
void AppendWord(std::string& part, const std::string& word) {
  part = part.empty() ? word : part + " " + word;
}

// True when `word` without dots and blanks, upper-cased, equals a key of `list`.
bool IsListWord(const rtl::TStringList& list, const std::string& word) {
  // Dots and blanks are removed from the word but not from the keys: "Ph.D." is looked up as PHD,
  // so a key must be written without them.
  const std::string stripped =
      rtl::UpperCase(zin::StrReplaceAll(zin::StrReplaceAll(word, ".", ""), " ", ""));
  for (int i = 0; i < list.Count(); ++i) {
    if (rtl::UpperCase(list.Names(i)) == stripped) return true;
  }
  return false;
}

}  // namespace

// --- Rules file ----------------------------------------------------------------

void ReadParserSection(const std::string& ini_file_name, const std::string& section,
                       rtl::TStringList& list) {
  // Emptied first, so that a reload replaces the rules instead of adding to them.
  list.Clear();
  zin::TIniFile file(ini_file_name);
  file.ReadSectionValues(section, list);
}

// Reads the sections once; parsers built on the cache point at these lists rather than copy them.
TParserINICache::TParserINICache(const std::string& ini_file_name) {
  ReadParserSection(ini_file_name, "ProperCase", FNameCase);
  ReadParserSection(ini_file_name, "ProperCase2", FNameCase2);
  ReadParserSection(ini_file_name, "StreetTypeMappings", FStreetTypes);
  ReadParserSection(ini_file_name, "States", FStates);
  ReadParserSection(ini_file_name, "SecUnit", FSecUnits);
  ReadParserSection(ini_file_name, "Title", FTitles);
  ReadParserSection(ini_file_name, "Suffix", FSuffixs);
  ReadParserSection(ini_file_name, "BusinessWords", FBusiness);
  ReadParserSection(ini_file_name, "LastNameSuffixes", FLastNameSuffix);
}

// --- Proper case -----------------------------------------------------------------

TProperCase::TProperCase()
    : own_name_case_(std::make_unique<rtl::TStringList>()),
      own_name_case2_(std::make_unique<rtl::TStringList>()),
      FNameCase(own_name_case_.get()),
      FNameCase2(own_name_case2_.get()) {}

TProperCase::TProperCase(TParserINICache& cache)
    : FNameCase(&cache.NameCase()), FNameCase2(&cache.NameCase2()) {}

void TProperCase::LoadFromFile(const std::string& file_name) {
  ReadParserSection(file_name, "ProperCase", *FNameCase);
  ReadParserSection(file_name, "ProperCase2", *FNameCase2);
}

// Works word by word: the first fitting key of FNameCase, then the keys of FNameCase2, and a
// capital with lower case after it when neither changed the word. The order of keys in FNameCase
// matters: a longer key must stand before a shorter one that it begins with, or it is never
// reached.
void TProperCase::ProperCase(std::string& value) const {
  std::vector<std::string> words = Words(value);
  for (std::string& word : words) {
    // Raised first, so that the case typed does not matter to the prefix tests.
    for (char& c : word) c = AsciiUpper(c);
    bool changed = false;
    // Pass one: the first rule that applies.
    for (int i = 0; i < FNameCase->Count(); ++i) {
      const std::string key = FNameCase->Names(i);
      if (key.empty()) continue;
      if (StartsWith(word, rtl::UpperCase(key))) {
        // A word equal to the key takes the key's spelling; a longer one gets a capital after it:
        // key "Mc" turns "MCDONALD" into "McDonald".
        word = word.size() == key.size() ? key : key + CapitalizedFrom(word, key.size());
        changed = true;
        break;
      }
      // The "%" stays and the capital moves to the next letter: "%SMITH" becomes "%Smith".
      if (!word.empty() && word[0] == '%') {
        word = "%" + CapitalizedFrom(word, 1);
        changed = true;
        break;
      }
    }
    // Pass two: every key that prefixes the word as it now stands.
    for (int i = 0; i < FNameCase2->Count(); ++i) {
      const std::string key = FNameCase2->Names(i);
      if (key.empty()) continue;
      // The word is not raised again: once pass one has made "McDonald", a key "McD" no longer
      // fits, as the test looks for "MCD".
      if (StartsWith(word, rtl::UpperCase(key))) {
        word = key + rtl::AnsiLowerCase(word.substr(key.size()));
        changed = true;
      }
    }
    if (!changed && !word.empty()) {
      const char first = word[0];
      word = rtl::AnsiLowerCase(word);
      if (first >= 'A' && first <= 'Z') word[0] = first;
    }
  }
  std::string joined;
  for (const std::string& word : words) AppendWord(joined, word);
  value = joined;
}

// --- Shared steps ------------------------------------------------------------------

std::string TZinParser::RemovePunctuation(const std::string& source) {
  // The marks are deleted, not made blanks: "O'BRIEN" becomes "OBRIEN" and "ST.PAUL" one word.
  std::string text;
  for (char c : source) {
    if (c != ',' && c != '.' && c != ':' && c != '\'') text += c;
  }
  return text;
}

// Blanks stay, so "JOHN DOE" becomes "**** ***"; a multi-byte character gives a star per byte.
std::string TZinParser::ReplacewithStar(const std::string& field) {
  std::string text = field;
  for (char& c : text) {
    if (c != ' ') c = '*';
  }
  return text;
}

// Rebuilds the rows in their order from a copy. A suffix is put in capitals, since proper case
// without a rule would make "III" into "Iii", and the to-be-assigned text is kept as it is. Under
// ccNone the suffix stays untouched too.
void TZinParser::ConvertStringCase(TCleanupCharCaseType char_case, rtl::TStringList& name_list,
                                   const TProperCase& convert_case) {
  if (char_case == TCleanupCharCaseType::ccNone) return;
  const rtl::TStringList copy = name_list;
  name_list.Clear();
  for (int i = 0; i < copy.Count(); ++i) {
    const std::string name = copy.Names(i);
    std::string value = copy.ValueFromIndex(i);
    if (name == "SUFFIX") {
      value = rtl::AnsiUpperCase(value);
    } else if (rtl::UpperCase(rtl::Trim(value)) != kToBeAssigned) {
      if (char_case == TCleanupCharCaseType::ccUpper) {
        value = rtl::AnsiUpperCase(value);
      } else {
        convert_case.ProperCase(value);
      }
    }
    name_list.Add(name + "=" + value);
  }
}

// --- Full names ---------------------------------------------------------------------

TFullNameParser::TFullNameParser() : ConvertCase_(std::make_unique<TProperCase>()) {
  for (auto& list : own_) list = std::make_unique<rtl::TStringList>();
  FTitles = own_[0].get();
  FSuffixs = own_[1].get();
  FBusiness = own_[2].get();
  FLastNameSuffix = own_[3].get();
}

TFullNameParser::TFullNameParser(TParserINICache& cache)
    : FTitles(&cache.Titles()),
      FSuffixs(&cache.Suffixs()),
      FBusiness(&cache.Business()),
      FLastNameSuffix(&cache.LastNameSuffix()),
      ConvertCase_(std::make_unique<TProperCase>(cache)) {}

void TFullNameParser::LoadFromFile(const std::string& file_name) {
  ReadParserSection(file_name, "Title", *FTitles);
  ReadParserSection(file_name, "Suffix", *FSuffixs);
  ReadParserSection(file_name, "BusinessWords", *FBusiness);
  ReadParserSection(file_name, "LastNameSuffixes", *FLastNameSuffix);
  ConvertCase_->LoadFromFile(file_name);
}

bool TFullNameParser::IsBusiness(const std::string& value) const {
  return IsListWord(*FBusiness, value);
}
bool TFullNameParser::IsTitle(const std::string& value) const {
  return IsListWord(*FTitles, value);
}
bool TFullNameParser::IsSuffix(const std::string& value) const {
  return IsListWord(*FSuffixs, value);
}
bool TFullNameParser::IsLastNameSuffix(const std::string& value) const {
  return IsListWord(*FLastNameSuffix, value);
}

// Without a comma the words fill first, middle and last in turn, and the steps after the loop
// shift them: "JOHN Q PUBLIC JR" gives JOHN, Q, PUBLIC and suffix JR. With a comma the last name
// is what stands before it, so "PUBLIC, JOHN Q JR" gives the same parts.
void TFullNameParser::SplitFullName(const std::string& source, rtl::TStringList& name_list) const {
  name_list.Clear();
  std::string title, first, middle, last, suffix, particle;
  bool business = false;
  std::exception_ptr failure;
  try {
    if (!rtl::Trim(source).empty()) {
      std::string s = source;
      std::size_t comma = s.find(',');
      bool last_first = comma != std::string::npos;
      // The first blank stands in for the comma: "DOE JOHN A" has the last name DOE. A single word
      // has no blank, skips the next block and is moved to the last name after the loop.
      if (!last_first && FAssumeLastNameFirst) {
        comma = s.find(' ');
        last_first = true;
      }
      if (comma != std::string::npos) {
        last = rtl::Trim(s.substr(0, comma));
        std::string rest;
        for (const std::string& word : Words(rtl::Trim(s.substr(comma + 1)))) {
          // Suffixes behind the comma are taken out wherever they stand: "DOE, JR JOHN" gives
          // suffix JR and first name JOHN.
          if (IsSuffix(word)) {
            AppendWord(suffix, word);
          } else {
            AppendWord(rest, word);
          }
        }
        s = rest;
      }
      const std::vector<std::string> words = Words(s);
      // A comma can still be here only if the source had more than one: "DOE, JOHN, A" leaves
      // "JOHN, A". Words then fill whichever of last and first is empty, then middle, and the
      // shifts after the loop are skipped.
      const bool comma_word = !words.empty() && words[0].find(',') != std::string::npos;
      for (const std::string& raw : words) {
        const std::string word = rtl::Trim(raw);
        // One business word makes the whole source the last name, so the loop can stop; what it
        // gathered is cleared below.
        if (IsBusiness(word)) {
          business = true;
          break;
        }
        if (IsTitle(word)) {
          title = zin::JoinNonBlank({title, word}, " & ");
          continue;
        }
        // Only a suffix once a last name is known; until then the word is placed like a name and
        // corrected after the loop.
        if (IsSuffix(word) && !rtl::Trim(last).empty()) {
          AppendWord(suffix, word);
          continue;
        }
        // The first such word is held back and put before the last name at the end: with VAN
        // listed, "JOHN VAN DYKE" gives "VAN DYKE". A second one is treated as an ordinary word.
        if (IsLastNameSuffix(word) && particle.empty()) {
          particle = word;
          continue;
        }
        if (comma_word) {
          if (rtl::Trim(last).empty()) {
            last = zin::StrReplaceAll(word, ",", "");
          } else if (rtl::Trim(first).empty()) {
            first = word;
          } else {
            AppendWord(middle, word);
          }
        } else if (rtl::Trim(first).empty()) {
          // When the last name was taken before the loop, all words after the first name are
          // middle names; otherwise the third and later ones gather in `last`.
          first = word;
        } else if (rtl::Trim(middle).empty() || last_first) {
          AppendWord(middle, word);
        } else {
          AppendWord(last, word);
        }
      }
      if (!comma_word) {
        // Short names stop before `last` is filled: "DOE" alone moves there from `first`, and in
        // "JOHN DOE" the next step moves DOE there from `middle`.
        if (rtl::Trim(last).empty() && rtl::Trim(middle).empty()) {
          last = first;
          first.clear();
          middle.clear();
        }
        if (rtl::Trim(last).empty() && !rtl::Trim(middle).empty()) {
          last = middle;
          middle.clear();
        }
        // In "JOHN DOE JR" the loop put DOE in `middle` and JR in `last`, as no last name was
        // known yet; both move one place on.
        if (IsSuffix(last) && suffix.empty() && !middle.empty()) {
          suffix = last;
          last = middle;
          middle.clear();
        }
      }
      // Of several words in `last` only the final one stays: "MARY ANN SUE DOE" gives middle "ANN
      // SUE". A last name given first is exempt, so "VAN DER BERG, JOHN" is not broken up.
      if (!last_first) {
        const std::vector<std::string> last_words = Words(last);
        if (last_words.size() >= 2) {
          for (std::size_t i = 0; i + 1 < last_words.size(); ++i) {
            AppendWord(middle, rtl::Trim(last_words[i]));
          }
          last = last_words.back();
        }
      }
      // Two people sharing a last name stay together: "JOHN AND MARY DOE" has "AND MARY" in
      // `middle` by now, and the first name becomes "JOHN AND MARY".
      for (const char* marker : {"AND ", "& "}) {
        if (rtl::UpperCase(middle).find(marker) != std::string::npos) {
          AppendWord(first, rtl::Trim(middle));
          middle.clear();
        }
      }
    }
    if (business) {
      title.clear();
      first.clear();
      middle.clear();
      suffix.clear();
      particle.clear();
      last = source;
    }
  } catch (...) {
    // The five result lines are written all the same; the error follows.
    failure = std::current_exception();
  }

  // Punctuation goes only now, because the commas steer the split above.
  if (FRemovePunct) {
    for (std::string* part : {&title, &first, &middle, &last, &suffix, &particle}) {
      *part = RemovePunctuation(*part);
    }
  }
  // The split has broken the placeholder into words, so the parts are set afresh and the case
  // conversion is skipped.
  const bool to_be_assigned = rtl::UpperCase(rtl::Trim(source)) == kToBeAssigned;
  if (to_be_assigned) {
    title.clear();
    first.clear();
    middle.clear();
    suffix.clear();
    particle.clear();
    last = kToBeAssigned;
  }
  if (!particle.empty()) last = last.empty() ? particle : particle + " " + last;
  name_list.Add("TITLE=" + title);
  name_list.Add("FIRSTNAME=" + first);
  name_list.Add("MIDDLENAME=" + middle);
  name_list.Add("LASTNAME=" + rtl::Trim(last));
  name_list.Add("SUFFIX=" + suffix);
  if (!to_be_assigned) ConvertStringCase(FCharacterCase, name_list, *ConvertCase_);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace cem
