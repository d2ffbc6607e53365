#include "commons/ddl/RowValues.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "cem/ddl/CemoccModels.h"
#include "commons/ddl/TableEntryState.h"

namespace cem {
namespace {

// A value of the column's kind drawn from `random`; texts now and then
// longer than 64 KiB, so that a row's texts outgrow 16-bit offsets.
ColumnValue RandomValue(const TableColumn& column, std::mt19937& random) {
  switch (column.kind) {
    case ColumnKind::kText: {
      const int pick = static_cast<int>(random() % 20);
      const std::size_t length = pick == 0 ? 70000 : pick < 5 ? 0 : random() % 40;
      std::string text(length, 'a');
      for (char& c : text) c = static_cast<char>('a' + random() % 26);
      if (length > 2) text[1] = '\0';  // the NULL sentinel's byte in the middle of a text
      return text;
    }
    case ColumnKind::kInt16:
      return static_cast<std::int16_t>(random());
    case ColumnKind::kInt32:
      return static_cast<std::int32_t>(random());
    case ColumnKind::kInt64:
      return static_cast<std::int64_t>(random()) << 20;
    case ColumnKind::kCurrency:
      return rtl::Currency::FromRaw(static_cast<std::int64_t>(random()) - 1000000);
    default:
      return static_cast<double>(static_cast<int>(random() % 90000) - 700000);
  }
}

void ExpectValues(const TableEntryState& state, const std::vector<ColumnValue>& expected) {
  for (int i = 0; i < state.Table().ColumnCount(); ++i) {
    ASSERT_EQ(state.Value(i), expected[static_cast<std::size_t>(i)]) << "column " << i;
    ASSERT_TRUE(state.HoldsValue(i, expected[static_cast<std::size_t>(i)])) << "column " << i;
  }
}

TEST(RowValuesTest, PackedRowsKeepEveryValueThroughRandomWrites) {
  std::mt19937 random(15);
  const TableDescriptor& table = kCemoccTable;
  std::shared_ptr<TableEntryState> state = table.new_state();
  std::vector<ColumnValue> expected;
  for (const TableColumn& column : table.columns) expected.push_back(ZeroValue(column.kind));
  ExpectValues(*state, expected);
  for (int step = 0; step < 3000; ++step) {
    const int index = static_cast<int>(random() % table.columns.size());
    // Dates are whole numbers here, so whole-day columns keep them as given.
    const ColumnValue value = RandomValue(table.columns[static_cast<std::size_t>(index)], random);
    state->SetValue(index, value);
    expected[static_cast<std::size_t>(index)] = value;
    if (step % 100 == 0) ExpectValues(*state, expected);
  }
  ExpectValues(*state, expected);
}

TEST(RowValuesTest, RowsAssignedWholeHoldWhatColumnByColumnWritesHold) {
  std::mt19937 random(16);
  const TableDescriptor& table = kCemoccTable;
  const int name = table.IndexOf("OCCLNAME");
  for (int row = 0; row < 200; ++row) {
    std::vector<ColumnValue> values;
    for (const TableColumn& column : table.columns) {
      ColumnValue value = RandomValue(column, random);
      // A time of day, which whole-day columns drop.
      if (auto* days = std::get_if<double>(&value)) *days += 0.75;
      values.push_back(std::move(value));
    }
    std::shared_ptr<TableEntryState> written = table.new_state();
    for (int i = 0; i < table.ColumnCount(); ++i)
      written->SetValue(i, values[static_cast<std::size_t>(i)]);
    std::vector<ColumnValue> expected;
    for (int i = 0; i < table.ColumnCount(); ++i) expected.push_back(written->Value(i));

    // The texts given apart, by view, as a read from the database gives them;
    // the values' entries of text columns are placeholders of another kind.
    std::vector<ColumnValue> others = values;
    std::vector<std::string_view> texts(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (table.columns[i].kind != ColumnKind::kText) continue;
      texts[i] = std::get<std::string>(values[i]);
      others[i] = std::int32_t{-1};
    }
    std::shared_ptr<TableEntryState> viewed = table.new_state();
    viewed->AssignValues(others, texts);
    ExpectValues(*viewed, expected);

    std::shared_ptr<TableEntryState> assigned = table.new_state();
    assigned->AssignValues(values);
    ExpectValues(*assigned, expected);

    // A twin sharing the assigned values parts from it on the first write.
    std::shared_ptr<TableEntryState> twin = table.new_state();
    twin->ShareValues(*assigned);
    assigned->Set<std::string>(name, "Weiß");
    ExpectValues(*twin, expected);
    expected[static_cast<std::size_t>(name)] = std::string("Weiß");
    ExpectValues(*assigned, expected);
  }
}

TEST(RowValuesTest, RowsCutFromAnArenaOutliveItAndEachOther) {
  std::mt19937 random(17);
  const TableDescriptor& table = kCemoccTable;
  const int name = table.IndexOf("OCCLNAME");
  std::vector<std::shared_ptr<TableEntryState>> rows;
  std::vector<std::vector<ColumnValue>> expected;
  {
    zin::RowArena arena;
    // Rows of about a kilobyte, enough for several chunks, and now and then
    // one too large to be cut from a chunk.
    for (int row = 0; row < 1200; ++row) {
      std::vector<ColumnValue> values;
      std::vector<std::string_view> texts;
      for (const TableColumn& column : table.columns) {
        if (column.kind != ColumnKind::kText) {
          values.push_back(RandomValue(column, random));
        } else {
          const std::size_t length = row % 97 == 0 ? 70000 : random() % 50;
          values.push_back(std::string(length, static_cast<char>('a' + random() % 26)));
        }
      }
      for (const ColumnValue& value : values) {
        const auto* text = std::get_if<std::string>(&value);
        texts.push_back(text != nullptr ? std::string_view(*text) : std::string_view());
      }
      std::shared_ptr<TableEntryState> state = table.new_state();
      state->AssignValues(values, texts, &arena);
      rows.push_back(std::move(state));
      expected.push_back(std::move(values));
    }
  }
  // Rows freed in another order than they were cut, written ones among them.
  for (std::size_t i = 0; i < rows.size(); i += 3) rows[i].reset();
  for (std::size_t i = 1; i < rows.size(); i += 3) {
    rows[i]->Set<std::string>(name, "Weiß");
    expected[i][static_cast<std::size_t>(name)] = std::string("Weiß");
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i] != nullptr) ExpectValues(*rows[i], expected[i]);
  }
}

TEST(RowValuesTest, SharedValuesPartOnTheFirstWriteToEither) {
  const TableDescriptor& table = kCemoccTable;
  const int name = table.IndexOf("OCCLNAME");
  const int number = table.IndexOf("OCCIDNBR");
  std::shared_ptr<TableEntryState> row = table.new_state();
  std::shared_ptr<TableEntryState> twin = table.new_state();
  row->Set<std::string>(name, "Núñez");
  row->Set<std::int32_t>(number, 7);
  twin->Set<std::string>(name, "Núñez");
  twin->Set<std::int32_t>(number, 7);
  twin->ShareValuesIfSame(*row);

  row->Set<std::string>(name, "Weiß");
  EXPECT_EQ(twin->Get<std::string>(name), "Núñez");
  twin->Set<std::int32_t>(number, 8);
  EXPECT_EQ(row->Get<std::int32_t>(number), 7);
  EXPECT_EQ(row->Get<std::string>(name), "Weiß");

  // Rows that differ keep their own values.
  twin->ShareValuesIfSame(*row);
  EXPECT_EQ(twin->Get<std::string>(name), "Núñez");
  EXPECT_EQ(twin->Get<std::int32_t>(number), 8);

  // Fresh rows start from one shared empty row; writing one leaves the others empty.
  std::shared_ptr<TableEntryState> fresh = table.new_state();
  EXPECT_EQ(fresh->Get<std::string>(name), "");
  EXPECT_EQ(fresh->Get<std::int32_t>(number), 0);
}

}  // namespace
}  // namespace cem
