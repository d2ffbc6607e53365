/*
 * A typed location becomes a join and a where text in GraveSearchSql, and both grave list readers
 * append these to their own select, so the table must keep the name cemplot there. CountRows and
 * ForEachRow run the statements. Levels are compared in packed form, while the lists return
 * unpacked text. The cemeteries are read from the Cemcf lists instead.
 */
#include "cem/rules/QVComboCemPlotSql.h"

#include <algorithm>

#include "cem/ddl/CemcfModels.h"
#include "cem/ddl/CemcfStore.h"
#include "cem/rules/CEMLookupLists.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QVComboLookupSql.h"
#include "commons/ibx/IBQuery.h"
#include "commons/utils/ZinStringsSql.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

constexpr const char* kGraveOrder =
    "order by cemplot.Level1, cemplot.Level2, cemplot.Level3, cemplot.Level4, cemplot.Level5";

// A level that is empty after trimming or equal to the packed blank puts no condition into the
// statement.
bool GivenLevel(const std::string& level, const std::string& blank) {
  const std::string trimmed = rtl::Trim(level);
  return !trimmed.empty() && trimmed != blank;
}

TCemLevels LevelsOfRow(ibx::TIBQuery& row) {
  return {row.FieldByName("LEVEL1").AsString(), row.FieldByName("LEVEL2").AsString(),
          row.FieldByName("LEVEL3").AsString(), row.FieldByName("LEVEL4").AsString(),
          row.FieldByName("LEVEL5").AsString()};
}

std::string LocationOf(TStorage& store, const TCemLevels& levels) {
  return TCEMGraveUtils::GetUnPackedLocation(store, levels.Level1, levels.Level2, levels.Level3,
                                             levels.Level4, levels.Level5);
}

}  // namespace

TGraveSearchSql GraveSearchSql(const std::string& search_text, int contact_id) {
  TGraveSearchSql sql;
  // Only complete levels take part: the text up to and including its last "-".
  const std::size_t dash = search_text.rfind('-');
  // "MAIN-12-A" is cut to "MAIN-12-", so the unfinished "A" does not narrow the search; a text
  // without a dash becomes empty.
  const std::string complete =
      dash == std::string::npos ? std::string() : search_text.substr(0, dash + 1);
  const TCemLevels levels = TCEMGraveUtils::GetPackedCemLevels(complete);
  const std::string blank = TCEMGraveUtils::BlankCemLevel();
  const std::string b = zin::SqlQuote(blank);
  // A row is dropped only when levels 2 to 5 are all blank; a grave with just some of them blank
  // stays. This test is always present, so each later condition can simply start with " and ".
  sql.Where = "( not( (cemplot.Level2 = " + b + ")" + " and (cemplot.Level3 = " + b + ")" +
              " and (cemplot.Level4 = " + b + ")" + " and (cemplot.Level5 = " + b + ")))";
  if (GivenLevel(levels.Level1, blank)) {
    // Level 1 is matched by prefix, and length 0 means the whole typed level is used. The deeper
    // levels must match exactly.
    sql.Where += " and cemplot.Level1 LIKE " + PrefixPattern(levels.Level1, 0);
  }
  const std::pair<const std::string*, const char*> tests[] = {
      {&levels.Level2, "cemplot.Level2 = "},
      {&levels.Level3, "cemplot.Level3 = "},
      {&levels.Level4, "cemplot.Level4 = "},
      {&levels.Level5, "cemplot.Level5 = "}};
  for (const auto& [level, column] : tests) {
    if (GivenLevel(*level, blank))
      sql.Where += std::string(" and ") + column + zin::SqlQuote(*level);
  }
  if (contact_id != 0) {
    // The right join keeps a row of the contact's procedure even when no cemplot row matches it.
    // Its cemplot levels are then null, the blank test in Where is unknown rather than true, and
    // the row drops out.
    sql.Join = " right join qv_contacts_gravesforid(" + zin::SqlInt(contact_id) +
               ") gforid on cemplot.level1 = gforid.level1 and "
               "cemplot.level2 = gforid.level2 and "
               "cemplot.level3 = gforid.level3 and "
               "cemplot.level4 = gforid.level4 and "
               "cemplot.level5 = gforid.level5 ";
  }
  return sql;
}

int CountGraves(TStorage& store) { return CountRows(store, "Select count(*) from cemplot"); }

std::vector<TGraveListRow> ReadGraveList(TStorage& store, const std::string& search_text, int limit,
                                         int contact_id) {
  const TGraveSearchSql sql = GraveSearchSql(search_text, contact_id);
  // The count uses the same join and where as the list, so the limit is compared with the number
  // of rows the list would read.
  const int count =
      CountRows(store, "select count(*) from cemplot " + sql.Join + " where " + sql.Where);
  std::string fields = " * ";
  // With limit 50 and 80 matches the statement says "first 50"; with 30 matches it reads them all.
  // The limit counts rows, so the duplicates dropped below can leave fewer entries than the limit.
  if (limit != 0 && limit < count) fields = " first " + std::to_string(limit) + " * ";
  std::vector<TGraveListRow> rows;
  ForEachRow(store,
             "select" + fields + "from cemplot " + sql.Join + " where " + sql.Where + " " +
                 kGraveOrder + " ",
             [&rows, &store](ibx::TIBQuery& row) {
               TGraveListRow grave{{}, LevelsOfRow(row)};
               grave.Location = LocationOf(store, grave.Levels);
               // The shown texts are compared, not the stored levels: rows that unpack to the same
               // location collapse into the first one in level order, whose levels are kept.
               const bool listed = std::any_of(rows.begin(), rows.end(), [&](const auto& r) {
                 return r.Location == grave.Location;
               });
               if (!listed) rows.push_back(std::move(grave));
             });
  return rows;
}

std::vector<std::string> ReadGraveLocationsWhileTyping(TStorage& store,
                                                       const std::string& search_text) {
  // Contact id 0 leaves the join empty, so graves are searched whoever they belong to.
  const TGraveSearchSql sql = GraveSearchSql(rtl::AnsiUpperCase(search_text), 0);
  std::vector<std::string> locations;
  ForEachRow(store,
             "Select first 100 * from CEMPlot " + sql.Join + " WHERE " + sql.Where +
                 "ORDER BY cemplot.Level1, cemplot.Level2, cemplot.Level3, cemplot.Level4, "
                 "cemplot.Level5",
             [&locations, &store](ibx::TIBQuery& row) {
               const TCemLevels levels = LevelsOfRow(row);
               const std::string location = LocationOf(store, levels);
               const std::string blank = TCEMGraveUtils::BlankCemLevel();
               // The where text already drops rows whose levels 2 to 5 are all blank. This
               // compares shown texts, so it also skips a row whose filled levels do not appear in
               // its location. Skipped rows still count towards the 100 read.
               if (location == LocationOf(store, {levels.Level1, blank, blank, blank, blank})) {
                 return;
               }
               if (std::find(locations.begin(), locations.end(), location) != locations.end()) {
                 return;
               }
               locations.push_back(location);
             });
  return locations;
}

std::vector<TCemeteryRow> ReadCemeteries(TStorage& store, bool use_cache) {
  TCemcf* rows = use_cache ? CemcfCache(store)
                           : TCemcf_ByCreateFirstPage(store, kAllRows,
                                                      LookupListFacts(TLookupList::kCemCf).Where,
                                                      LookupListFacts(TLookupList::kCemCf).Order);
  std::vector<TCemeteryRow> cemeteries;
  // A null list gives an empty result. Otherwise the three texts are copied, so the returned rows
  // do not depend on the store's list afterwards.
  if (rows == nullptr) return cemeteries;
  for (int i = 0; i < rows->Count(); ++i) {
    const auto* row = rows->GetItem(i);
    cemeteries.push_back({row->GetName(), row->GetCode(), row->GetLevel1name()});
  }
  return cemeteries;
}

std::vector<std::string> ReadGraveLevelValues(TStorage& store, const std::string& cem_code,
                                              int level) {
  std::vector<std::string> values;
  if (rtl::Trim(cem_code).empty()) return values;
  // Level 3 gives the column Level3. The number goes into the name as it is, so the caller must
  // keep it within 2 to 5.
  const std::string column = "Level" + std::to_string(level);
  const std::string blank = TCEMGraveUtils::BlankCemLevel();
  ForEachRow(store,
             "select distinct " + column +
                 " from cemplot  where Code = " + zin::SqlQuote(cem_code) + " group by " + column,
             [&values, &blank](ibx::TIBQuery& row) {
               const std::string value = row.Fields(0).AsString();
               // The blank is a packed level, so the test has to come before the value is
               // unpacked.
               if (value == blank) return;
               values.push_back(rtl::AnsiUpperCase(TCEMGraveUtils::UnPackCemLevel(value)));
             });
  return values;
}

}  // namespace cem
