// The user-defined-field filter of the occupants (CEMOCC): eight text
// fields, eight number fields kept as text and eight date ranges, with the
// controls named after the columns and the definitions read at creation.
// Columns are written bare. UI thread only.
#pragma once

#include <memory>

#include "cem/ui/filters/UserFieldFilterFrame.h"

namespace Ui {
class QVOccFilterUDFFrame;
}  // namespace Ui

namespace cem {

class TQVOccFilterUDFFrame : public UserFieldFilterFrame {
  Q_OBJECT

 public:
  explicit TQVOccFilterUDFFrame(QWidget* parent = nullptr);
  ~TQVOccFilterUDFFrame() override;

  void SaveUDFLabels(rtl::TStringList& labels) const;
  void SaveUDFValues(rtl::TStringList& values) const;

 private:
  std::unique_ptr<Ui::QVOccFilterUDFFrame> FUi;
};

}  // namespace cem
