// The desktop's house colours and the colours of required and alert fields.
//
// `TZinSetControlColors` holds the palette (list rows, list boxes, differing
// texts) and applies the grey fallback on screens of 8 bits per pixel or
// fewer, judged by the screen's colour depth alone. One global instance
// (`ControlColors()`).
//
// `TQVRequiredAlertControlColors` colours the captions of fields that the
// organisation declared required or worth an alert; what it needs of the
// cemetery (the current task, the rules, the colours) comes through
// `IZinRequiredAlertRules`, which the desktop implements.
#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <string>

namespace zin {

// The colour depth of the primary screen in bits per pixel (32 without one).
int ScreenDepth();

class TZinSetControlColors {
 public:
  explicit TZinSetControlColors(int depth = ScreenDepth());

  int BitsPerPxl() const { return FBitsPerPxl; }
  // Reads the depth again at each call.
  static bool Is8BitColor() { return ScreenDepth() <= 8; }

  QColor GradientPrimaryTaskColor() const { return FGradientPrimaryTaskColor; }
  QColor ListBoxColor() const { return FListBoxColor; }
  QColor StandardFormColor() const { return FStandardFormColor; }
  QColor GridRowColorOne() const { return FGridRowColorOne; }
  QColor GridRowColorTwo() const { return FGridRowColorTwo; }
  QColor ListBoxDisabledTextColor() const { return FListBoxDisabledTextColor; }
  QColor GridFontColor() const { return FGridFontColor; }
  QColor TextDiffColor() const { return FTextDiffColor; }
  QColor DiffColor() const { return FDiffColor; }
  QColor ErrorColor() const { return FErrorColor; }

  // The background of an unselected list row: row one on even indexes.
  QColor GridRowColor(int index) const;
  // `DiffColor` when different, else the window colour in edit mode and the
  // button face otherwise.
  QColor ConditionalDiffColor(bool is_diff, bool edit_mode) const;
  // `TextDiffColor` when different, else an invalid colour (the default).
  QColor ConditionalTextDiffColor(bool is_diff) const;

  // The house style for a tree: on 8 bits or fewer, shape panels turn silver.
  void SetStandardColors(QWidget* control_to_check, int depth = ScreenDepth()) const;
  // The grey fallback of a shown form: as SetStandardColors, but the ignore
  // list does not hold it back.
  void SetScreenColor(QWidget* control_to_check, int depth = ScreenDepth()) const;
  // Marks the texts of `target`'s same-named controls that differ from the
  // tree's; true when any differs.
  bool CompareHiliteControls(QWidget* control_to_check, QWidget* target) const;

  void AddToIgnoreList(QWidget* control) { FIgnoreList.push_back(control); }
  void RemoveFromIgnoreList(QWidget* control) { FIgnoreList.removeAll(control); }

 private:
  bool Ignored(const QWidget* control) const;
  void ApplyGreyFallback(QWidget* control, int depth, bool use_ignore_list) const;

  int FBitsPerPxl;
  QColor FGradientPrimaryTaskColor;
  QColor FListBoxColor;
  QColor FStandardFormColor;
  QColor FGridRowColorTwo{244, 246, 249};
  QColor FGridRowColorOne{221, 221, 221};
  QColor FListBoxDisabledTextColor;
  QColor FGridFontColor{Qt::black};
  QColor FTextDiffColor{Qt::red};
  QColor FDiffColor{Qt::yellow};
  QColor FErrorColor{Qt::red};
  QList<QPointer<QWidget>> FIgnoreList;
};

TZinSetControlColors& ControlColors();

// What the required and alert colouring asks of the cemetery.
class IZinRequiredAlertRules {
 public:
  enum class Choice { None, Required, Alert };
  virtual ~IZinRequiredAlertRules() = default;
  virtual bool StoreOpen() const = 0;
  // The main window's current task: 1 graves, 2 contacts, 3 occupants.
  virtual int TaskIndex() const = 0;
  virtual Choice ChoiceFor(int object_id, const std::string& property) const = 0;
  virtual QColor RequiredColor() const = 0;
  virtual QColor AlertColor() const = 0;
};

class TQVRequiredAlertControlColors {
 public:
  explicit TQVRequiredAlertControlColors(const IZinRequiredAlertRules& rules) : FRules(rules) {}

  // Above 0 it replaces the main window's task (new contact and occupant forms).
  int ViewIndexOverride() const { return FViewIndexOverride; }
  void SetViewIndexOverride(int value) { FViewIndexOverride = value; }

  // Colours the captions of the tree's fields.
  void SetTheColors(QWidget* control_to_check, bool edit_mode) const;
  // The caption colour for a control name.
  QColor ColorFor(const QString& control_name, bool edit_mode) const;
  // The property a control name stands for: "lblUDA1" gives UDA1,
  // "cxEdtDeedUDA1Str" gives DEEDUDA1.
  static std::string PropertyName(const QString& control_name);

  void AddToIgnoreList(QWidget* control) { FIgnoreList.push_back(control); }
  void RemoveFromIgnoreList(QWidget* control) { FIgnoreList.removeAll(control); }

 private:
  const IZinRequiredAlertRules& FRules;
  int FViewIndexOverride = -1;
  QList<QPointer<QWidget>> FIgnoreList;
};

}  // namespace zin
