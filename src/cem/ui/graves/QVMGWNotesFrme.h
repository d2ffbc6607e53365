// The notes page of the grave workspace: the grave's own notes, editable
// while the workspace edits, and read-only the notes of the grave's owners,
// occupants or reserving contacts, chosen by three radio buttons whose
// captions turn red when those people have alert notes.
//
// Each grid has its notes controller (QVNoteUtils.h). The frame borrows the
// grave rules given to DisplayData and the store (the global store unless
// one is given). UI thread only.
#pragma once

#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "cem/ui/base/CEMUIFrame.h"
#include "cem/ui/graves/QVMGWRulesSubscriber.h"

namespace Ui {
class QVMGWNotesFrame;
}  // namespace Ui

namespace zin {
class IZINUISubscriber;
}  // namespace zin

namespace cem {

class NotesGridView;
class TCEMGraveBusinessRules;
class TQVNoteUtils;
class TStorage;

class TQVMGWNotesFrame : public TCEMUIFrame {
  Q_OBJECT

 public:
  static constexpr const char* kCannotSort = "Cannot sort by %1 column.";

  explicit TQVMGWNotesFrame(QWidget* parent = nullptr, TStorage* store = nullptr);
  ~TQVMGWNotesFrame() override;
  TQVMGWNotesFrame(const TQVMGWNotesFrame&) = delete;
  TQVMGWNotesFrame& operator=(const TQVMGWNotesFrame&) = delete;

  void DisplayData(TCEMGraveBusinessRules* rules);
  void EnableControls(bool edit_mode);
  // The workspace writes the controls back: blank grave notes go.
  void UpdateData();
  void BeforeClose();
  void ReloadAfterToolWindowUpdate();
  void FocusFIrstControl() {}
  void ResizeTheForm();
  bool SupportsBR(zin::TZINCustomBindableBusinessRules* br) override;
  void SetBusinessRules(zin::TZINCustomBindableBusinessRules* value) override;

  // The note category list changed ("qv_note_categories").
  void ReloadCombos(const std::string& event_name);
  // Header clicks of the two grids.
  void GraveNotesHeaderClick(int column);
  void AddnlNotesHeaderClick(int column);

  TQVNoteUtils& GraveNotesUtils() { return *FQVNoteUtils; }
  TQVNoteUtils& AddnlNotesUtils() { return *FQVAddNoteUtils; }
  // Where the main window learns the width of the note hints (0 when the
  // frame goes); set by the workspace.
  void SetOnNoteHintWidth(std::function<void(int)> handler) {
    FOnNoteHintWidth = std::move(handler);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class ReloadListener;

  void ConfigureCategoryColumn();
  // The grids get their data sources when the binder applies the metadata.
  void HookGrids();
  void HookGrid(NotesGridView* grid, TQVNoteUtils& utils);
  void KindClicked(int kind);
  void SortAddnlNotesByName();

  std::unique_ptr<Ui::QVMGWNotesFrame> FUi;
  TStorage* FStore;
  std::unique_ptr<TQVNoteUtils> FQVNoteUtils;
  std::unique_ptr<TQVNoteUtils> FQVAddNoteUtils;
  TCEMGraveBusinessRules* FBo = nullptr;
  bool FFirstTime = true;
  bool FNameDescending = false;
  bool FNameSorted = false;
  std::function<void(int)> FOnNoteHintWidth;
  std::shared_ptr<ReloadListener> FReloadListener;
  QVMGWRulesSubscription FSubscription;
};

}  // namespace cem
