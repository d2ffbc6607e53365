/*
 * Tests running stored procedures by name. TIBStoredProc learns the parameters from the database,
 * takes inputs and returns outputs through ParamByName, and builds the statement text itself. The
 * fixture adds a counter table and a procedure that reserves a range of ids from it.
 */
#include "commons/ibx/IBStoredProc.h"

#include <gtest/gtest.h>

#include "commons/ibx/IBErrors.h"
#include "commons/ibx/IBTestDatabase.h"

namespace ibx {
namespace {

class IBStoredProcTest : public testing::IBDatabaseFixture {
 protected:
  void SetUp() override {
    IBDatabaseFixture::SetUp();
    // The procedure returns the counter's value from before the update. A null how_many reserves
    // nothing and puts none in the note, so a null input can be told from a number.
    Exec({"create table counters (code varchar(10), next_id integer)",
          "insert into counters values ('A', 100)",
          "create procedure new_id (cem_code varchar(10), how_many integer)"
          " returns (first_new_id integer, note varchar(40)) as begin"
          "  select next_id from counters where code = :cem_code into :first_new_id;"
          "  update counters set next_id = next_id + coalesce(:how_many, 0) where code = :cem_code;"
          "  note = 'reserved ' || coalesce(:how_many, 'none');"
          " end",
          "create procedure no_params as begin end"});
  }
};

TEST_F(IBStoredProcTest, RunsWithInputsByNameAndReadsOutputs) {
  TIBStoredProc proc(&db_);
  proc.SetStoredProcName("new_id");
  proc.ParamByName("CEM_CODE").SetAsString("A");
  proc.ParamByName("how_many").SetAsInteger(5);
  proc.ExecProc();
  EXPECT_EQ(proc.ParamByName("FIRST_NEW_ID").AsInteger(), 100);
  EXPECT_EQ(proc.ParamByName("note").AsString(), "reserved 5");
  // Only the two inputs get placeholders, although the outputs are reached through the same
  // parameter lookup.
  EXPECT_EQ(proc.StatementText(), "EXECUTE PROCEDURE NEW_ID (?, ?)");
  EXPECT_EQ(proc.InputCount(), 2);

  // The first run moved the counter from 100 to 105. A null adds 0, so this run returns 105 and
  // leaves it there.
  proc.ParamByName("how_many").Clear();
  proc.ExecProc();
  EXPECT_EQ(proc.ParamByName("FIRST_NEW_ID").AsInteger(), 105);
  EXPECT_EQ(proc.ParamByName("note").AsString(), "reserved none");
  default_transaction_.Commit();
  EXPECT_EQ(Scalar("select next_id from counters"), "105");
}

TEST_F(IBStoredProcTest, ProcedureWithoutParametersAndUnknownNames) {
  TIBStoredProc proc(&db_);
  proc.SetStoredProcName("NO_PARAMS");
  proc.ExecProc();
  EXPECT_EQ(proc.Params().Count(), 0);
  EXPECT_EQ(proc.StatementText(), "EXECUTE PROCEDURE NO_PARAMS");
  proc.SetStoredProcName("missing_proc");
  EXPECT_THROW(proc.ExecProc(), EIBClientError);
  proc.SetStoredProcName("new_id");
  // No ExecProc comes first: the lookup of a parameter name is enough to find that it is unknown.
  EXPECT_THROW(proc.ParamByName("NO_SUCH"), EIBClientError);
}

}  // namespace
}  // namespace ibx
