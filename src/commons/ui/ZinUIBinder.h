// The binding between a rules object and the controls of one widget tree.
//
// `IZinBindToBR` is what a bindable view offers the binding manager.
// `TZINUIBinder` implements it for a widget: at creation it maps the controls
// of the tree to property keys (`BinderControlKey`: edtLastName binds
// lastname), descending into plain containers (frames, panels, group boxes,
// scroll areas, splitters) and only into the current page of a tab widget or
// stack, and skipping nested bindable views, which bind their own controls.
// A label and an input with one key leave the input in the map. A key may be
// a path ("deed_deednbr" follows the object property Deed). The binder
// subscribes to the rules object's publisher, fills the controls from the
// rules' data, applies metadata (domain lengths, enumeration items, spin
// limits, read-only states with their reasons as tool tips), copies the
// controls back, validates a control's value when it is left, shows the
// validation texts through the validation-message dialogs and focuses the
// first control, in map order, that a standing text names. A grid
// (`QTableView`) bound to a collection property gets a grid data source.
//
// An input control or grid whose name gives a key that names no property of
// the bound data's class is a mistake in the form, not a control left
// unbound on purpose: binding such a view raises `EZinUnboundControl` in a
// debug build and writes a warning to the log otherwise. Buttons that do not
// check, labels and layouts are not held to this.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commons/ddl/ZinBusinessRules.h"
#include "commons/ddl/ZinUIPublisher.h"
#include "commons/ui/ZinBinderKeys.h"
#include "commons/ui/ZinControlValues.h"
#include "rtl/Exceptions.h"
#include "rtl/StringList.h"

class QTableView;

namespace zin {

class TZINCXGDataSource;

// A mapped control's key names no property of the bound data's class.
class EZinUnboundControl : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
  const char* ClassName() const noexcept override { return "EZinUnboundControl"; }
};

class IZinBindToBR {
 public:
  virtual ~IZinBindToBR() = default;
  virtual std::shared_ptr<IZINUISubscriber> GetUIUpdater() = 0;
  virtual void SetBusinessRules(TZINCustomBindableBusinessRules* value) = 0;
  virtual TZINCustomBindableBusinessRules* GetBusinessRules() = 0;
  virtual void UpdateBR(const std::string& prop_name) = 0;
  virtual bool DispatchError(std::string& err_msg) = 0;
  virtual bool DispatchErrorIfMappable(std::string& err_msg) = 0;
  virtual bool FocusError(const std::string& err_msg) = 0;
  virtual bool BRCompatible(TZINCustomBindableBusinessRules* br) = 0;
};

// A control's value as text (a Boolean for check boxes), and the reverse.
rtl::Variant ReadControlValue(const QWidget* control);
void WriteControlValue(QWidget* control, const rtl::Variant& value);
// True for the input controls (edits, combos, check boxes, radio groups,
// memos, spin boxes and the framework's own edits).
bool IsBindableControl(const QWidget* control);

class TZINUIBinder : public IZinBindToBR {
 public:
  explicit TZINUIBinder(QWidget* ui);
  ~TZINUIBinder() override;
  TZINUIBinder(const TZINUIBinder&) = delete;
  TZINUIBinder& operator=(const TZINUIBinder&) = delete;

  std::shared_ptr<IZINUISubscriber> GetUIUpdater() override;
  // Binding subscribes to the rules' publisher; unbinding (nullptr) unsubscribes.
  void SetBusinessRules(TZINCustomBindableBusinessRules* value) override;
  TZINCustomBindableBusinessRules* GetBusinessRules() override { return FRules; }
  TZINCustomBindableBusinessRules* BusinessRules() const { return FRules; }
  // Copies every mapped input control into the data (`prop_name` is not used).
  void UpdateBR(const std::string& prop_name) override;
  // Runs the validation dialogs; true, with the control named focused, when a text stands.
  bool DispatchError(std::string& err_msg) override;
  // DispatchError when a line of the text names a key of this map.
  bool DispatchErrorIfMappable(std::string& err_msg) override;
  bool FocusError(const std::string& err_msg) override;
  bool BRCompatible(TZINCustomBindableBusinessRules* br) override;

  // The exit step of a bound control: its value (or its validation group's
  // values) to the rules' validating setter.
  void BindPropAndValidate(QWidget* control);
  // Refreshes the mapped controls named by `changes` (all when null).
  void UpdateControls(const rtl::TStringList* changes);
  void UpdateControlMetadata();
  // Maps the controls under `container` (at creation: the whole view).
  void BuildControlMap(QWidget* container);
  // Maps the controls under `container` and records their keys as changed
  // with the bound rules' publisher, so the next delivery fills them.
  void BuildControlMapAndNotify(QWidget* container);
  // Removes `control`, and every control under it, from the map.
  void RemoveFromControlMap(QWidget* control);
  // Focuses the control of a property ("name" or "name=").
  bool DispatchFocusRequest(const std::string& prop_name);
  // Fills a list (`QTreeWidget`) from a collection: its columns are the lines
  // (property paths of an item) of the string list property "Strings" of the
  // view's child object named "map" + the list's name. An index outside the
  // collection refills every row, else only that row.
  void UpdateListControlFromCollection(QWidget* control, const rtl::TCollection& dataset,
                                       int prop_index);
  // Forgets the view: the subscriber ignores whatever still arrives.
  void DetachFromUI();
  // Calls `handler` with the control whenever a mapped input control loses
  // the focus to another control of the application (not when a window or
  // popup takes it), also for controls mapped later.
  void SetExitHandler(std::function<void(QWidget*)> handler);

  bool IsMapped(const QWidget* control) const;
  // One text per mapped input control or grid whose key names no property of
  // the bound data's class ("Control edtX of TView maps to no property of
  // TModel"); empty while nothing is bound.
  std::vector<std::string> UnboundControls() const;
  // Lower-case property keys with the bound controls as objects.
  rtl::TStringList& ControlMap() { return FControlMap; }
  rtl::TStringList& PropControlMap() { return FControlMap; }
  // Lines "key=group": controls of one group are validated together when
  // the focus leaves the group.
  rtl::TStringList& PropValidateGroupMap() { return FPropValidateGroupMap; }
  QWidget* UI() const { return FUI; }
  // The data sources of the bound grids, owned by the binder.
  const std::vector<std::unique_ptr<TZINCXGDataSource>>& GridBinders() const {
    return FGridBinders;
  }
  // The data source of a grid bound by this binder, or nullptr.
  TZINCXGDataSource* GridDataSource(const QTableView* grid) const;

 private:
  void MapChildren(QWidget* container, bool notify);
  void AddToMap(QWidget* control, bool notify);
  void ApplyMetadata(QWidget* control, const std::string& key, rtl::TObject& owner,
                     const rtl::PropInfo& prop);
  void BindGrid(QTableView* grid, const rtl::PropInfo& prop, rtl::TObject& owner);
  void ValidateGroup(int group, QWidget* active);
  int GroupOf(const std::string& key) const;
  void InstallExitFilter(QWidget* control);
  // The texts of UnboundControls for the controls given (all mapped ones when
  // null): raised in a debug build, logged otherwise.
  void ReportUnboundControls(const QWidget* only = nullptr) const;
  std::string UnboundText(const QWidget* control, const std::string& key) const;

  QPointer<QWidget> FUI;
  TZINCustomBindableBusinessRules* FRules = nullptr;
  std::shared_ptr<IZINUISubscriber> FUpdater;
  rtl::TStringList FControlMap;
  rtl::TStringList FPropValidateGroupMap;
  std::vector<std::unique_ptr<TZINCXGDataSource>> FGridBinders;
  std::function<void(QWidget*)> FExitHandler;
  QObject* FExitFilter = nullptr;
};

}  // namespace zin
