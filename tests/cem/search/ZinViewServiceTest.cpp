/*
 * Checks how a view service walks the loaded page of a search and keeps one business rules object
 * for the current row. Moving to a row asks CreateBusinessRules for rules over it; stepping off
 * either an empty page or the last row gives position -1. The list view variant first asks SamePK
 * whether its rules already belong to the row, and reports to a binder when rules come and go. The
 * test services create simple rules over cemetery list rows, told apart by their Level1.
 */
#include "cem/search/ZinViewService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PageSearch.h"
#include "cem/ddl/QvListCemplotModels.h"
#include "cem/search/ZINSearch.h"

namespace cem {
namespace {

// The cast is unchecked: the rules must exist and their data must be a cemetery list row, as it is
// for those made by RowRules.
std::string Level1Of(const zin::TZINBusinessRules* rules) {
  return static_cast<const TCustomQvListCemplot*>(rules->Data())->GetLevel1();
}

// Rules over the row; a new record gets a row of its own.
std::unique_ptr<zin::TZINBusinessRules> RowRules(
    zin::TCustomModel* model, std::vector<std::unique_ptr<TQvListCemplot>>& owned) {
  // No model means a new record. The rules receive only a plain pointer to the row, so the list
  // that holds it has to go into owned, where it outlives this call. The value "new" lets tests
  // recognise this path.
  if (model == nullptr) {
    owned.push_back(
        std::make_unique<TQvListCemplot>(nullptr, TDefaultQvListCemplot::StaticClassInfo()));
    TCustomQvListCemplot* row = owned.back()->Add();
    row->SetLevel1("new");
    model = row;
  }
  return std::make_unique<zin::TZINBusinessRules>(model);
}

class PlainService : public TZINViewService {
 public:
  using TZINViewService::TZINViewService;
  std::unique_ptr<zin::TZINBusinessRules> CreateBusinessRules(zin::TCustomModel* model) override {
    ++created;
    return RowRules(model, owned);
  }
  int created = 0;
  std::vector<std::unique_ptr<TQvListCemplot>> owned;
};

// Accepts each set of rules and counts the calls, so tests can see whether rules were bound again
// or merely kept.
class CountingBinder : public IZinRulesBinder {
 public:
  bool AddBR(zin::TZINBusinessRules*) override {
    ++added;
    return true;
  }
  void RemoveBR(zin::TZINBusinessRules*) override { ++removed; }
  int added = 0;
  int removed = 0;
};

// Rows are the same record when their Level1 is.
class ListService : public TZinViewListViewService {
 public:
  using TZinViewListViewService::TZinViewListViewService;
  std::unique_ptr<zin::TZINBusinessRules> CreateBusinessRules(zin::TCustomModel* model) override {
    return RowRules(model, owned);
  }
  bool SamePK(const zin::TCustomModel* item) const override {
    // Without current rules or without a row there is nothing to compare, and "not the same" makes
    // the service load rules afresh.
    if (BusinessRules() == nullptr || item == nullptr) return false;
    return Level1Of(BusinessRules()) == static_cast<const TCustomQvListCemplot*>(item)->GetLevel1();
  }
  std::vector<std::unique_ptr<TQvListCemplot>> owned;
};

TEST(ZinViewServiceTest, WalkingThePageReloadsRulesAndEndsOutsideIt) {
  PageSearch search;
  PlainService service(&search);
  // A fresh service stands at 0 even though the page has no row; only First finds that out and
  // moves to -1.
  EXPECT_EQ(service.Position(), 0);
  EXPECT_TRUE(service.IsEmpty());
  service.First();
  EXPECT_EQ(service.Position(), -1);
  EXPECT_TRUE(service.Eof());

  search.AddRow("a");
  search.AddRow("b");
  service.First();
  EXPECT_EQ(Level1Of(service.BusinessRules()), "a");
  service.Next();
  EXPECT_EQ(Level1Of(service.BusinessRules()), "b");
  EXPECT_FALSE(service.Eof());
  // Stepping past the last row leaves the page altogether: IsEmpty is then true although the
  // search still holds two rows.
  service.Next();
  EXPECT_EQ(service.Position(), -1);
  EXPECT_TRUE(service.Eof());
  EXPECT_TRUE(service.IsEmpty());
  EXPECT_EQ(service.CurrentItem(), nullptr);
  // Last works from outside the page as well, so a walk that has ended can be taken up again.
  service.Last();
  EXPECT_EQ(service.Position(), 1);
}

TEST(ZinViewServiceTest, FindMovesToAnEqualRowAndLeavesRulesAloneOtherwise) {
  PageSearch search;
  search.AddRow("a");
  search.AddRow("b");
  PlainService service(&search);
  service.First();
  // Kept to compare addresses: a failed Find must not even replace the rules by equal ones.
  zin::TZINBusinessRules* before = service.BusinessRules();
  TQvListCemplot other(nullptr, TDefaultQvListCemplot::StaticClassInfo());
  other.Add()->SetLevel1("zzz");
  EXPECT_FALSE(service.Find(*other.Items(0)));
  EXPECT_EQ(service.BusinessRules(), before);
  EXPECT_TRUE(service.Find(*search.Item()->Items(1)));
  EXPECT_EQ(service.Position(), 1);
}

TEST(ZinViewServiceTest, InsertAddsTheNewRecordToThePageAndStaysInserting) {
  PageSearch search;
  search.AddRow("a");
  PlainService service(&search);
  service.Insert();
  EXPECT_TRUE(service.Inserting());
  // The page had one row, so the new record is appended at index 1 and becomes the current one.
  EXPECT_EQ(service.Position(), 1);
  EXPECT_EQ(search.Item()->Count(), 2);
  EXPECT_EQ(Level1Of(service.BusinessRules()), "new");
  // Moving to another row ends the inserting state.
  service.First();
  EXPECT_FALSE(service.Inserting());
}

TEST(ZinViewServiceTest, QuestionsReachTheFormWithTheirSender) {
  PageSearch search;
  search.AddRow("a");
  PlainService service(&search);
  // With no handler set, the answer is 0, which differs from the mrYes that the handler below
  // gives.
  EXPECT_EQ(service.DoAskQuestion("Sure?", {zin::TMsgDlgBtn::mbYes}), 0);
  rtl::TObject* seen = nullptr;
  service.SetOnAskQuestion(
      [&seen](rtl::TObject* sender, const std::string&, const zin::TMsgDlgButtons&, int& result) {
        seen = sender;
        result = zin::mrYes;
      });
  service.First();
  EXPECT_EQ(service.BusinessRules()->DoAskQuestion("Sure?", {zin::TMsgDlgBtn::mbYes}), zin::mrYes);
  // The sender is the rules object that asked, not the service that passed the question on.
  EXPECT_EQ(seen, service.BusinessRules());
}

TEST(ZinViewServiceTest, ListViewServiceKeepsTheBoundRulesOfTheSameRecord) {
  PageSearch search;
  search.AddRow("a");
  search.AddRow("b");
  CountingBinder binder;
  ListService service(&search);
  service.SetRelatedBinder(&binder);
  service.First();
  EXPECT_EQ(binder.added, 1);
  zin::TZINBusinessRules* rules = service.BusinessRules();
  // Position 0 is still row "a", so SamePK holds: the same rules object stays, and the binder
  // hears nothing.
  service.SetPosition(0);
  EXPECT_EQ(service.BusinessRules(), rules);
  EXPECT_EQ(binder.added, 1);
  EXPECT_EQ(binder.removed, 0);
  service.Next();
  // A real change of record removes the old rules and adds the new ones, one call each.
  EXPECT_EQ(binder.removed, 1);
  EXPECT_EQ(binder.added, 2);
  service.Next();
  EXPECT_EQ(service.Position(), -1);
  // Leaving the page unbinds the last rules too, so the two additions are matched by two removals.
  EXPECT_EQ(binder.removed, 2);
}

TEST(ZinViewServiceTest, ListViewServiceInsertKeepsItsNewRulesBound) {
  PageSearch search;
  search.AddRow("a");
  CountingBinder binder;
  ListService service(&search);
  service.SetRelatedBinder(&binder);
  service.Insert();
  EXPECT_TRUE(service.Inserting());
  EXPECT_EQ(service.Position(), 1);
  EXPECT_EQ(Level1Of(service.BusinessRules()), "new");
  // The new row on the page and the rules both read "new", so the move to position 1 finds the
  // same record and does not bind a second time.
  EXPECT_EQ(binder.added, 1);
}

TEST(ZinViewServiceTest, ListViewFindNeedsExposedKeys) {
  PageSearch search;
  search.AddRow("a");
  ListService service(&search);
  // ListService exposes no key fields, so Find stops with an assertion even for a row that is on
  // the page. The plain service above finds its row without them.
  EXPECT_THROW(service.Find(*search.Item()->Items(0)), rtl::EAssertionFailed);
}

}  // namespace
}  // namespace cem
