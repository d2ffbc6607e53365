// The cemetery program's preferences dialog: the framework's category
// dialog over the application INI section "QVPreferences", whose lines name
// the categories and their panels (App.ism ships them). The main window
// opens it by its registered name, "TQVPreferencesForm". UI thread only.
#pragma once

#include "commons/ui/ZinCategoryDetailFrm.h"

namespace zin {

inline constexpr const char* kQVPreferencesSection = "QVPreferences";

class TQVPreferencesForm : public TZinCategoryDetailForm {
  Q_OBJECT

 public:
  explicit TQVPreferencesForm(QWidget* parent = nullptr);
};

}  // namespace zin
