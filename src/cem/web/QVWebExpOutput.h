// One web export: the script QVUPDATE.WEB and the bookkeeping around it.
//
// `TQVWebExport` reads the export folder and the export-since date from the
// options row (QV_OPTIONS), writes the web update script in a fixed order
// (build line; on a full export the truncate lines; one insert section per
// exported table; the occupant-link lines; the delete lines of the rows
// deleted locally since the since date; on an incremental export the delete
// lines of the graves hidden from the web since then; the options lines; the
// timestamp line) and finally stores the server's date as the new export-since date.
// A run whose since date is the blank date 01/01/0100 is a full export.
//
// Each insert pass runs the store's SELECT text of its table (TableSql) and
// streams the rows into the script, one line per row written at once. The
// values are those of the published properties of the table's installed
// entry class (the web model classes of WebModels.h, TCEMmap for CEMMAP): a
// property that is a plain base column is written straight from the fetched
// field, read as the row object would hold it; only when a pass has another
// property is each row also loaded into one reused row object, whose getter
// gives that value. This rests on a property under a base column's own name
// giving that column's stored value: none of these classes overrides a
// column getter, and one that did would have to publish its value under
// another name. No row is cached, so memory stays flat whatever the size
// of a table; only the columns the web copy carries are read. The deletion
// passes ask the store whether a row still exists.
//
// Nothing of a run is lost, whatever stops it: the script goes to a
// temporary file in the export folder; the handled `_Del` shadow rows are
// deleted on the export's own transaction, which also stores the new since
// date. `SaveConfig` first publishes the complete script under its final
// name, then commits. An error before the script is published (or freeing
// the object before `SaveConfig`) rolls the transaction back and removes the
// temporary file, so the `_Del` rows, the since date and the earlier script
// stay as they were. A commit that fails after the script is published
// leaves the `_Del` rows and the since date too, so the next run exports the
// same changes again: the web copy takes a change twice without harm (an
// insert replaces the row of the same key, a delete repeats).
//
// The store is borrowed: it must be open (with the entry classes installed)
// and outlive the object. One thread.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cem/ddl/CemTableEngine.h"
#include "cem/web/WebExportUtils.h"
#include "rtl/DateTime.h"
#include "rtl/StringList.h"

namespace ibx {
class TIBDatabase;
class TIBField;
class TIBQuery;
class TIBTransaction;
}  // namespace ibx

namespace rtl {
class ClassInfo;
class PropInfo;
class TObject;
}  // namespace rtl

namespace cem {

class ScriptFileWriter;
class TStorage;
struct DeletePass;
struct InsertPass;

// The name of the script in the export folder.
inline constexpr std::string_view kWebExportFileName = "QVUPDATE.WEB";

class TQVWebExport {
 public:
  // Makes the lists, the export's own transaction on the store's connection
  // (one that never ends by itself) and its two queries.
  explicit TQVWebExport(TStorage& store);
  // Rolls the export's transaction back unless SaveConfig committed it and
  // removes an unpublished script file. Never throws.
  ~TQVWebExport();
  TQVWebExport(const TQVWebExport&) = delete;
  TQVWebExport& operator=(const TQVWebExport&) = delete;

  // Reads the options row and the server's date (the next since date), then
  // creates the script's temporary file (removing those of killed runs).
  // Raises Exception "Web Export Directory is blank." for a missing or blank
  // folder (also "n/a"), Exception "Unable to find directory \"<folder>\""
  // for a folder that does not exist, EInOutError when the script cannot be
  // created or an existing QVUPDATE.WEB could not be replaced at the end (a
  // folder of that name, a write-protected file, another user's file in a
  // sticky folder). Nothing is created when it raises.
  bool LoadConfig();
  // "--QVWebExp Build: a.b.c.d".
  void OutputBuildNumber();
  // The 19 truncate lines on a full export; nothing on an incremental one.
  void TruncateDatabase();
  // The insert passes, the occupant-link pass, the delete passes (removing
  // the handled `_Del` rows on the export's transaction), the deletes of the
  // graves hidden since the since date and the options lines.
  void OutputFiles();
  // "Update CemCf set LastEditDate = '<server timestamp>';".
  void UpdateCemCfLastEditDate();
  // Stores the new since date on the export's transaction, completes the
  // script, renames it to QVUPDATE.WEB, then commits. A failed rename raises
  // EInOutError with nothing committed; a failed commit raises Exception
  // saying that the script is published and the next run exports the same
  // changes again.
  void SaveConfig();

  bool IsFullExport() const;
  rtl::TDateTime ExportSinceDate() const { return FExportSinceDate; }
  // The since date LoadConfig chose for the next run and SaveConfig stores:
  // a day before the earlier of the server's date and the start day of the
  // oldest transaction that may still write, so that rows committed after
  // this run's snapshot are exported next time.
  rtl::TDateTime NewExportSinceDate() const { return FNewExportSinceDate; }
  // The export folder with its trailing delimiter once loaded.
  const std::string& WebExportPath() const { return FWebExportPath; }
  // Whether the passes have the server send every column their statements
  // select, rather than only the columns their lines carry (off by default;
  // the script is the same either way).
  void SetReadEveryColumn(bool every_column) { FReadEveryColumn = every_column; }
  // Whether the insert passes take every value through its published
  // property on a row object loaded with the row, rather than formatting the
  // base columns straight from the fetched fields (off by default; the script
  // is the same either way).
  void SetValuesThroughGetters(bool through_getters) { FValuesThroughGetters = through_getters; }

  // Fills the column list from the published properties of `web_class`
  // (date and float columns told apart by the database column types of
  // `table_text`) and returns "insert into <table_text> (<names>)".
  std::string BuildInsertHeader(std::string_view table_text, const rtl::ClassInfo& web_class);
  // The literals of `row`'s published properties that the column list
  // holds, in the row class's order, joined by ",".
  std::string BuildValueList(const rtl::TObject& row);

 private:
  // How far a LASTEDITDATE the client stamps may lie before the start of
  // the transaction that saves it.
  static constexpr double kClientStampLagDays = 1.0;

  // The since date of the next run (see NewExportSinceDate).
  rtl::TDateTime NextSinceDate();

  enum class ValueWord { kInteger, kFloat, kDate, kString, kUnknown };
  // Where a value of the plan comes from: the property's getter on the
  // loaded row object, or the fetched field of its base column, read as the
  // row object would have held it and written as the getter's value would.
  enum class ValueSource { kGetter, kText, kInteger, kCurrency, kDouble };
  struct PlanEntry {
    const rtl::PropInfo* prop = nullptr;
    ValueWord word = ValueWord::kUnknown;
    ValueSource source = ValueSource::kGetter;
    // The base column and its field in the open statement (fetched sources).
    const TableColumn* column = nullptr;
    ibx::TIBField* field = nullptr;
    // The last date written for this column and its text: dates repeat
    // (blank dates, edit days), and formatting is the costly part.
    double last_date = -1e300;
    std::string last_date_text;
  };

  void OutputInserts(const InsertPass& pass);
  // Writes one insert line per row of `sql_lines` (rows of `row_class`),
  // under the header of `web_class`.
  void OutputRows(const TableDescriptor& table, const rtl::ClassInfo& row_class,
                  std::string_view table_text, const rtl::ClassInfo& web_class,
                  const std::vector<std::string>& sql_lines);
  // One flag per column of `table`: whether the value plan reads it.
  std::vector<bool> ColumnsToRead(const TableDescriptor& table) const;
  void OutputPlotsWithMapjoins();
  void OutputQvOccupantLinks();
  void OutputDeletes(const DeletePass& pass);
  // Writes the web delete lines of `pass` (its own and its also line) for
  // one row whose web key literals `web_literals` holds in the keys' order.
  void WriteWebDeletes(const DeletePass& pass, const std::vector<std::string>& web_literals);
  // Writes the web delete lines of the rows of `table_name` that
  // "select distinct r.<key fields> <from_where>" finds (read in the insert
  // passes' snapshot), with the line forms of the table's deletion pass.
  void OutputLeavingRows(std::string_view table_name, std::string_view from_where);
  // On an incremental export: the delete lines of the graves edited since the
  // since date whose status is 0 or less, and of their deeds that no grave
  // with a status above 0 holds.
  void OutputHiddenGraves();
  void OutputOptions();
  // Writes one insert line of `row` under `header`, the base columns of
  // the plan taken from their fetched fields.
  void WriteInsertLine(const std::string& header, const rtl::TObject& row);
  // Matches the row class's published properties with the column list.
  void PlanValues(const rtl::ClassInfo& row_class);
  // Points the plan's entries that are plain base columns of `table` at
  // their fields of `query` (open on the pass's statement); `probe` is a row
  // object of the plan's class. Answers whether any entry still needs the
  // loaded row object.
  bool PlanFetchedFields(const TableDescriptor& table, ibx::TIBQuery& query,
                         const rtl::TObject& probe);
  // Appends the values of the plan, joined by ",": through the getters on
  // `row`, or from the fetched fields where planned and `fetched` is set.
  void AppendValues(const rtl::TObject& row, std::string& out, bool fetched = false);
  // The column of `table` that the published property `name` reads (letter
  // case and underscores aside), or -1.
  static int BaseColumnOf(const TableDescriptor& table, std::string_view name);
  // The literal of the fetched value of a planned base column.
  void AppendFetchedValue(PlanEntry& entry, std::string& out);
  // The literal of a date value, the entry's last one kept.
  static void AppendDateValue(PlanEntry& entry, std::string& out, double date);
  // The since date in the short date format, for the where texts' '%s'.
  std::string SinceText(std::string_view where_template) const;
  ibx::TIBQuery& RunQuery(ibx::TIBQuery& query, const std::string& sql);
  // Opens the connection the insert passes read on (see FReadDatabase).
  void OpenReadConnection();

  TStorage& FStorage;
  std::unique_ptr<ibx::TIBTransaction> FTran;
  std::unique_ptr<ibx::TIBQuery> FQuery;
  std::unique_ptr<ibx::TIBQuery> FDelQuery;
  // The insert passes read the rows on a connection of their own, in one
  // snapshot, on the character set the store's connection chooses.
  std::unique_ptr<ibx::TIBDatabase> FReadDatabase;
  std::unique_ptr<ibx::TIBTransaction> FReadTran;
  std::unique_ptr<ibx::TIBQuery> FReadQuery;
  bool FReadEveryColumn = false;
  bool FValuesThroughGetters = false;
  rtl::TStringList FFieldList;
  std::string FWebExportPath;
  std::unique_ptr<ScriptFileWriter> FWebExportFile;
  rtl::TDateTime FExportSinceDate;
  rtl::TDateTime FNewExportSinceDate = 0;
  TableModel* FCEMOption = nullptr;
  bool FIsOpen = false;
  TWebExportUtils FWebExportUtils;

  // The column list of the current pass as (name, word) and the value plan
  // of its row class, made once per pass.
  std::vector<std::pair<std::string, ValueWord>> columns_;
  const rtl::ClassInfo* plan_class_ = nullptr;
  std::vector<PlanEntry> plan_;
  // Room for a fetched text that needs converting.
  std::string text_scratch_;
};

}  // namespace cem
