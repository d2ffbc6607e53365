// The eleven contact tables as the data store makes their rows: the
// defaults of a new row (temporary keys for the generated keys, flags, blank
// dates, thirteen-zero levels, the last-edit stamp and user) and the lines
// Validate gives for it, in column order.
#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/QvCaretakersModels.h"
#include "cem/ddl/QvContactRolesModels.h"
#include "cem/ddl/QvContactServiceItemsModels.h"
#include "cem/ddl/QvContactsContactsModels.h"
#include "cem/ddl/QvContactsDeedsModels.h"
#include "cem/ddl/QvContactsModels.h"
#include "cem/ddl/QvContactsOccupantsModels.h"
#include "cem/ddl/QvPlotReservedContactsModels.h"
#include "cem/ddl/QvRelationshipsModels.h"
#include "cem/ddl/QvRolesModels.h"
#include "cem/ddl/QvServiceItemsModels.h"
#include "cem/ddl/TracingStoreTest.h"
#include "commons/ddl/TableModel.h"
#include "commons/ddl/TableModels.h"
#include "rtl/DateTime.h"
#include "rtl/StringList.h"

namespace cem::contact_tables_test {
namespace {

using Lines = std::vector<std::string>;
using Defaults = std::vector<std::pair<std::string_view, ColumnValue>>;

// One table: whether Add gives a temporary key, the columns whose default is
// not the zero value of their type (the key, stamp and user aside), and the
// lines Validate gives for the new row.
struct NewRowCase {
  const TableDescriptor* table;
  bool generated_key;
  Defaults defaults;
  Lines validate_lines;
};

void PrintTo(const NewRowCase& c, std::ostream* os) { *os << c.table->name; }

Lines Blank(std::initializer_list<std::string_view> properties) {
  Lines lines;
  for (std::string_view p : properties) {
    lines.push_back(std::string(p) + " may not be blank. Please enter a " + std::string(p) + ".");
  }
  return lines;
}

Lines Joined(Lines first, const Lines& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

Defaults EstimateFlags(std::initializer_list<std::string_view> columns) {
  Defaults flags;
  for (std::string_view c : columns) flags.emplace_back(c, ColumnValue(std::string("N")));
  return flags;
}

Defaults BlankDates(std::initializer_list<std::string_view> columns) {
  Defaults dates;
  for (std::string_view c : columns) dates.emplace_back(c, ColumnValue(NullDateTime));
  return dates;
}

Defaults Concat(Defaults first, const Defaults& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

const NewRowCase kNewRowCases[] = {
    {&kQvContactsTable, true,
     Concat(EstimateFlags({"IS_RESIDENT", "DECEASED", "BIRTH_DATE_EST", "UDD1EST", "UDD2EST",
                           "UDD3EST", "UDD4EST"}),
            BlankDates({"UDD1", "UDD2", "UDD3", "UDD4", "BIRTH_DATE"})),
     Blank({"LastName",
            "FirstName",
            "Address1",
            "Address2",
            "City",
            "State",
            "Zipcode",
            "Phone",
            "Extension",
            "Fax",
            "Email",
            "Ssn",
            "Uda1",
            "Uda2",
            "Uda3",
            "Uda4",
            "Udn1",
            "Udn2",
            "Udn3",
            "Udn4",
            "MobilePhone",
            "Suffix",
            "LastNameUpper",
            "FirstNameUpper",
            "Address1Upper",
            "Address2Upper",
            "CityUpper",
            "StateUpper",
            "ZipcodeUpper",
            "SuffixUpper",
            "Formername",
            "FormernameUpper",
            "Title",
            "TitleUpper",
            "RolesDescr",
            "MothersMaidenName",
            "MothersMother",
            "MothersFather",
            "FathersName",
            "FathersMother",
            "FathersFather",
            "Spouse",
            "Children",
            "Siblings",
            "Relatives",
            "CertificatenbrsDn",
            "CertificatenbrsUpperDn",
            "EmailUpper",
            "GenealogyNotes"})},
    {&kQvContactsDeedsTable, false,
     Concat(EstimateFlags({"ISOWNER", "PAYMENT_DATE_EST"}), BlankDates({"PAYMENT_DATE"})),
     Blank({"Deedcemcode", "Deednbr", "OriginalOwner", "RelationToOwner"})},
    {&kQvContactsOccupantsTable, false, {}, Blank({"Occcemcode"})},
    {&kQvContactsContactsTable, false, EstimateFlags({"ISINFORMANT", "ISPRIMARYINFORMANT"}),
     Blank({"RelationshipCode"})},
    {&kQvRelationshipsTable, false, {}, Blank({"RelationshipCode", "RelationshipCodeUpper"})},
    {&kQvCaretakersTable,
     true,
     {},
     Blank({"Occcemcode", "Relationshiptooccupant", "Relationshiptoowner"})},
    {&kQvRolesTable,
     true,
     {{"ACTIVE_YN", std::string("y")},
      {"SYSTEM_YN", std::string("n")},
      {"USER_ASSIGNABLE_YN", std::string("y")}},
     Joined(Blank({"RoleName", "RoleNameUpper"}),
            {"'' is not in the list of allowed WorkspaceType values."})},
    {&kQvContactRolesTable, true, {{"AUTO_ASSIGNED_YN", std::string("n")}}, {}},
    {&kQvPlotReservedContactsTable,
     true,
     {{"LEVEL2", kZeroLevel},
      {"LEVEL3", kZeroLevel},
      {"LEVEL4", kZeroLevel},
      {"LEVEL5", kZeroLevel}},
     Blank({"Level1"})},
    {&kQvServiceItemsTable,
     true,
     {{"ACTIVE_YN", std::string("y")}, {"GRAVE_ADDRESS_REQUIRED_YN", std::string("n")}},
     Blank({"ServiceName", "ServiceDescription", "ServiceNameUpper"})},
    {&kQvContactServiceItemsTable, true,
     Concat(Concat({{"LEVEL2", kZeroLevel},
                    {"LEVEL3", kZeroLevel},
                    {"LEVEL4", kZeroLevel},
                    {"LEVEL5", kZeroLevel},
                    {"ACTIVE_YN", std::string("y")},
                    {"PAID_YN", std::string("n")}},
                   EstimateFlags({"UDD1EST", "UDD2EST", "UDD3EST", "UDD4EST"})),
            BlankDates({"UDD1", "UDD2", "UDD3", "UDD4"})),
     Blank({"Level1", "Comment", "Uda1", "Uda2", "Uda3", "Uda4", "Udn1", "Udn2", "Udn3", "Udn4"})},
};

class ContactTablesNewRowTest : public TracingStoreTest,
                                public ::testing::WithParamInterface<NewRowCase> {};

TEST_P(ContactTablesNewRowTest, NewRowHoldsTheTableDefaultsAndValidateNamesWhatIsMissing) {
  const NewRowCase& c = GetParam();
  TStorage& store = OpenStore();
  const rtl::TDateTime before = rtl::Now();
  TableModel* row = store.Working(*c.table)->Add();

  for (std::size_t i = 0; i < c.table->columns.size(); ++i) {
    const TableColumn& column = c.table->columns[i];
    SCOPED_TRACE(column.name);
    const ColumnValue value = row->GetColumn(static_cast<int>(i));
    if (i == 0 && c.generated_key) {
      EXPECT_EQ(value, ColumnValue(std::int32_t{-1})) << "the table's first temporary key";
    } else if (column.name == "LASTEDITDATE") {
      EXPECT_GE(std::get<double>(value), before);
      EXPECT_LE(std::get<double>(value), rtl::Now());
    } else if (column.name == "LASTEDITUSER") {
      EXPECT_EQ(value, ColumnValue(std::string("SYSDBA")));
    } else {
      ColumnValue expected = ZeroValue(column.kind);
      for (const auto& [name, default_value] : c.defaults) {
        if (name == column.name) expected = default_value;
      }
      EXPECT_EQ(value, expected);
    }
  }

  rtl::TStringList results;
  EXPECT_EQ(row->Validate(&results), c.validate_lines.empty());
  EXPECT_EQ(results.ToVector(), c.validate_lines);
}

INSTANTIATE_TEST_SUITE_P(Tables, ContactTablesNewRowTest, ::testing::ValuesIn(kNewRowCases),
                         [](const auto& info) { return std::string(info.param.table->stem); });

using ContactTablesTest = TracingStoreTest;

TEST_F(ContactTablesTest, FlagsAreCheckedExactlyInTheLetterCaseOfTheirDomain) {
  OpenStore();
  TQvContacts contacts(nullptr);
  TCustomQvContact* contact = contacts.Add();
  contact->SetDeceased("y");
  TQvRoles roles(nullptr);
  TCustomQvRole* role = roles.Add();
  role->SetRoleName("Owner");
  role->SetRoleNameUpper("OWNER");
  role->SetActiveYn("Y");
  role->SetWorkspaceType("u");

  rtl::TStringList results;
  contact->Validate(&results);
  EXPECT_NE(results.IndexOf("'y' is not in the list of allowed Deceased values."), -1);
  EXPECT_FALSE(role->Validate(&results));
  EXPECT_EQ(results.ToVector(), Lines{"'Y' is not in the list of allowed ActiveYn values."});
  role->SetActiveYn("y");
  role->SetWorkspaceType("O");
  role->Validate(&results);
  EXPECT_EQ(results.ToVector(), Lines{"'O' is not in the list of allowed WorkspaceType values."});
  role->SetWorkspaceType("s");
  EXPECT_TRUE(role->Validate(&results));
}

TEST_F(ContactTablesTest, NullLevelsOfAContactServiceItemCountAsBlank) {
  OpenStore();
  TQvContactServiceItems items(nullptr);
  TCustomQvContactServiceItem* item = items.Add();
  item->SetLevel1("A");
  item->SetLevel2(NullString);
  item->SetLevel3("  ");
  rtl::TStringList results;
  item->Validate(&results);
  const Lines lines = results.ToVector();
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 2), Blank({"Level2", "Level3"}));
}

TEST_F(ContactTablesTest, DatesKeepWholeDaysAndStampsKeepTheirTime) {
  OpenStore();
  TQvContacts contacts(nullptr);
  TCustomQvContact* contact = contacts.Add();
  contact->SetBirthDate(45000.75);
  contact->SetLasteditdate(45000.75);
  EXPECT_EQ(contact->GetBirthDate(), 45000.0);
  EXPECT_EQ(contact->GetLasteditdate(), 45000.75);
  TQvContactsDeeds deeds(nullptr);
  TCustomQvContactsDeed* deed = deeds.Add();
  deed->SetPaymentDate(45001.5);
  EXPECT_EQ(deed->GetPaymentDate(), 45001.0);
}

}  // namespace
}  // namespace cem::contact_tables_test
