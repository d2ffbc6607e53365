/*
 * Fills a BrowseListModel from pages of rows and checks what it keeps, how often it makes its
 * texts and how it finds a row again. The fixture sets up two columns and counts the calls for the
 * first one's text. Show passes a page to the model as BeginPage, one Append per row and then
 * EndPage, and the page may be freed afterwards.
 */
#include "commons/ui/BrowseListModel.h"

#include <gtest/gtest.h>

#include <QTableView>
#include <memory>

#include "commons/ddl/ZinCustomModels.h"
#include "commons/ui/UITestSupport.h"

namespace zin {
namespace {

// A page row whose name lives in a state that copies share, as the store's rows do.
class TPageRow : public TCustomModel {
  RTL_DECLARE_CLASS(TPageRow)
  const std::string& Name() const { return *name_; }
  void SetName(std::string value) { *name_ = std::move(value); }
  void Assign(const rtl::TPersistent* source) override {
    // Only the pointer is copied, so both rows then use one string: it outlives the source row,
    // and SetName on either changes both. A source of another class makes the cast throw
    // std::bad_cast.
    name_ = dynamic_cast<const TPageRow&>(*source).name_;
  }
  // Rows are equal when their names are, even if they share no state. Null or a row of another
  // class gives a null cast and so false.
  bool Equals(const TCustomModel* source) const override {
    const auto* row = dynamic_cast<const TPageRow*>(source);
    return row != nullptr && row->Name() == Name();
  }

 private:
  std::shared_ptr<std::string> name_ = std::make_shared<std::string>();
};

RTL_IMPLEMENT_CLASS(TPageRow, TCustomModel)

const TPageRow& AsPageRow(const TCustomModel& row) { return dynamic_cast<const TPageRow&>(row); }

class BrowseListModelTest : public ::testing::Test {
 protected:
  BrowseListModelTest() {
    model_.SetColumns(
        {{"Name", 120, Qt::AlignLeft | Qt::AlignVCenter, 1,
          [this](const TCustomModel& row) {
            // Counts each time the model asks for a name, so a test can tell a stored text from
            // one made again.
            ++texts_made_;
            return AsPageRow(row).Name();
          },
          "name", "Name"},
         {"Length", 60, Qt::AlignRight | Qt::AlignVCenter, 1,
          [](const TCustomModel& row) { return std::to_string(AsPageRow(row).Name().size()); }, "",
          ""}});
  }
  // A page as the search holds it; the caller frees it when the page changes.
  static std::unique_ptr<TCustomModels> Page(std::initializer_list<const char*> names) {
    auto page = std::make_unique<TCustomModels>(nullptr, TPageRow::StaticClassInfo());
    // The list creates the row from the class given to its constructor, which is why the cast to
    // TPageRow holds.
    for (const char* name : names) static_cast<TPageRow*>(page->Add())->SetName(name);
    return page;
  }
  void Show(const TCustomModels& page) {
    model_.BeginPage();
    for (int i = 0; i < page.Count(); ++i) model_.Append(*page.Items(i));
    model_.EndPage();
  }
  std::string Text(int row, int column) const {
    return model_.data(model_.index(row, column)).toString().toStdString();
  }

  BrowseListModel model_;
  int texts_made_ = 0;
};

TEST_F(BrowseListModelTest, RowsOutliveThePageTheyCameFromUntilTheListIsRefilled) {
  auto page = Page({"Ash", "Birch", "Cedar"});
  Show(*page);
  page.reset();  // the search moved to another page
  ASSERT_EQ(model_.RowCount(), 3);
  EXPECT_EQ(AsPageRow(*model_.Row(1)).Name(), "Birch");
  EXPECT_EQ(Text(2, 0), "Cedar");
  EXPECT_EQ(Text(2, 1), "5");
  // An index past the last row or below zero gives null instead of failing.
  EXPECT_EQ(model_.Row(3), nullptr);
  EXPECT_EQ(model_.Row(-1), nullptr);

  auto next = Page({"Elm"});
  Show(*next);
  EXPECT_EQ(model_.RowCount(), 1);
  EXPECT_EQ(Text(0, 0), "Elm");
  model_.Clear();
  EXPECT_EQ(model_.RowCount(), 0);
  EXPECT_EQ(model_.Row(0), nullptr);
}

TEST_F(BrowseListModelTest, TextsAreMadeOncePerRowAndNeverWhileTheViewPaints) {
  auto page = Page({"Ash", "Birch", "Cedar", "Elm"});
  Show(*page);
  // Four rows and one counted column make four texts, all made before any view exists.
  EXPECT_EQ(texts_made_, 4);
  QTableView view;
  view.setModel(&model_);
  view.resize(300, 200);
  ASSERT_TRUE(uitest::ShowActive(view));
  // Grabbing renders the widget to a pixmap, so the view has to ask the model for its data here
  // and again after the scroll.
  view.grab();
  view.scrollToBottom();
  view.grab();
  EXPECT_EQ(texts_made_, 4);
}

TEST_F(BrowseListModelTest, FindsARowByItsValuesAndDescribesItsColumns) {
  auto page = Page({"Ash", "Birch"});
  Show(*page);
  EXPECT_EQ(model_.FindRow(*page->Items(1)), 1);
  auto other = Page({"Oak"});
  // The row comes from a page that was never shown, and no row in the list has its name.
  EXPECT_EQ(model_.FindRow(*other->Items(0)), -1);

  EXPECT_EQ(model_.headerData(0, Qt::Horizontal).toString(), "Name");
  EXPECT_EQ(model_.headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
            int(Qt::AlignRight | Qt::AlignVCenter));
  EXPECT_EQ(model_.data(model_.index(0, 1), Qt::TextAlignmentRole).toInt(),
            int(Qt::AlignRight | Qt::AlignVCenter));
  EXPECT_EQ(model_.Column(0).order_by_property_name, "Name");
  EXPECT_TRUE(model_.Column(1).order_by_field_name.empty());
}

}  // namespace
}  // namespace zin
