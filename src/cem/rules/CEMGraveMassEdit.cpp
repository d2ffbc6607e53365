/*
 * Changes five values (site type, status, status date, its estimate flag and purchase price) on
 * many graves at once. ReadGraves returns each grave with the values as read and a copy as wanted;
 * the caller edits the copy, and Save writes the graves where the two differ. Each write compares
 * the row with what was read, so a grave changed by someone else in the meantime becomes a
 * conflict in the result, which GraveMassEditConflictReport turns into text. The two parsers at
 * the end turn typed dates and prices into values.
 */
#include "cem/rules/CEMGraveMassEdit.h"

#include <utility>
#include <variant>

#include <fmt/format.h>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemplotModels.h"
#include "commons/ddl/ColumnReader.h"
#include "commons/ddl/TableMutator.h"
#include "commons/ddl/ZinBusinessRules.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/ibx/IBTransactionGuard.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace cem {

namespace {

// The CEMPLOT columns a mass edit reads and writes, by their index in the table.
struct Columns {
  int code = kCemplotTable.IndexOf("CODE");
  int level[5] = {kCemplotTable.IndexOf("LEVEL1"), kCemplotTable.IndexOf("LEVEL2"),
                  kCemplotTable.IndexOf("LEVEL3"), kCemplotTable.IndexOf("LEVEL4"),
                  kCemplotTable.IndexOf("LEVEL5")};
  int plot_id = kCemplotTable.IndexOf("PLOT_ID");
  int site_type = kCemplotTable.IndexOf("SITETYPECODE");
  int status = kCemplotTable.IndexOf("STATUSCODE");
  int date = kCemplotTable.IndexOf("DATEOFSTATUS");
  int est = kCemplotTable.IndexOf("DATEOFSTATUSEST");
  int price = kCemplotTable.IndexOf("PURCHASEPRICE");
};

// The indexes are looked up by name once, on the first call, and shared from then on.
const Columns& CemplotColumns() {
  static const Columns columns;
  return columns;
}

// Names the variant alternative outright, so the stored type does not hang on an implicit
// conversion.
ColumnValue Text(std::string text) { return ColumnValue(std::in_place_type<std::string>, text); }
ColumnValue Integer(std::int32_t value) {
  return ColumnValue(std::in_place_type<std::int32_t>, value);
}

// A value that holds no string reads as empty text.
std::string TextOf(const ColumnValue& value) {
  const auto* text = std::get_if<std::string>(&value);
  return text != nullptr ? *text : std::string();
}

std::int32_t IntegerOf(const ColumnValue& value) {
  const auto* integer = std::get_if<std::int32_t>(&value);
  // A NULL plot id reads as the NULL sentinel; callers only show it.
  return integer != nullptr ? *integer : 0;
}

// Ignores case and outer blanks: " yes " and "y" count as an estimate, while "N" and empty text do
// not.
bool IsEstimate(const std::string& text) {
  const std::string upper = rtl::UpperCase(rtl::Trim(text));
  return upper == "Y" || upper == "YES";
}

// The grave's row as it was read: its key and the five values, the columns
// the update compares; the other columns keep their defaults in this row and
// in its twin alike, so the update never assigns them.
void FillAsRead(TableModel& row, const GraveMassEditGrave& grave) {
  const Columns& c = CemplotColumns();
  row.SetColumn(c.code, Text(grave.code));
  const std::string* levels[5] = {&grave.level1, &grave.level2, &grave.level3, &grave.level4,
                                  &grave.level5};
  for (int i = 0; i < 5; ++i) row.SetColumn(c.level[i], Text(*levels[i]));
  row.SetColumn(c.site_type, Integer(grave.read.site_type_code));
  row.SetColumn(c.status, Integer(grave.read.status_code));
  row.SetColumn(c.date, ColumnValue(std::in_place_type<double>, grave.read.date_of_status));
  // The flag goes in as the text that was read, not as Y or N made from it. A column holding "yes"
  // must be compared as "yes", or the save would report a conflict that nobody caused.
  row.SetColumn(c.est, Text(grave.est_as_read));
  row.SetColumn(c.price, ColumnValue(std::in_place_type<rtl::Currency>, grave.read.purchase_price));
}

// Sets only the columns whose wanted value differs, so the others stay equal in both twins and out
// of the update. The estimate is compared as a flag: a stored "yes" stays as it is while the flag
// remains true, and becomes "N" when it is cleared.
void ApplyWanted(TableModel& row, const GraveMassEditGrave& grave) {
  const Columns& c = CemplotColumns();
  const GraveMassEditValues& read = grave.read;
  const GraveMassEditValues& wanted = grave.wanted;
  if (wanted.site_type_code != read.site_type_code)
    row.SetColumn(c.site_type, Integer(wanted.site_type_code));
  if (wanted.status_code != read.status_code) row.SetColumn(c.status, Integer(wanted.status_code));
  if (wanted.date_of_status != read.date_of_status)
    row.SetColumn(c.date, ColumnValue(std::in_place_type<double>, wanted.date_of_status));
  if (wanted.date_of_status_est != read.date_of_status_est)
    row.SetColumn(c.est, Text(wanted.date_of_status_est ? "Y" : "N"));
  if (wanted.purchase_price != read.purchase_price)
    row.SetColumn(c.price, ColumnValue(std::in_place_type<rtl::Currency>, wanted.purchase_price));
}

// Does not return, so callers need no branch after it. A message reads like "Date: 'abc' is not a
// valid date."
[[noreturn]] void Refuse(std::string_view field, std::string_view text, std::string_view what) {
  throw zin::rules::EValidationException(fmt::format("{}: '{}' is not {}.", field, text, what));
}

}  // namespace

GraveMassEdit::GraveMassEdit(TStorage& store) : store_(store) {}

// The condition is SQL text for the where clause and may name the table by its alias p. A blank
// one lists the whole table.
std::vector<GraveMassEditGrave> GraveMassEdit::ReadGraves(const std::string& condition) {
  auto transaction = store_.GetNewTransaction();
  ibx::TransactionGuard guard(*transaction);
  auto query = store_.GetNewQuery(transaction.get());
  const std::string where = rtl::Trim(condition).empty() ? std::string() : " where " + condition;
  query->SetSQLText("Select * from cemplot p  " + where +
                    " order by p.level1, p.level2, p.level3, p.level4, p.level5");
  query->Open();
  // Read as the store's caches read the table, so that the save's check
  // compares the values exactly as the database holds them.
  const std::vector<ibx::TIBField*> fields = zin::ColumnFields(*query, kCemplotTable);
  // One index serves both the field list and the table description, so the two must have the same
  // column order.
  auto read = [&](int index) {
    return zin::ReadColumn(*fields[static_cast<std::size_t>(index)],
                           kCemplotTable.columns[static_cast<std::size_t>(index)],
                           zin::NullReading::kSentinels);
  };
  const Columns& c = CemplotColumns();
  std::vector<GraveMassEditGrave> graves;
  for (; !query->Eof(); query->Next()) {
    GraveMassEditGrave& grave = graves.emplace_back();
    grave.code = TextOf(read(c.code));
    std::string* levels[5] = {&grave.level1, &grave.level2, &grave.level3, &grave.level4,
                              &grave.level5};
    for (int i = 0; i < 5; ++i) *levels[i] = TextOf(read(c.level[i]));
    grave.plot_id = IntegerOf(read(c.plot_id));
    grave.read.site_type_code = IntegerOf(read(c.site_type));
    grave.read.status_code = IntegerOf(read(c.status));
    // Unlike TextOf and IntegerOf, std::get has no fallback and throws on another type. It relies
    // on the sentinel reading to deliver a double here, and a Currency for the price, even for
    // NULL.
    grave.read.date_of_status = std::get<double>(read(c.date));
    grave.est_as_read = TextOf(read(c.est));
    grave.read.date_of_status_est = IsEstimate(grave.est_as_read);
    grave.read.purchase_price = std::get<rtl::Currency>(read(c.price));
    // Wanted starts equal to read, so Save skips each grave the caller leaves alone.
    grave.wanted = grave.read;
  }
  query->Close();
  guard.Commit();
  return graves;
}

// Treats the condition as ReadGraves does, so it counts the graves that method would list from the
// same data.
int GraveMassEdit::CountGraves(const std::string& condition) {
  auto transaction = store_.GetNewTransaction();
  ibx::TransactionGuard guard(*transaction);
  auto query = store_.GetNewQuery(transaction.get());
  query->SetSQLText("Select count(*) from cemplot p  " +
                    (rtl::Trim(condition).empty() ? std::string() : " where " + condition));
  query->Open();
  const int count = query->Fields(0).AsInteger();
  query->Close();
  guard.Commit();
  return count;
}

GraveMassEditCodes GraveMassEdit::ReadCodes() {
  auto transaction = store_.GetNewTransaction();
  ibx::TransactionGuard guard(*transaction);
  auto query = store_.GetNewQuery(transaction.get());
  // Fills one list per call and closes the query at the end, so both selects can share the query
  // and the transaction. Codes of 0 or below are left out by the selects.
  auto read = [&](const std::string& sql) {
    std::vector<GraveMassEditCode> codes;
    query->SetSQLText(sql);
    query->Open();
    for (; !query->Eof(); query->Next())
      codes.push_back({query->Fields(0).AsInteger(), query->Fields(1).AsString()});
    query->Close();
    return codes;
  };
  GraveMassEditCodes codes;
  codes.site_types = read(
      "select SITETYPECODE, SITETYPENAME from CEMSTYPE where SITETYPECODE > 0"
      " order by SITETYPENAME_UPPER");
  codes.statuses = read(
      "select STATUSCODE, STATUSNAME from CEMSTAT where STATUSCODE > 0 order by STATUSNAME_UPPER");
  guard.Commit();
  return codes;
}

// Each changed grave gets a transaction of its own, so a conflict undoes that grave alone and the
// loop goes on. Any other exception leaves the method without a result, while the graves committed
// before it stay changed.
GraveMassEditResult GraveMassEdit::Save(std::span<const GraveMassEditGrave> graves,
                                        const GraveMassEditProgress& progress) {
  GraveMassEditResult result;
  // The grave's row as read and as it is to be, twins of each other, in two
  // lists of their own: the store's caches and its pending edits are not
  // touched.
  TCemplot pristine(nullptr);
  TCemplot working(nullptr);
  pristine.SetHooks(&store_);
  working.SetHooks(&store_);
  zin::TableMutator mutator(&store_, kCemplotTable, &pristine, &working);
  const int total = static_cast<int>(graves.size());
  for (std::size_t i = 0; i < graves.size(); ++i) {
    const GraveMassEditGrave& grave = graves[i];
    if (grave.wanted != grave.read) {
      // Both lists are emptied first, so that ApplyUpdates meets only this grave's pair and not
      // those of earlier rounds.
      working.Clear();
      pristine.Clear();
      TableModel* old_row = pristine.Insert(0);
      FillAsRead(*old_row, grave);
      TableModel* new_row = working.Insert(0);
      // The clone must come before ApplyWanted: it makes the twins equal, and what differs
      // afterwards is the change to write. Each row then carries the other's id, which ties the
      // pair together in both directions.
      new_row->Clone(old_row);
      new_row->SetDoppelGangerID(old_row->ID());
      old_row->SetDoppelGangerID(new_row->ID());
      ApplyWanted(*new_row, grave);

      // The write runs on the store's own transaction, whereas the reads above each take a new
      // one.
      ibx::TransactionGuard guard(store_.Transaction(), ibx::TransactionStart::kRestart);
      try {
        mutator.ApplyUpdates();
        guard.Commit();
        ++result.changed;
        // Set by the first grave that is saved and left alone by later ones.
        if (!result.first_changed) result.first_changed = i;
      } catch (const zin::EUpdateConflict& conflict) {
        // The failed transaction is ended before the next grave needs it. The recorded index is
        // the position in the caller's span, which the report later hands to its location
        // function.
        guard.Rollback();
        result.conflicts.push_back({i, conflict});
      }
    }
    // Called for skipped and conflicting graves too, so the count reaches the total: the third of
    // ten graves reports 3 and 10.
    if (progress) progress(static_cast<int>(i) + 1, total);
  }
  return result;
}

// Blank text is a valid entry and gives the blank date; other text must parse as a date or is
// refused.
rtl::TDateTime ReadMassEditDate(std::string_view field, std::string_view text) {
  const std::string trimmed = rtl::Trim(std::string(text));
  if (trimmed.empty()) return zin::kBlankDate;
  rtl::TDateTime value = zin::kBlankDate;
  if (!rtl::TryStrToDate(trimmed, value)) Refuse(field, trimmed, "a valid date");
  return value;
}

// Drops dollar signs, commas and spaces, and takes a parenthesis as the sign of a negative amount.
// "$(1,250.50)" is kept as "1250.50" and comes back as -1250.50.
rtl::Currency ReadMassEditPrice(std::string_view field, std::string_view text) {
  std::string kept;
  bool parenthesised = false;
  for (char c : text) {
    if (c == '(' || c == ')') {
      parenthesised = true;
    } else if (c != '$' && c != ',' && c != ' ') {
      kept += c;
    }
  }
  // Text with nothing left, such as "$" or "()", gives a zero amount rather than an error.
  if (kept.empty()) return {};
  rtl::Currency value;
  // A minus inside parentheses, as in "(-5)", would negate twice and is refused like text that
  // does not parse.
  if (!rtl::TryStrToCurr(kept, value) || (parenthesised && value.Raw() < 0)) {
    Refuse(field, rtl::Trim(std::string(text)),
           "an amount between -922,337,203,685,477.5808 and 922,337,203,685,477.5807");
  }
  // Negates the raw integer, so the amount keeps its exact decimals without passing through
  // floating point.
  return parenthesised ? rtl::Currency::FromRaw(-value.Raw()) : value;
}

// Gives an empty string when there are no conflicts, otherwise a heading and one line for each
// grave.
std::string GraveMassEditConflictReport(const GraveMassEditResult& result,
                                        const std::function<std::string(std::size_t)>& location) {
  if (result.conflicts.empty()) return {};
  std::string report =
      "These graves were changed or deleted by another user after they were listed for review "
      "and were left as they are:";
  for (const GraveMassEditConflict& conflict : result.conflicts) {
    // The location function is optional; without it, or when it returns nothing, the conflict's
    // own key names the grave.
    const std::string where = location ? location(conflict.index) : std::string();
    report += "\n" + (where.empty() ? conflict.error.Key() : where) + ": ";
    // Deletion is tested first, then a known last editor; with neither, the line says only that
    // the grave changed. The format "ddddd t" gives the short date and the short time.
    if (conflict.error.RowDeleted()) {
      report += "deleted";
    } else if (const auto& last = conflict.error.LastEdited()) {
      report += "changed by " + last->user + " at " + rtl::FormatDateTime("ddddd t", last->date);
    } else {
      report += "changed";
    }
  }
  return report;
}

}  // namespace cem
