#include "cem/rules/QVPlotContacts.h"

#include "cem/ddl/CEMDao.h"
#include "cem/ddl/CemdeedModels.h"
#include "cem/ddl/QvContactsDeedsModels.h"
#include "cem/rules/CEMRuleSupport.h"
#include "cem/rules/QVUtils.h"
#include "commons/utils/ZinStrings.h"
#include "rtl/SysUtils.h"

namespace cem {

TPlotContact::TPlotContact(std::int32_t contact_id, const std::string& deed_cem_code,
                           const std::string& deed_nbr, bool is_owner, bool is_informant)
    : FIsOwner(is_owner),
      FIsInformant(is_informant),
      FDeedNbr(deed_nbr),
      FNewContactID(contact_id),
      FOldContactID(contact_id),
      FDeedCemCode(deed_cem_code) {
  if (const TCustomCemdeed* deed =
          RulesStore().TCustomCemdeed_ByPK(deed_cem_code, PackDeedNbr(deed_nbr))) {
    FCertificateNbr = zin::NAToEmpty(UnpackCertificateNbr(deed->GetCertificatenbr()));
  }
}

int TPlotContacts::RecordExists(std::int32_t contact_id, const std::string& deed_cem_code,
                                const std::string& deed_nbr) const {
  for (int i = 0; i < Count(); ++i) {
    const TPlotContact& item = Items(i);
    if (item.DeedCemCode() == deed_cem_code && item.DeedNbr() == deed_nbr &&
        item.OldContactID() == contact_id) {
      return i;
    }
  }
  return -1;
}

TPlotContact& TPlotContacts::AddContact(std::int32_t contact_id, const std::string& deed_cem_code,
                                        const std::string& deed_nbr, bool is_owner,
                                        bool is_informant) {
  const int index = RecordExists(contact_id, deed_cem_code, deed_nbr);
  if (index >= 0) return Items(index);
  FItems.push_back(std::make_unique<TPlotContact>(contact_id, deed_cem_code, deed_nbr, is_owner,
                                                  is_informant));
  return *FItems.back();
}

void TPlotContacts::DisplayData(const std::string& deed_cem_code, const std::string& deed_nbr,
                                bool is_owner, bool is_informant) {
  FItems.clear();
  if (deed_nbr.empty()) return;
  TQvContactsDeeds* links =
      RulesStore().TQvContactsDeeds_ByDeedcemcodeDeednbrFK(deed_cem_code, deed_nbr);
  if (links == nullptr || !is_owner || is_informant) return;
  for (int i = 0; i < links->Count(); ++i) {
    const TCustomQvContactsDeed* link = links->GetItem(i);
    if (link->GetIsowner() != "Y") continue;
    FItems.push_back(std::make_unique<TPlotContact>(link->GetContactId(), link->GetDeedcemcode(),
                                                    UnpackDeedNbr(link->GetDeednbr()), true,
                                                    false));
  }
}

void TPlotContacts::SetNewDeedNbr(const std::string& deed_nbr) {
  for (auto& item : FItems) item->SetDeedNbr(deed_nbr);
}

void TPlotContacts::UpdateData(const std::string& deed_nbr) {
  TStorage& store = RulesStore();
  for (auto& item : FItems) {
    const std::string number = item->DeedNbr().empty() ? deed_nbr : item->DeedNbr();
    if (rtl::Trim(number).empty()) continue;
    const std::string packed = PackDeedNbr(number);
    TCustomQvContactsDeed* row =
        store.TCustomQvContactsDeed_ByPK(item->OldContactID(), item->DeedCemCode(), packed);
    if (row == nullptr) {
      row = NeedCache(store.QvContactsDeedsCache()).Add();
      row->SetIsowner("N");
    }
    row->SetContactId(item->NewContactID());
    row->SetDeedcemcode(item->DeedCemCode());
    row->SetDeednbr(packed);
    if (item->IsOwner()) row->SetIsowner("Y");
  }
}

}  // namespace cem
