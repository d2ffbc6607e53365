/*
 * Caches, per cemetery name, whether map data exists, by running two queries and merging their
 * rows into one list. Refresh first lists every cemetery and then marks those the second query
 * returns; CemeteryHasMaps answers from that list without touching the database.
 */
#include "cem/rules/QVGisCemHasMapsUnit.h"

#include "cem/ddl/CEMDao.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"

namespace cem {
namespace {

constexpr const char* kAllCemeteriesSql = "Select * from CemCf";
// One lower level that differs from the filler is enough for the geo id test. That test matches on
// the cemetery's level1name, the layer test on its code.
constexpr const char* kCemeteriesWithMapsSql =
    "Select * from CemCf where exists(select * from qv_gis_geo_ids where level1 = "
    "cemcf.level1name and (not (level2 = '0000000000000' and level3 = '0000000000000' and "
    "level4 = '0000000000000' and level5 = '0000000000000'))) or exists (select * from "
    "qv_map_cemetery_layers  where cemcf_code=cemcf.code)";

}  // namespace

TQVGisCemHasMapResult& TQVGisHasMapResultExec::Add(const std::string& level1, bool has_maps) {
  const int existing = IndexOf(level1);
  if (existing >= 0) return *FQVGisHasMapExec[existing];
  FQVGisHasMapExec.push_back(std::make_unique<TQVGisCemHasMapResult>(level1, has_maps));
  return *FQVGisHasMapExec.back();
}

int TQVGisHasMapResultExec::IndexOf(const std::string& level1) const {
  for (int i = 0; i < ItemCount(); ++i) {
    if (FQVGisHasMapExec[i]->Level1Name() == level1) return i;
  }
  return -1;
}

TQVGisCemHasMapResult* TQVGisHasMapResultExec::Items(int index) const {
  if (index < 0 || index >= ItemCount()) return nullptr;
  return FQVGisHasMapExec[index].get();
}

TQVGisCemHasMaps::TQVGisCemHasMaps(TStorage& store)
    : FIBTransaction(store.GetNewTransaction()),
      FIBQuery(store.GetNewQuery(FIBTransaction.get())),
      FQVGisHasMaps(std::make_unique<TQVGisHasMapResultExec>()) {
  Refresh();
}

// Defined here because the header only forward-declares the ibx types, which unique_ptr must see
// in full to delete them.
TQVGisCemHasMaps::~TQVGisCemHasMaps() {
  // The query goes before the transaction it runs on.
  FIBQuery.reset();
  FIBTransaction.reset();
}

template <class Take>
void TQVGisCemHasMaps::ReadLevel1Names(const char* sql, Take take) {
  // Closing first also covers an earlier read that an exception cut short before its final Close.
  FIBQuery->Close();
  FIBQuery->SetSQLText(sql);
  FIBQuery->Open();
  for (; !FIBQuery->Eof(); FIBQuery->Next()) take(FIBQuery->FieldByName("LEVEL1NAME").AsString());
  FIBQuery->Close();
}

void TQVGisCemHasMaps::Refresh() {
  ReadLevel1Names(kAllCemeteriesSql,
                  [this](const std::string& name) { FQVGisHasMaps->Add(name, false); });
  // Add ignores has_maps for a name already listed, so the flag is set on the returned entry: a
  // name the first pass added as false turns true only through SetHasGisMaps.
  ReadLevel1Names(kCemeteriesWithMapsSql, [this](const std::string& name) {
    FQVGisHasMaps->Add(name, true).SetHasGisMaps(true);
  });
}

bool TQVGisCemHasMaps::CemeteryHasMaps(const std::string& level1_name) const {
  const int index = FQVGisHasMaps->IndexOf(level1_name);
  return index >= 0 && FQVGisHasMaps->Items(index)->HasGisMaps();
}

}  // namespace cem
