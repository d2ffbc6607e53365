/*
 * Moves through a keyset search page by page and works out from the row count whether more rows
 * follow in the direction of travel. Each move enlarges the page size by one, lets the service
 * fetch, sets the two end flags and drops the surplus row on the far side. The size is put back
 * before any fallback to the first or last page, so those fetches get the normal length. A saved
 * key or first row lets ReloadSaved return to a page later.
 */
#include "commons/ui/ZinBrowsePager.h"

#include "commons/ddl/ZinCustomModels.h"
#include "commons/ui/ZinBrowseServices.h"

namespace zin {

namespace {

// The search's page size plus one for the length of a fetch.
class ExtraRow {
 public:
  explicit ExtraRow(IZinBrowseViewService& service)
      : service_(service), size_(service.NumRecordsOnPage()) {
    service_.SetNumRecordsOnPage(size_ + 1);
  }
  // Runs also when the fetch throws, so the service is not left with the longer page.
  ~ExtraRow() { service_.SetNumRecordsOnPage(size_); }
  ExtraRow(const ExtraRow&) = delete;
  ExtraRow& operator=(const ExtraRow&) = delete;
  // True when the page holds the extra row.
  bool Came() const { return BrowsePager::PageCount(&service_) >= size_ + 1; }

 private:
  IZinBrowseViewService& service_;
  int size_;
};

}  // namespace

int BrowsePager::PageCount(const IZinBrowseViewService* service) {
  if (service == nullptr || service->Page() == nullptr) return 0;
  return service->Page()->Count();
}

void BrowsePager::DropRow(IZinBrowseViewService& service, bool first) {
  TCustomModels* page = service.Page();
  if (page == nullptr || page->Count() == 0) return;
  page->Delete(first ? 0 : page->Count() - 1);
}

bool BrowsePager::LoadPagePlusOne(IZinBrowseViewService& service,
                                  const std::function<void()>& load) {
  ExtraRow extra(service);
  load();
  // With 20 rows to a page the service is asked for 21: 21 rows mean more lie beyond, 20 or fewer
  // mean the end was reached.
  return extra.Came();
}

void BrowsePager::LoadFirst(IZinBrowseViewService& service, const std::function<void()>& search) {
  bof_ = true;
  eof_ = !LoadPagePlusOne(service, search);
  if (!eof_) DropRow(service, false);
}

void BrowsePager::First(IZinBrowseViewService& service, const std::string& order_by_field_name) {
  service.ClearAdditionsToWhereClause();
  bof_ = true;
  eof_ = !LoadPagePlusOne(service, [&] { service.FirstPage(order_by_field_name); });
  if (!eof_) DropRow(service, false);
}

void BrowsePager::Last(IZinBrowseViewService& service, const std::string& order_by_field_name) {
  service.ClearAdditionsToWhereClause();
  eof_ = true;
  bof_ = !LoadPagePlusOne(service, [&] { service.LastPage(order_by_field_name); });
  // Going backwards the surplus row is the earliest one, so it leaves from the front.
  if (!bof_) DropRow(service, true);
}

void BrowsePager::Next(IZinBrowseViewService& service, const TCustomModel* last_row,
                       const std::string& order_by_property_name,
                       const std::string& order_by_field_name) {
  service.ClearAdditionsToWhereClause();
  bof_ = false;
  eof_ = false;
  if (last_row == nullptr) return;
  eof_ = !LoadPagePlusOne(
      service, [&] { service.NextPage(*last_row, order_by_property_name, order_by_field_name); });
  if (!eof_) DropRow(service, false);
  // An empty page means nothing followed `last_row`; the last page is shown instead. `eof_` is
  // already true, since 0 rows cannot include the extra one.
  if (PageCount(&service) == 0) service.LastPage(order_by_field_name);
}

void BrowsePager::Prior(IZinBrowseViewService& service, const TCustomModel* first_row,
                        const std::string& order_by_property_name,
                        const std::string& order_by_field_name) {
  service.ClearAdditionsToWhereClause();
  bof_ = false;
  eof_ = false;
  if (first_row == nullptr) return;
  {
    // The block ends the longer page size before the fallback below asks for the first page.
    ExtraRow extra(service);
    service.PriorPage(*first_row, order_by_property_name, order_by_field_name);
    // The search may have shown the first page itself while answering.
    if (bof_ && !eof_) {
      // Both flags were cleared above, so a set `bof_` means this pager was re-entered during the
      // fetch. A nested LoadFirst with 20 rows to a page asks for 22, drops one and leaves 21;
      // this drop brings it to 20.
      DropRow(service, false);
    } else if (!bof_) {
      bof_ = !extra.Came();
      if (!bof_) DropRow(service, true);
    }
  }
  if (PageCount(&service) == 0) service.FirstPage(order_by_field_name);
}

void BrowsePager::GoToValue(IZinBrowseViewService& service, const rtl::Variant& value,
                            bool after_page, const std::string& order_by_property_name,
                            const std::string& order_by_field_name,
                            const std::function<void()>& reload) {
  // The search starts from the value alone, with an empty key, and reads forward.
  if (!after_page) {
    ExtraRow extra(service);
    service.NextPage(rtl::Variant(), value, order_by_property_name, order_by_field_name);
    service.First();
    if (service.Eof()) reload();
    bof_ = false;
    eof_ = !extra.Came();
    if (!eof_) DropRow(service, false);
    return;
  }
  // The value lies after the page: the page that ends just before it.
  const TCustomModel* first = service.Page()->Items(0);
  // The probe is a copy in a list of its own, so changing its key leaves the row on the page as it
  // was. This branch needs a page with at least one row.
  TCustomModels holder(nullptr, first->ClassType());
  TCustomModel* probe = holder.Add();
  probe->Assign(first);
  // Only the first order property is raised: "name,id" gives "name". The other properties keep the
  // values of the page's first row.
  const std::string property = order_by_property_name.substr(0, order_by_property_name.find(','));
  if (const rtl::PropInfo* prop = probe->ClassType().FindProp(property)) {
    // Raising the key keeps the value itself within reach of a backward search: for 41 the probe
    // holds 42, so a row with 41 still lies before it.
    prop->Set(*probe, NextKeyValue(value));
  }
  ExtraRow extra(service);
  service.PriorPage(*probe, order_by_property_name, order_by_field_name);
  service.Last();
  if (service.Eof()) reload();
  eof_ = false;
  bof_ = !extra.Came();
  if (!bof_) DropRow(service, true);
}

bool BrowsePager::HasSavedPage() const { return !saved_key_.IsEmpty() || saved_start_ != nullptr; }

void BrowsePager::SaveKey(rtl::Variant key, rtl::Variant key_for_sorted_column) {
  saved_key_ = std::move(key);
  saved_key_for_sorted_column_ = std::move(key_for_sorted_column);
}

void BrowsePager::ClearSaved() {
  // The sort value can stay, because HasSavedPage looks only at the key and the page start.
  saved_key_ = rtl::Variant();
  saved_start_ = nullptr;
}

void BrowsePager::ReloadSaved(IZinBrowseViewService& service,
                              const std::string& order_by_property_name,
                              const std::string& order_by_field_name, int& old_list_index) {
  bool use_last_page = false;
  {
    ExtraRow extra(service);
    // A saved page start takes precedence over a saved key.
    if (saved_start_ != nullptr) {
      service.KeyedPage(*saved_start_, order_by_property_name, order_by_field_name);
    } else {
      service.NextPage(saved_key_, saved_key_for_sorted_column_, order_by_property_name,
                       order_by_field_name);
    }
    // Taken before the drop, so it includes the extra row. That row tells only what follows the
    // page; whether rows precede it needs a query of its own, which takes the page's first row.
    const int count = PageCount(&service);
    bof_ = count > 0 ? !service.PriorExists(*service.Page()->Items(0), order_by_property_name,
                                            order_by_field_name)
                     : false;
    eof_ = !extra.Came();
    if (!eof_) DropRow(service, false);
    use_last_page = count == 0 || eof_;
  }
  if (use_last_page) {
    const int reloaded = PageCount(&service);
    service.LastPage(order_by_field_name);
    const int last = PageCount(&service);
    // If 3 rows were reloaded and the last page has 20, the index is set to 17, where the first of
    // those 3 stands when they close that page. A last page that is no longer leaves the index
    // alone.
    if (last > reloaded) old_list_index = last - reloaded;
  }
}

rtl::Variant BrowsePager::NextKeyValue(const rtl::Variant& value) {
  const rtl::TVarType type = value.VarType();
  if (type == rtl::TVarType::varInteger || type == rtl::TVarType::varInt64) {
    return rtl::Variant(value.AsInt64() + 1);
  }
  if (type == rtl::TVarType::varDouble || type == rtl::TVarType::varCurrency) {
    return rtl::Variant(value.AsDouble() + 1);
  }
  std::string text = rtl::VarToStr(value);
  // Raises the last byte: "Smith" becomes "Smiti". An empty text has no last byte and stays empty.
  if (!text.empty()) text.back() = static_cast<char>(text.back() + 1);
  return rtl::Variant(text);
}

}  // namespace zin
