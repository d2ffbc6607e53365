/*
 * Fills a tool window with the features found at a map point, as a tree of layers, their features
 * and the attributes of each. ShowFeatures replaces the kept list and rebuilds the tree from
 * nothing, so no row of an earlier click remains.
 */
#include "cem/gis/map/QVMapIdentifyFrm.h"

#include <QFont>
#include <QHeaderView>
#include <QTreeWidgetItem>

#include "ui_QVMapIdentifyFrm.h"

namespace cem {

namespace {

QString TextOf(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TQVMapIdentifyForm::TQVMapIdentifyForm(QWidget* parent)
    : QWidget(parent, Qt::Tool), FUi(std::make_unique<Ui::QVMapIdentifyForm>()) {
  FUi->setupUi(this);
  FUi->tvIdentify->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
}

// Defaulted here because unique_ptr needs the complete generated Ui class to delete it, and the
// header only declares that class.
TQVMapIdentifyForm::~TQVMapIdentifyForm() = default;

void TQVMapIdentifyForm::ShowFeatures(const std::vector<TQVIdentifiedFeature>& features) {
  FFeatures = features;
  QTreeWidget& tree = *FUi->tvIdentify;
  tree.clear();
  QTreeWidgetItem* layer = nullptr;
  for (const TQVIdentifiedFeature& feature : features) {
    // Features of one layer come together; each layer is one branch.
    if (layer == nullptr || layer->text(0) != TextOf(feature.LayerName)) {
      // The parent given to the constructor puts the item into the tree and owns it. That has to
      // come first, as setFirstColumnSpanned does nothing for an item outside a tree.
      layer = new QTreeWidgetItem(&tree, {TextOf(feature.LayerName)});
      QFont bold = layer->font(0);
      bold.setBold(true);
      layer->setFont(0, bold);
      layer->setFirstColumnSpanned(true);
    }
    auto* item = new QTreeWidgetItem(layer, {TextOf(feature.Title)});
    item->setFirstColumnSpanned(true);
    for (const TQVIdentifiedAttribute& attribute : feature.Attributes) {
      new QTreeWidgetItem(item, {TextOf(attribute.Name), TextOf(attribute.Value)});
    }
  }
  tree.expandAll();
  FUi->lbResult->setText(features.empty()       ? QString("No features at this point.")
                         : features.size() == 1 ? QString("1 feature.")
                                                : QString("%1 features.").arg(features.size()));
}

}  // namespace cem
