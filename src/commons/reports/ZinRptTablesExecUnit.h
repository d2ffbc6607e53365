// The extra data tables of a report (detail lists, computed tables, report
// messages): each is a memory table the template binds to by its pipeline's
// user name. A query table fills itself from its SQL, whose parameters take
// the values of a master row by name (":Code" is the master's column Code);
// a memory table is filled by its executor.
//
// A query table with a master is read for every master row, so that each
// master record prints its own details: the statement is prepared once and
// run once per distinct set of parameter values (graves of one cemetery share
// the cemetery's row), and the table remembers which of its rows belong to
// which master row (DataPipeline::RecordsOf). UI thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "commons/ddl/ZinRowQuery.h"
#include "commons/reports/ZinRptMainCommonDataUnit.h"

namespace zin::reports {

class TZINRtmTable {
 public:
  enum class Kind { Query, Mem, KbMem };

  // A query table reads on a query `new_query` makes, in the query's own
  // transaction.
  TZINRtmTable(Kind kind, const std::string& user_name, const TZinMemTable* master,
               RowQueryMaker new_query);
  ~TZINRtmTable();
  TZINRtmTable(const TZINRtmTable&) = delete;
  TZINRtmTable& operator=(const TZINRtmTable&) = delete;

  Kind TableKind() const { return FKind; }
  // The pipeline's component name ("ppDB" + user name until set).
  std::string Name;
  const std::string& UserName() const { return FTable.UserName(); }
  bool SkipWhenNoRecords = false;
  // Only visible tables are offered to the template.
  bool Visible = true;
  TZinMemTable& Data() { return FTable; }
  const TZinMemTable& Data() const { return FTable; }
  const std::string& SQL() const { return FSQL; }

  // Query tables: makes the table visible and reads the rows of `sql` for
  // every row of the master, its parameters taken from that row, and links
  // the rows read to their master rows. Without a master, or with a master
  // without rows, the statement runs once with null parameters (the table
  // keeps its fields; a master without rows links no row). Errors of the SQL
  // propagate; the table is left empty then.
  void SQLAdd(const std::string& sql);

 private:
  Kind FKind;
  const TZinMemTable* FMaster;
  RowQueryMaker FNewQuery;
  TZinMemTable FTable;
  std::string FSQL;
};

class TZINRtmTables {
 public:
  // Where the query tables added from now on read; unset, their SQL raises
  // EReportError.
  RowQueryMaker NewQuery;

  TZINRtmTable& Add(const std::string& user_name, const TZinMemTable* master);
  TZINRtmTable& AddMemTable(const std::string& user_name);
  TZINRtmTable& AddKbMemTable(const std::string& user_name);
  int TableCount() const { return static_cast<int>(FTables.size()); }
  TZINRtmTable& Table(int index) { return *FTables.at(static_cast<std::size_t>(index)); }

  // The first table whose user name equals the argument, both upper-cased
  // and trimmed; EReportError "Report Table <name> not found" when none.
  TZINRtmTable& TableByUserName(const std::string& user_name);
  // Offers every visible table to the template.
  void AddVisibleTo(PipelineSet& pipelines) const;

 private:
  std::vector<std::unique_ptr<TZINRtmTable>> FTables;
};

}  // namespace zin::reports
