// The parser front end of the cemetery application.
//
// The rules file is nameaddr.ini in the program's data folder
// (`ParserINIFileName`); it is read once, on first use, into the shared
// parser set (`NameAdrsParsers`). `TQVNameAddrParserExec` splits a typed
// full name, re-cases names by the options row's AUTO_CORRECT_CASE, and
// builds the sort name, mailing name, first-and-middle text and the city,
// state and zip line of a contact or occupant. The name forms are pure text
// functions; splitting and re-casing read the options row through the
// global store. One thread.
#pragma once

#include <string>

namespace cem {

class TNameAdrsParsers;

// The program's data folder (PlatformEnvironment::ProgramDataFolder) with "nameaddr.ini".
std::string ParserINIFileName();
// The shared parser set; on first use it loads the cache from
// ParserINIFileName when no cache is loaded yet.
TNameAdrsParsers& NameAdrsParsers();
// Frees the shared set and the cache (the next use reads the file again).
void ReleaseNameAdrsParsers();

class TQVNameAddrParserExec {
 public:
  TQVNameAddrParserExec() = delete;

  // Splits `value` with the options' case rule: FirstName holds the first
  // and middle names joined by one blank.
  static void SplitFullName(const std::string& value, std::string& first_name, std::string& suffix,
                            std::string& last_name, std::string& title);
  // Re-cases the four names by the options' case rule (the suffix is
  // upper-cased unless the rule is none).
  static void CorrectNameCase(std::string& first_name, std::string& suffix, std::string& last_name,
                              std::string& title);
  // "Last, Title First Suffix"; a lone last name keeps its comma.
  static std::string SortNameIs(const std::string& first_name, const std::string& suffix,
                                const std::string& last_name, const std::string& title);
  // "Title First Last Suffix".
  static std::string MailingNameIs(const std::string& first_name, const std::string& suffix,
                                   const std::string& last_name, const std::string& title);
  static std::string FirstMiddleIs(const std::string& first_name, const std::string& suffix);
  static std::string CitySTIs(const std::string& city, const std::string& state);
  // "City, ST Zip"; a lone "," becomes empty.
  static std::string CitySTZipIs(const std::string& city, const std::string& state,
                                 const std::string& zip_code);
};

}  // namespace cem
