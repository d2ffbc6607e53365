// The contact reports: `TQVRptQvContactsExec` prints the address book in
// detail or as a summary, `TQVRptQvContactServiceItemsExec` the service items
// sold to the contacts chosen, `TQVRptServiceInvoiceExec` an invoice of those
// items and `TQVRptDuplicateContactsExec` the names and addresses that more
// than one contact shares. The first three ask their criteria with the
// address book filter; the duplicates report asks nothing.
//
// Option words of the report key are tested as substrings, as the keys have
// always been read. UI thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cem/reports/QVRptContactsFilterCriteriaExecUnit.h"
#include "cem/reports/QVRptMainCommonExecUnit.h"
#include "cem/ui/filters/QVContactsFilterFrm.h"
#include "rtl/ClassInfo.h"

namespace cem::reports {

// The address book filter as the contact reports show it; tests install
// their own. Returns the one it replaces; an empty function restores the
// dialog.
using ContactsDialog = std::function<bool(TContactInputOptions&, TContactOutputOptions&)>;
ContactsDialog SetContactsReportDialog(ContactsDialog dialog);

// The address book.
class TQVRptQvContactsExec : public TQVRptMainCommonExec {
 public:
  explicit TQVRptQvContactsExec(const std::string& report_file_name, TStorage* store = nullptr);
  ~TQVRptQvContactsExec() override;

  std::string ClassName() const override { return "TQVRptQvContactsExec"; }

  TContactInputOptions InputOptions;
  TContactOutputOptions OutputOptions;
  TQVRptCemContactsFilterCriteriaExec QVRptContactsFilterCriteriaExec;
  zin::reports::TZINRtmTables DetailObjects;
  // Filters each contact's service plans by the dialog's service criteria.
  bool FilterSPLans = false;

  bool AssignReportProperties() override;
  void AssignReportParameters() override;
  void OpenDetailTables() override;
  void LoadReportPackets() override;

  // The SQL of the ServicePlans detail table for this run.
  std::string ServicePlansSQL();
  const std::string& WhereSQL() const { return FWhereSQL; }
  const std::string& JoinSQL() const { return FJoinSQL; }

 protected:
  void AddReportPipelines(zin::reports::PipelineSet& pipelines) override;

 private:
  std::string FWhereSQL;
  std::string FJoinSQL;
};

// What the service items report prints as its criteria: one read-only text
// per criterion, from the search criteria and the dialog's screen lines.
class TQVRptContactServiceItemsCriteria : public rtl::TPersistent {
  RTL_DECLARE_CLASS(TQVRptContactServiceItemsCriteria)

 public:
  TQVRptContactServiceItemsCriteria() = default;
  TQVRptContactServiceItemsCriteria(const TQVRptContactServiceItemsCriteria&) = delete;
  TQVRptContactServiceItemsCriteria& operator=(const TQVRptContactServiceItemsCriteria&) = delete;

  // Both borrowed; either may be null (then every text is empty).
  void SetSources(const TQVMCWSearchCriteria* criteria, const rtl::TStringList* filter_list) {
    FCriteria = criteria;
    FFilterList = filter_list;
  }

  std::string Last_Name_Range() const;
  std::string First_Name_Range() const;
  std::string Deed_Number_Range() const;
  std::string Date_of_Deed_Range() const;
  std::string Purchase_Date_Range() const;
  std::string Payment_Date_Range() const;
  std::string Sales_Agents() const;
  std::string Roles() const;
  std::string Email_Address() const;
  std::string Resident() const;
  std::string Contact_Status() const;
  std::string Former_Name() const;
  std::string Cemeteries() const;
  std::string Location_Range() const;
  std::string Owner() const;
  std::string Reserved() const;
  std::string Interested_Party() const;
  std::string Service_Items() const;

 private:
  std::string Line(const char* name) const;
  std::string LocationAs(TQVGraveLocationType type) const;

  const TQVMCWSearchCriteria* FCriteria = nullptr;
  const rtl::TStringList* FFilterList = nullptr;
};

// The service items sold to the contacts chosen.
class TQVRptQvContactServiceItemsExec : public TQVRptMainCommonExec {
 public:
  explicit TQVRptQvContactServiceItemsExec(const std::string& report_file_name,
                                           TStorage* store = nullptr);
  ~TQVRptQvContactServiceItemsExec() override;

  std::string ClassName() const override { return "TQVRptQvContactServiceItemsExec"; }

  TContactInputOptions InputOptions;
  TContactOutputOptions OutputOptions;
  std::string OrderByField;
  zin::reports::TZINRtmTables DetailObjects;
  TQVRptContactServiceItemsCriteria Criteria;

  bool AssignReportProperties() override;
  void AssignReportParameters() override;
  void LoadReportPackets() override;

  const std::string& WhereSQL() const { return FWhereSQL; }
  const std::string& ServiceItemSQL() const { return FServiceItemSQL; }

 private:
  std::string FWhereSQL;
  std::string FServiceItemSQL;
};

// An invoice of the service items sold to the contacts chosen.
class TQVRptServiceInvoiceExec : public TQVRptMainCommonExec {
 public:
  explicit TQVRptServiceInvoiceExec(const std::string& report_file_name, TStorage* store = nullptr);
  ~TQVRptServiceInvoiceExec() override;

  std::string ClassName() const override { return "TQVRptServiceInvoiceExec"; }

  TContactInputOptions InputOptions;
  TContactOutputOptions OutputOptions;
  TQVRptCemContactsFilterCriteriaExec QVRptContactsFilterCriteriaExec;
  zin::reports::TZINRtmTables DetailObjects;

  bool AssignReportProperties() override;
  void AssignReportParameters() override;
  void OpenDetailTables() override;
  void LoadReportPackets() override;

  const std::string& WhereSQL() const { return FWhereSQL; }

 protected:
  void AddReportPipelines(zin::reports::PipelineSet& pipelines) override;

 private:
  std::string FWhereSQL;
};

// Contacts that share name, title and address with another contact.
class TQVRptDuplicateContactsExec : public TQVRptMainCommonExec {
 public:
  explicit TQVRptDuplicateContactsExec(const std::string& report_file_name,
                                       TStorage* store = nullptr);

  std::string ClassName() const override { return "TQVRptDuplicateContactsExec"; }

  bool AssignReportProperties() override { return true; }
  // The grouped rows cannot be counted by a count column: they are fetched.
  int CountReportRecords() override;
};

// The search criteria's condition over the contacts under `alias`, as one
// condition: when the criteria need a join (grave ranges, notes), the
// contacts they select are wrapped in a sub-select under the alias
// "qv_contacts", so that a procedure that takes no join text still filters
// by them. `outer_key` is how the caller's query names the contact key.
std::string ContactsConditionWithoutJoin(TQVMCWSearchCriteria& criteria, const std::string& alias,
                                         const std::string& outer_key);

// Makes the contact executors runnable by the report runner; the desktop
// calls it once at start.
void RegisterContactReportExecutors();

}  // namespace cem::reports
