// The parser front end: the name forms, and splitting and re-casing names
// by the options row's case rule over the shared parser set.
#include "cem/rules/QVNameAddrParserExecUnit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "cem/rules/RulesTestSupport.h"
#include "cem/rules/ZINNameAddressWrapper.h"
#include "rtl/Exceptions.h"

namespace cem {
namespace {

using X = TQVNameAddrParserExec;

TEST(QVNameAddrParserExecUnitTest, NameFormsDropBlankPartsButKeepTheLastNameComma) {
  struct Case {
    const char *first, *suffix, *last, *title, *sort_name, *mailing_name;
  };
  // The sort name runs last, title, first, suffix; the mailing name runs title, first, last,
  // suffix. The comma after the last name stays if at least one part is filled, hence "Smith," and
  // ", John", but four blanks give an empty text.
  constexpr Case kCases[] = {
      {"John", "Jr", "Smith", "Dr", "Smith, Dr John Jr", "Dr John Smith Jr"},
      {"", "", "Smith", "", "Smith,", "Smith"},
      {"", "", "", "", "", ""},
      {"John", "", "Smith", "", "Smith, John", "John Smith"},
      {"John", "", "", "", ", John", "John"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.sort_name);
    EXPECT_EQ(X::SortNameIs(c.first, c.suffix, c.last, c.title), c.sort_name);
    EXPECT_EQ(X::MailingNameIs(c.first, c.suffix, c.last, c.title), c.mailing_name);
  }
  EXPECT_EQ(X::CitySTZipIs("", "", ""), "");
  // A missing city still leaves its comma in front of the state, while a city without state and
  // zip gets none.
  EXPECT_EQ(X::CitySTZipIs("", "IL", "62701"), ", IL 62701");
  EXPECT_EQ(X::CitySTZipIs("Salem", "OR", ""), "Salem, OR");
  EXPECT_EQ(X::CitySTIs("Salem", ""), "Salem");
  EXPECT_EQ(X::FirstMiddleIs("Ann", "Marie"), "Ann Marie");
}

// Releasing first makes the test independent of its order: without it, a parser set loaded
// elsewhere in the program could let the constructor succeed.
TEST(QVNameAddrParserExecUnitTest, TheSharedSetNeedsALoadedCache) {
  ReleaseNameAdrsParsers();
  try {
    TNameAdrsParsers parsers;
    // Reached only if the constructor does not throw.
    FAIL() << "no error";
  } catch (const rtl::EAssertionFailed& e) {
    EXPECT_NE(std::string(e.what()).find("Parser filename not specified."), std::string::npos);
  }
}

class QVNameAddrParserExecUnitStoreTest : public RulesStoreTest {
 protected:
  void SetUp() override {
    RulesStoreTest::SetUp();
    const std::string path = Database().Folder() + "/nameaddr.ini";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before LoadParserINICache reads it.
    std::ofstream(path) << "[Suffix]\nJR=1\n[ProperCase]\nMc=1\n";
    // The parsers are shared by the whole program; a set left from earlier is dropped so that this
    // test's ini file is the one in use.
    ReleaseNameAdrsParsers();
    LoadParserINICache(path);
  }
  // Leaves no parser set behind for the tests that follow.
  void TearDown() override {
    ReleaseNameAdrsParsers();
    RulesStoreTest::TearDown();
  }
  // Writes the case letter to the options row by SQL. The tests call it before OpenStore, so the
  // store opens on the new rule.
  void SetCase(const char* letter) {
    Database().RunSql(std::string("update QV_OPTIONS set AUTO_CORRECT_CASE = '") + letter + "';");
  }
};

TEST_F(QVNameAddrParserExecUnitStoreTest, SplitFollowsTheOptionsCaseRule) {
  SetCase("p");
  OpenStore();
  std::string first, suffix, last, title;
  // The comma marks MCDONALD as the last name. JR is split off as a suffix listed in the ini file,
  // and the Mc entry gives "McDonald" where plain proper case would give "Mcdonald". The suffix
  // stays in capitals even under the proper case rule.
  X::SplitFullName("MCDONALD, JOHN PAUL JR", first, suffix, last, title);
  EXPECT_EQ(first, "John Paul") << "first and middle names together";
  EXPECT_EQ(last, "McDonald");
  EXPECT_EQ(suffix, "JR");
  EXPECT_EQ(title, "");
  // A single word is taken as the last name. The first name is emptied, so nothing of "John Paul"
  // from the call before remains.
  X::SplitFullName("Cher", first, suffix, last, title);
  EXPECT_EQ(first, "");
  EXPECT_EQ(last, "Cher");
}

TEST_F(QVNameAddrParserExecUnitStoreTest, CorrectNameCaseChangesNothingWithTheRuleAtNone) {
  SetCase("n");
  OpenStore();
  std::string first = "jOHN", suffix = "jr", last = "mcdonald", title = "dr";
  X::CorrectNameCase(first, suffix, last, title);
  // Joining the four parts checks them at once; even the suffix is not upper-cased under this
  // rule.
  EXPECT_EQ(first + suffix + last + title, "jOHNjrmcdonalddr");
}

TEST_F(QVNameAddrParserExecUnitStoreTest, CorrectNameCaseProperCasesNamesAndUpperCasesTheSuffix) {
  SetCase("p");
  OpenStore();
  std::string first = "jOHN", suffix = "jr", last = "mcdonald", title = "dr";
  // The parts arrive already split and are changed in place. Each follows its own pattern: proper
  // case for first name and title, the Mc entry for the last name, capitals for the suffix.
  X::CorrectNameCase(first, suffix, last, title);
  EXPECT_EQ(first, "John");
  EXPECT_EQ(suffix, "JR");
  EXPECT_EQ(last, "McDonald");
  EXPECT_EQ(title, "Dr");
}

}  // namespace
}  // namespace cem
