/*
 * Holds the process's one parser rules cache and builds parser sets that borrow its lists, so a
 * cache must be loaded before the first set is made.
 */
#include "cem/rules/ZINNameAddressWrapper.h"

#include "rtl/Exceptions.h"

namespace cem {

namespace {

std::unique_ptr<TParserINICache>& CacheHolder() {
  static std::unique_ptr<TParserINICache> cache;
  return cache;
}

}  // namespace

TParserINICache* ParserINICache() { return CacheHolder().get(); }

void LoadParserINICache(const std::string& file_name) {
  // The old cache is freed before the new one is built, so if the construction throws, the holder
  // is left empty.
  UnloadParserINICache();
  CacheHolder() = std::make_unique<TParserINICache>(file_name);
}

void UnloadParserINICache() {
  // Forgotten before it is freed, so that nothing reaches a half-freed cache.
  std::unique_ptr<TParserINICache> old = std::move(CacheHolder());
  old.reset();
}

TNameAdrsParsers::TNameAdrsParsers() {
  TParserINICache* cache = ParserINICache();
  ZIN_ASSERT(cache != nullptr, "Parser filename not specified.");
  FFullNameParser = std::make_unique<TFullNameParser>(*cache);
  FAddressParser = std::make_unique<TAddressParser>(*cache);
  FProperCase = std::make_unique<TProperCase>(*cache);
}

}  // namespace cem
