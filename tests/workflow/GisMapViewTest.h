// A workflow test whose graves workspace shows the GIS map view over the
// window's store, as the desktop program installs it at its start.
#pragma once

#include <utility>

#include "cem/gis/map/QvEsriMapFrm.h"
#include "cem/rules/CEMAppContext.h"
#include "cem/ui/graves/QVMGWFrm.h"
#include "desktop/QVMainFrm.h"
#include "workflow/WorkflowSession.h"

namespace workflow {

class GisMapViewTest : public WorkflowTest {
 protected:
  void SetUp() override {
    WorkflowTest::SetUp();
    cem::TStorage& store = Window().Context()->Store();
    cem::TQVMGWForm::SetMapViewFactory(
        [&store](QWidget* parent, cem::IMappingHost& host, cem::TQVMGWForm::TPickedGraves picked) {
          return cem::CreateQvEsriMapView(store, parent, host, std::move(picked));
        });
  }
  void TearDown() override {
    WorkflowTest::TearDown();
    cem::TQVMGWForm::SetMapViewFactory({});
  }
};

}  // namespace workflow
