/*
 * Gives each combo box served an entry with its own single-shot timer, restarted by ResetTimer,
 * and drops the entries when the box is destroyed.
 */
#include "cem/ui/lookup/QVComboOptions.h"

#include <QComboBox>
#include <QTimer>

namespace cem {

namespace {
constexpr int kTypeAheadDelayMs = 250;
}

TComboOptions::TComboOptions(QComboBox* combo_box)
    : FComboBox(combo_box), FBoxObject(combo_box), FTimer(std::make_unique<QTimer>()) {
  FTimer->setInterval(kTypeAheadDelayMs);
  FTimer->setSingleShot(true);
}

TComboOptions::~TComboOptions() { FTimer->stop(); }

void TComboOptions::ResetTimer() {
  FTimer->stop();
  FTimer->start();
}

TComboOptions& TComboOptionsList::AddComboBox(QComboBox* combo) {
  // Checked before the entry is added, so a box added twice is still connected once.
  if (IndexOfComboBox(combo) < 0) {
    connect(combo, &QObject::destroyed, this, &TComboOptionsList::ComboBoxDestroyed);
  }
  // Entries are held by pointer, so the returned reference stays valid when the vector grows.
  FItems.push_back(std::make_unique<TComboOptions>(combo));
  return *FItems.back();
}

int TComboOptionsList::IndexOfComboBox(const QComboBox* combo) const {
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    if (FItems[i]->ComboBox() == combo) return static_cast<int>(i);
  }
  return -1;
}

// When `destroyed` is emitted the QComboBox part is already gone, so entries are matched by the
// stored QObject address alone.
void TComboOptionsList::ComboBoxDestroyed(QObject* combo) {
  // Every entry of the box goes: the box can serve none of them any more.
  std::erase_if(FItems, [combo](const auto& item) { return item->BoxObject() == combo; });
}

}  // namespace cem
