// The type-ahead of the long cause-of-death boxes: each box that the
// cause-of-death configuration serves gets an entry holding its own timer,
// which a keystroke (re)starts and which fires 250 ms after the last one to
// read the list for what was typed.
//
// `TComboOptionsList` owns its entries; an entry goes when its box is
// destroyed. A box configured twice gets two entries, and the first one
// serves it. The timers fire on the UI thread; UI thread only.
#pragma once

#include <QObject>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QTimer;

namespace cem {

class TComboOptions {
 public:
  // A disabled single-shot timer of 250 ms, owned by the entry.
  explicit TComboOptions(QComboBox* combo_box);
  // Stops and frees the timer.
  ~TComboOptions();
  TComboOptions(const TComboOptions&) = delete;
  TComboOptions& operator=(const TComboOptions&) = delete;

  // Stops the timer and starts it again: the 250 ms wait begins anew.
  void ResetTimer();
  QComboBox* ComboBox() const { return FComboBox; }
  // The box as the object whose destruction ends the entry.
  const QObject* BoxObject() const { return FBoxObject; }
  QTimer* Timer() const { return FTimer.get(); }
  const std::string& OldCode() const { return FOldCode; }

 private:
  QComboBox* FComboBox;
  const QObject* FBoxObject;
  std::unique_ptr<QTimer> FTimer;
  std::string FOldCode;
};

class TComboOptionsList : public QObject {
  Q_OBJECT

 public:
  explicit TComboOptionsList(QObject* owner = nullptr) : QObject(owner) {}

  // Adds an entry for the box (every call adds one) and forgets it when the
  // box is destroyed; answers the new entry.
  TComboOptions& AddComboBox(QComboBox* combo);
  // The index of the first entry holding the box, -1 when none.
  int IndexOfComboBox(const QComboBox* combo) const;
  TComboOptions* Items(int index) const { return FItems[index].get(); }
  int Count() const { return static_cast<int>(FItems.size()); }

 private:
  // The box is going: its first entry goes with it.
  void ComboBoxDestroyed(QObject* combo);

  std::vector<std::unique_ptr<TComboOptions>> FItems;
};

}  // namespace cem
