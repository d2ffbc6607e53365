// The "Identify" window of the cemetery map: the features under the point
// the person clicked with the identify tool, layer by layer, each with its
// attributes as stored. Non-modal; the map form keeps one and fills it
// again at each click.
#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "cem/gis/map/QVMapIdentify.h"

namespace Ui {
class QVMapIdentifyForm;
}

namespace cem {

class TQVMapIdentifyForm : public QWidget {
  Q_OBJECT

 public:
  explicit TQVMapIdentifyForm(QWidget* parent = nullptr);
  ~TQVMapIdentifyForm() override;

  // Shows these features (topmost first); none empties the window.
  void ShowFeatures(const std::vector<TQVIdentifiedFeature>& features);
  const std::vector<TQVIdentifiedFeature>& Features() const { return FFeatures; }

 private:
  std::unique_ptr<Ui::QVMapIdentifyForm> FUi;
  std::vector<TQVIdentifiedFeature> FFeatures;
};

}  // namespace cem
