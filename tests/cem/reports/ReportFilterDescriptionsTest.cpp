// The printed filter descriptions of the contacts, occupants and graves
// reports, read the way the report filters read them: by published name.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cem/reports/QVRptCemOccFilterCriteriaExecUnit.h"
#include "cem/reports/QVRptCemPlotFilterCriteriaExecUnit.h"
#include "cem/reports/QVRptContactsFilterCriteriaExecUnit.h"

namespace cem::reports {
namespace {

rtl::TStringList DescLines(std::initializer_list<std::string> lines) {
  return rtl::TStringList(lines);
}

std::string DescRead(const rtl::TObject& description, const std::string& property) {
  const rtl::PropInfo* prop = description.ClassType().FindProp(property);
  // An unknown name has to fail here by itself: many cases expect an empty text, which is also
  // what is returned, so the comparison alone would let a misspelt property through.
  if (prop == nullptr) {
    ADD_FAILURE() << "no published property " << property;
    return {};
  }
  return prop->Get(description).AsString();
}

// The non-empty criteria as "Name=text", in the order a report prints them.
std::vector<std::string> DescPrinted(const rtl::TObject& description) {
  std::vector<std::string> printed;
  // The declaration order of the published properties is the print order, so moving one in its
  // class changes the printed report.
  for (const rtl::PropInfo& prop : description.ClassType().Properties()) {
    const std::string text = prop.Get(description).AsString();
    if (!text.empty()) printed.push_back(prop.Name() + "=" + text);
  }
  return printed;
}

struct DescCase {
  const char* what;
  std::vector<std::string> lines;
  const char* property;
  const char* expected;
};

template <class Description>
void DescCheck(const std::vector<DescCase>& cases) {
  for (const DescCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh object for each case, so no criterion is left over from the one before.
    Description description;
    rtl::TStringList lines;
    for (const std::string& line : c.lines) lines.Add(line);
    description.SetFilterList(lines);
    EXPECT_EQ(DescRead(description, c.property), c.expected);
  }
}

TEST(ReportFilterDescriptionsTest, ContactsCriteriaReadTheirLines) {
  // Range ends are trimmed, so a range of blanks prints nothing, while one open end still prints
  // the "to" with nothing after it. A flag counts only as the exact TRUE. BOTH as a status limits
  // nothing and prints nothing. RBOWNER=TRUE alone prints nothing; with a cemetery name it prints
  // Yes, and RBRESERVED does so with a location. RBALERTNO beats RBALERTYES when both are TRUE,
  // and the secured pair is read apart from them.
  DescCheck<TQVRptCemContactsFilterCriteriaExec>({
      {"range",
       {"EDTBEGINLASTNAME= Adams ", "EDTENDLASTNAME=Baker"},
       "Last_Name_Range",
       "Adams to Baker"},
      {"begin only",
       {"EDTBEGINLASTNAME=Adams", "EDTENDLASTNAME=  "},
       "Last_Name_Range",
       "Adams to "},
      {"blank range", {"EDTBEGINLASTNAME= ", "EDTENDLASTNAME= "}, "Last_Name_Range", ""},
      {"mixed-case key finds capitals", {"EDTBEGINDEEDNBR=10"}, "Deed_Number_Range", "10 to "},
      {"flag", {"CKBRESIDENT=TRUE"}, "Resident", "Yes"},
      {"flag is exact", {"CKBRESIDENT=True"}, "Resident", ""},
      {"status both", {"CBCONTACTSTATUS=BOTH"}, "Contact_Status", ""},
      {"status living", {"CBCONTACTSTATUS=Living"}, "Contact_Status", "Living"},
      {"owner without graves", {"RBOWNER=TRUE"}, "Owner", ""},
      {"owner with cemetery", {"RBOWNER=TRUE", "GRAVECEMNAME=Oak Hill"}, "Owner", "Yes"},
      {"reserved with location",
       {"RBRESERVED=TRUE", "BEGGRAVECEMLOC=A-1", "ENDGRAVECEMLOC="},
       "Reserved",
       "Yes"},
      {"words any",
       {"RBMATCHANY=TRUE", "NOTETEXTVALS=flood vault"},
       "Word_Or_Phrase_Any",
       "flood vault"},
      {"words all not chosen", {"RBMATCHANY=TRUE", "NOTETEXTVALS=flood"}, "Word_Or_Phrase_All", ""},
      {"alert yes", {"RBALERTYES=TRUE"}, "Alert", "Yes"},
      {"alert no wins", {"RBALERTYES=TRUE", "RBALERTNO=TRUE"}, "Alert", "No"},
      {"alert both", {"RBALERTYES=FALSE", "RBALERTNO=FALSE"}, "Alert", ""},
      {"secured does not sway alert", {"RBSECUREDYES=TRUE"}, "Alert", ""},
      {"alert does not sway secured", {"RBALERTNO=TRUE"}, "Secured", ""},
  });
}

TEST(ReportFilterDescriptionsTest, OccupantCriteriaReadTheirLines) {
  // The text is led by "Starts With", or by "Contains" when RBCONTAINS is TRUE, but a blank value
  // gets neither. A postal mask with only its dash counts as blank, while 12345- keeps its dash. A
  // location range takes the cemetery's place: LEVEL1NAME goes before each end and the end is put
  // in capitals, so OH and a-1 give OH-A-1, and Cemetery turns empty. The branches key is read as
  // BRACHNAMES, spelt so, and a BRANCHNAMES line is passed over.
  DescCheck<TQVRptCemOccFilterCriteriaExec>({
      {"starts with", {"EDTSPOUSE=Mary"}, "Spouse", "Starts With Mary"},
      {"contains", {"EDTSPOUSE=Mary", "RBCONTAINS=TRUE"}, "Spouse", "Contains Mary"},
      {"blank match", {"EDTSPOUSE=  ", "RBCONTAINS=TRUE"}, "Spouse", ""},
      {"empty postal mask", {"EDTFORMERZIPCODE= - "}, "Former_ZipCode", ""},
      {"postal code", {"EDTFORMERZIPCODE=12345-"}, "Former_ZipCode", "12345-"},
      {"cemetery alone", {"CEMNAME= Oak Hill "}, "Cemetery", "Oak Hill"},
      {"cemetery named by the range",
       {"CEMNAME=Oak Hill", "BEGINLOCATION=a-1", "ENDLOCATION="},
       "Cemetery",
       ""},
      {"location range",
       {"CEMNAME=Oak Hill", "LEVEL1NAME=OH", "BEGINLOCATION=a-1", "ENDLOCATION=b-2"},
       "Location_Range",
       "OH-A-1 to OH-B-2"},
      {"branches under the dialog's own key",
       {"BRACHNAMES=Navy", "BRANCHNAMES=Army"},
       "Branches",
       "Navy"},
      {"birth place trimmed", {"EDTBIRTHPLACE=  Salem "}, "Birth_Place", "Salem"},
  });
}

TEST(ReportFilterDescriptionsTest, GraveCriteriaReadTheirLines) {
  // For RGACTIVE 0 prints Yes and 1 prints No; 2, a missing line and a value that is not a number
  // all print nothing, so bad input reads as no choice. Both in CBOTHERINFBOTH is no limit and
  // stays unprinted. Trimming Eras takes the outer blanks and leaves the quotes.
  DescCheck<TQVRptCemPlotFilterCriteriaExec>({
      {"active yes", {"RGACTIVE=0"}, "Service_Items_Active", "Yes"},
      {"active no", {"RGACTIVE=1"}, "Service_Items_Active", "No"},
      {"active either", {"RGACTIVE=2"}, "Service_Items_Active", ""},
      {"active missing", {}, "Service_Items_Active", ""},
      {"active not a number", {"RGACTIVE=x"}, "Service_Items_Active", ""},
      {"paid", {"RGPAID=0"}, "Service_Items_Paid", "Yes"},
      {"owner inf both", {"CBOTHERINFBOTH=Both"}, "Owner_Inf_Both", ""},
      {"owner only", {"CBOTHERINFBOTH=Owner"}, "Owner_Inf_Both", "Owner"},
      {"eras trimmed", {"ERAS= 'WWII' "}, "Eras", "'WWII'"},
      {"status dates",
       {"EDTBEGINSTATUSDATE=1/2/2020", "EDTENDSTATUSDATE=3/4/2021"},
       "Status_Date_Range",
       "1/2/2020 to 3/4/2021"},
  });
}

TEST(ReportFilterDescriptionsTest, PrintsChosenCriteriaInDeclarationOrder) {
  TQVRptCemPlotFilterCriteriaExec description;
  // The lines come in another order than the expected ones, and the two empty note dates print
  // nothing.
  description.SetFilterList(
      DescLines({"RBSECUREDNO=TRUE", "EDTMATERIAL=Granite", "CEMNAME=Oak Hill",
                 "GRAVESTATUSNAMES=Sold, Vacant", "EDTBEGINNOTEDATE=", "EDTENDNOTEDATE="}));
  const std::vector<std::string> expected = {"Cemetery=Oak Hill", "Grave_Status=Sold, Vacant",
                                             "Material=Granite", "Secured=No"};
  EXPECT_EQ(DescPrinted(description), expected);

  // A new run's lines replace the earlier ones entirely.
  description.SetFilterList(DescLines({"EDTMANUFACTURER=Rock Co"}));
  EXPECT_EQ(DescPrinted(description), std::vector<std::string>{"Manufacturer=Rock Co"});
}

TEST(ReportFilterDescriptionsTest, ContactsUserFieldLinesUseTheLabels) {
  TQVRptCemContactsFilterCriteriaExec description;
  // The kind and number in each key pick the label: CBALPHA1 goes with UDA1, EDTNUMERIC2 with UDN2
  // and BEGINDATE1 with UDD1. The keys match in capitals as well as in mixed case.
  description.SetFilterList(
      DescLines({"frameUDFGeneralCBALPHA1=Blue", "FRAMEUDFGENERALEDTNUMERIC2=7",
                 "frameDateUDFGeneralBEGINDATE1=1/1/2020 ", "frameDateUDFGeneralENDDATE1=",
                 "frameDateUDFGeneralBEGINDATE2= ", "frameDateUDFGeneralENDDATE2= "}));
  const rtl::TStringList labels = DescLines({"UDA1=Colour", "UDN2=Rows", "UDD1=Visited"});
  std::vector<std::pair<std::string, std::string>> added;
  description.SaveUDFFilterValues(labels,
                                  [&added](const std::string& name, const std::string& value) {
                                    // Pairs with an empty name or value are dropped here, so the
                                    // expected list does not settle whether the description passes
                                    // such pairs on.
                                    if (!name.empty() && !value.empty())
                                      added.emplace_back(name, value);
                                  });
  // The begin date is not trimmed: 1/1/2020 keeps its own blank, then comes " to " and the empty
  // end, hence two blanks before the word and one after.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Colour:", "Blue"}, {"Rows:", "7"}, {"Visited:", "1/1/2020  to "}};
  EXPECT_EQ(added, expected);
}

}  // namespace
}  // namespace cem::reports
