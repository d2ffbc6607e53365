/*
 * Keeps the controls of one widget tree and the properties of one rules object in step.
 * Construction walks the tree into a case-insensitive map from key to control, and nearly all
 * later work is a loop over that map or a lookup in it. Changes in the data arrive through a
 * subscriber and refresh controls; values go back either in bulk, without validation, or one
 * control or group at a time through the rules' validating setters. Properties are looked up again
 * by path from the current data on each use, so no property pointer is kept between calls. The map
 * does not track the lifetime of its controls: take a control out before it is destroyed.
 */
#include "commons/ui/ZinUIBinder.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTreeWidget>
#include <climits>
#include <cstdint>

#include "commons/ddl/ZinDaoDomains.h"
#include "commons/ui/IncCombo.h"
#include "commons/ui/TestZINComboBox.h"
#include "commons/ui/ZINCustomFrm.h"
#include "commons/ui/ZINFrme.h"
#include "commons/ui/ZinDialogs.h"
#include "commons/ui/ZinEnabler.h"
#include "commons/ui/ZinExceptionHandler.h"
#include "commons/ui/ZinForms.h"
#include "commons/ui/ZinGridDataSource.h"
#include "commons/ui/ZinOwnControls.h"
#include "commons/ui/ZinRadioGroup.h"
#include "commons/ui/ZinSecondaryForm.h"
#include "commons/utils/ZinClasses.h"
#include "commons/utils/ZinDebug.h"
#include "commons/utils/ZinTypInfo.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The subscriber that connects a rules object's publisher to a binder.
class BinderUpdater : public IZINUISubscriber {
 public:
  explicit BinderUpdater(TZINUIBinder* binder) : FBinder(binder) {}
  // The flags do not tell this binder which property changed, so any set flag refreshes every
  // mapped control, which is what the null list means.
  void DoUpdates(const TUpdateUIFlags& changes) override {
    if (FBinder && changes.any()) FBinder->UpdateControls(nullptr);
  }
  void DoUpdates(const rtl::TStringList& changes) override {
    if (FBinder) FBinder->UpdateControls(&changes);
  }
  void DoMetadataUpdates() override {
    if (FBinder) FBinder->UpdateControlMetadata();
  }
  std::string ReceiveError(const std::string& err_msg, bool& handled) override {
    // Dispatching rewrites its argument in place, hence the copy. The text returned is what the
    // dialogs left standing, or the original when no key in it is mapped here. When detached,
    // `handled` keeps the caller's value.
    std::string text = err_msg;
    if (FBinder) handled = FBinder->DispatchErrorIfMappable(text);
    return text;
  }
  void RequestFocus(const std::string& prop_name, bool& handled) override {
    if (FBinder) handled = FBinder->FocusError(prop_name);
  }
  void DetachUI() override { FBinder = nullptr; }

 private:
  // Not owned. Shared pointers can keep this object alive after the binder is gone, so each
  // callback tests for null, which is the detached state.
  TZINUIBinder* FBinder;
};

// Hands a mapped control's loss of focus to the exit handler. Focus taken by
// another window or a popup is no exit: the person has not left the control.
class ExitFilter : public QObject {
 public:
  ExitFilter(QObject* parent, std::function<void(QWidget*)>* handler)
      : QObject(parent), FHandler(handler) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The handler is read through a pointer to the binder's member, so a replacement takes effect
    // without installing the filter again, and an empty handler is passed over.
    if (event->type() == QEvent::FocusOut && *FHandler) {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
        auto* control = static_cast<QWidget*>(watched);
        try {
          (*FHandler)(control);
        } catch (const std::exception& e) {
          // Qt does not support exceptions leaving an event handler, so a failed validation has to
          // be reported here instead of travelling on into the event loop.
          HandleApplicationException(e);
        }
      }
    }
    // False lets the event go on to the control, whose own focus-out handling runs after the
    // handler.
    return false;
  }

 private:
  // Points into the binder, which therefore deletes this filter in its destructor.
  std::function<void(QWidget*)>* FHandler;
};

// Compares the class itself, not its ancestry. A subclass that lacks Q_OBJECT reports its base's
// meta object and so counts as the base.
bool IsExactly(const QWidget* w, const QMetaObject& meta) { return w->metaObject() == &meta; }

// Plain containers: the binder maps what is inside them, not them.
bool IsContainer(const QWidget* w, bool group_box_is_container) {
  // QFrame needs the exact test because labels, text edits and table views derive from it; a plain
  // cast would take them for containers and they would never be mapped.
  if (IsExactly(w, QWidget::staticMetaObject) || IsExactly(w, QFrame::staticMetaObject)) {
    return true;
  }
  // Has to come before the group box test, so that a radio group is mapped as one control with one
  // value.
  if (qobject_cast<const TZinRadioGroup*>(w)) return false;
  // Creation passes true and maps the controls inside a group box. BuildControlMapAndNotify passes
  // false, so there the group box itself is offered to the map and its children are not visited.
  if (qobject_cast<const QGroupBox*>(w)) return group_box_is_container;
  return qobject_cast<const TZinPanel*>(w) || qobject_cast<const QScrollArea*>(w) ||
         qobject_cast<const QSplitter*>(w) || qobject_cast<const QTabWidget*>(w) ||
         qobject_cast<const QStackedWidget*>(w) || qobject_cast<const TZINFrame*>(w) ||
         qobject_cast<const TZINCustomForm*>(w);
}

// The children whose controls a container shows: only the current page of a
// tab widget or stack.
QList<QWidget*> VisitedChildren(QWidget* container) {
  QList<QWidget*> result;
  // A page that becomes current later is not mapped by itself; it takes another BuildControlMap or
  // BuildControlMapAndNotify call.
  if (auto* tabs = qobject_cast<QTabWidget*>(container)) {
    if (tabs->currentWidget()) result.append(tabs->currentWidget());
    return result;
  }
  if (auto* stack = qobject_cast<QStackedWidget*>(container)) {
    if (stack->currentWidget()) result.append(stack->currentWidget());
    return result;
  }
  if (auto* area = qobject_cast<QScrollArea*>(container)) {
    if (area->widget()) result.append(area->widget());
    return result;
  }
  for (QObject* child : container->children()) {
    auto* w = qobject_cast<QWidget*>(child);
    // A dialog parented to the view is a child object but a window of its own, so its controls
    // stay out.
    if (w && !w->isWindow()) result.append(w);
  }
  return result;
}

bool IsStringKind(rtl::PropKind kind) {
  return kind == rtl::PropKind::kString || kind == rtl::PropKind::kLString ||
         kind == rtl::PropKind::kWString || kind == rtl::PropKind::kUString;
}

// Qt's "no limit" for a line edit.
constexpr int kQtNoMaxLength = 32767;

// Line edits, the type-ahead combo included, and memos take at most the
// length of the property's domain; a lower limit set on the form stays.
void ApplyDomainLength(QWidget* control, const rtl::PropInfo& prop) {
  // A keyed list shows an entry's name and stores its key: the domain limits
  // the key, never the name shown ("Oak Hill Cemetery" for the code "OAK").
  if (auto* list = qobject_cast<TCustomIncListBoxCombo*>(control);
      list != nullptr && list->KeyValues().Count() > 0)
    return;
  const int size = GlobalZinDaoDomains().GetDomainSize(prop.Type().name);
  if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    // Qt's default of 32767 is passed on as 0, which stands for "no limit yet", so that it is not
    // mistaken for a limit set on the form.
    const int current = edit->maxLength() >= kQtNoMaxLength ? 0 : edit->maxLength();
    const int limited = DomainLimitedMaxLength(current, size);
    if (limited != current) edit->setMaxLength(limited);
  } else {
    // Qt's memo classes have no maximum length of their own, so the limit is read and set through
    // helpers.
    const int current = MemoMaxLength(control);
    const int limited = DomainLimitedMaxLength(current, size);
    if (limited != current) SetMemoMaxLength(control, limited);
  }
}

void FillEnumerationCombo(TTestZINComboBox* combo, const rtl::PropInfo& prop) {
  const auto& names = prop.Type().enum_names;
  // The key stored for an entry is its ordinal in the enumeration, not its row. With the names
  // NULL, asOpen and asClosed, rows 0 and 1 carry the keys "1" and "2".
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == "NULL") continue;
    std::string text = std::string(names[i]);
    std::size_t run = 0;
    while (run < text.size() && text[run] >= 'a' && text[run] <= 'z') ++run;
    // Drops a lower-case prefix only when a capital follows it: "asIn_Progress" has run 2 and ends
    // as "In Progress", while "open_item" has run 4, stops at the underscore and keeps its whole
    // text.
    if (run < text.size() && text[run] >= 'A' && text[run] <= 'Z') text = text.substr(run);
    for (char& c : text) {
      if (c == '_') c = ' ';
    }
    combo->addItem(Q(text));
    combo->KeyValues().Add(std::to_string(i));
  }
  // Qt selects the first item added to an empty combo; -1 takes that back, so an unset property
  // does not look like the first entry.
  combo->setCurrentIndex(-1);
}

// A spin box limit from the rules: the Boolean false means none. Booleans
// travel as their ordinals, so a 64-bit 0 is read as false too; a rules class
// that means a limit of 0 answers a 32-bit or floating-point 0.
std::optional<int> SpinLimit(const rtl::PropValue& limit) {
  const auto& value = static_cast<const rtl::VariantValue&>(limit);
  if (const bool* flag = std::get_if<bool>(&value); flag && !*flag) return std::nullopt;
  // Only zero is special: a 64-bit 5 passes this test and comes back as a limit of 5.
  if (const auto* ordinal = std::get_if<std::int64_t>(&value); ordinal && *ordinal == 0) {
    return std::nullopt;
  }
  if (limit.IsEmpty() || limit.IsNull()) return std::nullopt;
  return limit.AsInteger();
}

// Null covers three cases: the property holds no object kind, its object is missing, or the object
// is not a collection. Callers treat them alike and leave the control as it is.
rtl::TCollection* HeldCollection(const rtl::TObject& owner, const rtl::PropInfo& prop) {
  if (prop.Kind() != rtl::PropKind::kClass) return nullptr;
  const rtl::PropValue held = prop.Get(owner);
  auto* const* object = std::get_if<rtl::TObject*>(static_cast<const rtl::VariantValue*>(&held));
  return object ? dynamic_cast<rtl::TCollection*>(*object) : nullptr;
}

// Whether the key names a property of objects of the class, following object
// properties ("deed_deednbr") by their declared class, so that a link that is
// empty at the moment still counts. A link of undeclared class is trusted.
bool ClassHasKey(const rtl::ClassInfo& cls, std::string_view key) {
  const rtl::ClassInfo* current = &cls;
  std::size_t start = 0;
  // For "deed_deednbr" the first split is 4: "deed" must be an object property, the search moves
  // to its class with start 5, and the last lookup is for "deednbr". Each underscore is read as a
  // step along the path.
  for (std::size_t split = key.find('_'); split != std::string_view::npos;
       split = key.find('_', start)) {
    const rtl::PropInfo* link = current->FindProp(key.substr(start, split - start));
    if (link == nullptr || link->Kind() != rtl::PropKind::kClass) return false;
    current = link->Type().class_info;
    if (current == nullptr) return true;
    start = split + 1;
  }
  return current->FindProp(key.substr(start)) != nullptr;
}

// The controls held to naming a property: inputs and grids. A button that
// does not check, a label or a list filled by its form binds nothing.
bool MustNameAProperty(const QWidget* control) {
  return IsBindableControl(control) || qobject_cast<const QTableView*>(control);
}

}  // namespace

bool IsBindableControl(const QWidget* c) {
  // For buttons the answer is settled here: checkable ones count, apart from
  // TTestZinRadioButtonv3. Those left out are also never reported as unbound.
  if (auto* button = qobject_cast<const QAbstractButton*>(c)) {
    return button->isCheckable() && !qobject_cast<const TTestZinRadioButtonv3*>(c);
  }
  return qobject_cast<const QLineEdit*>(c) || qobject_cast<const QComboBox*>(c) ||
         qobject_cast<const QTextEdit*>(c) || qobject_cast<const QPlainTextEdit*>(c) ||
         qobject_cast<const QAbstractSpinBox*>(c) || qobject_cast<const TZinRadioGroup*>(c);
}

rtl::Variant ReadControlValue(const QWidget* c) {
  if (auto* group = qobject_cast<const TZinRadioGroup*>(c)) return group->SelectedValue();
  if (auto* button = qobject_cast<const QAbstractButton*>(c)) return button->isChecked();
  // This is the text shown, not the stored key of a keyed combo; UpdateBR and the validating path
  // read through ControlToVariant instead.
  if (auto* combo = qobject_cast<const QComboBox*>(c)) return combo->currentText().toStdString();
  // The text of a spin box includes its prefix and suffix.
  if (auto* spin = qobject_cast<const QAbstractSpinBox*>(c)) return spin->text().toStdString();
  const std::optional<rtl::PropValue> value = ControlToVariant(c, nullptr);
  return value ? *value : rtl::Variant();
}

void WriteControlValue(QWidget* c, const rtl::Variant& value) {
  const QString text = Q(rtl::VarToStr(value));
  if (auto* group = qobject_cast<TZinRadioGroup*>(c)) {
    group->SetSelectedValue(text.toStdString());
  } else if (auto* button = qobject_cast<QAbstractButton*>(c)) {
    // Empty and null are sorted out before the conversion to Boolean and show as unchecked.
    button->setChecked(value.IsEmpty() || value.IsNull() ? false : value.AsBoolean());
  } else if (auto* edit = qobject_cast<QLineEdit*>(c)) {
    // Setting the text moves the cursor to the end and clears the undo history, so equal text is
    // left alone.
    if (edit->text() != text) edit->setText(text);
  } else if (auto* combo = qobject_cast<QComboBox*>(c)) {
    const int index = combo->findText(text);
    // An unknown text gives -1 and clears the selection. The free text of an editable combo has to
    // be set after this, because changing the index replaces the edit text.
    combo->setCurrentIndex(index);
    if (index < 0 && combo->isEditable()) combo->setEditText(text);
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(c)) {
    memo->setPlainText(text);
  } else if (auto* memo = qobject_cast<QTextEdit*>(c)) {
    memo->setPlainText(text);
  }
}

TZINUIBinder::TZINUIBinder(QWidget* ui) : FUI(ui) {
  // Set before the first entry goes in, so that every lookup of a key ignores case from the start.
  FControlMap.SetCaseSensitive(false);
  FPropValidateGroupMap.SetCaseSensitive(false);
  // Controls must already exist at this point; those created later need their own BuildControlMap
  // call. No rules are bound yet, so the check for unbound controls finds nothing to report until
  // SetBusinessRules runs.
  if (ui) BuildControlMap(ui);
}

TZINUIBinder::~TZINUIBinder() {
  // The rules may already be gone, so their publisher is not touched: the
  // subscriber stays subscribed but, detached, ignores whatever it receives.
  DetachFromUI();
  // Qt drops a destroyed filter from the objects it watched, so controls that outlive the binder
  // no longer reach its handler.
  delete FExitFilter;
}

void TZINUIBinder::DetachFromUI() {
  if (FUpdater) FUpdater->DetachUI();
}

void TZINUIBinder::BuildControlMap(QWidget* container) { MapChildren(container, false); }

void TZINUIBinder::BuildControlMapAndNotify(QWidget* container) { MapChildren(container, true); }

void TZINUIBinder::MapChildren(QWidget* container, bool notify) {
  for (QWidget* w : VisitedChildren(container)) {
    if (dynamic_cast<IZinBindToBR*>(w)) continue;
    // Widgets named "qt_..." are Qt's internal helpers: they are looked through, not mapped. Any
    // other widget that is no container ends the descent, so the line edit inside an editable
    // combo is not mapped separately.
    if (IsContainer(w, !notify) || w->objectName().startsWith("qt_")) {
      MapChildren(w, notify);
    } else {
      AddToMap(w, notify);
    }
  }
}

void TZINUIBinder::AddToMap(QWidget* control, bool notify) {
  const std::string key = BinderControlKey(control->objectName().toStdString());
  if (key.empty()) return;
  const int index = FControlMap.IndexOf(key);
  // One key has one control. A display-only holder gives way to the newcomer, so edtLastName
  // replaces a label with the key lastname; if the edit came first, the label is turned away
  // below. Mapping the same input again also ends there, without a second notice.
  if (index < 0) {
    FControlMap.AddObject(key, control);
  } else if (IsDisplayOnlyControl(static_cast<QWidget*>(FControlMap.Objects(index)))) {
    FControlMap.SetObjects(index, control);
  } else {
    return;
  }
  // Without a handler nothing is installed yet; SetExitHandler catches up on all controls mapped
  // by then.
  if (FExitHandler) InstallExitFilter(control);
  ReportUnboundControls(control);
  if (notify && FRules) FRules->Publisher().NotifyPubProp(key);
}

void TZINUIBinder::RemoveFromControlMap(QWidget* control) {
  const int index = FControlMap.IndexOfObject(control);
  if (index >= 0) FControlMap.Delete(index);
  // The descent goes on even when the control itself was not mapped, as with a panel. Only current
  // pages are visited, so remove a page's controls while that page is still showing.
  for (QWidget* w : VisitedChildren(control)) {
    if (!dynamic_cast<IZinBindToBR*>(w)) RemoveFromControlMap(w);
  }
}

void TZINUIBinder::SetExitHandler(std::function<void(QWidget*)> handler) {
  FExitHandler = std::move(handler);
  for (int i = 0; i < FControlMap.Count(); ++i) {
    InstallExitFilter(static_cast<QWidget*>(FControlMap.Objects(i)));
  }
}

void TZINUIBinder::InstallExitFilter(QWidget* control) {
  // Grids, trees and other item views are left out, so leaving one does not call the exit handler.
  if (IsDisplayOnlyControl(control) || qobject_cast<QAbstractItemView*>(control)) return;
  // Created without a parent, so the binder's destructor is what deletes it.
  if (!FExitFilter) FExitFilter = new ExitFilter(nullptr, &FExitHandler);
  // Control lists are gone through again whenever a handler is set; taking the filter off first
  // leaves a single registration and one handler call per exit.
  control->removeEventFilter(FExitFilter);
  control->installEventFilter(FExitFilter);
}

std::shared_ptr<IZINUISubscriber> TZINUIBinder::GetUIUpdater() {
  // One subscriber serves the binder for life, because unsubscribing identifies it by its address.
  // Detaching is final for the same reason: a later call returns the same, already detached
  // object.
  if (!FUpdater) FUpdater = std::make_shared<BinderUpdater>(this);
  return FUpdater;
}

void TZINUIBinder::SetBusinessRules(TZINCustomBindableBusinessRules* value) {
  // Has to precede the assignment below, since it needs the publisher of the rules being released.
  if (!value && FRules && FUpdater) FRules->Publisher().UnSubscribe(FUpdater.get());
  FRules = value;
  if (FRules) FRules->Publisher().Subscribe(GetUIUpdater());
  // Needs the new rules and their data, so it comes last. In a debug build it may throw, and the
  // binding is in place by then.
  ReportUnboundControls();
}

bool TZINUIBinder::BRCompatible(TZINCustomBindableBusinessRules* br) { return br != nullptr; }

bool TZINUIBinder::IsMapped(const QWidget* control) const {
  return FControlMap.IndexOfObject(control) >= 0;
}

std::string TZINUIBinder::UnboundText(const QWidget* control, const std::string& key) const {
  // An empty text means there is nothing to report, which includes the time before rules and data
  // are bound.
  if (!MustNameAProperty(control) || !FRules || !FRules->Data()) return {};
  const rtl::ClassInfo& data_class = FRules->Data()->ClassType();
  if (ClassHasKey(data_class, key)) return {};
  std::string view = FUI ? FUI->metaObject()->className() : "its view";
  // Cuts the namespace: in "zin::TView" the scope is found at 3 and five characters go, leaving
  // "TView".
  if (const std::size_t scope = view.rfind("::"); scope != std::string::npos)
    view.erase(0, scope + 2);
  return "Control " + control->objectName().toStdString() + " of " + view +
         " maps to no property of " + data_class.Name();
}

std::vector<std::string> TZINUIBinder::UnboundControls() const {
  std::vector<std::string> texts;
  for (int i = 0; i < FControlMap.Count(); ++i) {
    std::string text = UnboundText(static_cast<QWidget*>(FControlMap.Objects(i)), FControlMap[i]);
    if (!text.empty()) texts.push_back(std::move(text));
  }
  return texts;
}

void TZINUIBinder::ReportUnboundControls(const QWidget* only) const {
  std::string texts;
  // All texts are gathered before reporting, so one exception or log entry names every control
  // concerned.
  for (int i = 0; i < FControlMap.Count(); ++i) {
    auto* control = static_cast<QWidget*>(FControlMap.Objects(i));
    if (only != nullptr && control != only) continue;
    const std::string text = UnboundText(control, FControlMap[i]);
    if (!text.empty()) texts += (texts.empty() ? "" : "\n") + text;
  }
  if (texts.empty()) return;
#ifdef NDEBUG
  // A release build keeps working with the control left empty.
  LogMessage("Warning: " + texts);
#else
  throw EZinUnboundControl(texts);
#endif
}

TZINCXGDataSource* TZINUIBinder::GridDataSource(const QTableView* grid) const {
  for (const auto& source : FGridBinders) {
    // The grid's current model is the only link between grid and source. If other code sets a
    // different model, the grid counts as unbound here and BindGrid would build a new source.
    if (grid->model() == source.get()) return source.get();
  }
  return nullptr;
}

void TZINUIBinder::UpdateControls(const rtl::TStringList* changes) {
  if (!FRules || !FRules->Data()) return;
  for (int i = 0; i < FControlMap.Count(); ++i) {
    const std::string& key = FControlMap[i];
    int item_index = -1;
    if (changes) {
      // A change of a collection property names the controls of its columns too.
      std::string name = key;
      // Tries the full key, then ever shorter parents: "deed_deednbr" is refreshed by a change of
      // that name or of "deed".
      int line = changes->IndexOf(name);
      while (line < 0 && name.find('_') != std::string::npos) {
        name.erase(name.rfind('_'));
        line = changes->IndexOf(name);
      }
      if (line < 0) continue;
      // The object slot of a change carries an item index packed into a pointer, not an object. A
      // negative index, like the default of -1, refills the whole list.
      item_index = static_cast<int>(reinterpret_cast<std::intptr_t>(changes->Objects(line)));
    }
    // Starts from the root data for each control, because the calls below pair this owner with the
    // property found by path.
    rtl::TObject* owner = FRules->Data();
    const rtl::PropInfo* prop = FindPropInfoByPath(owner, key);
    if (!prop) continue;
    auto* control = static_cast<QWidget*>(FControlMap.Objects(i));
    if (auto* grid = qobject_cast<QTableView*>(control)) {
      // Sources are created in UpdateControlMetadata, so until that has run a change passes the
      // grid by. The rules are handed over again because they may have been replaced since.
      if (TZINCXGDataSource* source = GridDataSource(grid)) {
        source->SetBusinessRules(FRules);
        source->RefreshModel();
      }
      continue;
    }
    if (qobject_cast<QTreeWidget*>(control)) {
      if (rtl::TCollection* collection = HeldCollection(*owner, *prop)) {
        UpdateListControlFromCollection(control, *collection, item_index);
      }
      continue;
    }
    WritePropertyToControl(control, *owner, *prop);
  }
}

void TZINUIBinder::UpdateListControlFromCollection(QWidget* control,
                                                   const rtl::TCollection& dataset,
                                                   int prop_index) {
  auto* list = qobject_cast<QTreeWidget*>(control);
  if (!list || !FUI) return;
  const QObject* holder = FUI->findChild<QObject*>("map" + list->objectName());
  if (!holder) return;
  const QStringList lines = holder->property("Strings").toStringList();
  const auto fill = [&](int index) {
    while (list->topLevelItemCount() <= index) list->addTopLevelItem(new QTreeWidgetItem);
    QTreeWidgetItem* item = list->topLevelItem(index);
    // A row is reused when only one item changed; without clearing, columns not written this time
    // would keep old text.
    for (int c = 0; c < item->columnCount(); ++c) item->setText(c, QString());
    int column = 0;
    for (const QString& line : lines) {
      rtl::TObject* owner = dataset.Items(index);
      const rtl::PropInfo* prop = FindPropInfoByPath(owner, line.toStdString());
      if (!prop) continue;
      item->setText(column++, Q(GetPropAsText(*owner, prop, false)));
    }
  };
  // With three items, index 2 rewrites the last row in place, while -1 or 3 rebuilds the list.
  // Rebuilding is what removes rows of deleted items, at the cost of the current selection.
  if (prop_index < 0 || prop_index >= dataset.Count()) {
    list->clear();
    for (int i = 0; i < dataset.Count(); ++i) fill(i);
  } else {
    fill(prop_index);
  }
}

void TZINUIBinder::UpdateControlMetadata() {
  if (!FRules || !FRules->Data()) return;
  auto* model = dynamic_cast<TCustomModel*>(FRules->Data());
  // Data that is no TCustomModel still gets its metadata applied, but the enabled state and tool
  // tips of its controls are left alone.
  const bool editable = !(model && model->ModelReadonly());
  for (int i = 0; i < FControlMap.Count(); ++i) {
    const std::string key = FControlMap[i];
    rtl::TObject* owner = FRules->Data();
    const rtl::PropInfo* prop = FindPropInfoByPath(owner, key);
    if (!prop) continue;
    auto* control = static_cast<QWidget*>(FControlMap.Objects(i));
    ApplyMetadata(control, key, *owner, *prop);
    if (!model || IsDisplayOnlyControl(control)) continue;
    std::string reason;
    // An object property counts as editable without a setter, because its contents can change
    // while the reference stays. When the model as a whole is read-only, IsPropReadOnly is not
    // asked and the reason stays empty.
    const bool enabled = editable &&
                         (prop->IsWritable() || prop->Kind() == rtl::PropKind::kClass) &&
                         !model->IsPropReadOnly(key, reason);
    Enabler().SetEnabled(control, enabled);
    // Written on every pass, so an old reason disappears once the property is editable, and a tool
    // tip set on the form is replaced.
    control->setToolTip(Q(reason));
  }
}

void TZINUIBinder::ApplyMetadata(QWidget* control, const std::string& key, rtl::TObject& owner,
                                 const rtl::PropInfo& prop) {
  if (auto* combo = qobject_cast<TTestZINComboBox*>(control)) {
    // Only an empty combo is filled: metadata updates repeat, and items added by the form or an
    // earlier pass must not be doubled.
    if (prop.Kind() == rtl::PropKind::kEnumeration && combo->count() == 0) {
      FillEnumerationCombo(combo, prop);
    }
  } else if (qobject_cast<QLineEdit*>(control) || qobject_cast<QPlainTextEdit*>(control) ||
             qobject_cast<QTextEdit*>(control)) {
    if (IsStringKind(prop.Kind())) ApplyDomainLength(control, prop);
  } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
    const std::optional<int> low = SpinLimit(FRules->GetPropertyMinValue(key));
    const std::optional<int> high = SpinLimit(FRules->GetPropertyMaxValue(key));
    // A side without a limit gets the full int range, since a QSpinBox otherwise starts with 0 to
    // 99 and would clamp larger values.
    spin->setMinimum(low.value_or(INT_MIN));
    spin->setMaximum(high.value_or(INT_MAX));
  } else if (auto* grid = qobject_cast<QTableView*>(control)) {
    BindGrid(grid, prop, owner);
  }
}

void TZINUIBinder::BindGrid(QTableView* grid, const rtl::PropInfo& prop, rtl::TObject& owner) {
  // Makes repeated metadata updates harmless to a bound grid. If the collection is still missing
  // below, nothing is bound and a later update tries again.
  if (GridDataSource(grid)) return;
  rtl::TCollection* models = HeldCollection(owner, prop);
  if (!models) return;
  auto source = std::make_unique<TZINCXGDataSource>();
  source->SetModels(models);
  source->SetBusinessRules(FRules);
  source->SetModelsPropName(prop.Name());
  const QStringList captions = grid->property("columnCaptions").toStringList();
  const QStringList names = grid->property("columnNames").toStringList();
  // Names and captions are paired by position and the names decide the count: with three names and
  // two captions the third column gets an empty caption.
  for (int i = 0; i < names.size(); ++i) {
    source->AddColumn(names[i].toStdString(), i < captions.size() ? captions[i].toStdString() : "");
  }
  if (auto* frame = qobject_cast<TZINUIFrame*>(FUI.data())) {
    // The callback holds the frame by plain pointer, so the source must not post a row once the
    // frame is gone.
    source->SetOnBeforePost([frame](TZINCXGDataSource& grid_source, TCustomModel* model) {
      frame->ValidateGridRowBeforePost(grid_source, model);
    });
  }
  // A view does not take ownership of its model. Moving the unique pointer into FGridBinders keeps
  // the source alive at the same address.
  grid->setModel(source.get());
  FGridBinders.push_back(std::move(source));
}

void TZINUIBinder::UpdateBR(const std::string&) {
  if (!FRules || !FRules->Data()) return;
  TZINUIPublisher& publisher = FRules->Publisher();
  // Each property written can cause a notice back to this binder, and a refresh in mid-loop would
  // overwrite controls not read yet. Suspending and resuming must stay paired, hence the catch
  // that resumes and throws on; properties written before the failure keep their new values.
  publisher.SuspendUpdates();
  try {
    for (int i = 0; i < FControlMap.Count(); ++i) {
      auto* control = static_cast<QWidget*>(FControlMap.Objects(i));
      if (IsDisplayOnlyControl(control)) continue;
      rtl::TObject* owner = FRules->Data();
      const rtl::PropInfo* prop = FindPropInfoByPath(owner, FControlMap[i]);
      if (!prop || prop->Kind() == rtl::PropKind::kClass || !prop->IsWritable()) continue;
      std::optional<rtl::PropValue> value = ControlToVariant(control, prop);
      if (!value) continue;
      const bool key_combo =
          qobject_cast<TTestZINComboBox*>(control) || qobject_cast<TIncCombo*>(control);
      if (key_combo && prop->Kind() == rtl::PropKind::kEnumeration) {
        const std::string text = rtl::VarToStr(*value);
        // Enumeration combos deliver the ordinal as text, as stored by FillEnumerationCombo: "2"
        // becomes the integer 2, and no selection becomes the name "NULL".
        value = text.empty() ? rtl::PropValue("NULL") : rtl::PropValue(rtl::StrToInt(text));
      }
      // Writes straight into the data and bypasses the validating setter that BindPropAndValidate
      // uses.
      SetPropFromVariant(*owner, prop->Name(), *value);
    }
  } catch (...) {
    publisher.ResumeUpdates();
    throw;
  }
  publisher.ResumeUpdates();
}

int TZINUIBinder::GroupOf(const std::string& key) const {
  // A missing or non-numeric entry gives 0, which means no group, so group numbers must be
  // positive.
  return rtl::StrToIntDef(FPropValidateGroupMap.Values(key), 0);
}

void TZINUIBinder::BindPropAndValidate(QWidget* control) {
  if (!FRules || !FRules->Data()) return;
  if (IsDisplayOnlyControl(control)) return;
  const int index = FControlMap.IndexOfObject(control);
  if (index < 0) return;
  // Qt moves the focus before it delivers the focus-out event, so during an exit this is the
  // control being entered, not the one being left.
  QWidget* active = QApplication::focusWidget();
  if (auto* form = dynamic_cast<TZinSecondaryForm*>(control->window())) {
    if (form->BlocksValidation(active)) {
      // A click on a button the form names passes; Enter or Space on it validates.
      const bool key_on_button = qobject_cast<QAbstractButton*>(active) &&
                                 !(QGuiApplication::mouseButtons() & Qt::LeftButton);
      if (!key_on_button) return;
    }
  }
  const std::string key = FControlMap[index];
  if (const int group = GroupOf(key); group > 0) {
    ZIN_ASSERT(active != nullptr, "Active control needed to check validate group");
    const int active_index = FControlMap.IndexOfObject(active);
    // With "city=1" and "zip=1", going from city to zip validates nothing, and going from either
    // to a control outside the group validates both. An unmapped target has index -1 and counts as
    // outside.
    if (active_index >= 0 && GroupOf(FControlMap[active_index]) == group) return;
    ValidateGroup(group, active);
    return;
  }
  rtl::TObject* owner = FRules->Data();
  const rtl::PropInfo* prop = FindPropInfoByPath(owner, key);
  // A control whose key names no property of the data (a button such as
  // btnAssign, whose key "assign" names none) has nothing to write: leaving
  // it is no edit, as UpdateBR skips it too.
  if (!prop) return;
  const std::optional<rtl::PropValue> value = ControlToVariant(control, prop);
  if (!value) return;
  // Passes the full key, not the bare property name, so the rules receive the whole path.
  FRules->SetPropertyWithValidate(key, *value);
}

void TZINUIBinder::ValidateGroup(int group, QWidget*) {
  TNamedVariantList values;
  for (int i = 0; i < FPropValidateGroupMap.Count(); ++i) {
    const std::string key = FPropValidateGroupMap.Names(i);
    if (rtl::StrToIntDef(FPropValidateGroupMap.ValueFromIndex(i), 0) != group) continue;
    const int mapped = FControlMap.IndexOf(key);
    // Each key listed in a validated group must belong to a mapped control, so a group should not
    // span pages that are not mapped yet.
    ZIN_ASSERT(mapped >= 0, "Grouped item not in main map");
    rtl::TObject* owner = FRules->Data();
    const rtl::PropInfo* prop = FindPropInfoByPath(owner, key);
    const auto value = ControlToVariant(static_cast<QWidget*>(FControlMap.Objects(mapped)), prop);
    if (value) values.AddVariant(key, *value);
  }
  // The values go over in one call, so the rules can judge them together; a control that yields no
  // value is left out of the list.
  FRules->SetPropertyGroupWithValidate(group, values);
}

bool TZINUIBinder::DispatchError(std::string& err_msg) {
  std::string rest;
  ProcessValidationMessages(err_msg, rest);
  // The caller's text is replaced even when nothing remains, so an empty text with a false result
  // means the dialogs settled everything.
  err_msg = rest;
  if (rest.empty()) return false;
  FocusError(rest);
  return true;
}

bool TZINUIBinder::DispatchErrorIfMappable(std::string& err_msg) {
  if (!MessageMapsToControl(FControlMap, err_msg)) return false;
  // The result is ignored on purpose: true here means the text belonged to this view and was dealt
  // with, even if nothing stands afterwards. A text that maps to no control is returned untouched.
  DispatchError(err_msg);
  return true;
}

bool TZINUIBinder::FocusError(const std::string& err_msg) {
  return FocusMessageControl(FControlMap, err_msg);
}

bool TZINUIBinder::DispatchFocusRequest(const std::string& prop_name) {
  // Brings a bare name into the form of a message line: "lastname" becomes "lastname=", and a text
  // that already has "=" stays as it is.
  const std::string line = prop_name.find('=') == std::string::npos ? prop_name + "=" : prop_name;
  return FocusError(line);
}

}  // namespace zin
