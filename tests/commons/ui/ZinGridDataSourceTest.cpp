/*
 * Checks how the column names of a grid become bindings to item properties, and how cell edits and
 * new rows pass through the rules to the item list. A test builds a GridFrame, may adjust the
 * person or the rules, and then binds, after which the data source can be fetched from the frame's
 * binder. A new row stays pending in the data source, counted as a row but absent from the list,
 * until it is posted or cancelled.
 */
#include "commons/ui/ZinGridDataSource.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include "BinderTestModels.h"
#include "UITestSupport.h"
#include "commons/ui/ZINFrme.h"
#include "commons/ui/ZinRecordingDialogService.h"

namespace zin::bindtest {
namespace {

// A frame whose grid shows the person's items.
struct GridFrame {
  ScopedRecordingDialogs dialogs;
  QWidget window;
  TZINUIFrame* frame = new TZINUIFrame(&window);
  QLineEdit* edtLastName = new QLineEdit(frame);
  QTableView* cxgItems = new QTableView(frame);
  TTestPerson person;
  // Takes the address of person, which therefore has to be declared before it.
  TTestRules rules{&person};
  TZINCXGDataSource* source = nullptr;

  // The part after the underscore names the item property, so cxgItems_Amount binds to amount.
  // "Plain" has no underscore and stands for an unbound column.
  explicit GridFrame(QStringList columns = {"cxgItems_Name", "cxgItems_Amount", "Plain",
                                            "cxgItems_Code"}) {
    edtLastName->setObjectName("edtLastName");
    cxgItems->setObjectName("cxgItems");
    cxgItems->setProperty("columnNames", columns);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(edtLastName);
    layout->addWidget(cxgItems);
    (new QVBoxLayout(&window))->addWidget(frame);
    auto* first = static_cast<TTestItem*>(person.GetItems()->Add());
    first->SetName("Rose");
    first->SetAmount(5);
    // An ASSERT macro returns from the function and cannot be used in a constructor, hence EXPECT.
    EXPECT_TRUE(uitest::ShowActive(window));
  }
  // The rules are declared after the window and so are destroyed first. The frame lives on until
  // the window deletes it, so it has to let go of the rules here.
  ~GridFrame() { frame->SetBusinessRules(nullptr); }
  void Bind() {
    frame->SetBusinessRules(&rules);
    // The binding is carried out by this call, not by SetBusinessRules, so the data source is
    // fetched only afterwards.
    rules.Publisher().UpdateAll();
    source = frame->UIBinder().GridDataSource(cxgItems);
    // A failed ASSERT leaves only Bind, not the test that called it.
    ASSERT_NE(source, nullptr);
  }
  QVariant Cell(int row, int column) const {
    return source->data(source->index(row, column), Qt::DisplayRole);
  }
};

TEST(ZinGridDataSourceTest, ColumnsShowTheItemPropertiesTheirNamesGive) {
  GridFrame f;
  f.Bind();
  EXPECT_EQ(f.source->ModelsPropName(), "items");
  EXPECT_EQ(f.source->rowCount(), 1);
  EXPECT_EQ(f.source->columnCount(), 4);
  // Three entries for four columns: the unbound one is left out, and the names are in lower case.
  EXPECT_EQ(f.source->ColIDPropMap().Text(), "name\r\namount\r\ncode\r\n");
  // Handles count from 1, so column 1 has handle 2, which leaves 0 free to mean "not bound".
  EXPECT_EQ(f.source->ItemHandle(1), 2);
  EXPECT_EQ(f.source->ItemHandle(2), 0);  // no "_": shown, bound to nothing
  EXPECT_EQ(f.Cell(0, 0).toString(), "Rose");
  EXPECT_EQ(f.Cell(0, 1).toInt(), 5);
  EXPECT_EQ(f.Cell(0, 2).toString(), "");
  EXPECT_EQ(f.Cell(0, 3).toString(), "C5");
  EXPECT_EQ(f.source->headerData(1, Qt::Horizontal).toString(), "Amount");
  // A property without a setter can be neither edited nor focused.
  EXPECT_TRUE(f.source->flags(f.source->index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_EQ(f.source->flags(f.source->index(0, 3)), Qt::NoItemFlags);
}

TEST(ZinGridDataSourceTest, AReadOnlyListLocksEveryColumn) {
  GridFrame f;
  // Set before Bind, so that the columns are locked from the start.
  f.person.GetItems()->SetModelsReadOnly(true);
  f.Bind();
  for (int c = 0; c < f.source->columnCount(); ++c) {
    EXPECT_EQ(f.source->flags(f.source->index(0, c)), Qt::NoItemFlags) << c;
  }
}

TEST(ZinGridDataSourceTest, AColumnNamingNoPropertyStopsTheBinding) {
  GridFrame f({"cxgItems_Colour"});
  // Bind is not used here: the exception comes from UpdateAll, which has to run inside the try
  // block.
  f.frame->SetBusinessRules(&f.rules);
  try {
    f.rules.Publisher().UpdateAll();
    FAIL() << "no assertion";
  } catch (const rtl::EAssertionFailed& e) {
    EXPECT_NE(std::string(e.what()).find("No Property named colour found to bind to grid column "
                                         "cxgItems_Colour"),
              std::string::npos);
  }
}

TEST(ZinGridDataSourceTest, CellEditsGoThroughTheRules) {
  GridFrame f;
  f.Bind();
  // Keyed by list and property: the empty name is refused with the given text, while other names
  // such as "Lily" pass.
  f.rules.refusals["items.name"] = {"", "items=A name is required."};
  EXPECT_TRUE(f.source->setData(f.source->index(0, 0), "Lily"));
  EXPECT_EQ(static_cast<TTestItem*>(f.person.GetItems()->Items(0))->GetName(), "Lily");
  f.source->setData(f.source->index(0, 0), "");
  // The refused edit leaves the earlier value in the item, and only the text after "=" is shown.
  EXPECT_EQ(static_cast<TTestItem*>(f.person.GetItems()->Items(0))->GetName(), "Lily");
  EXPECT_EQ(f.dialogs->LastText(), "A name is required.");
}

TEST(ZinGridDataSourceTest, ARowTheRowRulesRefuseIsNotPosted) {
  GridFrame f;
  RegisterRowRulesFactory(TTestItemRules::StaticClassInfo(), [](TCustomModel* item) {
    return std::make_unique<TTestItemRules>(item);
  });
  f.rules.row_rules_class = &TTestItemRules::StaticClassInfo();
  f.Bind();
  // Focus starts elsewhere, so the later check proves that the refusal moved it to the grid.
  f.edtLastName->setFocus();
  f.source->BeginNewRow();
  EXPECT_EQ(f.source->rowCount(), 2);
  EXPECT_FALSE(f.source->PostNewRow());
  // The first line names the grid's key, so the frame shows it and focuses the grid.
  EXPECT_EQ(f.dialogs->LastText(), "A name is required.\r\nAn amount is required.");
  EXPECT_TRUE(f.cxgItems->hasFocus());
  EXPECT_EQ(f.person.GetItems()->Count(), 1);
  // A refused row is kept, so the user can complete it and post again without retyping.
  EXPECT_TRUE(f.source->HasNewRow());

  // Row 1 is the pending row, which comes after the single stored item.
  f.source->setData(f.source->index(1, 0), "Iris");
  f.source->setData(f.source->index(1, 1), 3);
  EXPECT_TRUE(f.source->PostNewRow());
  ASSERT_EQ(f.person.GetItems()->Count(), 2);
  EXPECT_EQ(static_cast<TTestItem*>(f.person.GetItems()->Items(1))->GetName(), "Iris");
  EXPECT_EQ(f.source->rowCount(), 2);
  // The registration is not tied to the fixture and has to be taken back explicitly.
  UnregisterRowRulesFactory(TTestItemRules::StaticClassInfo());
}

TEST(ZinGridDataSourceTest, TheFramesRowCheckRaisesTheModelsErrors) {
  GridFrame f;
  f.Bind();
  int announced = 0;
  f.person.GetItems()->SetOnNewItem([&](TCustomModels*, TCustomModel*) { ++announced; });
  f.source->BeginNewRow();
  f.source->setData(f.source->index(1, 1), -2);
  // No row rules class is set here, so the error reaches the caller as an exception instead of a
  // dialog text.
  EXPECT_THROW(f.source->PostNewRow(), rtl::Exception);
  EXPECT_EQ(f.person.GetItems()->Count(), 1);
  // A failed post does not drop the row; it takes the cancel to bring the count back to 1.
  f.source->CancelNewRow();
  EXPECT_EQ(f.source->rowCount(), 1);
  EXPECT_EQ(f.source->AppendRecord(), 1);
  EXPECT_EQ(announced, 2);  // the checked row and the appended one
}

}  // namespace
}  // namespace zin::bindtest
