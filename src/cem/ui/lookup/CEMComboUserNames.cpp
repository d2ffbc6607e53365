#include "cem/ui/lookup/CEMComboUserNames.h"

#include "cem/ddl/CEMDao.h"
#include "cem/rules/CEMRuleSupport.h"
#include "commons/ibx/IBQuery.h"
#include "commons/ibx/IBTransaction.h"
#include "commons/utils/ZinStringsSql.h"

namespace cem {

TQVComboConfigureUserNames::TQVComboConfigureUserNames()
    : CodeTableComboConfigure("qv_note_categories", {300, false}) {}

std::string TQVComboConfigureUserNames::UserQueryText() {
  return std::string("select user_code from sy_ath_users ") + " WHERE user_code <> " +
         zin::SqlQuote("sysdba") + " and exists (select * from " +
         "SY_ATH_ALL_USER_GROUPS where user_code = sy_ath_users.user_code)" +
         " order by user_code ";
}

void TQVComboConfigureUserNames::FillLists(rtl::TStringList* items, rtl::TStringList* keys,
                                           bool /*use_cache*/) {
  if (items != nullptr) items->Clear();
  if (keys != nullptr) keys->Clear();
  TStorage& store = DefaultStore();
  auto transaction = store.GetNewTransaction();
  auto query = store.GetNewQuery(transaction.get());
  query->SetSQLText(UserQueryText());
  query->Open();
  for (; !query->Eof(); query->Next()) {
    const std::string user = query->Fields(0).AsString();
    if (items != nullptr) items->Add(user);
    if (keys != nullptr) keys->Add(user);
  }
  query->Close();
  // Closing the last statement may have ended the transaction already.
  if (transaction->InTransaction()) transaction->Commit();
}

void TQVComboConfigureUserNames::Configure(QComboBox* box) { ConfigureEditBox(box, {}, false); }

void TQVComboConfigureUserNames::Configure(zin::TZinListBoxFilterFrame* frame) {
  ConfigureFilterFrame(frame);
}

TQVComboConfigureUserNames& ComboUserNames() {
  static TQVComboConfigureUserNames instance;
  return instance;
}

}  // namespace cem
