// What a row added to a table's working cache holds, table by table: the
// first temporary key where the key is generated, the defaults of its columns
// (every column the case does not name holds the zero value of its kind, the
// columns stamped with the time and the user aside), the lines Validate gives
// for it in column order, and the flag columns that accept only the
// lower-case "n" and "y".
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/CembrltpModels.h"
#include "cem/ddl/CemcvtpModels.h"
#include "cem/ddl/CemethbgModels.h"
#include "cem/ddl/CemfaithModels.h"
#include "cem/ddl/CemfnrlModels.h"
#include "cem/ddl/CemimageModels.h"
#include "cem/ddl/CemimgspModels.h"
#include "cem/ddl/CemmapModels.h"
#include "cem/ddl/CemmemcoModels.h"
#include "cem/ddl/CemmtypeModels.h"
#include "cem/ddl/CemoccModels.h"
#include "cem/ddl/CempcareModels.h"
#include "cem/ddl/CemplotModels.h"
#include "cem/ddl/CempplanModels.h"
#include "cem/ddl/CemqvimgModels.h"
#include "cem/ddl/CemsalesModels.h"
#include "cem/ddl/CemsbrchModels.h"
#include "cem/ddl/CemstatModels.h"
#include "cem/ddl/CemstypeModels.h"
#include "cem/ddl/DdlTestSupport.h"
#include "cem/ddl/QvCaretakersModels.h"
#include "cem/ddl/QvCauseOfDeathCodesModels.h"
#include "cem/ddl/QvContactRolesModels.h"
#include "cem/ddl/QvContactServiceItemsModels.h"
#include "cem/ddl/QvContactsContactsModels.h"
#include "cem/ddl/QvContactsDeedsModels.h"
#include "cem/ddl/QvContactsModels.h"
#include "cem/ddl/QvContactsOccupantsModels.h"
#include "cem/ddl/QvEsriShapeFilesModels.h"
#include "cem/ddl/QvGisGeoIdsModels.h"
#include "cem/ddl/QvMapCemeteryLayersModels.h"
#include "cem/ddl/QvMapCemeteryModels.h"
#include "cem/ddl/QvMapLayersModels.h"
#include "cem/ddl/QvMapPlotGeoidsModels.h"
#include "cem/ddl/QvMapsModels.h"
#include "cem/ddl/QvNotesModels.h"
#include "cem/ddl/QvOccupantLinksModels.h"
#include "cem/ddl/QvPlotReservedContactsModels.h"
#include "cem/ddl/QvRelationshipsModels.h"
#include "cem/ddl/QvRolesModels.h"
#include "cem/ddl/QvServiceErasModels.h"
#include "cem/ddl/QvServiceItemsModels.h"
#include "cem/ddl/QvSextonsModels.h"
#include "cem/ddl/StoreDatabaseTest.h"
#include "cem/ddl/SyEvtEntriesModels.h"
#include "commons/ddl/TableModel.h"
#include "commons/ddl/TableModels.h"
#include "commons/ddl/ZinBlankDate.h"
#include "rtl/DateTime.h"
#include "rtl/StringList.h"

namespace cem::new_row_defaults_test {
namespace {

using Defaults = std::vector<std::pair<std::string_view, ColumnValue>>;

// One table: whether Add gives the table's first temporary key, the columns
// whose new value is not the zero value of their kind (the stamps and users
// aside), the lines Validate gives for the new row, the flag columns that
// refuse "Y" and "N", and the columns that take the time of Add and the
// store's user.
struct NewRowCase {
  // A pointer to the table's descriptor, which supplies the columns, their kinds and properties,
  // and the index of the generated key. The case holds only what the descriptor does not tell
  // about a new row.
  const TableDescriptor* table;
  // When true, the generated key column must hold -1. When false, the key gets no special
  // treatment and must hold the zero value of its kind like other columns, as for
  // QV_MAP_CEMETERY's counterpart CEMMAP, whose rows start with key 0.
  bool temporary_key;
  // Pairs of database column name and value, in no required order. Names must match the
  // descriptor's spelling exactly, because a name that matches no column is never looked up. A
  // column listed under stamps or users is checked there, and an entry for it here would not be
  // read.
  Defaults defaults;
  // The complete text of Validate's lines, in column order. A column can have a default and still
  // be reported: CEMPLOT's LONGITUDE starts as NullString, and Validate gives a not-blank line for
  // Longitude. An empty list means that the new row must pass Validate, as for QV_CONTACT_ROLES.
  Lines validate_lines;
  // Database column names, not property names. The test sets these columns to "Y", "N" and then
  // "y"; with an empty list that part of the test does nothing.
  Lines lower_case_flags;
  // Cases that end after the flags get this default. A table without the column is not affected,
  // since the test starts from the table's own columns. CEMOCC passes an empty list instead, so
  // its date columns are compared with their ordinary defaults.
  std::vector<std::string_view> stamps = {"LASTEDITDATE"};
  // Works like stamps, for the columns that hold the user's name. CEMOCC leaves this default in
  // place although it empties stamps, while QV_NOTES and the event log name their own columns in
  // both lists.
  std::vector<std::string_view> users = {"LASTEDITUSER"};
};

// GoogleTest calls this when it describes a parameter. Without it a failing case would be shown as
// raw bytes, which do not tell which table is meant.
void PrintTo(const NewRowCase& c, std::ostream* os) { *os << c.table->name; }

// The lines in order; long lists are given in parts, so that they stay compact.
template <class... More>
Lines Joined(Lines first, const More&... more) {
  (first.insert(first.end(), more.begin(), more.end()), ...);
  // The fold above appends the further lists from left to right, so the parts must be given in
  // column order. The first list was taken by value, and the caller's own list stays as it was.
  return first;
}

// Joins two lists of defaults. Cases with more groups nest the calls: CEMPLOT joins its zero
// levels with its flags, then with its blank dates, then with the single values that fit no group.
Defaults Concat(Defaults first, const Defaults& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Logical columns, "N" when new.
Defaults NoFlags(std::initializer_list<std::string_view> columns) {
  // These flags hold an upper-case "N", unlike the columns that start with a lower-case "n". The
  // comparison is exact, so the two must not be mixed: in CEMPLOT, RECORDINCOMPLETE starts as "N"
  // but ATTACHMENTS_YN as "n".
  Defaults flags;
  for (std::string_view c : columns) flags.emplace_back(c, ColumnValue(std::string("N")));
  return flags;
}

// For date columns that start as NullDateTime rather than as the zero value of their kind.
// CEMFAITH's DATEESTABLISHED is not built with this helper, because its expected value comes from
// the global blank date.
Defaults BlankDates(std::initializer_list<std::string_view> columns) {
  Defaults dates;
  for (std::string_view c : columns) dates.emplace_back(c, ColumnValue(NullDateTime));
  return dates;
}

// Levels 2 to 5 of a grave address, unused.
Defaults ZeroLevels() {
  // Level 1 is left out because it starts as empty text, which is why the cases that use this list
  // also expect a not-blank line for Level1. CEMOCC keeps its levels in columns named
  // CEMOCCLEVEL2_DN and so on, so its case spells them out.
  return {{"LEVEL2", kZeroLevel},
          {"LEVEL3", kZeroLevel},
          {"LEVEL4", kZeroLevel},
          {"LEVEL5", kZeroLevel}};
}

// Made on first use, so that the blank date is read from its holder.
const std::vector<NewRowCase>& NewRowCases() {
  // A case reads as table, temporary key, defaults, Validate's lines and flags, with stamps and
  // users at the end where they differ from the usual. For QV_ROLES the key must be -1, ACTIVE_YN
  // and USER_ASSIGNABLE_YN "y" and SYSTEM_YN "n", and Validate must give three lines: two for the
  // blank names, then one because the empty WorkspaceType is not an allowed value. In the event
  // log the line of that sort comes first, since the lines follow the columns. When a column is
  // added to a table, its default and its line must be put in here at the matching place.
  static const std::vector<NewRowCase> cases = {
      // The grave code tables.
      {&kCemstatTable,
       true,
       {{"SELECTED_FOR_EXPORT_YN", std::string("n")},
        {"GIS_EXPORT_COLOR", std::string("FF0000")},
        {"QV_OSTREL_STATUS_CODES_ID", NullInteger},
        {"GRAVES_MUST_HAVE_OWNERYN", std::string("n")},
        {"GRAVES_CANNOT_HAVE_OWNERYN", std::string("n")}},
       BlankLines({"Statusname", "Statusdesc", "StatusnameUpper"}),
       {}},
      {&kCemmemcoTable,
       true,
       {},
       BlankLines({"Name", "Address1", "Address2", "City", "Stateprov", "Zipcode", "Contactname",
                   "Position1", "Phonenbr", "Extension", "Faxnbr", "Comments", "NameUpper"}),
       {}},
      {&kCemmtypeTable,
       true,
       {},
       BlankLines({"Memtypename", "Memtypedesc", "MemtypenameUpper"}),
       {}},
      {&kCemstypeTable,
       true,
       {},
       BlankLines({"Sitetypename", "Sitetypedesc", "SitetypenameUpper"}),
       {}},
      {&kCemsalesTable,
       true,
       {},
       BlankLines({"Salesagentname", "Salesagentnotes", "SalesagentnameUpper"}),
       {}},
      {&kCempcareTable,
       true,
       {},
       BlankLines({"Perpetualcarename", "Perpetualcaredescription", "PerpetualcarenameUpper"}),
       {}},
      {&kCempplanTable,
       true,
       {},
       BlankLines({"Purchaseplanname", "Purchaseplandescription", "PurchaseplannameUpper"}),
       {}},
      // The occupant code tables.
      {&kCembrltpTable,
       true,
       {},
       BlankLines({"Burialtypename", "Burialtypedescription", "BurialtypenameUpper"}),
       {}},
      {&kCemcvtpTable, true, {}, BlankLines({"Cvtypename", "Cvtypedesc", "CvtypenameUpper"}), {}},
      {&kCemethbgTable,
       true,
       {},
       BlankLines({"Ethnicbgname", "Ethnicbgdescription", "EthnicbgnameUpper"}),
       {}},
      {&kCemsbrchTable,
       true,
       {},
       BlankLines({"Servicebranchname", "Servicebranchdescription", "ServicebranchnameUpper"}),
       {}},
      {&kCemfaithTable,
       true,
       {{"DATEESTABLISHEDEST", std::string("N")},
        {"DATEESTABLISHED", zin::GlobalBlankDate().BlankDateAsDouble()}},
       BlankLines({"Name", "Address1", "Address2", "City", "Stateprov", "Zipcode", "Faith",
                   "Contactname", "Position1", "Phonenbr", "Extension", "Faxnbr", "Comments",
                   "NameUpper"}),
       {}},
      {&kCemfnrlTable,
       true,
       {},
       BlankLines({"Name", "Address1", "Address2", "City", "Stateprov", "Zipcode", "Contactname",
                   "Position1", "Phonenbr", "Extension", "Faxnbr", "Comments", "NameUpper"}),
       {}},
      {&kQvCauseOfDeathCodesTable,
       false,
       {},
       BlankLines({"CauseOfDeath", "CauseOfDeathUpper"}),
       {}},
      {&kQvServiceErasTable,
       false,
       {},
       BlankLines({"ServiceEraCode", "Description", "ServiceEraCodeUpper"}),
       {}},
      {&kQvSextonsTable, false, {}, BlankLines({"SextonCode", "SextonCodeUpper"}), {}},
      // The contact tables.
      {&kQvContactsTable,
       true,
       Concat(NoFlags({"IS_RESIDENT", "DECEASED", "BIRTH_DATE_EST", "UDD1EST", "UDD2EST", "UDD3EST",
                       "UDD4EST"}),
              BlankDates({"UDD1", "UDD2", "UDD3", "UDD4", "BIRTH_DATE"})),
       Joined(BlankLines({"LastName", "FirstName", "Address1", "Address2", "City", "State",
                          "Zipcode", "Phone", "Extension", "Fax", "Email", "Ssn", "Uda1", "Uda2",
                          "Uda3", "Uda4", "Udn1"}),
              BlankLines({"Udn2", "Udn3", "Udn4", "MobilePhone", "Suffix", "LastNameUpper",
                          "FirstNameUpper", "Address1Upper", "Address2Upper", "CityUpper",
                          "StateUpper", "ZipcodeUpper", "SuffixUpper", "Formername",
                          "FormernameUpper", "Title", "TitleUpper"}),
              BlankLines({"RolesDescr", "MothersMaidenName", "MothersMother", "MothersFather",
                          "FathersName", "FathersMother", "FathersFather", "Spouse", "Children",
                          "Siblings", "Relatives", "CertificatenbrsDn", "CertificatenbrsUpperDn",
                          "EmailUpper", "GenealogyNotes"})),
       {}},
      {&kQvContactsDeedsTable,
       false,
       Concat(NoFlags({"ISOWNER", "PAYMENT_DATE_EST"}), BlankDates({"PAYMENT_DATE"})),
       BlankLines({"Deedcemcode", "Deednbr", "OriginalOwner", "RelationToOwner"}),
       {}},
      {&kQvContactsOccupantsTable, false, {}, BlankLines({"Occcemcode"}), {}},
      {&kQvContactsContactsTable,
       false,
       NoFlags({"ISINFORMANT", "ISPRIMARYINFORMANT"}),
       BlankLines({"RelationshipCode"}),
       {}},
      {&kQvRelationshipsTable,
       false,
       {},
       BlankLines({"RelationshipCode", "RelationshipCodeUpper"}),
       {}},
      {&kQvCaretakersTable,
       true,
       {},
       BlankLines({"Occcemcode", "Relationshiptooccupant", "Relationshiptoowner"}),
       {}},
      {&kQvRolesTable,
       true,
       {{"ACTIVE_YN", std::string("y")},
        {"SYSTEM_YN", std::string("n")},
        {"USER_ASSIGNABLE_YN", std::string("y")}},
       Joined(BlankLines({"RoleName", "RoleNameUpper"}),
              Lines{"'' is not in the list of allowed WorkspaceType values."}),
       {}},
      {&kQvContactRolesTable, true, {{"AUTO_ASSIGNED_YN", std::string("n")}}, {}, {}},
      {&kQvPlotReservedContactsTable, true, ZeroLevels(), BlankLines({"Level1"}), {}},
      {&kQvServiceItemsTable,
       true,
       {{"ACTIVE_YN", std::string("y")}, {"GRAVE_ADDRESS_REQUIRED_YN", std::string("n")}},
       BlankLines({"ServiceName", "ServiceDescription", "ServiceNameUpper"}),
       {}},
      {&kQvContactServiceItemsTable,
       true,
       Concat(Concat(Concat(ZeroLevels(),
                            {{"ACTIVE_YN", std::string("y")}, {"PAID_YN", std::string("n")}}),
                     NoFlags({"UDD1EST", "UDD2EST", "UDD3EST", "UDD4EST"})),
              BlankDates({"UDD1", "UDD2", "UDD3", "UDD4"})),
       BlankLines(
           {"Level1", "Comment", "Uda1", "Uda2", "Uda3", "Uda4", "Udn1", "Udn2", "Udn3", "Udn4"}),
       {}},
      // The map, geo-id and image tables.
      {&kCemqvimgTable,
       false,
       {},
       BlankLines({"Imgcemcode", "Imgtitle", "Imgcaption", "Imgfilename"}),
       {}},
      {&kCemimageTable,
       false,
       {{"WEB_PUBLISHINGYN", std::string("n")}},
       BlankLines({"Imgcemcode", "Imgtitle", "Imgcaption", "Imgfilename", "NewImgtitle"}),
       {"WEB_PUBLISHINGYN"}},
      {&kCemimgspTable, true, {}, BlankLines({"Imgsearchpath"}), {}},
      {&kCemmapTable, false, {}, BlankLines({"Mapcemcode", "Maptitle", "Mapfilename"}), {}},
      {&kQvEsriShapeFilesTable,
       true,
       {{"IS_GRAVE_LEVEL_YN", std::string("n")}, {"ACTIVE_YN", std::string("y")}},
       BlankLines({"FileName"}),
       {"IS_GRAVE_LEVEL_YN", "ACTIVE_YN"}},
      {&kQvGisGeoIdsTable, false, ZeroLevels(), BlankLines({"Level1"}), {}},
      {&kQvMapsTable, true, {}, BlankLines({"MapName", "FileName"}), {}},
      {&kQvMapLayersTable,
       true,
       {{"GRAVE_LEVEL_YN", std::string("n")}},
       BlankLines({"LayerName", "IdAttributeName", "L1AttributeName", "L2AttributeName",
                   "L3AttributeName", "L4AttributeName", "L5AttributeName"}),
       {"GRAVE_LEVEL_YN"}},
      {&kQvMapCemeteryTable, true, {}, BlankLines({"AuxMapfile", "CemcfCode"}), {}},
      {&kQvMapCemeteryLayersTable,
       true,
       {{"GRAVE_LEVEL_YN", std::string("n")}},
       BlankLines({"CemcfCode"}),
       {"GRAVE_LEVEL_YN"}},
      {&kQvMapPlotGeoidsTable, true, {{"CEMPLOT_PLOTID", NullInteger}}, {}, {}},
      // The graves and their occupants.
      {&kCemplotTable,
       false,
       Concat(Concat(Concat(ZeroLevels(),
                            NoFlags({"DATEOFSTATUSEST", "RECORDINCOMPLETE", "MEMDATEPLACEDEST",
                                     "UDD1EST", "UDD2EST", "UDD3EST", "UDD4EST"})),
                     BlankDates({"DATEOFSTATUS", "MEMDATEPLACED", "UDD1", "UDD2", "UDD3", "UDD4"})),
              {{"ATTACHMENTS_YN", std::string("n")},
               {"PLOT_ID", NullInteger},
               {"LONGITUDE", NullString},
               {"LATITUDE", NullString}}),
       Joined(BlankLines({"Code", "Deednbr", "Memplacedby", "Memmanufacturer", "Memmaterial",
                          "Meminscription", "Uda1", "Uda2", "Uda3", "Uda4", "Udn1", "Udn2", "Udn3",
                          "Udn4", "Level1", "CertificatenbrDn", "Careplannotes"}),
              BlankLines({"CertificatenbrUpperDn", "MemmanufacturerUpper", "MemmaterialUpper",
                          "StatusnameDn", "StatusnameUpperDn", "MaptitleDn", "SitetypenameDn",
                          "SitetypenameUpperDn", "OwnernamesDn", "OwnernamesUpperDn", "OccnamesDn",
                          "OccnamesUpperDn", "Longitude", "Latitude", "ReservedNamesDn",
                          "ReservedNamesUpperDn"})),
       {"ATTACHMENTS_YN"}},
      // An occupant is not stamped when made (the database stamps it), and its
      // level description's upper-case copy is the same text, not upper-cased.
      {&kCemoccTable,
       false,
       Concat(
           Concat(NoFlags({"OCCDOBEST", "OCCDODEST", "OCCDATEOFBURIALEST", "OCCINDEGENT",
                           "OCCRESIDENT", "OCCVETERAN", "CREMATION_DATE_EST", "UDD1EST", "UDD2EST",
                           "UDD3EST", "UDD4EST", "UDD5EST", "UDD6EST", "UDD7EST", "UDD8EST"}),
                  BlankDates({"OCCDOB", "OCCDOD", "OCCDATEOFBURIAL", "UDD1", "UDD2", "UDD3", "UDD4",
                              "CREMATION_DATE", "UDD5", "UDD6", "UDD7", "UDD8"})),
           {{"CEMOCCLEVEL2_DN", kZeroLevel},
            {"CEMOCCLEVEL3_DN", kZeroLevel},
            {"CEMOCCLEVEL4_DN", kZeroLevel},
            {"CEMOCCLEVEL5_DN", kZeroLevel},
            {"OCCLEVELDESCRIPTION", std::string("Level")},
            {"OCCLEVELDESCRIPTION_UPPER", std::string("Level")},
            {"OCCUPANT_ID", NullInteger},
            {"INTERMENT", NullString}}),
       Joined(
           BlankLines({"Occcemcode", "Occlname", "Occfname", "Occformername", "Occformeraddr1",
                       "Occformeraddr2", "Occformercity", "Occformerstate", "Occformerzipcode",
                       "Occplaceofbirth", "Occbirthstate", "Occcauseofdeath", "Occplaceofdeath",
                       "Occburialpermitnbr", "Occdeathcertnbr", "Occtranspermitnbr", "Sex"}),
           BlankLines({"Occera", "Occsexton", "Relatives", "Uda1", "Uda2", "Uda3", "Uda4", "Udn1",
                       "Udn2", "Udn3", "Udn4", "Age", "Suffix", "Uda5", "Uda6", "Uda7", "Uda8"}),
           BlankLines({"Udn5", "Udn6", "Udn7", "Udn8", "Occrelationtoowner", "Occformernamesuffix",
                       "Occmothersmaidenname", "Occmothersmother", "Occmothersfather",
                       "Occfathersname", "Occfathersmother", "Occfathersfather", "Occspouse",
                       "Occchildren", "Occsiblings", "Cemocclevel1Dn", "CemocccertificatenbrDn"}),
           BlankLines({"OcclnameUpper", "OccfnameUpper", "SuffixUpper",
                       "CemocccertificatenbrUpperDn", "OccformernameUpper", "OcccauseofdeathUpper",
                       "OccformercityUpper", "OccformerstateUpper", "OccformerzipcodeUpper",
                       "OccbirthstateUpper", "OccmothersmaidennameUpper", "OccmothersmotherUpper",
                       "OccmothersfatherUpper", "OccfathersnameUpper", "OccfathersmotherUpper",
                       "OccfathersfatherUpper", "OccspouseUpper"}),
           BlankLines({"OccchildrenUpper", "OccsiblingsUpper", "RelativesUpper", "Occtitle",
                       "OcctitleUpper", "FnrlhomenameDn", "FnrlhomenameUpperDn", "CvtypenameDn",
                       "CvtypenameUpperDn", "BurialtypenameDn", "BurialtypenameUpperDn",
                       "GenealogyNotes", "OccplaceofbirthUpper", "GenealogyNotesUpper", "Interment",
                       "IntermentUpper", "Ostrelurl"})),
       {},
       {}},
      {&kQvOccupantLinksTable, true, {}, BlankLines({"LinkCaption", "LinkUrl", "Occcemcode"}), {}},
      // The notes and the event log.
      {&kQvNotesTable,
       true,
       Concat(BlankDates({"NOTE_DATE"}), {{"PLOT_ID", NullInteger},
                                          {"OCCUPANT_ID", NullInteger},
                                          {"CONTACT_ID", NullInteger},
                                          {"QV_CATEGORY_ID", NullInteger},
                                          {"SECURE_YN", std::string("n")},
                                          {"ALERT_YN", std::string("n")},
                                          {"SYSTEM_CREATED_YN", std::string("n")}}),
       BlankLines({"Note", "NoteUpper", "CodeUpperDn"}),
       {"SECURE_YN", "ALERT_YN", "SYSTEM_CREATED_YN"},
       {"NOTE_CREATED_DATE", "LAST_EDIT_DATE"},
       {"NOTE_CREATED_USER", "LAST_EDIT_USER"}},
      // The event log draws no temporary key: its rows are written with key 0
      // and the database gives each its own.
      {&kSyEvtEntriesTable,
       false,
       {{"ENTRY_PROCESS", std::string("{00000000-0000-0000-0000-000000000000}")}},
       Joined(Lines{"'' is not in the list of allowed EntryType values."},
              BlankLines({"EntrySource", "EntryCategory", "EntrySubcategory", "EntryDescription"})),
       {},
       {"ENTRY_STAMP"},
       {"ENTRY_USER"}},
  };
  // The list is static, so the reference stays valid after the call and later calls get the same
  // list without building it again.
  return cases;
}

// GoogleTest makes a new fixture object for each table's case, so a row added for one table is not
// left in the fixture of the next.
class NewRowDefaultsTest : public StoreDatabaseTest,
                           public ::testing::WithParamInterface<NewRowCase> {};

// Works in three stages on one row: its column values as Add left them, then Validate's answer,
// then the flags. The order matters, because the last stage changes the row.
TEST_P(NewRowDefaultsTest, NewRowHoldsItsKeyAndDefaultsAndValidateNamesWhatIsMissing) {
  const NewRowCase& c = GetParam();
  TStorage& store = OpenStore();
  // The lower bound for the stamps. It must be read before Add, which sets them; read afterwards,
  // it could be later than a correct stamp.
  const rtl::TDateTime before = rtl::Now();
  // The row comes from the working cache and is examined through this plain pointer. The test
  // neither saves nor deletes it.
  TableModel* row = store.Working(*c.table)->Add();

  if (c.temporary_key) {
    // A negative index means that the descriptor names no generated key. The case would then
    // contradict its table and no column could match the key branch below, so the test stops here
    // with a clear message.
    ASSERT_GE(c.table->generated_key, 0) << "no generated key";
  }
  // Sends each column through exactly one of four checks: temporary key, stamp, user or plain
  // default. Since the loop follows the descriptor and not the case, a column that the case does
  // not mention is still checked.
  for (int i = 0; i < c.table->ColumnCount(); ++i) {
    const TableColumn& column = c.table->columns[static_cast<std::size_t>(i)];
    SCOPED_TRACE(column.name);
    const ColumnValue value = row->GetColumn(i);
    // The temporary_key test comes first so that a table whose key stays 0 falls through to the
    // plain comparison, even if its descriptor has a generated key.
    if (c.temporary_key && i == c.table->generated_key) {
      EXPECT_EQ(value, ColumnValue(std::int32_t{-1})) << "the table's first temporary key";
    } else if (std::ranges::find(c.stamps, column.name) != c.stamps.end()) {
      // A stamp cannot be predicted, so it is held between the time before Add and the time now.
      // Both bounds are inclusive because the clock may not have moved between the readings.
      // Reading the value as a double throws if the column holds another kind.
      EXPECT_GE(std::get<double>(value), before);
      EXPECT_LE(std::get<double>(value), rtl::Now());
    } else if (std::ranges::find(c.users, column.name) != c.users.end()) {
      // The name is the same for every table, since the rows are made through a store opened in
      // the same way.
      EXPECT_EQ(value, ColumnValue(std::string("SYSDBA")));
    } else {
      // Starts from the zero value for the column's kind, so a case lists just the exceptions. For
      // QV_CONTACT_ROLES, AUTO_ASSIGNED_YN becomes "n" and the other plain columns keep their zero
      // value.
      ColumnValue expected = ZeroValue(column.kind);
      for (const auto& [name, default_value] : c.defaults) {
        // The loop does not stop at a match, so if joined lists named a column twice, the later
        // entry would count.
        if (name == column.name) expected = default_value;
      }
      // Compares the kind along with the value: an integer 0 does not equal a floating-point 0 or
      // an empty text, so a default must be written in the type its column holds.
      EXPECT_EQ(value, expected);
    }
  }

  rtl::TStringList results;
  // The result and the lines must agree: Validate returns true just when the case expects no
  // lines. Checking the lines alone would miss a wrong return value.
  EXPECT_EQ(row->Validate(&results), c.validate_lines.empty());
  // Compares text, number and order of the lines at once, so a line too many fails as surely as a
  // missing one.
  EXPECT_EQ(results.ToVector(), c.validate_lines);

  // Runs on the row that was just validated, whose blank texts are still blank. The lines in
  // validate_lines therefore stay in each result below and serve as the base count.
  for (const std::string& flag : c.lower_case_flags) {
    SCOPED_TRACE(flag);
    // The case gives the database column name. The index found for it serves both to set the value
    // and to find the property name that Validate's message uses.
    const int index = c.table->IndexOf(flag);
    const std::string property(c.table->columns[static_cast<std::size_t>(index)].property);
    // Upper-case letters are valid in the columns built with NoFlags, so this shows that the flags
    // listed here follow the other convention. Both letters are tried, since a check could let one
    // of them through.
    for (const char* refused : {"Y", "N"}) {
      row->SetColumn(index, std::string(refused));
      const Lines lines = ValidateLines(*row);
      // One refused flag adds one line. QV_NOTES has three lines when new, so "Y" in SECURE_YN
      // must give four.
      EXPECT_EQ(lines.size(), c.validate_lines.size() + 1);
      // Looks for the line anywhere in the list, because its place depends on where the flag
      // stands among the columns. Together with the count above, this shows that the added line is
      // the expected one.
      EXPECT_THAT(lines,
                  ::testing::Contains("'" + std::string(refused) +
                                      "' is not in the list of allowed " + property + " values."));
    }
    // Puts the flag back to an allowed value before the next is tried. If SECURE_YN of QV_NOTES
    // kept "N", the test of ALERT_YN would find five lines instead of four.
    row->SetColumn(index, std::string("y"));
    // The list must be back to what it was for the new row, which shows that "y" is accepted and
    // that the refusal left nothing behind.
    EXPECT_EQ(ValidateLines(*row), c.validate_lines);
  }
}

// The table's name becomes the last part of the test name, so one table can be run alone with a
// filter. A table may therefore appear just once in the list, and its name may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Tables, NewRowDefaultsTest, ::testing::ValuesIn(NewRowCases()),
                         [](const auto& info) { return std::string(info.param.table->name); });

}  // namespace
}  // namespace cem::new_row_defaults_test
