/*
 * Registers the test rows and rules with the runtime class information, so that code that knows a
 * property only by its name can read and write it on these objects. Each entry ties a name to the
 * accessors declared in the header, some with a domain or a list of enum names.
 */
#include "BinderTestModels.h"

namespace zin::bindtest {

// Code has no setter because it is made from the amount: an amount of 5 reads as "C5".
RTL_IMPLEMENT_CLASS(TTestItem, TCustomModel,
                    rtl::Prop("Name", &TTestItem::GetName, &TTestItem::SetName),
                    rtl::Prop("Amount", &TTestItem::GetAmount, &TTestItem::SetAmount),
                    rtl::ReadOnlyProp("Code", &TTestItem::GetCode))
RTL_IMPLEMENT_CLASS(TTestDeed, rtl::TObject,
                    rtl::Prop("DeedNbr", &TTestDeed::GetDeedNbr, &TTestDeed::SetDeedNbr))
RTL_IMPLEMENT_CLASS(TTestPerson, TCustomModel,
                    rtl::Prop("LastName", &TTestPerson::GetLastName, &TTestPerson::SetLastName,
                              "TTestName30Domain"),
                    rtl::Prop("Notes", &TTestPerson::GetNotes, &TTestPerson::SetNotes,
                              "TTestMemoDomain"),
                    rtl::Prop("DateStr", &TTestPerson::GetDateStr, &TTestPerson::SetDateStr),
                    rtl::Prop("Age", &TTestPerson::GetAge, &TTestPerson::SetAge),
                    rtl::Prop("Active", &TTestPerson::GetActive, &TTestPerson::SetActive),
                    rtl::EnumProp("Status", "TTestStatus", kStatusNames, &TTestPerson::GetStatus,
                                  &TTestPerson::SetStatus),
                    rtl::ReadOnlyProp("FullName", &TTestPerson::GetFullName),
                    rtl::ObjectProp("Deed", &TTestPerson::GetDeed),
                    rtl::PropInfo(
                        "Items", rtl::PropType{rtl::PropKind::kClass, "TTestItems"},
                        [](const rtl::TObject& o) {
                          // The cast is unchecked, so this getter may only run on a TTestPerson.
                          // The list it returns is a member of that person and dies with it.
                          return rtl::PropValue(static_cast<rtl::TObject*>(
                              static_cast<const TTestPerson&>(o).GetItems()));
                        },
                        nullptr))
RTL_IMPLEMENT_CLASS(TTestRules, TZINBusinessRules)
RTL_IMPLEMENT_CLASS(TTestItemRules, TZINCustomBindableBusinessRules)

}  // namespace zin::bindtest
