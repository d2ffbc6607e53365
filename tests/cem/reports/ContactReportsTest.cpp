// The contact reports over a real database: the procedure SQL each builds
// from its criteria, the detail tables, the printed criteria and the shipped
// templates run to PDF.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <QProcess>
#include <QString>

#include "cem/reports/QVRptContactsExecUnit.h"
#include "cem/reports/ReportTestSupport.h"
#include "cem/search/QVNoteSearchCriteria.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "commons/ddl/ZinRowQuery.h"
#include "commons/reports/ReportPainter.h"
#include "commons/reports/ZinReportFilters.h"
#include "rtl/SysUtils.h"

namespace cem::reports {
namespace {

using namespace cem::reports::testing;

// Three contacts, two of them owners of the deed of grave OAKHILL-1-1; four
// sold service items; a note on Baker.
constexpr const char* kContactReportSeed = R"sql(
insert into CEMCF (CODE, NAME, LEVEL1NAME, LEVEL2NAME, LEVEL3NAME) values ('OAK', 'Oak Hill Cemetery', 'OAKHILL', 'Section', 'Lot');
insert into CEMDEED (DEEDCEMCODE, DEEDNBR) values ('OAK', 'D1');
insert into CEMPLOT (CODE, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, OCCIDNBR, DEEDNBR, PLOT_ID)
  values ('OAK', 'OAKHILL', '0000000000001', '0000000000002', '0000000000000', '0000000000000', 11, 'D1', 501);
insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME, ADDRESS1, CITY, STATE, ZIPCODE, LAST_NAME_UPPER, FIRST_NAME_UPPER, SUFFIX_UPPER, IS_RESIDENT, DECEASED)
  values (1, 'Adams', 'Kim', '1 Elm St', 'Salem', 'OR', '97301', 'ADAMS', 'KIM', '', 'Y', 'N');
insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME, ADDRESS1, CITY, LAST_NAME_UPPER, FIRST_NAME_UPPER, SUFFIX_UPPER, IS_RESIDENT, DECEASED)
  values (2, 'Baker', 'Lee', '2 Oak Ave', 'Troy', 'BAKER', 'LEE', '', 'Y', 'N');
insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, FIRST_NAME, CITY, LAST_NAME_UPPER, FIRST_NAME_UPPER, SUFFIX_UPPER, IS_RESIDENT, DECEASED)
  values (3, 'Cole', 'Max', 'Troy', 'COLE', 'MAX', '', 'Y', 'N');
insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, ISOWNER) values (1, 'OAK', 'D1', 'Y');
insert into QV_CONTACTS_DEEDS (CONTACT_ID, DEEDCEMCODE, DEEDNBR, ISOWNER) values (2, 'OAK', 'D1', 'Y');
insert into QV_ROLES (ROLE_ID, ROLE_NAME) values (7, 'Caretaker');
insert into QV_CONTACT_ROLES (CONTACT_ROLE_ID, CONTACT_ID, ROLE_ID) values (1, 2, 7);
insert into QV_SERVICE_ITEMS (QV_SERVICE_ITEM_ID, SERVICE_NAME, SERVICE_NAME_UPPER) values (1, 'Mowing', 'MOWING');
insert into QV_SERVICE_ITEMS (QV_SERVICE_ITEM_ID, SERVICE_NAME, SERVICE_NAME_UPPER) values (2, 'Flowers', 'FLOWERS');
insert into QV_CONTACT_SERVICE_ITEMS (QV_CONTACT_SERVICE_ID, QV_SERVICE_ITEM_ID, CONTACT_ID, LEVEL1, LEVEL2, LEVEL3, LEVEL4, LEVEL5, AMOUNT, PAID_YN, ACTIVE_YN)
  values (1, 1, 1, 'OAKHILL', '0000000000001', '0000000000002', '0000000000000', '0000000000000', 10, 'n', 'y');
insert into QV_CONTACT_SERVICE_ITEMS (QV_CONTACT_SERVICE_ID, QV_SERVICE_ITEM_ID, CONTACT_ID, AMOUNT, PAID_YN, ACTIVE_YN)
  values (2, 2, 2, 20, 'y', 'y');
insert into QV_CONTACT_SERVICE_ITEMS (QV_CONTACT_SERVICE_ID, QV_SERVICE_ITEM_ID, CONTACT_ID, AMOUNT, PAID_YN, ACTIVE_YN)
  values (3, 1, 2, 30, 'n', 'y');
insert into QV_CONTACT_SERVICE_ITEMS (QV_CONTACT_SERVICE_ID, QV_SERVICE_ITEM_ID, CONTACT_ID, AMOUNT, PAID_YN, ACTIVE_YN)
  values (4, 2, 3, 40, 'n', 'y');
insert into QV_NOTES (QV_NOTE_ID, CONTACT_ID, NOTE, NOTE_UPPER, SECURE_YN) values (1, 2, 'Fix the gate', 'FIX THE GATE', 'n');
insert into QV_NOTES (QV_NOTE_ID, CONTACT_ID, NOTE, NOTE_UPPER, SECURE_YN) values (2, 2, 'Owes fees', 'OWES FEES', 'y');
)sql";

// Records the SQL each parameter step saw and loads like a view run.
template <class Exec>
class ContactProbe : public Exec {
 public:
  using Exec::Exec;
  // One entry per call of the parameter step. A load makes two, the count query at index 0 and the
  // row query at index 1.
  std::vector<std::string> sql_seen;
  void AssignReportParameters() override {
    // Recorded before the base class fills in the parameters, with the line break at the end of
    // the SQL text trimmed so that tests can compare whole strings.
    sql_seen.push_back(rtl::TrimRight(this->qryReport()->SQL()));
    Exec::AssignReportParameters();
  }
  // Loads the data and then adds the pipeline with the printed criteria, which the tests look up
  // as "Filters". The result is that of LoadReportData alone.
  bool Load(zin::reports::PipelineSet& pipelines) {
    const bool finished = this->LoadReportData(pipelines);
    pipelines.Add(this->ReportFilters().Pipeline());
    return finished;
  }
};

// Works on its own copy, for checks where the set of rows matters and their order does not.
std::vector<std::string> ContactSorted(std::vector<std::string> values) {
  std::sort(values.begin(), values.end());
  return values;
}

// The printed criteria as "name=value" lines (the pipeline holds them as
// lines of two memos).
std::vector<std::string> ContactFilterRows(const zin::reports::PipelineSet& pipelines) {
  const zin::reports::DataPipeline& filters = *pipelines.Find("Filters");
  // Splits at CR LF and keeps empty lines, so that names and values stay in step. For "a\r\nb" it
  // takes "a" from 0 to 1, goes on at 3, takes "b" up to the end at 4 and stops with start at 6.
  const auto split = [](const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
      // When no further break is found, find gives npos, and min turns that into the end of the
      // text, so the last line is taken as well.
      const std::size_t end = std::min(text.find("\r\n", start), text.size());
      lines.push_back(text.substr(start, end - start));
      // Skips the two characters of the break. After the last line this also moves start past the
      // end, which is what ends the loop.
      start = end + 2;
    }
    return lines;
  };
  std::vector<std::string> rows;
  const std::vector<std::string> names = PipelineColumn(filters, "FieldNames");
  const std::vector<std::string> values = PipelineColumn(filters, "FieldValues");
  for (std::size_t r = 0; r < names.size(); ++r) {
    const std::vector<std::string> n = split(names[r]);
    const std::vector<std::string> v = split(values[r]);
    // Line i of the names belongs to line i of the values, so both are walked with one index and
    // the shorter list sets the end. Lines with an empty name are dropped.
    for (std::size_t i = 0; i < n.size() && i < v.size(); ++i)
      if (!n[i].empty()) rows.push_back(n[i] + "=" + v[i]);
  }
  return rows;
}

// What the address book filter dialog hands back for a test case.
using ContactCriteriaSetter = std::function<void(TContactOutputOptions&)>;

// Gives each test the seeded contacts in an open store, with no filter dialog installed and no
// right to see secured notes. The two hooks are static, so they are saved in SetUp and put back in
// TearDown.
class ContactReportsTest : public LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    previous_dialog_ = SetContactsReportDialog(nullptr);
    // Refuses the right to secured notes, so Baker's note "Owes fees" must stay out of the
    // reports.
    previous_check_ = TQVNoteSearchCriteria::SetSecuredNotesCheck([] { return false; });
    // Seeded before the store is opened, so the store finds the contacts from the start.
    Database().RunSql(kContactReportSeed);
    OpenStore();
  }
  void TearDown() override {
    // Put back before the base class tears down, because the installed dialog holds a pointer to
    // this fixture.
    SetContactsReportDialog(previous_dialog_);
    TQVNoteSearchCriteria::SetSecuredNotesCheck(previous_check_);
    LookupStoreTest::TearDown();
  }

  // Installs a dialog that answers OK with what `set` fills in, after the
  // criteria a real dialog starts from.
  void AnswerDialog(const ContactCriteriaSetter& set) {
    // The dialog is called long after this method has returned, so the lambda keeps its own copy
    // of the setter. It also records the input options it was given, for tests that check what the
    // report asked of the dialog.
    SetContactsReportDialog(
        [this, set](TContactInputOptions& input, TContactOutputOptions& output) {
          seen_input_ = input;
          output.SearchCriteria.Clear();
          output.SearchCriteria.NoteSearchCriteria()->DoContactJoin = true;
          // A case may pass no setter. The dialog then answers OK with the starting criteria
          // untouched.
          if (set) set(output);
          return true;
        });
  }

  // A template that names the pipelines given, for the tables opened only
  // when a template prints them.
  std::string TemplateNaming(const std::vector<std::string>& pipelines) {
    // Written to the test database's folder under a fixed name, so a second call in the same test
    // replaces the first file.
    const std::string file = Database().Folder() + "/contacts.rtm";
    std::ofstream out(file);
    out << "object Report: TRptReport\nend\n";
    // The executor looks for these names in the template's text to decide which detail tables to
    // open, so a bare list is enough and no real layout is needed.
    for (const std::string& name : pipelines) out << "DataPipelineName = '" << name << "'\n";
    return file;
  }

  ContactsDialog previous_dialog_;
  TQVNoteSearchCriteria::RightCheck previous_check_;
  // Holds the input of the latest dialog call. It is overwritten by each run, so check it before
  // the next report is started.
  TContactInputOptions seen_input_;
};

// Part of every expected condition here that is built from the dialog's search. It is missing when
// the dialog is skipped or a list's line supplies the condition.
const char* const kContactNoteCondition = "(qv_contacts.Contact_ID <> 0)";

TEST_F(ContactReportsTest, AddressBookProcedureTextsFollowTheDialogOrTheListLine) {
  // The cemetery range is handed to the procedure as a string literal, so the quotes around OAK
  // are doubled inside it.
  const std::string plot_join =
      " JOIN qv_contacts_for_plot('cd.DeedCemCode = ''OAK''') ON (qv_contacts.Contact_ID = "
      "qv_contacts_for_plot.Contact_ID) ";
  struct Case {
    const char* what;
    bool skip_form;
    std::vector<std::string> lines;
    ContactCriteriaSetter set;
    std::string where, join, detail, summary;
    std::vector<std::string> ids;
  };
  const std::vector<Case> cases = {
      {"no dialog", true, {}, nullptr, "qv_contacts.Contact_ID > 0", "", "N", "N", {"1", "2", "3"}},
      {"a list's line prints in detail whatever the dialog said",
       false,
       {"RTM_SQL=qv_contacts.City_Upper = 'TROY'"},
       [](TContactOutputOptions& o) { o.ShowSummary = true; },
       "qv_contacts.City_Upper = 'TROY'",
       "",
       "Y",
       "N",
       {"2", "3"}},
      {"name from the dialog, summary",
       false,
       {},
       [](TContactOutputOptions& o) {
         // Typed in lower case and expected as 'BA', since the condition compares with the
         // upper-case name column. Baker is the one match.
         o.SearchCriteria.LastName = "ba";
         o.ShowSummary = true;
       },
       std::string("qv_contacts.Contact_ID > 0 and qv_contacts.Last_Name_Upper STARTING WITH "
                   "'BA' and ") +
           kContactNoteCondition,
       "",
       "N",
       "Y",
       {"2"}},
      {"owners of the graves of a cemetery",
       false,
       {},
       [](TContactOutputOptions& o) {
         // The range goes into the join and not into the condition. Adams and Baker own deed D1 of
         // the seeded grave, and Cole owns none, so contacts 1 and 2 remain.
         o.SearchCriteria.CemRangeSQL = "cd.DeedCemCode = 'OAK'";
         o.SearchCriteria.GraveLocationType = TQVGraveLocationType::gltOwner;
         o.ShowDetail = true;
       },
       std::string("qv_contacts.Contact_ID > 0 and ") + kContactNoteCondition,
       plot_join,
       "Y",
       "N",
       {"1", "2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AnswerDialog(c.set);
    // There is no template at this path, so tables that open only when a template names them stay
    // closed.
    ContactProbe<TQVRptQvContactsExec> exec("/nowhere/contacts.rtm");
    exec.SkipFilterForm = c.skip_form;
    // A list passes its own selection as a filter line. RTM_SQL replaces the dialog's condition
    // and, as the second case shows, overrides its choice of a summary too.
    for (const std::string& line : c.lines) exec.FltList.Add(line);
    ASSERT_TRUE(exec.AssignReportProperties());
    zin::reports::PipelineSet pipelines;
    ASSERT_TRUE(exec.Load(pipelines));
    // The same parameter step serves both queries: first the count, then the rows. Both must use
    // the same five parameters, or the count would not fit the rows printed.
    EXPECT_EQ(exec.sql_seen,
              (std::vector<std::string>{
                  "Select NbrofRecords from qv_rpt_qvcontacts_exec(:CountOnlyYn, :WhereSQL, "
                  ":JoinSQL, :PrintDetail_In, :PrintSummary_In)",
                  "Select * from qv_rpt_qvcontacts_exec(:CountOnlyYn, :WhereSQL, :JoinSQL, "
                  ":PrintDetail_In, :PrintSummary_In)"}));
    EXPECT_EQ(exec.WhereSQL(), c.where);
    EXPECT_EQ(exec.JoinSQL(), c.join);
    // Comes from the count query, so this checks that it agrees with the number of rows loaded.
    EXPECT_EQ(exec.ReportRecordCount, static_cast<int>(c.ids.size()));
    const zin::reports::DataPipeline& rows = *pipelines.Find("TextPipeline");
    EXPECT_EQ(PipelineColumn(rows, "CONTACTID"), c.ids);
    EXPECT_EQ(PipelineColumn(*pipelines.Find("FilterInfo"), "PrintDetail"),
              std::vector<std::string>{c.detail});
    EXPECT_EQ(PipelineColumn(*pipelines.Find("FilterInfo"), "PrintSummary"),
              std::vector<std::string>{c.summary});
    // The procedure repeats the summary flag on every row, so the expected column holds one copy
    // per contact.
    EXPECT_EQ(PipelineColumn(rows, "PRINTSUMMARY"),
              std::vector<std::string>(c.ids.size(), c.summary));
  }
}

TEST_F(ContactReportsTest, AddressBookDialogOptionsAndCancel) {
  AnswerDialog([](TContactOutputOptions& o) {
    // The two ends of the range are separate lines in the dialog's list and are printed as one
    // criterion, "A to B".
    o.FilterList.Add("edtBeginLastName=A");
    o.FilterList.Add("edtEndLastName=B");
    o.UDFLabels.Add("UDA1=Plot size");
    // A user-defined field is printed under its label: ALPHA1 is matched to UDA1, giving "Plot
    // size:=Large". BEGINDATE1 is matched to UDD1 in the same way, even though that label is added
    // after the value.
    o.FilterList.Add("frameUDFGeneralCBALPHA1=Large");
    o.FilterList.Add("frameDateUDFGeneralBEGINDATE1=1/2/2020");
    o.UDFLabels.Add("UDD1=Visited");
    o.QVPrintNoteOptions = TQVPrintNoteOptions::pnoSummary;
  });
  ContactProbe<TQVRptQvContactsExec> exec("/nowhere/contacts.rtm");
  // The options are one string of words joined by &. The two SHOW words switch on the matching
  // parts of the dialog, and the order tab, which is not asked for, stays off.
  exec.SetOtherOpt("CONTACTS&SHOWPRINTBY&SHOWPRINTNOTEOPTIONS");
  ASSERT_TRUE(exec.AssignReportProperties());
  EXPECT_TRUE(seen_input_.ShowPrintBy);
  EXPECT_TRUE(seen_input_.ShowPrintNoteOptions);
  EXPECT_FALSE(seen_input_.ShowOrderByTab);
  EXPECT_TRUE(seen_input_.IsReport);
  zin::reports::PipelineSet pipelines;
  ASSERT_TRUE(exec.Load(pipelines));
  // The dialog chose no order, so this is the report's own default, with the contact id last to
  // settle equal names.
  EXPECT_EQ(exec.OrderFields, "Last_Name_Upper, First_Name_Upper, Suffix_Upper, ContactID");
  const zin::reports::DataPipeline& info = *pipelines.Find("FilterInfo");
  EXPECT_EQ(PipelineColumn(info, "PrintNoteSummary"), std::vector<std::string>{"True"});
  // Follows from the check installed in SetUp, not from anything the dialog answered.
  EXPECT_EQ(PipelineColumn(info, "CanViewSecuredNotes"), std::vector<std::string>{"False"});
  // The criteria, then the user-defined fields; a date with only a begin.
  EXPECT_EQ(ContactFilterRows(pipelines),
            (std::vector<std::string>{"Last Name Range:=A to B", "Plot size:=Large",
                                      "Visited:=1/2/2020 to "}));

  // Stands for the user pressing Cancel: AssignReportProperties reports false, and the caller must
  // not go on to load.
  SetContactsReportDialog([](TContactInputOptions&, TContactOutputOptions&) { return false; });
  ContactProbe<TQVRptQvContactsExec> cancelled("/nowhere/contacts.rtm");
  EXPECT_FALSE(cancelled.AssignReportProperties());
}

TEST_F(ContactReportsTest, AddressBookDetailTablesOpenWhenTheTemplatePrintsThem) {
  struct Case {
    const char* what;
    const char* options;
    std::vector<std::string> lines;
    ContactCriteriaSetter set;
    std::string plans_sql;
    std::vector<std::vector<std::string>> plans;  // Adams, Baker, Cole
  };
  // Adams has Mowing, Baker has both items and Cole has Flowers. The filtered cases take items
  // away from this list.
  const std::vector<std::vector<std::string>> all_plans = {
      {"Mowing"}, {"Flowers", "Mowing"}, {"Flowers"}};
  // The text without a filter. The expected strings below are compared exactly, down to the two
  // blanks left behind when filtering is asked for and there is nothing to filter by.
  const std::string plain = "Select * from qv_rpt_contact_service_items(:ContactID, null)";
  const std::vector<Case> cases = {
      {"unfiltered", "CONTACTS", {}, nullptr, plain, all_plans},
      {"filtered by the list's line",
       "CONTACTS&FILTERSPLANS",
       {"RTM_SPLANSQL=Paid_Yn = 'n'"},
       nullptr,
       plain + " where Paid_Yn = 'n'",
       {{"Mowing"}, {"Mowing"}, {"Flowers"}}},
      {"filtered by the dialog",
       "CONTACTS&FILTERSPLANS",
       {},
       [](TContactOutputOptions& o) { o.SearchCriteria.ServiceItemsList = "1"; },
       plain + " where  QV_SERVICE_ITEM_ID in ( 1) ",
       {{"Mowing"}, {"Mowing"}, {}}},
      {"nothing to filter by", "CONTACTS&FILTERSPLANS", {}, nullptr, plain + "  ", all_plans},
  };
  // The template uses the names with a pp in front, while the tables and pipelines are looked up
  // without it.
  const std::string file = TemplateNaming(
      {"ppCareTakerSites", "ppServicePlans", "ppRoles", "ppSPlanOccs", "ppSPlanOccs2"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AnswerDialog(c.set);
    ContactProbe<TQVRptQvContactsExec> exec(file);
    exec.SetOtherOpt(c.options);
    for (const std::string& line : c.lines) exec.FltList.Add(line);
    ASSERT_TRUE(exec.AssignReportProperties());
    zin::reports::PipelineSet pipelines;
    ASSERT_TRUE(exec.Load(pipelines));
    // The filter goes into the detail table's own SQL, so the list of contacts stays complete and
    // a contact without a matching item simply has no lines.
    EXPECT_EQ(exec.DetailObjects.TableByUserName("ServicePlans").SQL(), c.plans_sql);
    // Every table was read for each contact (Adams, Baker, Cole).
    using Rows = std::vector<std::string>;
    const zin::reports::DataPipeline& owners = *pipelines.Find("Owners");
    const zin::reports::DataPipeline& plans = *pipelines.Find("ServicePlans");
    const zin::reports::DataPipeline& roles = *pipelines.Find("Roles");
    // The detail pipelines keep their rows per contact, and the index is the contact's place in
    // the main rows: 0 Adams, 1 Baker, 2 Cole.
    for (std::size_t contact = 0; contact < 3; ++contact) {
      SCOPED_TRACE(contact);
      EXPECT_EQ(DetailColumn(owners, contact, "DEEDNBR"), contact < 2 ? Rows{"D1"} : Rows{});
      // With ServiceItemsList 1 Cole ends up empty, because his one item is number 2.
      EXPECT_EQ(DetailColumn(plans, contact, "SERVICE_NAME"), c.plans[contact]);
      EXPECT_EQ(DetailColumn(roles, contact, "ROLE_NAME"),
                contact == 1 ? Rows{"Caretaker"} : Rows{});
    }
  }
  // The same report without a readable template: SPlanOccs gets no SQL at all, while QvNotes is
  // prepared regardless.
  ContactProbe<TQVRptQvContactsExec> exec("/nowhere/contacts.rtm");
  exec.SkipFilterForm = true;
  exec.AssignReportProperties();
  zin::reports::PipelineSet pipelines;
  exec.Load(pipelines);
  EXPECT_TRUE(exec.DetailObjects.TableByUserName("SPlanOccs").SQL().empty());
  EXPECT_NE(exec.DetailObjects.TableByUserName("QvNotes").SQL().find("left join"),
            std::string::npos);
  // While a report is being edited the tables open even if the template does not name them, so
  // SPlanOccs now gets its SQL.
  exec.EditingReport = true;
  exec.OpenDetailTables();
  EXPECT_EQ(exec.DetailObjects.TableByUserName("SPlanOccs").SQL(),
            "Select * from QV_RPT_CEMOCCFORID_EXEC(:Code, :OccIDNbr, 'y')");
}

TEST_F(ContactReportsTest, ServiceItemsSelectByContactsItemsAndNotes) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    ContactCriteriaSetter set;
    // An empty string here means "not checked" and not "expected to be empty"; see the conditions
    // in the loop.
    std::string where, items;
    std::vector<std::string> item_ids;
  };
  const std::vector<Case> cases = {
      {"a list's line", {"RTM_SQL=Contact_ID = 2"}, nullptr, "Contact_ID = 2", "", {"2", "3"}},
      {"unpaid items from Baker to Cole",
       {},
       [](TContactOutputOptions& o) {
         // Unpaid leaves items 1, 3 and 4, and the range B to C drops Adams's item 1. Cole's item
         // stays, so the end of the range includes names that begin with C.
         o.SearchCriteria.Paid = zin::TQVYesNoAll::qvNo;
         o.SearchCriteria.BeginLastName = "B";
         o.SearchCriteria.EndLastName = "C";
       },
       "",
       " Paid_Yn = 'n'",
       {"3", "4"}},
      {"contacts with a note on the gate",
       {},
       [](TContactOutputOptions& o) { o.SearchCriteria.NoteSearchCriteria()->NoteText1 = "gate"; },
       "",
       "",
       {"2", "3"}},
      {"owners in the cemetery",
       {},
       [](TContactOutputOptions& o) {
         // Selects by who owns the contacts' graves, not by where the item was sold: Baker's items
         // 2 and 3 carry no grave and are still found.
         o.SearchCriteria.CemRangeSQL = "cd.DeedCemCode = 'OAK'";
         o.SearchCriteria.GraveLocationType = TQVGraveLocationType::gltOwner;
       },
       "",
       "",
       {"1", "2", "3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AnswerDialog(c.set);
    ContactProbe<TQVRptQvContactServiceItemsExec> exec("/nowhere/items.rtm");
    for (const std::string& line : c.lines) exec.FltList.Add(line);
    ASSERT_TRUE(exec.AssignReportProperties());
    zin::reports::PipelineSet pipelines;
    ASSERT_TRUE(exec.Load(pipelines));
    // Index 1 is the row query; the count query came before it.
    EXPECT_EQ(exec.sql_seen.at(1),
              "Select * from qv_rpt_qvcontact_sitems_exec(:CountOnlyYn, :WhereSQL, "
              ":ServiceItemSQL)");
    if (!c.where.empty()) {
      EXPECT_EQ(exec.WhereSQL(), c.where);
    }
    if (!c.items.empty()) {
      EXPECT_EQ(exec.ServiceItemSQL(), c.items);
    }
    // Sorted first, because this test is about which items are selected. The order has a test of
    // its own.
    EXPECT_EQ(ContactSorted(
                  PipelineColumn(*pipelines.Find("ContactServiceItems"), "QV_CONTACT_SERVICE_ID")),
              c.item_ids);
    // The count query must apply the same note, grave and item conditions as the row query, so the
    // two numbers have to agree.
    EXPECT_EQ(exec.ReportRecordCount, static_cast<int>(c.item_ids.size()));
  }
}

TEST_F(ContactReportsTest, ServiceItemsOrderAndPrintedCriteria) {
  AnswerDialog([](TContactOutputOptions& o) {
    // The leading blank is not printed: the criterion reads "A to " with an open end.
    o.SearchCriteria.BeginLastName = " A";
    o.SearchCriteria.Resident = true;
    o.SearchCriteria.ContactStatus = TQVContactStatus::csLiving;
    // Set on purpose without a cemetery, to show that the choice is then left out of the printed
    // criteria. The second half sets it again together with a cemetery name.
    o.SearchCriteria.GraveLocationType = TQVGraveLocationType::gltReserved;
    o.FilterList.Add("SITEMNAMES=Mowing");
    // The first is the field list the rows are sorted by, the second the caption printed for it.
    // The test checks them apart, through the order of the names and through OrderByField.
    o.OrderFields = "Service_Name_Upper";
    o.OrderByField1 = "Service Item";
  });
  ContactProbe<TQVRptQvContactServiceItemsExec> exec("/nowhere/items.rtm");
  ASSERT_TRUE(exec.AssignReportProperties());
  // Without any options this report offers the order tab, allows ordering by service plan and
  // opens the dialog on page 1.
  EXPECT_TRUE(seen_input_.ShowOrderByTab);
  EXPECT_TRUE(seen_input_.OrderByServicePlan);
  EXPECT_EQ(seen_input_.ActivePageIndexDefault, 1);
  zin::reports::PipelineSet pipelines;
  ASSERT_TRUE(exec.Load(pipelines));
  // The conditions above fit all three contacts, so all four items remain, grouped by name: items
  // 2 and 4, then 1 and 3.
  EXPECT_EQ(PipelineColumn(*pipelines.Find("ContactServiceItems"), "SERVICE_NAME"),
            (std::vector<std::string>{"Flowers", "Flowers", "Mowing", "Mowing"}));
  EXPECT_EQ(PipelineColumn(*pipelines.Find("FilterInfo"), "OrderByField"),
            std::vector<std::string>{"Service Item"});
  // No cemetery chosen: how contacts are tied to graves is not printed.
  EXPECT_EQ(ContactFilterRows(pipelines),
            (std::vector<std::string>{"Last Name Range:=A to ", "Resident:=Yes",
                                      "Contact Status:=Living", "Service Items:=Mowing"}));

  AnswerDialog([](TContactOutputOptions& o) {
    // With a cemetery named, the reserved choice is printed as a criterion of its own.
    o.FilterList.Add("GRAVECEMNAME=Oak Hill");
    o.SearchCriteria.GraveLocationType = TQVGraveLocationType::gltReserved;
  });
  ContactProbe<TQVRptQvContactServiceItemsExec> by_grave("/nowhere/items.rtm");
  // ORDERBYGRAVE fixes the order to the five grave levels, so the dialog no longer offers the
  // order tab.
  by_grave.SetOtherOpt("SITEMS&ORDERBYGRAVE&ORDERBYNAMESPLAN");
  ASSERT_TRUE(by_grave.AssignReportProperties());
  EXPECT_FALSE(seen_input_.ShowOrderByTab);
  EXPECT_FALSE(seen_input_.OrderByServicePlan);
  EXPECT_TRUE(seen_input_.OrderByNameOrSPlan);
  zin::reports::PipelineSet grave_pipelines;
  ASSERT_TRUE(by_grave.Load(grave_pipelines));
  EXPECT_EQ(by_grave.OrderFields, "Level1, Level2, Level3, Level4, Level5");
  // No caption was chosen, so the field list itself is printed as the order.
  EXPECT_EQ(PipelineColumn(*grave_pipelines.Find("FilterInfo"), "OrderByField"),
            std::vector<std::string>{"Level1, Level2, Level3, Level4, Level5"});
  EXPECT_EQ(ContactFilterRows(grave_pipelines),
            (std::vector<std::string>{"Cemeteries:=Oak Hill", "Reserved:=Yes"}));
}

TEST_F(ContactReportsTest, InvoiceBillsWhatTheDialogChose) {
  struct Case {
    const char* what;
    bool skip_form;
    ContactCriteriaSetter set;
    std::vector<std::string> item_ids;
  };
  const std::vector<Case> cases = {
      {"no dialog: every item", true, nullptr, {"1", "2", "3", "4"}},
      {"unpaid items of Baker",
       false,
       [](TContactOutputOptions& o) {
         // "Bak" finds Baker, who has items 2 and 3. Item 2 is paid, so 3 is left.
         o.SearchCriteria.LastName = "Bak";
         o.SearchCriteria.Paid = zin::TQVYesNoAll::qvNo;
       },
       {"3"}},
      {"owners in the cemetery",
       false,
       [](TContactOutputOptions& o) {
         // Adams and Baker own the deed, so their items 1, 2 and 3 are billed and Cole's item 4 is
         // not.
         o.SearchCriteria.CemRangeSQL = "cd.DeedCemCode = 'OAK'";
         o.SearchCriteria.GraveLocationType = TQVGraveLocationType::gltOwner;
       },
       {"1", "2", "3"}},
      {"Mowing for contacts with a note on the gate",
       false,
       [](TContactOutputOptions& o) {
         // Both conditions must hold: the note leads to Baker's items 2 and 3, and service item 1,
         // Mowing, keeps 3 of them.
         o.SearchCriteria.NoteSearchCriteria()->NoteText1 = "gate";
         o.SearchCriteria.ServiceItemsList = "1";
       },
       {"3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AnswerDialog(c.set);
    ContactProbe<TQVRptServiceInvoiceExec> exec("/nowhere/invoice.rtm");
    exec.SkipFilterForm = c.skip_form;
    ASSERT_TRUE(exec.AssignReportProperties());
    zin::reports::PipelineSet pipelines;
    ASSERT_TRUE(exec.Load(pipelines));
    // The invoice takes two parameters where the other reports take more: its item and contact
    // conditions have to fit into the one condition text.
    EXPECT_EQ(exec.sql_seen.at(0),
              "Select NbrofRecords from qv_rpt_service_invoice_exec(:countonlyyn, :wheresql )");
    const zin::reports::DataPipeline* rows = pipelines.Find("ServiceInvoice");
    // Stops here if the pipeline is missing, since the pointer is dereferenced on the next line.
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(ContactSorted(PipelineColumn(*rows, "QV_CONTACT_SERVICE_ID")), c.item_ids);
    EXPECT_EQ(exec.ReportRecordCount, static_cast<int>(c.item_ids.size()));
  }
  // Refers to the last case, as the dialog's input is overwritten by each run.
  EXPECT_FALSE(seen_input_.ShowPrintBy);
}

TEST_F(ContactReportsTest, DuplicatesShareNameTitleAndAddress) {
  // Contacts 10 and 11 agree in all the columns filled here. Contact 12 differs in its title
  // alone, which is enough to keep it out of the group.
  Database().RunSql(
      "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, LAST_NAME_UPPER, FIRST_NAME_UPPER, "
      "TITLE_UPPER, CITY_UPPER) values (10, 'Dunn', 'DUNN', 'AL', 'MR.', 'TROY');"
      "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, LAST_NAME_UPPER, FIRST_NAME_UPPER, "
      "TITLE_UPPER, CITY_UPPER) values (11, 'Dunn', 'DUNN', 'AL', 'MR.', 'TROY');"
      "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, LAST_NAME_UPPER, FIRST_NAME_UPPER, "
      "TITLE_UPPER, CITY_UPPER) values (12, 'Dunn', 'DUNN', 'AL', 'DR.', 'TROY');");
  // No dialog is set up for this report: SetUp removed it, and the properties are still accepted.
  ContactProbe<TQVRptDuplicateContactsExec> exec("/nowhere/dups.rtm");
  ASSERT_TRUE(exec.AssignReportProperties());
  EXPECT_FALSE(exec.EnableAutoSearch);
  zin::reports::PipelineSet pipelines;
  ASSERT_TRUE(exec.Load(pipelines));
  // Counts groups and not contacts: the two equal Dunns make one row whose DUPLICATENBR is 2.
  EXPECT_EQ(exec.ReportRecordCount, 1);
  const zin::reports::DataPipeline& rows = *pipelines.Find("DupContacts");
  EXPECT_EQ(PipelineColumn(rows, "TITLE_UPPER"), std::vector<std::string>{"MR."});
  EXPECT_EQ(PipelineColumn(rows, "DUPLICATENBR"), std::vector<std::string>{"2"});
}

// Runs a shipped template to PDF and answers its text.
std::string ContactTemplateText(const std::string& folder, const std::string& name) {
  const std::string pdf = folder + "/" + name + ".pdf";
  int views = 0;
  // Replaces the viewer for the length of the run, so the finished report is written to a PDF and
  // no window is needed. The call count shows whether the report got as far as being viewed.
  const ReportViewer previous =
      SetReportViewer([&](const zin::reports::LaidOutReport& report, bool) {
        ++views;
        zin::reports::WritePdf(report, QString::fromStdString(pdf));
      });
  // The executors must be registered before RunReport, which gets nothing but the template's path
  // and has to find the matching one itself.
  RegisterContactReportExecutors();
  RunReport(ZIN_REPORT_TEMPLATES_DIR "/standard/Contacts/" + name + ".rtm", "VIEW", nullptr, false,
            true);
  // Registering null under each name takes the executors out again, so other tests do not find
  // them.
  for (const char* executor : {"TQVRptQvContactsExec", "TQVRptQvContactServiceItemsExec",
                               "TQVRptServiceInvoiceExec", "TQVRptDuplicateContactsExec"})
    RegisterReportExecutor(executor, nullptr);
  SetReportViewer(previous);
  // Failures come back as a short text in brackets. The callers search the result for expected
  // words, so the search fails and the printed message shows the cause.
  if (views != 1) return "(not viewed)";
  QProcess text;
  // The dash sends the text to standard output, and -layout keeps the words of a printed line
  // together, which the searches for whole phrases rely on.
  text.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
  if (!text.waitForFinished(30000)) return "(pdftotext failed)";
  return text.readAllStandardOutput().toStdString();
}

TEST_F(ContactReportsTest, ShippedTemplatesPrintEveryRowTheCountFinds) {
  QProcess probe;
  probe.start("pdftotext", {"-v"});
  // Checked first, so that a missing tool is reported as such and not as missing words in every
  // report.
  ASSERT_TRUE(probe.waitForFinished(30000)) << "pdftotext (poppler-utils) is missing";
  // Names the organisation for the page heading and adds two equal contacts, without which the
  // duplicates report would have no rows.
  Database().RunSql(
      "update QV_OPTIONS set ORGANIZATION_NAME = 'Oak Hill Association';"
      "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, LAST_NAME_UPPER, FIRST_NAME_UPPER, "
      "CITY_UPPER) values (10, 'Dunn', 'DUNN', 'AL', 'TROY');"
      "insert into QV_CONTACTS (CONTACT_ID, LAST_NAME, LAST_NAME_UPPER, FIRST_NAME_UPPER, "
      "CITY_UPPER) values (11, 'Dunn', 'DUNN', 'AL', 'TROY');");
  struct Case {
    std::string name;
    // Asks the database for the total with the same selection the report uses by default, so the
    // expected number follows the seed.
    std::string count_sql;
    std::string total_caption;
    std::vector<std::string> expected;
  };
  // The amounts come from the seed: Mowing is 10 + 30 = 40.00 and all four items are 10 + 20 + 30
  // + 40 = 100.00.
  const std::vector<Case> cases = {
      {"Address Book",
       "select NbrofRecords from qv_rpt_qvcontacts_exec('y', 'qv_contacts.Contact_ID > 0', '', "
       "'N', 'N')",
       "Total contacts: ",
       {"Adams, Kim", "1 Elm St", "Salem, OR 97301", "Baker, Lee", "Cole, Max"}},
      {"Service Invoice",
       "select NbrofRecords from qv_rpt_service_invoice_exec('y', 'qv_contacts.Contact_ID > 0')",
       "Total service items: ",
       {"Flowers", "Mowing", "Kim Adams", "OAKHILL-1-2", "Total Mowing: 40.00",
        "Total amount: 100.00"}},
      {"Contact Service Items",
       "select NbrofRecords from qv_rpt_qvcontact_sitems_exec('y', 'Contact_ID > 0', '')",
       "Total service items: ",
       {"Baker, Lee", "Flowers", "OAKHILL-1-2"}},
      {"Duplicate Contacts",
       "select count(*) from (select Last_Name_Upper from qv_contacts group by "
       "Last_Name_Upper, First_Name_Upper, Address1_Upper, Address2_Upper, City_Upper, "
       "State_Upper, ZipCode_Upper, Title_Upper, Suffix_Upper having count(*) > 1)",
       "Names shared by more than one contact: ",
       {"DUNN, AL", "TROY"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string printed = ContactTemplateText(Database().Folder(), c.name);
    const std::string count = Committed(c.count_sql).at(0);
    // A count of zero would let an empty report pass the next check.
    EXPECT_NE(count, "0");
    // The total sits at the end of the report, so finding it with the right number shows that the
    // rows ran through to the last one.
    EXPECT_NE(printed.find(c.total_caption + count), std::string::npos) << count << "\n" << printed;
    for (const std::string& expected : c.expected)
      EXPECT_NE(printed.find(expected), std::string::npos) << expected << "\n" << printed;
    // Common to the four templates: the organisation in the heading, the selection and the page
    // number, which also shows that the report fits on one page.
    for (const char* expected : {"Oak Hill Association", "Selection:", "Page 1 of 1"})
      EXPECT_NE(printed.find(expected), std::string::npos) << expected << "\n" << printed;
  }
}

// Under each contact the address book lists that contact's own graves,
// service items and notes.
TEST_F(ContactReportsTest, TheShippedAddressBookPrintsEveryContactsOwnDetails) {
  const std::string printed = ContactTemplateText(Database().Folder(), "Address Book");
  struct Section {
    const char* name;
    std::vector<std::string> details;
  };
  // Listed in the order the address book prints them, because each section is cut out between its
  // own name and the next one.
  const std::vector<Section> sections = {
      {"Adams, Kim", {"Grave:", "Oak Hill Cemetery", "Mowing"}},
      {"Baker, Lee", {"Grave:", "Oak Hill Cemetery", "Flowers", "Mowing", "Fix the gate"}},
      {"Cole, Max", {"Flowers"}},
  };
  // The details whose absence is checked where a contact does not have them. "Owes fees" belongs
  // to no section: it is Baker's secured note, and the right to see it is refused.
  const std::vector<std::string> all = {"Grave:", "Mowing", "Fix the gate", "Owes fees"};
  for (std::size_t i = 0; i < sections.size(); ++i) {
    SCOPED_TRACE(sections[i].name);
    const std::size_t from = printed.find(sections[i].name);
    ASSERT_NE(from, std::string::npos) << printed;
    // The last contact has no name after it, so its section ends at the line with the total.
    const std::size_t to = i + 1 < sections.size() ? printed.find(sections[i + 1].name)
                                                   : printed.find("Total contacts");
    ASSERT_GT(to, from) << printed;
    const std::string section = printed.substr(from, to - from);
    // Exactly once, so a detail printed twice, for example by a table read again for the same
    // contact, fails as well.
    for (const std::string& detail : sections[i].details)
      EXPECT_EQ(CountOf(section, detail), 1) << detail << "\n" << section;
    for (const std::string& other : all) {
      if (std::find(sections[i].details.begin(), sections[i].details.end(), other) ==
          sections[i].details.end()) {
        EXPECT_EQ(CountOf(section, other), 0) << other << "\n" << section;
      }
    }
  }
}

}  // namespace
}  // namespace cem::reports
