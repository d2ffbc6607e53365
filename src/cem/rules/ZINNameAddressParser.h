// The name and address parser: free text typed by a user split into parts.
//
// `TFullNameParser` splits a full name, first-name-first or last-name-first
// with a comma, into title, first, middle and last name and suffix;
// `TAddressParser` splits the lines of a postal address into street number,
// name and type, direction, quadrant, unit, PO box, city, state, zip code
// and country; `TProperCase` re-cases names with exception lists. Their word
// lists come from the rules file nameaddr.ini (nine sections, read by our
// INI classes; a missing file or section gives empty lists and no error).
// Results are Name=Value lines, each name once.
//
// A parser either owns its lists (`Create` style: default constructor, then
// LoadFromFile) or borrows those of a `TParserINICache`, which must outlive
// it. Not thread-safe: one thread, which sets CharacterCase before a split.
#pragma once

#include <memory>
#include <string>

#include "commons/ddl/QVTypes.h"
#include "rtl/StringList.h"

namespace cem {

using zin::TCleanupCharCaseType;

// The nine sections of the rules file, read once.
class TParserINICache {
 public:
  // Reads every section of `ini_file_name`; a missing file gives empty lists.
  explicit TParserINICache(const std::string& ini_file_name);
  TParserINICache(const TParserINICache&) = delete;
  TParserINICache& operator=(const TParserINICache&) = delete;

  rtl::TStringList& NameCase() { return FNameCase; }
  rtl::TStringList& NameCase2() { return FNameCase2; }
  rtl::TStringList& StreetTypes() { return FStreetTypes; }
  rtl::TStringList& States() { return FStates; }
  rtl::TStringList& SecUnits() { return FSecUnits; }
  rtl::TStringList& Titles() { return FTitles; }
  rtl::TStringList& Suffixs() { return FSuffixs; }
  rtl::TStringList& Business() { return FBusiness; }
  rtl::TStringList& LastNameSuffix() { return FLastNameSuffix; }

 private:
  rtl::TStringList FNameCase, FNameCase2, FStreetTypes, FStates, FSecUnits, FTitles, FSuffixs,
      FBusiness, FLastNameSuffix;
};

// Reads section `section` of the INI file into `list` as KEY=VALUE lines.
void ReadParserSection(const std::string& ini_file_name, const std::string& section,
                       rtl::TStringList& list);

class TProperCase {
 public:
  // Two empty lists of its own.
  TProperCase();
  // Borrows the cache's two proper-case lists.
  explicit TProperCase(TParserINICache& cache);
  TProperCase(const TProperCase&) = delete;
  TProperCase& operator=(const TProperCase&) = delete;

  // Reads ProperCase and ProperCase2 into the lists (replacing their lines).
  void LoadFromFile(const std::string& file_name);
  // Re-cases each blank-separated word of `value` in place; runs of blanks
  // collapse to one.
  void ProperCase(std::string& value) const;

 private:
  std::unique_ptr<rtl::TStringList> own_name_case_, own_name_case2_;
  rtl::TStringList* FNameCase;
  rtl::TStringList* FNameCase2;
};

// The steps both parsers share.
class TZinParser {
 public:
  // The text without any ",", ".", ":" or apostrophe.
  static std::string RemovePunctuation(const std::string& source);
  // Every character that is not a blank replaced by "*".
  static std::string ReplacewithStar(const std::string& field);
  // Re-cases the values of `name_list` in place: SUFFIX always upper-cased
  // (unless ccNone), "(TO BE ASSIGNED)" kept, the rest upper- or proper-cased.
  static void ConvertStringCase(TCleanupCharCaseType char_case, rtl::TStringList& name_list,
                                const TProperCase& convert_case);
};

class TFullNameParser : public TZinParser {
 public:
  TFullNameParser();
  explicit TFullNameParser(TParserINICache& cache);
  TFullNameParser(const TFullNameParser&) = delete;
  TFullNameParser& operator=(const TFullNameParser&) = delete;

  // Reads Title, Suffix, BusinessWords and LastNameSuffixes, then the
  // proper-case sections.
  void LoadFromFile(const std::string& file_name);
  // Clears `name_list` and gives it TITLE, FIRSTNAME, MIDDLENAME, LASTNAME
  // and SUFFIX, in that order (also when a step fails; the error is then
  // raised again).
  void SplitFullName(const std::string& source, rtl::TStringList& name_list) const;
  bool IsBusiness(const std::string& value) const;

  TCleanupCharCaseType CharacterCase() const { return FCharacterCase; }
  void SetCharacterCase(TCleanupCharCaseType value) { FCharacterCase = value; }
  bool RemovePunct() const { return FRemovePunct; }
  void SetRemovePunct(bool value) { FRemovePunct = value; }
  bool AssumeLastNameFirst() const { return FAssumeLastNameFirst; }
  void SetAssumeLastNameFirst(bool value) { FAssumeLastNameFirst = value; }
  const TProperCase& ConvertCase() const { return *ConvertCase_; }

 private:
  bool IsTitle(const std::string& value) const;
  bool IsSuffix(const std::string& value) const;
  bool IsLastNameSuffix(const std::string& value) const;

  std::unique_ptr<rtl::TStringList> own_[4];
  rtl::TStringList* FTitles;
  rtl::TStringList* FSuffixs;
  rtl::TStringList* FBusiness;
  rtl::TStringList* FLastNameSuffix;
  std::unique_ptr<TProperCase> ConvertCase_;
  TCleanupCharCaseType FCharacterCase = TCleanupCharCaseType::ccUpper;
  bool FRemovePunct = false;
  bool FAssumeLastNameFirst = false;
};

class TAddressParser : public TZinParser {
 public:
  TAddressParser();
  explicit TAddressParser(TParserINICache& cache);
  TAddressParser(const TAddressParser&) = delete;
  TAddressParser& operator=(const TAddressParser&) = delete;

  // Reads StreetTypeMappings, States and SecUnit, then the proper-case sections.
  void LoadFromFile(const std::string& file_name);
  // Clears `address_list` and fills it with the parts of the address lines.
  void SplitStrings(const rtl::TStringList& lines, rtl::TStringList& address_list);
  // The words of a PO box text without the PO-box words, each followed by a blank.
  std::string RemovePOBox(const std::string& po_box) const;

  TCleanupCharCaseType CharacterCase() const { return FCharacterCase; }
  void SetCharacterCase(TCleanupCharCaseType value) { FCharacterCase = value; }
  bool RemovePunct() const { return FRemovePunct; }
  void SetRemovePunct(bool value) { FRemovePunct = value; }

  // The pattern match of the address rules (exposed for its own tests):
  // digits give a count, "A" upper-case letters, "N" digits, "Z" either,
  // "..." a literal ignoring case; count 0 takes the rest.
  static bool MatchesPattern(const std::string& value, const std::string& pattern);
  // Field `n` (from 1; negative from the end) of `text` split at `delimiter`.
  static std::string ExtractWord(const std::string& text, char delimiter, int n);
  static int WordCount(const std::string& text, char delimiter);

 private:
  std::string ParseCityStateZip(const std::string& line);
  std::string ParseStreetLine(const std::string& line);
  void Put(const std::string& name, const std::string& value);

  std::unique_ptr<rtl::TStringList> own_[3];
  rtl::TStringList* FStreetTypes;
  rtl::TStringList* FAddressList = nullptr;  // the running split's result; borrowed
  rtl::TStringList* FStates;
  rtl::TStringList* FSecUnits;
  std::unique_ptr<TProperCase> ConvertCase_;
  TCleanupCharCaseType FCharacterCase = TCleanupCharCaseType::ccUpper;
  bool FRemovePunct = false;
};

}  // namespace cem
