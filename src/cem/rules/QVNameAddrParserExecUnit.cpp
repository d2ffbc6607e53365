/*
 * Splits, re-cases and assembles names and address lines with one parser set that all callers
 * share. The set is created on the first call of NameAdrsParsers and stays until
 * ReleaseNameAdrsParsers drops it. Splitting and re-casing both reach the set that way and
 * exchange their values with it through a list of KEY=value lines. The text builders need no
 * parser: they run through JoinParts and differ only in their separators and in how a leftover
 * comma is treated.
 */
#include "cem/rules/QVNameAddrParserExecUnit.h"

#include <memory>

#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/ZINNameAddressWrapper.h"
#include "commons/utils/PlatformEnvironment.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

// The holder is created empty on the first call, so nothing is loaded before a parser is really
// needed.
std::unique_ptr<TNameAdrsParsers>& SharedParsers() {
  static std::unique_ptr<TNameAdrsParsers> parsers;
  return parsers;
}

zin::TCleanupCharCaseType OptionCase() { return RulesOption().GetAutoCorrectCaseEnum(); }

// Every part but the last followed by its separator and left-trimmed, the
// last trimmed, the whole trimmed.
std::string JoinParts(std::initializer_list<std::pair<std::string, const char*>> parts,
                      const std::string& last) {
  std::string text;
  // The trim runs after the separator is added, so an empty part followed by a blank vanishes,
  // while an empty part followed by ", " still leaves its comma. The callers that use a comma deal
  // with that leftover themselves.
  for (const auto& [part, separator] : parts) text += rtl::TrimLeft(part + separator);
  return rtl::Trim(text + rtl::Trim(last));
}

bool IsBlank(const std::string& text) { return rtl::Trim(text).empty(); }

}  // namespace

std::string ParserINIFileName() {
  return rtl::IncludeTrailingPathDelimiter(zin::PlatformEnvironment::ProgramDataFolder()) +
         "nameaddr.ini";
}

TNameAdrsParsers& NameAdrsParsers() {
  if (!SharedParsers()) {
    // A cache that is already loaded is kept; otherwise the file is read before the parser set is
    // created.
    if (ParserINICache() == nullptr) LoadParserINICache(ParserINIFileName());
    SharedParsers() = std::make_unique<TNameAdrsParsers>();
  }
  return *SharedParsers();
}

void ReleaseNameAdrsParsers() {
  // The set goes before the cache, so the shared set does not outlive it. References obtained
  // earlier from NameAdrsParsers dangle after this call.
  SharedParsers().reset();
  UnloadParserINICache();
}

void TQVNameAddrParserExec::SplitFullName(const std::string& value, std::string& first_name,
                                          std::string& suffix, std::string& last_name,
                                          std::string& title) {
  TFullNameParser& parser = NameAdrsParsers().FullNameParser();
  // The parser is shared and keeps its setting, so the current option is applied again before
  // every split.
  parser.SetCharacterCase(OptionCase());
  rtl::TStringList names;
  parser.SplitFullName(value, names);
  last_name = names.Values("LASTNAME");
  const std::string first = names.Values("FIRSTNAME");
  const std::string middle = rtl::Trim(names.Values("MIDDLENAME"));
  // Joins with a blank only when both names are present: "John" and "Q." give "John Q.", while a
  // middle name alone is returned without a leading blank.
  first_name = middle.empty() ? first : first.empty() ? middle : first + " " + middle;
  suffix = names.Values("SUFFIX");
  title = names.Values("TITLE");
}

void TQVNameAddrParserExec::CorrectNameCase(std::string& first_name, std::string& suffix,
                                            std::string& last_name, std::string& title) {
  TNameAdrsParsers& parsers = NameAdrsParsers();
  rtl::TStringList names;
  // The keys tell the conversion which kind of name each line holds, and the same keys fetch the
  // results below.
  names.Add("LASTNAME=" + last_name);
  names.Add("FIRSTNAME=" + first_name);
  names.Add("SUFFIX=" + suffix);
  names.Add("TITLE=" + title);
  // The proper-case words come from the cache read at start-up.
  TZinParser::ConvertStringCase(OptionCase(), names, parsers.ProperCase());
  last_name = names.Values("LASTNAME");
  first_name = names.Values("FIRSTNAME");
  suffix = names.Values("SUFFIX");
  title = names.Values("TITLE");
}

std::string TQVNameAddrParserExec::SortNameIs(const std::string& first_name,
                                              const std::string& suffix,
                                              const std::string& last_name,
                                              const std::string& title) {
  // With last name "Smith" and first name "John" the pieces are "Smith, ", "", "John " and "",
  // which trim to "Smith, John".
  std::string text = JoinParts({{last_name, ", "}, {title, " "}, {first_name, " "}}, suffix);
  const bool only_last_name =
      !IsBlank(last_name) && IsBlank(first_name) && IsBlank(suffix) && IsBlank(title);
  // With all four names empty the text is just "," and the comma is removed, giving an empty
  // result. "Smith" alone stays "Smith,".
  if (!text.empty() && text.back() == ',' && !only_last_name) text.pop_back();
  return text;
}

std::string TQVNameAddrParserExec::MailingNameIs(const std::string& first_name,
                                                 const std::string& suffix,
                                                 const std::string& last_name,
                                                 const std::string& title) {
  return JoinParts({{title, " "}, {first_name, " "}, {last_name, " "}}, suffix);
}

std::string TQVNameAddrParserExec::FirstMiddleIs(const std::string& first_name,
                                                 const std::string& suffix) {
  return JoinParts({{first_name, " "}}, suffix);
}

std::string TQVNameAddrParserExec::CitySTIs(const std::string& city, const std::string& state) {
  return JoinParts({{city, " "}}, state);
}

std::string TQVNameAddrParserExec::CitySTZipIs(const std::string& city, const std::string& state,
                                               const std::string& zip_code) {
  const std::string text = JoinParts({{city, ", "}, {state, " "}}, zip_code);
  // An empty city still contributes its comma, so three empty inputs would otherwise show as ",".
  return text == "," ? std::string() : text;
}

}  // namespace cem
