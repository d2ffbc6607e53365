/*
 * Turns database domain names into type names and checks lookups of a domain's size by that name.
 * The first tests fill a catalogue by hand and need no server. The later ones connect to a fresh
 * database, load the process-wide catalogue from it and read it back through
 * GlobalZinDaoDomains(). That catalogue outlives a single test, so the fixture unloads it in
 * TearDown; otherwise entries would leak into tests that expect it empty.
 */
#include "commons/ddl/ZinDaoDomains.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "commons/ibx/IBDatabase.h"
#include "rtl/Exceptions.h"
#include "rtl/StringList.h"
#include "support/TestDatabase.h"

namespace zin {
namespace {

// The name is split at underscores, each part gets one capital and lower-case rest, then "T" goes
// in front and "Domain" behind: SY_ALL_CITY gives T + Sy + All + City + Domain. A blank name gives
// empty text, not "TDomain".
TEST(ZinDaoDomainsTest, DomainTypeNameCapitalisesEachPartAndTrimsThePadding) {
  struct Case {
    std::string_view catalogue_name, type_name;
  };
  constexpr Case kCases[] = {
      {"SY_ALL_CITY", "TSyAllCityDomain"},
      {"SYSUSERNAME", "TSysusernameDomain"},
      {"SY_EVT_CATEGORY", "TSyEvtCategoryDomain"},
      {"VX4_ALPHA10                    ", "TVx4Alpha10Domain"},
      {"QV_LIST_CEMPLOT_LEVEL_DESCRS_LEVEL_DESCR", "TQvListCemplotLevelDescrsLevelDescrDomain"},
      {"", ""},
      {"   ", ""},
  };
  for (const Case& c : kCases) {
    // Names the input in a failure message, as all cases share one EXPECT line.
    SCOPED_TRACE(c.catalogue_name);
    EXPECT_EQ(DomainTypeName(c.catalogue_name), c.type_name);
  }
}

// A catalogue as the database would fill it: one text, one numeric domain.
class FilledCatalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    // The second argument is the field type, the third the size that GetDomainSize answers; the
    // numeric domain below has size 0.
    catalogue_.Add(std::make_unique<TZinDaoDomain>("TSyAllCityDomain", 37, 36));
    catalogue_.Add(std::make_unique<TZinDaoDomain>("TQvMoneyDomain", 16, 0));
  }
  TZinDaoDomains catalogue_;
};

// Blanks and case are ignored for the search alone; the entry found keeps its stored spelling.
TEST_F(FilledCatalogue, LookupsIgnoreCaseAndSurroundingBlanks) {
  const TZinDaoDomain* found = catalogue_.FindDomain(" tsyallcitydomain ");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Name(), "TSyAllCityDomain");
  EXPECT_EQ(catalogue_.GetDomainSize(" tsyallcitydomain "), 36);
  EXPECT_EQ(catalogue_.DomainByName("TSYALLCITYDOMAIN").Size(), 36);
}

// The three lookups differ on a miss: 0, null or an exception. A size of 0 cannot tell an unknown
// name from a numeric domain, but FindDomain can.
TEST_F(FilledCatalogue, UnknownNamesGiveSizeZeroOrRaiseNamingTheDomain) {
  EXPECT_EQ(catalogue_.GetDomainSize("TNoSuchDomain"), 0);
  EXPECT_EQ(catalogue_.FindDomain("TNoSuchDomain"), nullptr);
  try {
    catalogue_.DomainByName(" TNoSuchDomain");
    FAIL() << "DomainByName accepted an unknown name";
  } catch (const rtl::Exception& e) {
    // The message quotes the name as passed, with its leading blank, hence the two blanks after
    // "Domain".
    EXPECT_EQ(e.Describe(), "Exception: Domain  TNoSuchDomain not found");
  }
}

TEST_F(FilledCatalogue, ClearEmptiesTheCatalogue) {
  catalogue_.Clear();
  EXPECT_EQ(catalogue_.DomainCount(), 0);
  EXPECT_EQ(catalogue_.GetDomainSize("TSyAllCityDomain"), 0);
}

TEST_F(FilledCatalogue, SaveListToFileWritesNameEqualsSizeLines) {
  const std::string file_name = ::testing::TempDir() + "ZinDaoDomainsTest.txt";
  catalogue_.SaveListToFile(file_name);
  rtl::TStringList lines;
  lines.LoadFromFile(file_name);
  // Removed before the comparison, so a failed expectation leaves no file behind.
  std::remove(file_name.c_str());
  EXPECT_EQ(lines.ToVector(),
            (std::vector<std::string>{"TSyAllCityDomain=36", "TQvMoneyDomain=0"}));
}

TEST(ZinDaoDomainsTest, ExecuteWithoutDatabaseOnlyClears) {
  TZinDaoDomains catalogue;
  catalogue.Add(std::make_unique<TZinDaoDomain>("TSyAllCityDomain", 37, 36));
  catalogue.Execute();
  EXPECT_EQ(catalogue.DomainCount(), 0);
}

TEST(ZinDaoDomainsTest, GlobalCatalogueIsEmptyUntilLoaded) {
  // The exporter's road never loads the catalogue: every size lookup gives 0.
  EXPECT_EQ(GlobalZinDaoDomains().GetDomainSize("TSyAllCityDomain"), 0);
  EXPECT_EQ(GlobalZinDaoDomains().Database(), nullptr);
}

// The global catalogue over a fresh database made from the schema.
class CatalogueOnFreshDatabase : public testsupport::DatabaseTest {
 protected:
  // Not part of SetUp, because one test must create a domain first and another needs the database
  // closed.
  void Connect() {
    database_.SetDatabaseName(DatabasePath());
    database_.Params().Add("user_name=SYSDBA");
    database_.Open();
  }
  void TearDown() override {
    // The global catalogue keeps a pointer to database_, a member that dies with the fixture, so
    // it has to let go here.
    UnloadDomainCatalogue();
    database_.Close();
    DatabaseTest::TearDown();
  }
  ibx::TIBDatabase database_;
};

TEST_F(CatalogueOnFreshDatabase, LoadListsTheSchemaDomainsByTypeNameWithTheirWidths) {
  Connect();
  LoadDomainCatalogue(database_);
  const TZinDaoDomains& catalogue = GlobalZinDaoDomains();
  const TZinDaoDomain* city = catalogue.FindDomain(" tsyallcitydomain ");
  ASSERT_NE(city, nullptr);
  EXPECT_EQ(city->Name(), "TSyAllCityDomain");
  EXPECT_EQ(city->FieldType(), 37);
  EXPECT_EQ(city->Size(), 36);
  // The grave-level packer pads to this width, so it must be characters, not bytes.
  EXPECT_EQ(catalogue.GetDomainSize("TQvPlotLevelDomain"), 13);
  EXPECT_EQ(catalogue.GetDomainSize("TVx4Alpha10Domain"), 10);
  EXPECT_EQ(catalogue.GetDomainSize("TNoSuchDomain"), 0);
  // System domains and the server's implicit column domains are left out.
  for (int i = 0; i < catalogue.DomainCount(); ++i) {
    // rfind with position 0 looks at the start of the name only; RDB$1 would have become
    // TRdb$1Domain.
    EXPECT_NE(catalogue.Domains(i).Name().rfind("TRdb$", 0), 0u) << catalogue.Domains(i).Name();
  }
}

TEST_F(CatalogueOnFreshDatabase, NumericDomainsHaveSizeZero) {
  // Must run before the load, which reads the domains present at that moment.
  Database().RunSql("create domain TEST_COUNTER integer;");
  Connect();
  LoadDomainCatalogue(database_);
  const TZinDaoDomain& counter = GlobalZinDaoDomains().DomainByName("TTestCounterDomain");
  EXPECT_EQ(counter.FieldType(), 8);
  EXPECT_EQ(counter.Size(), 0);
}

// Execute clears before it fills; without that the second run would double the count.
TEST_F(CatalogueOnFreshDatabase, ExecuteTwiceKeepsOneEntryPerDomain) {
  Connect();
  LoadDomainCatalogue(database_);
  const int count = GlobalZinDaoDomains().DomainCount();
  EXPECT_GT(count, 0);
  GlobalZinDaoDomains().Execute();
  EXPECT_EQ(GlobalZinDaoDomains().DomainCount(), count);
}

// TearDown unloads and closes once more after this, so both must bear being repeated.
TEST_F(CatalogueOnFreshDatabase, UnloadAfterDisconnectEmptiesTheCatalogue) {
  Connect();
  LoadDomainCatalogue(database_);
  database_.Close();
  UnloadDomainCatalogue();
  EXPECT_EQ(GlobalZinDaoDomains().DomainCount(), 0);
  EXPECT_EQ(GlobalZinDaoDomains().GetDomainSize("TSyAllCityDomain"), 0);
  EXPECT_EQ(GlobalZinDaoDomains().Database(), nullptr);
}

// A database that is set but closed raises, whereas Execute with no database set returns quietly.
TEST_F(CatalogueOnFreshDatabase, ExecuteOnAClosedDatabaseRaisesAndLeavesTheCatalogueEmpty) {
  TZinDaoDomains catalogue;
  catalogue.SetDatabase(&database_);
  EXPECT_THROW(catalogue.Execute(), rtl::Exception);
  EXPECT_EQ(catalogue.DomainCount(), 0);
}

}  // namespace
}  // namespace zin
