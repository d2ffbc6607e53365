/*
 * Runs a SELECT, turns each result row into typed values and reconciles it with the store's two
 * caches; it also builds the SELECT texts as lists of lines. The constructor opens the query
 * through Reset, and MoveNext then takes one row per call, matching it by key against the working
 * cache before it adds anything. The store must be open by the first row, because the caches exist
 * only then.
 */
#include "commons/metadata/KMDEnumerator.h"

#include "commons/ibx/IBQuery.h"
#include "commons/metadata/KMDDao.h"
#include "commons/utils/ZinStringsSql.h"

namespace meta {

std::string MetaLiteral(const MetaValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return zin::SqlQuote(*text);
  return zin::SqlTimeStamp(std::get<double>(value));
}

MetaEnumerator::MetaEnumerator(TStorage& storage, const MetaTable& table, const rtl::TStringList& sql)
    : FStorage(&storage), table_(&table), FQuery(storage.GetNewQuery()) {
  // Values stand in the text as literals, so a colon inside a quoted value must not be parsed as a
  // parameter.
  FQuery->SetParamCheck(false);
  FQuery->SetUnidirectional(true);
  FQuery->SQL().AddStrings(sql);
  Reset();
}

MetaEnumerator::~MetaEnumerator() {
  if (FQuery) FQuery->Close();
}

void MetaEnumerator::Reset() {
  FQuery->Close();
  FQuery->SetDatabase(&FStorage->Database());
  FQuery->SetUnidirectional(true);
  FQuery->Open();
}

bool MetaEnumerator::MoveNext() {
  // At the end FCurrent still points at the last row handed out.
  if (FQuery->Eof()) return false;
  const MetaTable& table = *table_;
  std::vector<MetaValue> values;
  values.reserve(table.columns.size());
  for (const MetaColumn& column : table.columns) {
    ibx::TIBField& field = FQuery->FieldByName(column.name);
    // NULL is stored as empty text or 0.0, so a cached row does not tell it apart from those
    // values.
    if (column.kind == MetaKind::kTimestamp)
      values.emplace_back(field.IsNull() ? 0.0 : field.AsDateTime());
    else
      values.emplace_back(field.IsNull() ? std::string() : field.AsString());
  }
  std::vector<MetaValue> key;
  for (const int index : table.key) key.push_back(values[index]);

  MetaModels* working = FStorage->WorkingCache(table);
  MetaModels* pristine = FStorage->PristineCache(table);
  if (working == nullptr || pristine == nullptr)
    throw rtl::Exception("MetaEnumerator: the metadata store is not open");
  FCurrent = working->FindKey(std::span<const MetaValue>(key));
  if (FCurrent == nullptr) {
    FCurrent = working->Add();
    for (int i = 0; i < table.ColumnCount(); ++i) FCurrent->SetValue(i, values[i]);
    FCurrent->DataInitialized();
    if (pristine->FindKeyOf(FCurrent) == nullptr) {
      MetaModel* twin = pristine->Add();
      // The two rows point at each other by ID. The mutator pairs them this way and not by key, so
      // an edited key still becomes an update.
      FCurrent->SetDoppelGangerID(twin->ID());
      twin->SetDoppelGangerID(FCurrent->ID());
      twin->SetSyncKeyId(FCurrent->SyncKeyId());
      twin->Clone(FCurrent);
    }
  }
  FQuery->Next();
  return true;
}

rtl::TStringList MetaEnumerator::SelectAllLines(const MetaTable& table) {
  rtl::TStringList lines;
  lines.Add("select *");
  lines.Add("  from " + std::string(table.name));
  return lines;
}

rtl::TStringList MetaEnumerator::SelectKeyLines(const MetaTable& table,
                                                std::initializer_list<MetaValue> key) {
  rtl::TStringList lines;
  lines.Add("       select *");
  lines.Add("         from " + std::string(table.name));
  auto value = key.begin();
  // The loop stops at the shorter list: with three key columns and two values, only the first two
  // columns are tested.
  for (size_t k = 0; k < table.key.size() && value != key.end(); ++k, ++value) {
    const std::string column(table.columns[table.key[k]].name);
    lines.Add((k == 0 ? " where " : "   and ") + column + " = " + MetaLiteral(*value));
  }
  return lines;
}

rtl::TStringList MetaEnumerator::SelectFilterLines(const MetaTable& table,
                                                   const std::string& filter_text) {
  rtl::TStringList lines;
  lines.Add("       select *");
  lines.Add("         from " + std::string(table.name));
  lines.Add("        where " + filter_text);
  return lines;
}

rtl::TStringList MetaEnumerator::SelectSQLLines(const MetaTable& table, const std::string& sql_text) {
  rtl::TStringList lines;
  lines.Add("       select " + std::string(table.name) + ".* ");
  lines.Add(sql_text);
  return lines;
}

}  // namespace meta
