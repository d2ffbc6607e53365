#include "commons/ibexpress/ZinIbxRowQuery.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBErrors.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "rtl/DateTime.h"
#include "rtl/SysUtils.h"
#include "support/TestDatabase.h"

namespace zin {
namespace {

class ZinIbxRowQueryTest : public testsupport::SharedDatabaseTest {
 protected:
  void SetUp() override {
    database_.SetDatabaseName(DatabasePath());
    database_.Open();
  }
  void TearDown() override { database_.Close(); }

  std::unique_ptr<RowQuery> NewQuery() { return DatabaseRowQueries(database_)(); }

  ibx::TIBDatabase database_;
};

TEST_F(ZinIbxRowQueryTest, ValuesComeBackAsTheReportsReadThem) {
  const std::unique_ptr<RowQuery> query = NewQuery();
  query->SetSQL(
      "select cast(7 as integer) as whole, cast(2.5 as numeric(9,2)) as scaled, "
      "cast(0.25 as double precision) as fraction, date '2024-03-05' as dated, "
      "timestamp '2024-03-05 06:00:00' as stamp, true as flag, 'text' as word, "
      "cast(null as varchar(5)) as nothing from rdb$database");
  query->StartTransaction();
  query->Open();
  ASSERT_FALSE(query->Eof());
  ASSERT_EQ(query->FieldCount(), 8);

  EXPECT_EQ(query->Value(0).VarType(), rtl::TVarType::varInt64);
  EXPECT_EQ(query->Value(0).AsInt64(), 7);
  EXPECT_EQ(query->Value(1).VarType(), rtl::TVarType::varDouble);
  EXPECT_DOUBLE_EQ(query->Value(1).AsDouble(), 2.5);
  EXPECT_DOUBLE_EQ(query->Value(2).AsDouble(), 0.25);
  EXPECT_EQ(query->Value(3).VarType(), rtl::TVarType::varDate);
  EXPECT_DOUBLE_EQ(query->Value(3).AsDateTime(), rtl::EncodeDate(2024, 3, 5));
  EXPECT_DOUBLE_EQ(query->Value(4).AsDateTime(), rtl::EncodeDate(2024, 3, 5) + 0.25);
  EXPECT_TRUE(query->Value(5).AsBoolean());
  EXPECT_EQ(query->Value(6).AsString(), "text");
  EXPECT_TRUE(query->Value(7).IsNull());
  // A null reads as the access layer's fields read it.
  EXPECT_TRUE(query->IsNull(7));
  EXPECT_EQ(query->AsString(7), "");
  EXPECT_EQ(query->AsInt64(7), 0);

  EXPECT_EQ(query->FieldIndex("Word"), 6);
  EXPECT_THROW(query->FieldIndex("missing"), ibx::EIBClientError);
  query->Next();
  EXPECT_TRUE(query->Eof());
  query->Close();
  query->Commit();
}

TEST_F(ZinIbxRowQueryTest, ParametersAreFoundByNameInAnyCase) {
  const std::unique_ptr<RowQuery> query = NewQuery();
  query->SetSQL("select cast(:Word as varchar(10)), cast(:Number as integer) from rdb$database");
  ASSERT_EQ(query->ParamCount(), 2);
  EXPECT_TRUE(rtl::SameText(query->ParamName(0), "Word"));
  EXPECT_TRUE(query->SetParamText("word", "abc"));
  EXPECT_FALSE(query->SetParamText("other", "abc"));
  EXPECT_THROW(query->SetParamTextByName("other", "abc"), ibx::EIBClientError);
  query->SetParam(1, rtl::Variant(std::int64_t{42}));
  EXPECT_EQ(query->ParamValue(0).AsString(), "abc");

  query->StartTransaction();
  query->Open();
  EXPECT_EQ(query->AsString(0), "abc");
  EXPECT_EQ(query->AsInteger(1), 42);
  query->Close();

  // Cleared parameters and an empty variant bind null.
  query->ClearParams();
  query->SetParam(1, rtl::Variant());
  EXPECT_TRUE(query->ParamValue(0).IsNull());
  query->Open();
  EXPECT_TRUE(query->IsNull(0));
  EXPECT_TRUE(query->IsNull(1));
  query->Close();
  query->Commit();
}

TEST_F(ZinIbxRowQueryTest, EachMadeQueryHasATransactionOfItsOwn) {
  const std::unique_ptr<RowQuery> first = NewQuery();
  const std::unique_ptr<RowQuery> second = NewQuery();
  first->StartTransaction();
  EXPECT_TRUE(first->InTransaction());
  EXPECT_FALSE(second->InTransaction());
  first->Rollback();
  EXPECT_FALSE(first->InTransaction());
}

TEST_F(ZinIbxRowQueryTest, ABorrowedQueryIsReadFromWhereItStands) {
  ibx::TIBTransaction transaction(&database_);
  ibx::TIBQuery query(&database_);
  query.SetTransaction(&transaction);
  query.SQL().Add(
      "select rdb$relation_name from rdb$relations where rdb$relation_name in "
      "('CEMPLOT', 'CEMOCC', 'CEMDEED') order by 1");
  transaction.StartTransaction();
  query.Open();
  query.Next();
  {
    IbxRowQuery rows(query);
    std::vector<std::string> names;
    for (; !rows.Eof(); rows.Next()) names.push_back(rtl::Trim(rows.AsString(0)));
    EXPECT_EQ(names, (std::vector<std::string>{"CEMOCC", "CEMPLOT"}));
    EXPECT_TRUE(rows.InTransaction());
  }
  // The borrowed query and its transaction outlive the view.
  EXPECT_TRUE(query.Active());
  query.Close();
  if (transaction.InTransaction()) transaction.Commit();
}

}  // namespace
}  // namespace zin
