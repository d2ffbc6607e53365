// A grid's rows over a collection property of a rules object's data.
//
// `TZINCXGDataSource` is the table model a binder gives a `QTableView` whose
// key names a collection property. The view names its columns in its dynamic
// property "columnNames" (a string list): a view prefix, "_" and the item
// property ("cxgOwners_DeedNbr" shows DeedNbr); a name without "_" gives a
// column that is shown empty. "columnCaptions" may give the headers. Rows
// are the collection's items; a cell edit goes through the rules'
// collection-property validation and is stored only when no error stands. A
// new row is kept in an edit buffer until it is posted: the post first checks
// the row as a whole — through a rules object made for one item
// (`RegisterRowRulesFactory`) and then the before-post handler a form
// installed — and appends the item only when nothing stood; a refused post
// leaves the list as it was and the buffer open.
//
// Borrows the collection and the rules; one thread (the GUI's).
#pragma once

#include <QAbstractTableModel>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commons/ddl/ZinBusinessRules.h"
#include "commons/ddl/ZinCustomModels.h"
#include "rtl/Collections.h"
#include "rtl/StringList.h"

namespace zin {

class TZINCXGDataSource;

// Makes the rules object that checks one item of a collection.
using TRowRulesFactory = std::function<std::unique_ptr<TZINCustomBusinessRules>(TCustomModel*)>;
// Registers the factory of a rules class named by CollectionPropBRClass.
// Registered by the program's parts before their grids are shown (today
// only tests register one).
void RegisterRowRulesFactory(const rtl::ClassInfo& rules_class, TRowRulesFactory factory);
void UnregisterRowRulesFactory(const rtl::ClassInfo& rules_class);

// Runs before a row is posted with the model that holds the row's values;
// an exception cancels the post.
using TGridBeforePostEvent = std::function<void(TZINCXGDataSource& source, TCustomModel* model)>;

// Every grid under `control` fed by a data source loses it, and the source
// lets go of its rules and items: after an apply or a cancel the rows it
// pointed at are gone.
void DetachGridDataSources(QWidget* control);

class TZINCXGDataSource : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit TZINCXGDataSource(QObject* parent = nullptr);
  ~TZINCXGDataSource() override;

  rtl::TCollection* Models() const { return FModels; }
  void SetModels(rtl::TCollection* models);
  const std::string& ModelsPropName() const { return FModelsPropName; }
  void SetModelsPropName(const std::string& name);
  TZINCustomBindableBusinessRules* BusinessRules() const { return FBusinessRules; }
  void SetBusinessRules(TZINCustomBindableBusinessRules* rules) { FBusinessRules = rules; }
  // Line i: the lower-case property of the column whose item handle is i + 1.
  const rtl::TStringList& ColIDPropMap() const { return FColIDPropMap; }

  // Adds a column named after the view's pattern, headed by `caption` (the
  // property's name when empty); raises EAssertionFailed when the part after
  // "_" is no property of the item class.
  void AddColumn(const std::string& column_name, const std::string& caption = {});
  // The column's item handle (1-based line of ColIDPropMap), 0 when unbound.
  int ItemHandle(int column) const;
  // The collection again from the rules' data (`ModelsPropName`).
  void RefreshModel();

  // A new item at the end / before `row`, announced to the list's
  // OnNewItem handler; the new row's index.
  int AppendRecord();
  int InsertRecord(int row);
  void DeleteRecord(int row);

  // The before-post handler of the form; binding keeps it and runs it after
  // the row rules agreed.
  const TGridBeforePostEvent& OnBeforePost() const { return FOnBeforePost; }
  void SetOnBeforePost(TGridBeforePostEvent handler) { FOnBeforePost = std::move(handler); }
  // Answers the look of a cell (Qt::ForegroundRole, Qt::BackgroundRole) for
  // the owner's row styles; an invalid answer keeps the view's own look.
  using TCellLookEvent = std::function<QVariant(int row, int column, int role)>;
  void SetOnCellLook(TCellLookEvent handler) { FOnCellLook = std::move(handler); }

  // Opens the edit buffer of a new row, shown after the items.
  void BeginNewRow();
  bool HasNewRow() const { return FNewRow.has_value(); }
  void CancelNewRow();
  // Checks the buffered row and appends it; false (buffer kept) when the row
  // rules refused it. An exception of the before-post handler passes on,
  // with the list unchanged.
  bool PostNewRow();
  // Checks an existing row as a whole; false when the row rules refused it.
  bool PostRow(int row);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

 private:
  struct Column {
    std::string name;
    std::string caption;
    int line = -1;  // into FColIDPropMap; -1: unbound
    bool editable = false;
  };
  const rtl::ClassInfo* ItemClass() const;
  rtl::PropValue CellValue(int row, int column) const;
  // The row rules' check of `model`; the text that stood (empty: agreed).
  std::string RowRulesErrors(TCustomModel* model);
  // Row rules and the kept before-post handler over `model`.
  bool CheckRow(TCustomModel* model);
  void WriteCell(int row, const std::string& prop, const rtl::PropValue& value);

  rtl::TCollection* FModels = nullptr;
  rtl::TStringList FColIDPropMap;
  std::string FModelsPropName;
  TZINCustomBindableBusinessRules* FBusinessRules = nullptr;
  TGridBeforePostEvent FOnBeforePost;
  TCellLookEvent FOnCellLook;
  std::vector<Column> FColumns;
  std::optional<std::vector<rtl::PropValue>> FNewRow;
};

}  // namespace zin
