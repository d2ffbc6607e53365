// The table engine on a small table described by hand, with the column kinds
// and defaults that QV_OCCUPANT_LINKS lacks: a whole-day date, a timestamp,
// currency, nullable text and integer, 16- and 64-bit integers.
#include "commons/ddl/TableModel.h"

#include <cctype>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "cem/ddl/CEMDomains.h"
#include "cem/ddl/CEMValidators.h"
#include "cem/ddl/ICemStoreHooks.h"
#include "cem/ddl/ScopedStoreHooks.h"
#include "commons/ddl/TableModels.h"
#include "rtl/StringList.h"

namespace cem {
namespace {

// Runs the shared table engine on eight columns described by hand and checks what it stores,
// validates, finds and refuses. The descriptor ties the parts together: it points at the column
// list, the key, the row class and the function that makes a row's state. A list built on it adds
// rows, whose typed accessors read and write the state by column position. The engine goes the
// other way, from a column to the accessor through the Get and Set templates, so overridden
// accessors take part. Declared ahead of its definition because the classes below name it while
// its columns need those classes.
extern const TableDescriptor kEngineTestTable;

// Binds the state to this table, so that its value slots follow the column list.
class TEngineTestState : public TableEntryState {
 public:
  TEngineTestState() : TableEntryState(kEngineTestTable) {}
};

// The numbers passed to StoredValue and StoreValue are positions in kColumns, and the type must be
// the one that column holds. Moving a column means renumbering its accessors here and the entries
// of kKey. Date columns are held as double, nullable ones as plain values with a sentinel for
// null.
class TCustomEngineTest : public TableModel {
  RTL_DECLARE_CLASS(TCustomEngineTest)

  const TableDescriptor& Table() const final { return kEngineTestTable; }

  virtual rtl::TDateTime GetDayOne() const { return StoredValue<double>(0); }
  virtual void SetDayOne(rtl::TDateTime value) { StoreValue<double>(0, value); }
  virtual rtl::TDateTime GetNotedAt() const { return StoredValue<double>(1); }
  virtual void SetNotedAt(rtl::TDateTime value) { StoreValue<double>(1, value); }
  virtual rtl::Currency GetPrice() const { return StoredValue<rtl::Currency>(2); }
  virtual void SetPrice(rtl::Currency value) { StoreValue<rtl::Currency>(2, value); }
  virtual std::string GetNote() const { return StoredValue<std::string>(3); }
  virtual void SetNote(const std::string& value) { StoreValue<std::string>(3, value); }
  virtual std::int32_t GetRefId() const { return StoredValue<std::int32_t>(4); }
  virtual void SetRefId(std::int32_t value) { StoreValue<std::int32_t>(4, value); }
  virtual std::int16_t GetSmall() const { return StoredValue<std::int16_t>(5); }
  virtual void SetSmall(std::int16_t value) { StoreValue<std::int16_t>(5, value); }
  virtual std::int64_t GetBig() const { return StoredValue<std::int64_t>(6); }
  virtual void SetBig(std::int64_t value) { StoreValue<std::int64_t>(6, value); }
  virtual std::string GetFlag() const { return StoredValue<std::string>(7); }
  virtual void SetFlag(const std::string& value) { StoreValue<std::string>(7, value); }
};
RTL_IMPLEMENT_CLASS(TCustomEngineTest, zin::TCustomModel)

// A business class that overrides one setter: Create and Clone go through it.
class TUpperFlagEngineTest : public TCustomEngineTest {
  RTL_DECLARE_CLASS(TUpperFlagEngineTest)

  void SetFlag(const std::string& value) override {
    std::string upper = value;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char above 127 may be.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Qualified with the base class: a plain SetFlag call would come back to this override without
    // end.
    TCustomEngineTest::SetFlag(upper);
  }
};
RTL_IMPLEMENT_CLASS(TUpperFlagEngineTest, TCustomEngineTest)

template <class T, auto Getter>
ColumnValue Get(const TableModel& model) {
  // Naming the alternative by type fixes the kind of value whatever the getter returns. The call
  // through a member pointer is still virtual, so a getter overridden in a subclass is the one
  // that runs. The cast is unchecked: the model has to be a TCustomEngineTest.
  return ColumnValue(std::in_place_type<T>,
                     (static_cast<const TCustomEngineTest&>(model).*Getter)());
}
// The setter is reached virtually too, which is how TUpperFlagEngineTest can change a value the
// engine writes. std::get throws if the value holds another alternative than T.
template <class T, auto Setter>
void Set(TableModel& model, const ColumnValue& value) {
  (static_cast<TCustomEngineTest&>(model).*Setter)(std::get<T>(value));
}

// Order matters, since accessors and kKey refer to columns by position. The first flag of an entry
// is true for NOTE and REF_ID, the two with a null default. The number before the getter is 1 for
// SMALL, 2 for NOTE and 0 elsewhere, in step with kKey. Validators are lambdas without captures,
// so they convert to plain function pointers and the array can be constexpr.
constexpr TableColumn kColumns[] = {
    {"DAY_ONE", "DayOne", ColumnKind::kDate, "TDate", ColumnDefault::kBlank, "",
     "ValidateDateValue",
     [](const ColumnValue& v, std::string_view p, rtl::TStringList* r, zin::TCustomModel* m) {
       // Each validator unpacks the alternative its column kind holds; a date is a double here.
       return ValidateDateValue(std::get<double>(v), p, r, m);
     },
     false, true, 0, Get<double, &TCustomEngineTest::GetDayOne>,
     Set<double, &TCustomEngineTest::SetDayOne>},
    {"NOTED_AT", "NotedAt", ColumnKind::kTimestamp, "TDateTime", ColumnDefault::kUnset, "",
     "ValidateDateValue",
     [](const ColumnValue& v, std::string_view p, rtl::TStringList* r, zin::TCustomModel* m) {
       return ValidateDateValue(std::get<double>(v), p, r, m);
     },
     false, false, 0, Get<double, &TCustomEngineTest::GetNotedAt>,
     Set<double, &TCustomEngineTest::SetNotedAt>},
    {"PRICE", "Price", ColumnKind::kCurrency, "Currency", ColumnDefault::kNumber, "-12.0625",
     "ValidateMoneyValue",
     [](const ColumnValue& v, std::string_view p, rtl::TStringList* r, zin::TCustomModel* m) {
       return ValidateMoneyValue(std::get<rtl::Currency>(v), p, r, m);
     },
     false, false, 0, Get<rtl::Currency, &TCustomEngineTest::GetPrice>,
     Set<rtl::Currency, &TCustomEngineTest::SetPrice>},
    {"NOTE", "Note", ColumnKind::kText, "TVx4Alpha10Domain", ColumnDefault::kNull, "",
     "ValidateVx4Alpha10Domain",
     [](const ColumnValue& v, std::string_view p, rtl::TStringList* r, zin::TCustomModel* m) {
       return ValidateVx4Alpha10Domain(std::get<std::string>(v), p, r, m);
     },
     true, false, 2, Get<std::string, &TCustomEngineTest::GetNote>,
     Set<std::string, &TCustomEngineTest::SetNote>},
    {"REF_ID", "RefId", ColumnKind::kInt32, "Integer", ColumnDefault::kNull, "", "ValidateIdValue",
     [](const ColumnValue& v, std::string_view p, rtl::TStringList* r, zin::TCustomModel* m) {
       return ValidateIdValue(std::get<std::int32_t>(v), p, r, m);
     },
     true, false, 0, Get<std::int32_t, &TCustomEngineTest::GetRefId>,
     Set<std::int32_t, &TCustomEngineTest::SetRefId>},
    {"SMALL", "Small", ColumnKind::kInt16, "Smallint", ColumnDefault::kNumber, "7",
     "ValidateSmallIntValue",
     [](const ColumnValue& v, std::string_view p, rtl::TStringList* r, zin::TCustomModel* m) {
       return ValidateSmallIntValue(std::get<std::int16_t>(v), p, r, m);
     },
     false, false, 1, Get<std::int16_t, &TCustomEngineTest::GetSmall>,
     Set<std::int16_t, &TCustomEngineTest::SetSmall>},
    {"BIG", "Big", ColumnKind::kInt64, "Int64", ColumnDefault::kNumber, "-3000000000",
     "ValidateEvtEntryIdValue",
     [](const ColumnValue& v, std::string_view p, rtl::TStringList* r, zin::TCustomModel* m) {
       return ValidateEvtEntryIdValue(std::get<std::int64_t>(v), p, r, m);
     },
     false, false, 0, Get<std::int64_t, &TCustomEngineTest::GetBig>,
     Set<std::int64_t, &TCustomEngineTest::SetBig>},
    {"FLAG", "Flag", ColumnKind::kText, "TVx4LogicalDomain", ColumnDefault::kText, "n",
     "ValidateVx4LogicalDomain",
     [](const ColumnValue& v, std::string_view p, rtl::TStringList* r, zin::TCustomModel* m) {
       return ValidateVx4LogicalDomain(std::get<std::string>(v), p, r, m);
     },
     false, false, 0, Get<std::string, &TCustomEngineTest::GetFlag>,
     Set<std::string, &TCustomEngineTest::SetFlag>},
};
// Positions, not names: SMALL comes first and NOTE second, so a key is given as {small, note}
// although NOTE stands earlier in the table.
constexpr int kKey[] = {5, 3};

std::shared_ptr<TableEntryState> NewEngineTestState() {
  return std::make_shared<TEngineTestState>();
}

// With constinit the descriptor is ready before any dynamic initialisation runs, so static objects
// may use it in any order. The class info and the state maker are given as functions to be called
// later, not as objects.
constinit const TableDescriptor kEngineTestTable{"ENGINE_TEST",
                                                 "EngineTest",
                                                 true,
                                                 kColumns,
                                                 kKey,
                                                 -1,
                                                 "",
                                                 &TCustomEngineTest::StaticClassInfo,
                                                 &NewEngineTestState};

class TableModelTest : public ::testing::Test {
 protected:
  // The cast is right only for a list built with the class info of TCustomEngineTest or of a class
  // derived from it.
  TCustomEngineTest* NewRow(TableModels& list) {
    return static_cast<TCustomEngineTest*>(list.Add());
  }

  // A fixture member, so it is in force before the test body adds its first row and until the body
  // has ended.
  ScopedNoStoreHooks no_store_;
};

TEST_F(TableModelTest, NewRowGetsEachKindOfDefault) {
  TableModels list(kEngineTestTable, nullptr, TCustomEngineTest::StaticClassInfo());
  TCustomEngineTest* row = NewRow(list);
  EXPECT_EQ(row->GetDayOne(), -657434.0) << "the blank date 01/01/0100";
  EXPECT_EQ(row->GetNotedAt(), 0.0) << "left unset";
  // Raw counts ten-thousandths: -12.0625 times 10000 is -120625.
  EXPECT_EQ(row->GetPrice().Raw(), -120625) << "read exactly, not through a double";
  EXPECT_EQ(row->GetNote(), NullString);
  EXPECT_EQ(row->GetRefId(), NullInteger);
  EXPECT_EQ(row->GetSmall(), 7);
  // Below the 32-bit minimum of -2147483648, so a default narrowed on its way would show here.
  EXPECT_EQ(row->GetBig(), -3000000000LL);
  EXPECT_EQ(row->GetFlag(), "n");
}

TEST_F(TableModelTest, WholeDayColumnTruncatesTowardZeroAndComparesBeforeTruncating) {
  TableModels list(kEngineTestTable, nullptr, TCustomEngineTest::StaticClassInfo());
  int changes = 0;
  list.SetOnChangeItem([&](zin::TCustomModels*, zin::TCustomModel*) { ++changes; });
  TCustomEngineTest* row = NewRow(list);
  // Adding the row may itself report changes, so counting starts afresh after it.
  changes = 0;
  struct Case {
    double given, stored;
  };
  // -1.5 tells truncation from rounding down, which would give -2. Every value also differs from
  // the one stored before it, so each of the four cases counts as a change.
  constexpr Case kCases[] = {{45000.75, 45000.0}, {-1.5, -1.0}, {0.25, 0.0}, {45001.0, 45001.0}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.given);
    row->SetDayOne(c.given);
    EXPECT_EQ(row->GetDayOne(), c.stored);
  }
  EXPECT_EQ(changes, 4);
  // The column holds 45001 from the last case. The first call stores 45000 and makes five changes;
  // the second compares 45000.75 with 45000, finds them different and makes six.
  row->SetDayOne(45000.75);
  row->SetDayOne(45000.75);
  EXPECT_EQ(changes, 6) << "the given time of day differs from the stored whole day each time";
  // Equal to the stored day, so nothing is reported.
  row->SetDayOne(45000.0);
  EXPECT_EQ(changes, 6);
  row->SetNotedAt(45000.75);
  EXPECT_EQ(row->GetNotedAt(), 45000.75) << "a timestamp keeps its time of day";
}

TEST_F(TableModelTest, OverriddenSetterTakesPartInCreateAndClone) {
  TableModels list(kEngineTestTable, nullptr, TUpperFlagEngineTest::StaticClassInfo());
  TCustomEngineTest* row = NewRow(list);
  // The default is the text "n"; the capital shows that creation went through the overridden
  // setter.
  EXPECT_EQ(row->GetFlag(), "N");
  TableModels plain(kEngineTestTable, nullptr, TCustomEngineTest::StaticClassInfo());
  TCustomEngineTest* source = NewRow(plain);
  source->SetFlag("y");
  // The source belongs to the plain class and keeps its "y"; the capital comes from the setter of
  // the row being written.
  row->Clone(source);
  EXPECT_EQ(row->GetFlag(), "Y");
  EXPECT_FALSE(row->Equals(source)) << "different classes";
}

TEST_F(TableModelTest, ValidateReportsNullSentinelTextAsBlankAndBadFlags) {
  TableModels list(kEngineTestTable, nullptr, TCustomEngineTest::StaticClassInfo());
  TCustomEngineTest* row = NewRow(list);
  rtl::TStringList results;
  EXPECT_FALSE(row->Validate(&results));
  // Two messages from eight columns: the null REF_ID passes, as do the blank date and the negative
  // amounts. ASSERT stops the test here, before the indexing below could go past the end.
  ASSERT_EQ(results.Count(), 2);
  // Messages come in column order, NOTE at position 3 before FLAG at 7.
  EXPECT_EQ(results[0], "Note may not be blank. Please enter a Note.");
  EXPECT_EQ(results[1], "'n' is not in the list of allowed Flag values.");
}

TEST_F(TableModelTest, FindItemPKComparesEveryKeyColumnInKeyOrder) {
  TableModels list(kEngineTestTable, nullptr, TCustomEngineTest::StaticClassInfo());
  TCustomEngineTest* lower = NewRow(list);
  lower->SetNote("abc");
  TCustomEngineTest* upper = NewRow(list);
  upper->SetNote("ABC");
  // The alternatives are spelled out because the key's values must be of the kinds their columns
  // hold; a bare 7 would be an int.
  const ColumnValue key[] = {ColumnValue(std::in_place_type<std::int16_t>, std::int16_t{7}),
                             ColumnValue(std::in_place_type<std::string>, "ABC")};
  // Both rows have SMALL 7 and their notes differ only in case, so the match has to look at the
  // second key column and respect case.
  EXPECT_EQ(list.FindItemPK(key), upper);
  // Given a model instead of values, the search takes the key from that model.
  EXPECT_EQ(list.FindItemPK(lower), lower);
  upper->SetSmall(8);
  // The lookup goes by the present values: upper is now {8, "ABC"} and lower still {7, "abc"}, so
  // nothing matches {7, "ABC"}.
  EXPECT_EQ(list.FindItemPK(key), nullptr);
}

TEST_F(TableModelTest, MissingEntryStateIsMadeAnewAndValuesOfTheWrongKindAreRefused) {
  TableModels list(kEngineTestTable, nullptr, TCustomEngineTest::StaticClassInfo());
  TCustomEngineTest* row = NewRow(list);
  row->SetEntryState(nullptr);
  // Zero, not the column's default of 7: defaults are applied when a list creates a row, not when
  // a state is made.
  EXPECT_EQ(row->GetSmall(), 0) << "a new, empty state";
  ASSERT_NE(row->EntryState(), nullptr);
  TableModels other(kEngineTestTable, nullptr, TCustomEngineTest::StaticClassInfo());
  // A state from another list is accepted, as both lists describe the same table.
  EXPECT_NO_THROW(row->SetEntryState(NewRow(other)->EntryState()));
  // Column 0 holds a double, so a 32-bit integer is refused even though it could be converted.
  EXPECT_THROW(row->EntryState()->SetValue(0, ColumnValue(std::in_place_type<std::int32_t>, 1)),
               rtl::EAssertionFailed);
}

}  // namespace
}  // namespace cem
