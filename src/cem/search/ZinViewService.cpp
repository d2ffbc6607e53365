/*
 * Keeps a position in the page of a TZINSearch and a business rules object for the record there.
 * Setting the position reloads those rules, and -1 stands for no current record; page requests are
 * only handed on to the search and leave the position alone. The list variant recognises records
 * by their exposed key instead of by Equals, keeps the rules while the key is unchanged and
 * registers them with a related binder.
 */
#include "cem/search/ZinViewService.h"

#include "cem/search/ZINSearch.h"
#include "commons/ddl/ZinCustomModels.h"

namespace cem {

TZINViewService::~TZINViewService() { FBusinessRules.reset(); }

// A lacking search or page counts as 0 rows, so range tests against this also guard PageItem,
// which checks nothing itself.
int TZINViewService::PageCount() const {
  return FSearch != nullptr && FSearch->Item() != nullptr ? FSearch->Item()->Count() : 0;
}

zin::TCustomModel* TZINViewService::PageItem(int index) const {
  return FSearch->Item()->Items(index);
}

void TZINViewService::SetRules(std::unique_ptr<zin::TZINBusinessRules> rules) {
  FBusinessRules = std::move(rules);
  if (FBusinessRules != nullptr) {
    // The hook captures this service, so the rules must not outlive it. The handler is looked up
    // when a question comes, so it may be set after the rules.
    FBusinessRules->SetOnAskQuestion([this](rtl::TObject* sender, const std::string& question,
                                            const zin::TMsgDlgButtons& buttons, int& result) {
      ForwardQuestion(sender, question, buttons, result);
    });
  }
}

// An out-of-range position collapses to -1 with no rules: on a page of 3 rows, position 3 does.
void TZINViewService::LoadCurrent() {
  ClearBR();
  if (FPos >= 0 && FPos < PageCount()) {
    SetRules(CreateBusinessRules(PageItem(FPos)));
  } else {
    FPos = -1;
  }
}

void TZINViewService::ClearBR() {
  FBusinessRules.reset();
  FInserting = false;
}

int TZINViewService::DoAskQuestion(const std::string& question,
                                   const zin::TMsgDlgButtons& buttons) {
  int result = 0;
  if (FOnAskQuestion) FOnAskQuestion(this, question, buttons, result);
  return result;
}

bool TZINViewService::Find(const zin::TCustomModel& data) {
  for (int i = 0; i < PageCount(); ++i) {
    if (PageItem(i)->Equals(&data)) {
      SetPosition(i);
      return true;
    }
  }
  return false;
}

void TZINViewService::Insert() {
  ClearBR();
  SetRules(CreateBusinessRules(nullptr));
  FInserting = true;
  // The copy in the page gets rules of its own: the reload frees these.
  const int index = FSearch->Add(*FBusinessRules->Data());
  SetPosition(index);
  // Set again, since the reload in SetPosition went through ClearBR, which turns the flag off.
  FInserting = true;
}

void TZINViewService::Validate() {
  if (FBusinessRules != nullptr) FBusinessRules->Validate();
}

int TZINViewService::Add(zin::TZINBusinessRules& rules) { return FSearch->Add(*rules.Data()); }

void TZINViewService::Last() { SetPosition(PageCount() - 1); }

void TZINViewService::FirstPage(std::string_view order_by_field_name) {
  FSearch->FirstPage(order_by_field_name);
}

void TZINViewService::LastPage(std::string_view order_by_field_name) {
  FSearch->LastPage(order_by_field_name);
}

void TZINViewService::NextPage(const zin::TCustomModel& last_item_on_page,
                               std::string_view order_by_property_name,
                               std::string_view order_by_field_name) {
  FSearch->NextPage(last_item_on_page, order_by_property_name, order_by_field_name);
}

void TZINViewService::NextPage(const rtl::Variant& key, const rtl::Variant& key_for_sorted_column,
                               std::string_view order_by_property_name,
                               std::string_view order_by_field_name) {
  FSearch->NextPage(key, key_for_sorted_column, order_by_property_name, order_by_field_name);
}

void TZINViewService::PriorPage(const zin::TCustomModel& first_item_on_page,
                                std::string_view order_by_property_name,
                                std::string_view order_by_field_name) {
  FSearch->PriorPage(first_item_on_page, order_by_property_name, order_by_field_name);
}

void TZINViewService::KeyedPage(const zin::TCustomModel& first_item_on_page,
                                std::string_view order_by_property_name,
                                std::string_view order_by_field_name) {
  FSearch->KeyedPage(first_item_on_page, order_by_property_name, order_by_field_name);
}

void TZINViewService::ForwardQuestion(rtl::TObject* sender, const std::string& question,
                                      const zin::TMsgDlgButtons& buttons, int& result) {
  result = 0;
  if (FOnAskQuestion) FOnAskQuestion(sender, question, buttons, result);
}

void TZINViewService::SetPosition(int value) {
  FPos = value;
  LoadCurrent();
}

bool TZINViewService::Eof() const { return FPos == -1 || FPos > PageCount() - 1; }

zin::TCustomModel* TZINViewService::CurrentItem() const {
  if (FPos < 0 || FPos >= PageCount()) return nullptr;
  return PageItem(FPos);
}

namespace {

const IZinExposePK& ExposedKeyOf(const zin::TCustomModel& model) {
  const auto* exposed = dynamic_cast<const IZinExposePK*>(&model);
  if (exposed == nullptr) {
    throw rtl::EAssertionFailed(model.ClassName() + " must implement IZinExposePK interface");
  }
  return *exposed;
}

}  // namespace

// Has to happen here: the base destructor then frees the rules, and the binder would be left
// holding a dangling pointer.
TZinViewListViewService::~TZinViewListViewService() { RemoveFromBinder(); }

void TZinViewListViewService::AddToBinder() {
  if (FRelatedBinder != nullptr && BusinessRules() != nullptr) FRelatedBinder->AddBR(BusinessRules());
}

void TZinViewListViewService::RemoveFromBinder() {
  if (FRelatedBinder != nullptr && BusinessRules() != nullptr) {
    FRelatedBinder->RemoveBR(BusinessRules());
  }
}

// Unregisters first, because RemoveFromBinder needs the rules that the base call frees.
void TZinViewListViewService::ClearBR() {
  RemoveFromBinder();
  TZINViewService::ClearBR();
}

void TZinViewListViewService::LoadCurrent() {
  const int pos = Position();
  if (pos >= 0 && pos < PageCount()) {
    // The rules of the same record stay, bound as they are.
    if (SamePK(PageItem(pos))) return;
    ClearBR();
    SetRules(CreateBusinessRules(PageItem(pos)));
  } else {
    ClearBR();
    StorePosition(-1);
  }
  // The early return for the same record skips this, so its rules are not registered twice. With
  // no row there are no rules, and nothing is added.
  AddToBinder();
}

// Other fields play no part in the match, so an edited copy still finds its row. No match leaves
// position and rules as they were.
bool TZinViewListViewService::Find(const zin::TCustomModel& data) {
  const int key = ExposedKeyOf(data).ExposedPK();
  for (int i = 0; i < PageCount(); ++i) {
    if (ExposedKeyOf(*PageItem(i)).ExposedPK() == key) {
      SetPosition(i);
      return true;
    }
  }
  return false;
}

// The order matters: ClearBR turns the inserting flag off, so it is set afterwards, and
// AfterInsert runs before Add so that the copy in the page carries any change it makes to the
// record. StorePosition does not reload, so these same rules stay current and are bound by hand.
void TZinViewListViewService::Insert() {
  ClearBR();
  SetInserting(true);
  SetRules(CreateBusinessRules(nullptr));
  BusinessRules()->AfterInsert();
  StorePosition(Search()->Add(*BusinessRules()->Data()));
  AddToBinder();
}

// No rules or no item counts as a different record, so LoadCurrent goes on to load; a record
// without an exposed key is an error.
bool TZinViewListViewService::SamePK(const zin::TCustomModel* item) const {
  if (BusinessRules() == nullptr || item == nullptr) return false;
  const zin::TCustomModel* data = BusinessRules()->Data();
  if (data == nullptr) throw rtl::EAssertionFailed("Assertion failure");
  const auto* own = dynamic_cast<const IZinExposePK*>(data);
  const auto* other = dynamic_cast<const IZinExposePK*>(item);
  if (own == nullptr || other == nullptr) throw rtl::EAssertionFailed("Assertion failure");
  return own->ExposedPK() == other->ExposedPK();
}

}  // namespace cem
