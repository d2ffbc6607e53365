// Every form and frame of the desktop that binds its controls to rules by
// name, bound to its rules (or a stand-in of the rules' data class): each
// input control and grid must name a property, so that a renamed property or
// a mistyped control name fails here rather than leaving a control empty.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cem/ddl/CemplotModels.h"
#include "cem/rules/QVUserFieldDefs.h"
#include "cem/ui/graves/CEMGraveBrowseFrm.h"
#include "cem/ui/lookup/LookupTestSupport.h"
#include "cem/ui/setup/QVUserFieldDefsFrme.h"
#include "commons/ddl/ZinBusinessRules.h"
#include "commons/ui/ZINFrme.h"
#include "commons/ui/ZinRecordingDialogService.h"

namespace zin {
namespace {

// Binds the view to the rules and answers what names no property, whether
// the binder raised it (a debug build) or only logged it.
std::vector<std::string> Unbound(TZINUIFrame& view, TZINCustomBindableBusinessRules* rules) {
  std::vector<std::string> texts;
  try {
    view.SetBusinessRules(rules);
    texts = view.UIBinder().UnboundControls();
  } catch (const EZinUnboundControl& e) {
    texts.push_back(e.what());
  }
  view.SetBusinessRules(nullptr);
  return texts;
}

struct BoundView {
  const char* name;
  std::function<std::vector<std::string>()> unbound;
};

const BoundView kBoundViews[] = {
    {"TCEMGraveDetailFrame",
     [] {
       cem::TCemplot graves(nullptr, cem::TDefaultCemplot::StaticClassInfo());
       TZINBusinessRules rules(graves.Add());
       // The frame's controls come from the browse form's .ui.
       cem::TCEMGraveBrowseForm form(nullptr, nullptr);
       auto* frame = form.findChild<cem::TCEMGraveDetailFrame*>("GraveDetailFrame");
       if (frame == nullptr || frame->findChild<QLineEdit*>("edtMemmaterial") == nullptr)
         return std::vector<std::string>{"the detail frame has lost its controls"};
       return Unbound(*frame, &rules);
     }},
    {"TQVUserFieldDefsFrame",
     [] {
       cem::UserFieldDefinition definition;
       cem::UserFieldDefsRules rules(&definition, *cem::CemStorage());
       cem::TQVUserFieldDefsFrame frame;
       return Unbound(frame, &rules);
     }},
};

// The grave form reads its lists from a store, so the views are made over a
// fresh database.
class BoundViewsTest : public cem::LookupStoreTest {
 protected:
  void SetUp() override {
    LookupStoreTest::SetUp();
    OpenStore();
  }
};

TEST_F(BoundViewsTest, EveryBoundControlNamesAPropertyOfItsRulesData) {
  ScopedRecordingDialogs dialogs;
  for (const BoundView& view : kBoundViews) {
    SCOPED_TRACE(view.name);
    EXPECT_EQ(view.unbound(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace zin
