// The object model through which lookup combos are filled, extended and
// checked, whatever the table behind them:
// - TZinComboConfigure: a long-lived configuration per lookup list; forms call
//   its Configure for every combo that shows the list; it loads once and tells
//   its subscribers (IZinReload) to reload when the table changes;
// - TZinComboList: the filler a list-box combo asks for entries while typing;
// - TZinComboAdd: turns a typed text that is not in the list into a new record;
// - TZinComboValidate: checks that a typed text is one of the list's values;
// - TInteger: a boxed id attached to combo entries.
// Concrete configurations, fillers, add handlers and validators derive from these.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "commons/ui/ZinListBoxOptions.h"
#include "rtl/ClassInfo.h"
#include "rtl/StringList.h"

namespace zin {

class TCustomIncCombo;

// A record id attached to a combo entry. Its own class, apart from the
// general TInteger of ZinClasses.h: entry checks test for this one.
namespace combo {
class TInteger : public rtl::TObject {
  RTL_DECLARE_CLASS(TInteger)
  explicit TInteger(int value = 0) : FValue(value) {}
  int Value() const { return FValue; }
  void SetValue(int value) { FValue = value; }

 private:
  int FValue;
};
}  // namespace combo

// A screen that refreshes its combos when a configuration's table changes;
// `sender` is the table observer whose event fired.
class IZinReload {
 public:
  virtual ~IZinReload() = default;
  virtual void ReloadCombos(rtl::TObject* sender) = 0;
};

class TZinComboList {
 public:
  virtual ~TZinComboList() = default;
  // Fills `list` (the combo's entries) and the combo's key values with the
  // rows that match `search_text`.
  virtual void FillList(TCustomIncCombo* combo, rtl::TStringList& list,
                        const std::string& search_text) = 0;
  virtual void SaveSelectedKey(TCustomIncCombo* combo, rtl::TStringList& list,
                               const std::string& search_text);
  virtual void RestoreSelectedKey(TCustomIncCombo* combo, rtl::TStringList& list,
                                  const std::string& search_text);
  // What the combo calls: SaveSelectedKey, FillList, RestoreSelectedKey.
  virtual void NewFillList(TCustomIncCombo* combo, rtl::TStringList& list,
                           const std::string& search_text);
  // The display text of the row with that key; '' here.
  virtual std::string GetTextValue(int key_value);
  virtual void AfterLoadingList(TCustomIncCombo* combo);

  // A quoted SQL prefix pattern of the text cut to `max_length` characters
  // (when above 0), quotes doubled: abc gives 'abc%'. A typed "%" or "_" is
  // a character to find (SqlLikePattern), not a wildcard.
  static std::string QuoteLikePattern(const std::string& text, int max_length);

  TZinListBoxOptions* ListBoxOptions() const { return FListBoxOptions.get(); }

 protected:
  std::string FSaveKeyValue = "-1";
  std::unique_ptr<TZinListBoxOptions> FListBoxOptions;
};

class TZinComboValidate;

class TZinComboAdd {
 public:
  virtual ~TZinComboAdd() = default;
  // Creates the record for the typed text, adds and selects it in the combo;
  // false when nothing was added.
  virtual bool AddItem(TCustomIncCombo* combo, const std::string& typed_text, int& new_key) = 0;
  virtual void ItemAdded(int new_key);
  // The text is a whole entry (any case) or the first column of one (exact case).
  virtual bool ExistsInList(TCustomIncCombo* combo, const std::string& typed_text);
  virtual bool IsExcludedText(TCustomIncCombo* combo, const std::string& typed_text);
  // True unless an add was tried and failed (see the source for the steps).
  virtual bool AddOnTheFly(TCustomIncCombo* combo, const std::string& typed_text);

  bool AnyAdded() const { return FNumberAdded > 0; }
  void ResetAdded() { FNumberAdded = 0; }
  bool IsAcceptedByValidator(TCustomIncCombo* combo, const std::string& typed_text);
  TZinComboValidate* ZinComboValidate() const { return FZinComboValidate; }
  void SetZinComboValidate(TZinComboValidate* value) { FZinComboValidate = value; }

 private:
  int FNumberAdded = 0;
  TZinComboValidate* FZinComboValidate = nullptr;
};

class TZinComboValidate {
 public:
  virtual ~TZinComboValidate() = default;
  virtual std::string GetMessage();
  // Texts valid although not in the loaded list; none here.
  virtual bool IsValidValue(TCustomIncCombo* combo, const std::string& typed_text);
  // Clears a text that is no entry's first column, puts the focus back and
  // raises the message.
  virtual void Validate(TCustomIncCombo* combo, const std::string& typed_text);
};

class TZinComboConfigure {
 public:
  TZinComboConfigure() = default;
  virtual ~TZinComboConfigure() = default;
  TZinComboConfigure(const TZinComboConfigure&) = delete;
  TZinComboConfigure& operator=(const TZinComboConfigure&) = delete;

  // Loads the configuration while nothing is loaded; subclasses then set up the combo.
  virtual void Configure(TCustomIncCombo* combo);
  virtual void LoadConfiguration();
  // With an add handler that added items: resets it (the combo holds the new
  // item already); otherwise Reload(combo).
  virtual void Reload(TCustomIncCombo* combo, TZinComboAdd* add);
  virtual void Reload(TCustomIncCombo* combo);

  int RecordCount() const { return FRecordCount; }
  void ResetRecordCount() { FRecordCount = -1; }
  const std::string& Tag() const { return FTag; }
  void SetTag(std::string tag) { FTag = std::move(tag); }

  void SubscribeToReload(std::shared_ptr<IZinReload> subscriber);
  void UnSubscribeToReload(const std::shared_ptr<IZinReload>& subscriber);
  int SubscriberCount() const { return static_cast<int>(FList.size()); }
  // The table changed: nothing is loaded any more and every subscriber reloads.
  void ObserverChanged(rtl::TObject* sender);

 protected:
  void SetRecordCount(int value) { FRecordCount = value; }

 private:
  std::vector<std::shared_ptr<IZinReload>> FList;
  std::string FTag;
  int FRecordCount = -1;
};

}  // namespace zin
