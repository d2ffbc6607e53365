/*
 * Checks the null sentinels, the readers that turn a NULL column into one, and the domain names
 * against a real database schema. The sentinel test needs no database. The others share a fixture
 * that opens a connection on the test database and closes it after each test. One of them reads a
 * single constant row through both a query and a plain SQL statement, the other loads the global
 * domain catalogue from the open connection and looks the names up in it.
 */
#include "cem/ddl/CEMDomains.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "commons/ddl/ZinDaoDomains.h"
#include "commons/ibx/IBDatabase.h"
#include "commons/ibx/IBErrors.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBSQL.h"
#include "commons/ibx/IBTransaction.h"
#include "rtl/DateTime.h"
#include "support/TestDatabase.h"

namespace cem {
namespace {

TEST(CEMDomainsTest, SentinelsHaveTheirFixedValues) {
  // NullString holds one zero character, so it differs from the empty string, whose size is 0.
  ASSERT_EQ(NullString.size(), 1u);
  EXPECT_EQ(NullString[0], '\0');
  EXPECT_EQ(NullInteger, -2147483647);
  // The sentinel is one above the smallest 32-bit integer, -2147483648, so the two must not be
  // mixed up.
  EXPECT_NE(NullInteger, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(NullDateTime, -657434.0);
}

class DomainsOnFreshDatabase : public testsupport::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    database_.SetDatabaseName(DatabasePath());
    database_.Params().Add("user_name=SYSDBA");
    // transaction_ is declared after database_ and so is destroyed first; TearDown closes the
    // database while both still exist.
    database_.SetDefaultTransaction(&transaction_);
    database_.Open();
  }
  void TearDown() override {
    // The catalogue is global and would otherwise outlive the test that loaded it. This also runs
    // after tests that never loaded it.
    zin::UnloadDomainCatalogue();
    database_.Close();
    DatabaseTest::TearDown();
  }
  ibx::TIBDatabase database_;
  ibx::TIBTransaction transaction_;
};

// rdb$database has exactly one row, so the select yields one row of constants, pairing a NULL with
// a real value for each type.
constexpr const char* kNullsAndValues =
    "select cast(null as integer) as NULL_INT, -2147483647 as SENTINEL_INT, 42 as INT_VALUE,"
    " cast(null as varchar(5)) as NULL_TEXT, 'ab ' as TEXT_VALUE,"
    " cast(null as date) as NULL_DATE, date '2020-01-02' as DATE_VALUE from rdb$database";

TEST_F(DomainsOnFreshDatabase, NullableReadersGiveTheSentinelForNull) {
  ibx::TIBQuery query(&database_);
  query.SetSQLText(kNullsAndValues);
  query.Open();
  EXPECT_EQ(NullableFieldAsInteger(query, "NULL_INT"), NullInteger);
  // A stored sentinel value and a NULL cannot be told apart.
  EXPECT_EQ(NullableFieldAsInteger(query, "SENTINEL_INT"), NullInteger);
  // The lower-case name finds the column INT_VALUE, so the lookup ignores case.
  EXPECT_EQ(NullableFieldAsInteger(query, "int_value"), 42);
  EXPECT_EQ(NullableFieldAsString(query, "NULL_TEXT"), NullString);
  // The trailing blank must survive: the reader returns three characters, not "ab".
  EXPECT_EQ(NullableFieldAsString(query, "TEXT_VALUE"), "ab ");
  EXPECT_EQ(NullableFieldAsDateTime(query, "NULL_DATE"), NullDateTime);
  EXPECT_EQ(NullableFieldAsDateTime(query, "DATE_VALUE"), rtl::EncodeDate(2020, 1, 2));
  // An unknown column throws instead of passing for a NULL.
  EXPECT_THROW(NullableFieldAsInteger(query, "NO_SUCH_FIELD"), ibx::EIBClientError);

  // The same select goes through the other reader overloads, which read the first row straight
  // after ExecQuery.
  ibx::TIBSQL statement(&database_);
  statement.SetSQLText(kNullsAndValues);
  statement.ExecQuery();
  EXPECT_EQ(NullableFieldAsInteger(statement, "NULL_INT"), NullInteger);
  EXPECT_EQ(NullableFieldAsString(statement, "NULL_TEXT"), NullString);
  EXPECT_EQ(NullableFieldAsDateTime(statement, "DATE_VALUE"), rtl::EncodeDate(2020, 1, 2));
}

TEST_F(DomainsOnFreshDatabase, EveryNamedDomainIsInTheCatalogueOfTheSchema) {
  zin::LoadDomainCatalogue(database_);
  const zin::TZinDaoDomains& catalogue = zin::GlobalZinDaoDomains();
  const std::string text_domains[] = {Vx4Alpha01DomainName(),
                                      Vx4Alpha05DomainName(),
                                      Vx4Alpha06DomainName(),
                                      Vx4Alpha10DomainName(),
                                      Vx4Alpha16DomainName(),
                                      Vx4Alpha20DomainName(),
                                      Vx4Alpha36DomainName(),
                                      Vx4Alpha48DomainName(),
                                      Vx4Alpha60DomainName(),
                                      Vx4Alpha72DomainName(),
                                      QvAllDescriptionDomainName(),
                                      QvAllNamesDomainName(),
                                      QvAllSuffixDomainName(),
                                      QvAllTitleDomainName(),
                                      QvAlphaUdfsDomainName(),
                                      QvIntermentNumberDomainName(),
                                      QvLongDescrDomainName(),
                                      QvNumericUdfsDomainName(),
                                      QvOccLevelDescriptionDomainName(),
                                      QvPlotLevelDomainName(),
                                      SyAllCityDomainName(),
                                      SyEvtCategoryDomainName(),
                                      SyEvtDescriptionDomainName(),
                                      SyEvtProcessDomainName(),
                                      SyEvtSourceDomainName(),
                                      SyEvtSubcategoryDomainName(),
                                      SyEvtTypeDomainName(),
                                      SyMaxUrlDomainName()};
  for (const std::string& name : text_domains) {
    // The name is printed on failure, since the loop shares one check among all domains.
    EXPECT_GT(catalogue.GetDomainSize(name), 0) << name;
  }
  // The memo domain is a text blob: listed, with no width.
  EXPECT_NE(catalogue.FindDomain(Vx4MemoDomainName()), nullptr);
  EXPECT_EQ(catalogue.GetDomainSize(Vx4MemoDomainName()), 0);
  // The loop accepts any positive width; this pins one exact value, 10 characters.
  EXPECT_EQ(catalogue.GetDomainSize(Vx4Alpha10DomainName()), 10);
}

}  // namespace
}  // namespace cem
