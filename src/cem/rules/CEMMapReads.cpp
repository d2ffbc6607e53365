/*
 * Builds SELECT texts, runs each on a new query of the store and copies the result into plain
 * values, so that callers hold no cursor. Codes and ids are turned into SQL literals here, while
 * the join and where texts go into the statement as given, apart from the alias rewrite.
 */
#include "cem/rules/CEMMapReads.h"

#include <cctype>

#include "cem/ddl/CEMDao.h"
#include "commons/ibx/IBQuery.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/Exceptions.h"

namespace cem {

namespace {

// Every "qv_list_cemplot." in any case becomes "cemplot.".
std::string ToCemplotAlias(std::string text) {
  static const std::string from = "qv_list_cemplot.";
  // The search runs in a lower-case copy while the original keeps its case, quoted literals
  // included. Both take each replacement, because an offset found in one must fit the other.
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (std::size_t at = lower.find(from); at != std::string::npos; at = lower.find(from, at)) {
    text.replace(at, from.size(), "cemplot.");
    lower.replace(at, from.size(), "cemplot.");
    // Goes on behind the 8 characters of "cemplot." just put in.
    at += 8;
  }
  return text;
}

}  // namespace

std::string ReadCemeteryMapDocument(TStorage& store, const std::string& code) {
  auto query = store.GetNewQuery();
  query->SetSQLText("select AUX_MAPFILE from QV_MAP_CEMETERY where CEMCF_CODE=" +
                    zin::SqlQuote(code));
  query->Open();
  std::string document;
  int rows = 0;
  for (; !query->Eof(); query->Next()) {
    ++rows;
    if (!query->Fields(0).IsNull()) document = query->Fields(0).AsString();
  }
  // Checked after the loop, so two rows raise even when one holds NULL.
  if (rows > 1) throw rtl::EAssertionFailed("Inexpected multiple rows (pt12149)");
  return document;
}

std::set<std::int32_t> ReadGeoIdsOfGraves(TStorage& store, const std::string& join,
                                          const std::string& where) {
  std::string sql =
      "select QV_MAP_PLOT_GEOIDS.GEOID from QV_MAP_PLOT_GEOIDS join cemplot on "
      "QV_MAP_PLOT_GEOIDS.cemplot_plotid = cemplot.plot_id ";
  if (!join.empty()) sql += join;
  if (!where.empty()) sql += " where " + where;
  auto query = store.GetNewQuery();
  query->SetSQLText(ToCemplotAlias(sql));
  query->Open();
  // A join can return a grave several times; the set keeps its geo id once.
  std::set<std::int32_t> ids;
  for (; !query->Eof(); query->Next()) {
    if (!query->Fields(0).IsNull()) ids.insert(query->Fields(0).AsInteger());
  }
  return ids;
}

std::string ReadCemeteryOfGrave(TStorage& store, int plot_id) {
  auto query = store.GetNewQuery();
  query->SetSQLText("select CODE from CEMPLOT where PLOT_ID=" + zin::SqlInt(plot_id));
  query->Open();
  return query->Eof() ? std::string() : query->Fields(0).AsString();
}

}  // namespace cem
