#include "commons/ui/ZinComboList.h"

#include <gtest/gtest.h>

#include "commons/ui/IncCombo.h"

namespace zin {
namespace {

TEST(ZinComboListTest, QuoteLikePatternCutsCharactersThenQuotesAndEscapes) {
  struct Case {
    const char* text;
    int max_length;
    const char* pattern;
  };
  const Case cases[] = {
      {"O'Neil", 3, "'O''N%'"},
      {"O'Neil", 0, "'O''Neil%'"},
      {"abc", 10, "'abc%'"},
      // Characters, not bytes: a cut inside one is no UTF-8 the server takes.
      {"ÉÉÉ", 2, "'ÉÉ%'"},
      {"ÿz", 1, "'ÿ%'"},
      // Typed wildcards are characters to find, each escaped after the cut.
      {"%", 3, "'\\%%' ESCAPE '\\'"},
      {"a_b_c", 3, "'a\\_b%' ESCAPE '\\'"},
      {"C:\\x", 0, "'C:\\\\x%' ESCAPE '\\'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TZinComboList::QuoteLikePattern(c.text, c.max_length), c.pattern);
  }
}

// An add handler that records its calls and answers as told.
class TRecordingAdd : public TZinComboAdd {
 public:
  bool answer = true;
  std::vector<std::string> added;
  bool AddItem(TCustomIncCombo*, const std::string& typed, int& new_key) override {
    added.push_back(typed);
    new_key = 99;
    return answer;
  }
};

struct AddFixture {
  TIncCombo combo;
  TRecordingAdd add;
  AddFixture() { combo.AddItemValuePair("Oak;North", "1"); }
  bool AddOnTheFly(const char* text) {
    combo.SetTextLow(text);
    return add.AddOnTheFly(&combo, text);
  }
};

TEST(ZinComboListTest, AddOnTheFlyAddsOnlyWhatIsNotThere) {
  AddFixture f;
  EXPECT_TRUE(f.AddOnTheFly("  "));
  EXPECT_TRUE(f.AddOnTheFly("oak;north"));  // a whole entry in another case exists
  EXPECT_TRUE(f.AddOnTheFly("Oak"));        // the first column, exact case
  EXPECT_TRUE(f.add.added.empty());
  EXPECT_TRUE(f.AddOnTheFly("oak"));  // first column in another case: added
  EXPECT_EQ(f.add.added, std::vector<std::string>{"oak"});
  EXPECT_TRUE(f.add.AnyAdded());

  // "<ADD NEW>" goes to AddItem without the checks; a refused add empties the combo.
  f.add.answer = false;
  EXPECT_FALSE(f.AddOnTheFly("<add new>"));
  EXPECT_EQ(f.add.added.back(), "<add new>");
  EXPECT_EQ(f.combo.text(), "");
}

TEST(ZinComboListTest, ValidateAcceptsOnlyAnExactFirstColumn) {
  TIncCombo combo;
  combo.AddItemValuePair("Oak;North", "1");
  TZinComboValidate validate;
  combo.SetTextLow("Oak");
  EXPECT_NO_THROW(validate.Validate(&combo, "Oak"));
  combo.SetTextLow("oak");
  try {
    validate.Validate(&combo, "oak");
    FAIL() << "no error";
  } catch (const rtl::Exception& e) {
    EXPECT_STREQ(e.what(),
                 "Value does not exist in the drop down list.\r\rPlease enter or select a value "
                 "from the drop down list.");
  }
  EXPECT_EQ(combo.text(), "");
  combo.SetReadOnly(true);
  combo.SetTextLow("anything");
  EXPECT_NO_THROW(validate.Validate(&combo, "anything"));
}

// A configuration that counts its loads.
class TCountingConfigure : public TZinComboConfigure {
 public:
  int loads = 0;
  void LoadConfiguration() override {
    ++loads;
    SetRecordCount(3);
  }
};

class TRecordingScreen : public IZinReload {
 public:
  int reloads = 0;
  void ReloadCombos(rtl::TObject*) override { ++reloads; }
};

TEST(ZinComboListTest, TableChangesResetTheCountAndReloadEverySubscriber) {
  TCountingConfigure config;
  TIncCombo combo;
  config.Configure(&combo);
  config.Configure(&combo);
  EXPECT_EQ(config.loads, 1);
  auto a = std::make_shared<TRecordingScreen>();
  auto b = std::make_shared<TRecordingScreen>();
  config.SubscribeToReload(a);
  config.SubscribeToReload(a);
  config.SubscribeToReload(b);
  EXPECT_EQ(config.SubscriberCount(), 2);
  config.ObserverChanged(nullptr);
  config.ObserverChanged(nullptr);
  EXPECT_EQ(config.RecordCount(), -1);
  EXPECT_EQ(a->reloads, 2);
  EXPECT_EQ(b->reloads, 2);
  config.Configure(&combo);
  EXPECT_EQ(config.loads, 2);
  config.UnSubscribeToReload(a);
  EXPECT_EQ(config.SubscriberCount(), 1);

  // After an add on the fly the next reload with that handler only resets it.
  TRecordingAdd add;
  add.ItemAdded(5);
  config.ResetRecordCount();
  config.Reload(&combo, &add);
  EXPECT_FALSE(add.AnyAdded());
  EXPECT_EQ(config.loads, 2);
  config.Reload(&combo, &add);
  EXPECT_EQ(config.loads, 3);
}

}  // namespace
}  // namespace zin
