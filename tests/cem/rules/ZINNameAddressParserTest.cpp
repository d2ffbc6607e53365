// The name and address parser over a small rules file: full names in both
// orders, titles, suffixes, particles, business names, re-casing, and the
// address lines' street, unit, city, state, zip and country parts.
#include "cem/rules/ZINNameAddressParser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/TestDatabase.h"
#include "support/TestRows.h"

namespace cem {
namespace {

using zin::TCleanupCharCaseType;

// Rules for the fixture's parsers, as INI text. In most sections only the word before the equals
// sign matters to these tests, but [StreetTypeMappings] supplies the value that is returned:
// AVENUE=AVE turns "12 Oak Avenue" into STREETTYPE=AVE. The expected parts below rest on these
// entries, so changing a word here can change several rows at once.
constexpr const char* kRules = R"([Title]
MR=1
DR=1
MRS=1
[Suffix]
JR=1
III=1
[BusinessWords]
INC=1
FUNERAL=1
[LastNameSuffixes]
VAN=1
[ProperCase]
Mc=1
[ProperCase2]
III=1
[StreetTypeMappings]
STREET=ST
ST=ST
AVENUE=AVE
[States]
IL=1
OREGON=1
[SecUnit]
PO_BOX=1
BOX=1
N=2
NW=3
APT=APT
SUITE=STE
PMB=*PMB
)";

// A rules file in a folder of its own.
class RulesFile {
 public:
  explicit RulesFile(const std::string& text) {
    path_ = dir_.Folder() + "/nameaddr.ini";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, and the
    // text is complete before a parser loads Path().
    std::ofstream(path_) << text;
  }
  const std::string& Path() const { return path_; }

 private:
  testsupport::TestDatabase dir_;
  std::string path_;
};

class ZINNameAddressParserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    names_.LoadFromFile(file_.Path());
    addresses_.LoadFromFile(file_.Path());
  }
  // Sets the casing on each call, so one row's choice does not carry over into the next. Other
  // switches on names_, such as last name first, stay on for the rest of the test.
  std::vector<std::string> Split(const std::string& name, TCleanupCharCaseType char_case) {
    names_.SetCharacterCase(char_case);
    rtl::TStringList result;
    names_.SplitFullName(name, result);
    return result.ToVector();
  }

  // Built before SetUp runs, so the file exists when both parsers load it.
  RulesFile file_{kRules};
  TFullNameParser names_;
  TAddressParser addresses_;
};

using testsupport::Lines;

TEST_F(ZINNameAddressParserTest, FullNamesSplitIntoTheirParts) {
  struct Case {
    const char* name;
    TCleanupCharCaseType char_case;
    Lines parts;
  };
  const auto kNone = TCleanupCharCaseType::ccNone;
  // A comma puts the last name first. Without one the last word is the last name, reached after
  // known suffixes are taken off and with a particle such as "van" kept in front of it. Two titles
  // are joined with " & ", and "and" keeps both first names together. A business word or a
  // bracketed text sends the whole value to LASTNAME. Each row lists five parts in a fixed order,
  // with blanks for what is missing.
  const Case kCases[] = {
      {"Smith, John A Jr",
       TCleanupCharCaseType::ccProper,
       {"TITLE=", "FIRSTNAME=John", "MIDDLENAME=A", "LASTNAME=Smith", "SUFFIX=JR"}},
      {"John Smith Jr",
       kNone,
       {"TITLE=", "FIRSTNAME=John", "MIDDLENAME=", "LASTNAME=Smith", "SUFFIX=Jr"}},
      {"Smith", kNone, {"TITLE=", "FIRSTNAME=", "MIDDLENAME=", "LASTNAME=Smith", "SUFFIX="}},
      {"  ", kNone, {"TITLE=", "FIRSTNAME=", "MIDDLENAME=", "LASTNAME=", "SUFFIX="}},
      {"Ludwig van Beethoven",
       kNone,
       {"TITLE=", "FIRSTNAME=Ludwig", "MIDDLENAME=", "LASTNAME=van Beethoven", "SUFFIX="}},
      {"Mr Dr. John Smith",
       kNone,
       {"TITLE=Mr & Dr.", "FIRSTNAME=John", "MIDDLENAME=", "LASTNAME=Smith", "SUFFIX="}},
      {"John and Mary Smith",
       kNone,
       {"TITLE=", "FIRSTNAME=John and Mary", "MIDDLENAME=", "LASTNAME=Smith", "SUFFIX="}},
      {"John Paul Smith",
       kNone,
       {"TITLE=", "FIRSTNAME=John", "MIDDLENAME=Paul", "LASTNAME=Smith", "SUFFIX="}},
      {" Acme Funeral Inc",
       kNone,
       {"TITLE=", "FIRSTNAME=", "MIDDLENAME=", "LASTNAME=Acme Funeral Inc", "SUFFIX="}},
      {"(to be assigned)",
       TCleanupCharCaseType::ccUpper,
       {"TITLE=", "FIRSTNAME=", "MIDDLENAME=", "LASTNAME=(TO BE ASSIGNED)", "SUFFIX="}},
      {"mcdonald, mary-ann",
       TCleanupCharCaseType::ccProper,
       {"TITLE=", "FIRSTNAME=Mary-ann", "MIDDLENAME=", "LASTNAME=McDonald", "SUFFIX="}},
      {"john smith",
       TCleanupCharCaseType::ccUpper,
       {"TITLE=", "FIRSTNAME=JOHN", "MIDDLENAME=", "LASTNAME=SMITH", "SUFFIX="}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Split(c.name, c.char_case), c.parts);
  }
}

TEST_F(ZINNameAddressParserTest, AssumedLastNameFirstAndPunctuationRemoval) {
  // With no comma to tell the order, the first word is now taken as the last name: "Smith John Q."
  // gives Smith, John and Q, and the second switch drops the period after Q.
  names_.SetAssumeLastNameFirst(true);
  names_.SetRemovePunct(true);
  EXPECT_EQ(Split("Smith John Q.", TCleanupCharCaseType::ccNone),
            (Lines{"TITLE=", "FIRSTNAME=John", "MIDDLENAME=Q", "LASTNAME=Smith", "SUFFIX="}));
}

TEST_F(ZINNameAddressParserTest, ProperCaseAppliesThePrefixRules) {
  TProperCase proper;
  proper.LoadFromFile(file_.Path());
  // Covers one rule per word: the Mc prefix raises the next letter, III stays in capitals through
  // [ProperCase2], and a leading % does not stop "abc" from getting its capital. The double blank
  // shrinks to one, and the n after the apostrophe stays small under these rules.
  std::string text = "MCDONALD  o'neil III %abc mc";
  proper.ProperCase(text);
  EXPECT_EQ(text, "McDonald O'neil III %Abc Mc");
}

TEST_F(ZINNameAddressParserTest, AddressLinesSplitIntoTheirParts) {
  struct Case {
    std::vector<std::string> lines;
    Lines parts;
  };
  // The whole list is compared, so the order of the parts counts too. Street and city parts appear
  // only when found, while STATE and COUNTRY are listed even when blank, as the lone "62701"
  // shows. Nine digits become 60601-1234 and M5V2T6 becomes M5V-2T6. A line with no number or
  // street type is all STREETNAME, and a trailing empty line changes nothing.
  const Case kCases[] = {
      {{"123 N Main Street Apt 4", "Springfield IL 62701"},
       {"STREETTYPE=ST", "UNITNBR=APT 4", "STREETNBR=123", "STREETNAME=Main", "DIRECTION=N",
        "ZIPCODE=62701", "CITY=Springfield", "STATE=IL", "COUNTRY="}},
      {{"PO Box 77", "Salem Oregon 97301-1234"},
       {"POBOX=77", "ZIPCODE=97301-1234", "CITY=Salem", "STATE=OREGON", "COUNTRY="}},
      {{"62701"}, {"ZIPCODE=62701", "STATE=", "COUNTRY="}},
      {{"12 Oak Avenue", "Chicago IL 606011234", "USA"},
       {"COUNTRY=USA", "STREETTYPE=AVE", "STREETNBR=12", "STREETNAME=Oak", "ZIPCODE=60601-1234",
        "CITY=Chicago", "STATE=IL"}},
      {{"Rose Cottage", "Toronto ON M5V2T6"},
       {"STREETNAME=Rose Cottage", "ZIPCODE=M5V-2T6", "CITY=Toronto", "STATE=ON", "COUNTRY="}},
      {{"5 Elm St", "Springfield IL 62701", ""},
       {"STREETTYPE=ST", "STREETNBR=5", "STREETNAME=Elm", "ZIPCODE=62701", "CITY=Springfield",
        "STATE=IL", "COUNTRY="}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.lines.front());
    // New lists for each row keep one address's parts out of the next row's result.
    rtl::TStringList input, result;
    for (const std::string& line : c.lines) input.Add(line);
    addresses_.SetCharacterCase(TCleanupCharCaseType::ccNone);
    addresses_.SplitStrings(input, result);
    EXPECT_EQ(result.ToVector(), c.parts);
  }
}

TEST_F(ZINNameAddressParserTest, PatternsMatchTheWholeValue) {
  struct Case {
    const char *value, *pattern;
    bool match;
  };
  // A pattern is a run of counts and classes: N is a digit, A a capital letter, and a count of 0
  // means one or more. "5N" takes 62701 but neither 6270 nor 627011, which has a digit left over.
  // Quoted text is matched without regard to case. A class without a count, or an unknown class
  // such as Q, matches nothing.
  constexpr Case kCases[] = {{"62701", "5N", true},
                             {"6270", "5N", false},
                             {"627011", "5N", false},
                             {"A1B2C3", "1A1N1A1N1A1N", true},
                             {"a1b2c3", "1A1N1A1N1A1N", false},
                             {"7", "0N", true},
                             {"B", "0N", false},
                             {"", "0N", false},
                             {"B12", "1A0N", true},
                             {"IL", "2A", true},
                             {"UNIT7", "\"unit\"1N", true},
                             {"X", "A", false},
                             {"12", "2Q", false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.value) + " " + c.pattern);
    EXPECT_EQ(TAddressParser::MatchesPattern(c.value, c.pattern), c.match);
  }
  // Positions start at 1 and negative ones count from the end. The doubled blank encloses an empty
  // word, so "a b  c" holds a, b, an empty word and c: position 3 is empty and -1 is c.
  EXPECT_EQ(TAddressParser::ExtractWord("a b  c", ' ', -1), "c");
  EXPECT_EQ(TAddressParser::ExtractWord("a b  c", ' ', 3), "");
  EXPECT_EQ(TAddressParser::WordCount("", ' '), 0);
  EXPECT_EQ(addresses_.RemovePOBox("Box: 77"), " 77 ")
      << "the empty field between the blanks stays";
}

// The starter rules file shipped with the programs.
std::string ShippedRulesFile() {
  // getenv returns null when the variable is unset, and a std::string must not be built from null.
  // The fallback is relative to the working directory.
  const char* schema_dir = std::getenv("ZIN_SCHEMA_DIR");
  return std::string(schema_dir == nullptr ? "schema" : schema_dir) +
         "/../src/cem/rules/nameaddr.ini";
}

TEST(ZINNameAddressParserShippedFileTest, TheStarterWordListsParseATypicalNameAndAddress) {
  TParserINICache cache(ShippedRulesFile());
  // A missing rules file gives empty lists instead of an error, so this stops the test at a wrong
  // path before the word checks fail for a less obvious reason.
  ASSERT_GT(cache.States().Count(), 50);
  TFullNameParser names(cache);
  names.SetCharacterCase(TCleanupCharCaseType::ccProper);
  rtl::TStringList name;
  names.SplitFullName("MRS. MARY o'brien mcdonald jr.", name);
  EXPECT_EQ(name.ToVector(), (Lines{"TITLE=Mrs.", "FIRSTNAME=Mary", "MIDDLENAME=O'Brien",
                                    "LASTNAME=McDonald", "SUFFIX=JR."}));

  TAddressParser addresses(cache);
  addresses.SetCharacterCase(TCleanupCharCaseType::ccUpper);
  // Parts are looked up by name from here on, so unlike the table above this test does not depend
  // on their order.
  rtl::TStringList lines{"1200 NW Oak Avenue Suite 5", "Portland OR 97209-1234"}, address;
  addresses.SplitStrings(lines, address);
  EXPECT_EQ(address.Values("STREETNBR"), "1200");
  EXPECT_EQ(address.Values("STREETNAME"), "OAK");
  EXPECT_EQ(address.Values("STREETTYPE"), "AVE");
  EXPECT_EQ(address.Values("DIRECTION"), "NW") << "a quadrant word second in the line";
  EXPECT_EQ(address.Values("UNITNBR"), "STE 5");
  EXPECT_EQ(address.Values("CITY"), "PORTLAND");
  EXPECT_EQ(address.Values("STATE"), "OR");
  EXPECT_EQ(address.Values("ZIPCODE"), "97209-1234");
}

TEST(ZINNameAddressParserMissingFileTest, AMissingRulesFileLeavesEmptyLists) {
  TParserINICache cache("/nonexistent/nameaddr.ini");
  TFullNameParser parser(cache);
  parser.SetCharacterCase(TCleanupCharCaseType::ccNone);
  rtl::TStringList result;
  // With no lists loaded, "Jr" is an ordinary last word and so becomes the last name.
  parser.SplitFullName("Dr John Smith Jr", result);
  EXPECT_EQ(result.Values("LASTNAME"), "Jr") << "no titles or suffixes are known";
  EXPECT_EQ(cache.Titles().Count(), 0);
}

}  // namespace
}  // namespace cem
