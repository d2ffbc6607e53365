// The shared parser set over one cached copy of the rules file.
//
// `ParserINICache` is the process's one TParserINICache (nullptr until
// loaded); `TNameAdrsParsers` holds a full-name parser, an address parser and
// a proper-caser, all over that cache and owned by the set. The cache must
// outlive every set made over it. One thread.
#pragma once

#include <memory>
#include <string>

#include "cem/rules/ZINNameAddressParser.h"

namespace cem {

// The loaded cache, or nullptr.
TParserINICache* ParserINICache();
// Frees the current cache (forgetting it first) and reads a new one.
void LoadParserINICache(const std::string& file_name);
// Frees the cache; sets made over it must be gone.
void UnloadParserINICache();

class TNameAdrsParsers {
 public:
  // Over the loaded cache; raises EAssertionFailed "Parser filename not
  // specified." when none is loaded.
  TNameAdrsParsers();
  TNameAdrsParsers(const TNameAdrsParsers&) = delete;
  TNameAdrsParsers& operator=(const TNameAdrsParsers&) = delete;

  TFullNameParser& FullNameParser() { return *FFullNameParser; }
  TAddressParser& AddressParser() { return *FAddressParser; }
  TProperCase& ProperCase() { return *FProperCase; }

 private:
  std::unique_ptr<TFullNameParser> FFullNameParser;
  std::unique_ptr<TAddressParser> FAddressParser;
  std::unique_ptr<TProperCase> FProperCase;
};

}  // namespace cem
