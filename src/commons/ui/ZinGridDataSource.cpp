/*
 * Serves a collection's items as table rows, reading cell values through class info at each
 * request and passing edits of stored items to the business rules. Each bound column keeps a line
 * number into the list of property names, which ties its cells to a property. A new row lives in a
 * buffer shown below the items; PostNewRow tries it on a temporary item, and only after CheckRow
 * agrees does it append the real one. SetModels or RefreshModel has to supply the collection
 * before AddColumn, because a column is bound against the item class.
 */
#include "commons/ui/ZinGridDataSource.h"

#include <QTableView>
#include <map>

#include "commons/ui/ZinBinderKeys.h"
#include "commons/utils/ZinTypInfo.h"
#include "rtl/SysUtils.h"

namespace zin {

namespace {

// Keyed by the address of the class info, so lookup needs the same ClassInfo object that was
// registered. The local static is made on first use, which lets registration run at any point of
// program start.
std::map<const rtl::ClassInfo*, TRowRulesFactory>& RowRulesFactories() {
  static std::map<const rtl::ClassInfo*, TRowRulesFactory> factories;
  return factories;
}

QVariant ToQVariant(const rtl::PropValue& value) {
  const auto& v = static_cast<const rtl::VariantValue&>(value);
  if (const auto* b = std::get_if<bool>(&v)) return *b;
  if (const auto* i = std::get_if<std::int32_t>(&v)) return *i;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<qlonglong>(*i);
  if (const auto* d = std::get_if<double>(&v)) return *d;
  // Empty and null both become an empty QString, which is still a valid QVariant.
  if (value.IsEmpty() || value.IsNull()) return QString();
  return QString::fromStdString(rtl::VarToStr(value));
}

// Types without a case of their own are taken by their text, so an invalid QVariant arrives as an
// empty string.
rtl::PropValue FromQVariant(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Bool:
      return value.toBool();
    case QMetaType::Int:
      return std::int32_t{value.toInt()};
    case QMetaType::LongLong:
      return std::int64_t{value.toLongLong()};
    case QMetaType::Double:
      return value.toDouble();
    default:
      return value.toString().toStdString();
  }
}

// CellValue uses this to keep Booleans out of its enumeration branch, so that they reach data() as
// bool and show as check boxes.
bool IsBooleanProp(const rtl::PropInfo& prop) { return prop.Type().name == "Boolean"; }

// Puts SyncCache back however the check ends.
class SyncCacheOff {
 public:
  explicit SyncCacheOff(TCustomModels* list) : FList(list), FSaved(list->SyncCache()) {
    FList->SetSyncCache(false);
  }
  ~SyncCacheOff() { FList->SetSyncCache(FSaved); }
  // A copy would write the saved setting back a second time.
  SyncCacheOff(const SyncCacheOff&) = delete;
  SyncCacheOff& operator=(const SyncCacheOff&) = delete;

 private:
  TCustomModels* FList;
  bool FSaved;
};

}  // namespace

void RegisterRowRulesFactory(const rtl::ClassInfo& rules_class, TRowRulesFactory factory) {
  // Registering the same class again replaces its factory.
  RowRulesFactories()[&rules_class] = std::move(factory);
}

void UnregisterRowRulesFactory(const rtl::ClassInfo& rules_class) {
  RowRulesFactories().erase(&rules_class);
}

TZINCXGDataSource::TZINCXGDataSource(QObject* parent) : QAbstractTableModel(parent) {}

TZINCXGDataSource::~TZINCXGDataSource() = default;

void DetachGridDataSources(QWidget* control) {
  if (control == nullptr) return;
  // Finds grids at every depth below the control, but not the control itself if that is a grid.
  for (QTableView* grid : control->findChildren<QTableView*>()) {
    auto* source = qobject_cast<TZINCXGDataSource*>(grid->model());
    if (source == nullptr) continue;
    // The source is emptied before the grid drops it, so it holds no pointer to the old items even
    // if something else still keeps the source.
    source->SetBusinessRules(nullptr);
    source->SetModels(nullptr);
    grid->setModel(nullptr);
  }
}

void TZINCXGDataSource::SetModels(rtl::TCollection* models) {
  beginResetModel();
  FModels = models;
  // rowCount counts the buffer, so it has to be dropped inside the reset, together with the old
  // items.
  FNewRow.reset();
  endResetModel();
}

void TZINCXGDataSource::SetModelsPropName(const std::string& name) {
  FModelsPropName = rtl::LowerCase(name);
}

const rtl::ClassInfo* TZINCXGDataSource::ItemClass() const {
  return FModels ? &FModels->ItemClass() : nullptr;
}

void TZINCXGDataSource::AddColumn(const std::string& column_name, const std::string& caption) {
  Column column;
  column.name = column_name;
  column.caption = caption;
  // The first underscore splits the name: "cxgOwners_DeedNbr" binds to "deednbr", and later
  // underscores stay part of the property name. Without an underscore or a collection the column
  // remains unbound, with line -1 and not editable.
  const std::size_t underscore = column_name.find('_');
  if (underscore != std::string::npos && ItemClass()) {
    const std::string prop_name = rtl::LowerCase(column_name.substr(underscore + 1, 255));
    const rtl::PropInfo* prop = ItemClass()->FindProp(prop_name);
    if (!prop) {
      // Raises, so prop is not null below.
      rtl::AssertionFailed(
          ("No Property named " + prop_name + " found to bind to grid column " + column_name)
              .c_str(),
          __FILE__, __LINE__);
    }
    column.line = FColIDPropMap.Add(prop_name);
    auto* list = dynamic_cast<TCustomModels*>(FModels);
    const bool read_only = list && list->ModelsReadOnly();
    // A class-kind property counts as editable even when it cannot be assigned, since its edits go
    // to the rules and not straight to the property.
    column.editable = !read_only && (prop->IsWritable() || prop->Kind() == rtl::PropKind::kClass);
  }
  // First and last are both the present size, as one column is added: with 3 columns the new one
  // becomes number 3.
  beginInsertColumns(QModelIndex(), static_cast<int>(FColumns.size()),
                     static_cast<int>(FColumns.size()));
  FColumns.push_back(std::move(column));
  endInsertColumns();
}

int TZINCXGDataSource::ItemHandle(int column) const {
  if (column < 0 || column >= static_cast<int>(FColumns.size())) return 0;
  // An unbound column has line -1 and so gives 0, the same answer as a column out of range.
  return FColumns[column].line + 1;
}

void TZINCXGDataSource::RefreshModel() {
  // Without rules or data the present collection stays. With them, a property that is not found,
  // is no class or holds no collection leaves the grid without items.
  if (!FBusinessRules || !FBusinessRules->Data()) return;
  rtl::TObject* data = FBusinessRules->Data();
  const rtl::PropInfo* prop = data->ClassType().FindProp(FModelsPropName);
  rtl::TCollection* models = nullptr;
  if (prop && prop->Kind() == rtl::PropKind::kClass) {
    const rtl::PropValue held = prop->Get(*data);
    if (auto* const* object =
            std::get_if<rtl::TObject*>(static_cast<const rtl::VariantValue*>(&held))) {
      models = dynamic_cast<rtl::TCollection*>(*object);
    }
  }
  beginResetModel();
  FModels = models;
  endResetModel();
}

int TZINCXGDataSource::AppendRecord() { return InsertRecord(FModels ? FModels->Count() : 0); }

// The row runs from 0 to Count, where Count appends. The answer is -1 when there is no collection,
// otherwise the index the item reports for itself.
int TZINCXGDataSource::InsertRecord(int row) {
  if (!FModels) return -1;
  beginInsertRows(QModelIndex(), row, row);
  // A model list announces the new item to its OnNewItem handler itself.
  auto* list = dynamic_cast<TCustomModels*>(FModels);
  rtl::TCollectionItem* item = list ? list->Insert(row) : FModels->Insert(row);
  endInsertRows();
  return item->Index();
}

void TZINCXGDataSource::DeleteRecord(int row) {
  // The new-row buffer sits at row Count and is therefore not deleted here; CancelNewRow removes
  // it.
  if (!FModels || row < 0 || row >= FModels->Count()) return;
  beginRemoveRows(QModelIndex(), row, row);
  if (auto* list = dynamic_cast<TCustomModels*>(FModels)) {
    list->Delete(row);
  } else {
    FModels->Delete(row);
  }
  endRemoveRows();
}

// The buffer takes the row after the last item: with 4 items it is row 4 and rowCount becomes 5.
// It gets one empty value for each column present now, so the columns have to be added first. A
// call while a buffer is open keeps what was entered.
void TZINCXGDataSource::BeginNewRow() {
  if (FNewRow) return;
  const int row = FModels ? FModels->Count() : 0;
  beginInsertRows(QModelIndex(), row, row);
  FNewRow.emplace(FColumns.size());
  endInsertRows();
}

void TZINCXGDataSource::CancelNewRow() {
  if (!FNewRow) return;
  const int row = FModels ? FModels->Count() : 0;
  beginRemoveRows(QModelIndex(), row, row);
  FNewRow.reset();
  endRemoveRows();
}

// Needs FBusinessRules, which CheckRow tests first. A collection without a rules class, or a class
// without a registered factory, counts as agreed. Otherwise the text that NotifyError gives back
// decides: when it is empty, the row passes.
std::string TZINCXGDataSource::RowRulesErrors(TCustomModel* model) {
  const rtl::ClassInfo* rules_class = FBusinessRules->CollectionPropBRClass(FModelsPropName);
  if (!rules_class) return {};
  const auto factory = RowRulesFactories().find(rules_class);
  if (factory == RowRulesFactories().end()) return {};
  std::unique_ptr<TZINCustomBusinessRules> row_rules = factory->second(model);
  row_rules->Validate();
  std::string text = row_rules->ValidateErrors().Text();
  if (text.empty()) return {};
  // The message names the grid's own key, so the grid's binder shows it.
  text = ReplaceErrPropName(text, FModelsPropName);
  bool handled = false;
  return FBusinessRules->Publisher().NotifyError(text, handled);
}

bool TZINCXGDataSource::CheckRow(TCustomModel* model) {
  // The order matters: the handler sees only rows the rules agreed to. Without business rules it
  // is asked alone.
  if (FBusinessRules && !RowRulesErrors(model).empty()) return false;
  if (FOnBeforePost) FOnBeforePost(*this, model);
  return true;
}

// No open buffer means nothing to post and answers true. The check needs a TCustomModels; another
// kind of collection goes straight to the append.
bool TZINCXGDataSource::PostNewRow() {
  if (!FNewRow) return true;
  auto* list = dynamic_cast<TCustomModels*>(FModels);
  if (list) {
    // The row is checked on a model of the list, which leaves again afterwards.
    SyncCacheOff sync(list);
    // This model sends no row signals for the trial item, so views are not told of it. It is added
    // and deleted while SyncCache is off, since the guard outlives both steps.
    TCustomModel* model = list->Add();
    const int index = model->Index();
    bool agreed = false;
    try {
      for (std::size_t c = 0; c < FColumns.size(); ++c) {
        if (FColumns[c].line < 0) continue;
        const rtl::PropInfo* prop = model->ClassType().FindProp(FColIDPropMap[FColumns[c].line]);
        ZIN_ASSERT(prop != nullptr, "Assertion failure");
        const rtl::PropValue& value = (*FNewRow)[c];
        // An empty value is a cell nobody filled, so the item keeps what it was created with.
        // Class-kind and read-only properties cannot be set directly here.
        if (prop->Kind() == rtl::PropKind::kClass || !prop->IsWritable() || value.IsEmpty()) {
          continue;
        }
        try {
          SetPropFromVariant(*model, prop->Name(), value);
        } catch (const std::exception& e) {
          // Goes on as an rtl::Exception with the same text; the outer handler then takes the
          // trial item out.
          throw rtl::Exception(e.what());
        }
      }
      agreed = CheckRow(model);
    } catch (...) {
      // Without this an exception would leave the trial item in the list. The buffer is still
      // open, so the person can correct the row.
      list->Delete(index);
      throw;
    }
    list->Delete(index);
    if (!agreed) return false;
  }
  // The values are moved out before CancelNewRow destroys the buffer. The buffer's row goes first
  // so that the item can take its place: with 4 items, row 4 is removed and then inserted again as
  // a real item.
  const std::vector<rtl::PropValue> values = std::move(*FNewRow);
  CancelNewRow();
  const int row = AppendRecord();
  for (std::size_t c = 0; c < FColumns.size(); ++c) {
    // Class-kind values, left out of the trial, are written here too, because WriteCell goes
    // through the rules.
    if (FColumns[c].line >= 0 && !values[c].IsEmpty()) {
      WriteCell(row, FColIDPropMap[FColumns[c].line], values[c]);
    }
  }
  return true;
}

bool TZINCXGDataSource::PostRow(int row) {
  auto* list = dynamic_cast<TCustomModels*>(FModels);
  // A row outside the items, the new-row buffer included, has nothing to check here and passes.
  if (!list || row < 0 || row >= list->Count()) return true;
  return CheckRow(list->Items(row));
}

void TZINCXGDataSource::WriteCell(int row, const std::string& prop, const rtl::PropValue& value) {
  ZIN_ASSERT(FBusinessRules != nullptr, "self.Businessrules is nil - would cause AV on next line");
  FBusinessRules->SetCollectionPropertyWithValidate(FModelsPropName, prop, row, value);
  // Announces the whole row and not just the cell, so columns that depend on the changed property
  // are read again.
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int TZINCXGDataSource::rowCount(const QModelIndex& parent) const {
  // A valid parent asks for children of a cell, which a table does not have.
  if (parent.isValid()) return 0;
  return (FModels ? FModels->Count() : 0) + (FNewRow ? 1 : 0);
}

int TZINCXGDataSource::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FColumns.size());
}

// Enumerations, floats and class values come back as text, Booleans as bool, and the rest with
// their own type. An unbound column or a row past the items gives an empty string.
rtl::PropValue TZINCXGDataSource::CellValue(int row, int column) const {
  if (!FModels || FModels->Count() == 0 || row >= FModels->Count()) return std::string();
  const Column& col = FColumns[column];
  if (col.line < 0) return std::string();
  rtl::TCollectionItem* item = FModels->Items(row);
  const rtl::PropInfo* prop = item->ClassType().FindProp(FColIDPropMap[col.line]);
  if (!prop) return std::string();
  if (prop->Kind() == rtl::PropKind::kEnumeration && !IsBooleanProp(*prop)) {
    return GetPropAsText(*item, prop, true);
  }
  if (IsBooleanProp(*prop)) return prop->Get(*item).AsBoolean();
  if (prop->Kind() == rtl::PropKind::kFloat || prop->Kind() == rtl::PropKind::kClass) {
    return GetPropAsText(*item, prop, true);
  }
  return prop->Get(*item);
}

QVariant TZINCXGDataSource::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.column() >= static_cast<int>(FColumns.size())) return {};
  if (role == Qt::ForegroundRole || role == Qt::BackgroundRole) {
    return FOnCellLook ? FOnCellLook(index.row(), index.column(), role) : QVariant();
  }
  // The buffer is the last row: 4 items and an open buffer make rowCount 5, so row 4 is read from
  // the buffer.
  const bool new_row = FNewRow && index.row() == rowCount() - 1;
  const rtl::PropValue value =
      new_row ? (*FNewRow)[index.column()] : CellValue(index.row(), index.column());
  const auto* flag = std::get_if<bool>(static_cast<const rtl::VariantValue*>(&value));
  if (role == Qt::CheckStateRole) {
    if (!flag) return {};
    return *flag ? Qt::Checked : Qt::Unchecked;
  }
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  // A Boolean has no display text, as its check box shows the value; an editor still gets the
  // bool.
  if (flag) return role == Qt::EditRole ? QVariant(*flag) : QVariant();
  return ToQVariant(value);
}

bool TZINCXGDataSource::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() >= static_cast<int>(FColumns.size())) return false;
  const Column& col = FColumns[index.column()];
  if (col.line < 0 || !col.editable) return false;
  // A check state arrives as a number; only Qt::Checked gives true, so a partly checked state is
  // stored as false.
  rtl::PropValue converted = role == Qt::CheckStateRole
                                 ? rtl::PropValue(value.toInt() == Qt::Checked)
                                 : FromQVariant(value);
  // Values for the buffer are kept as given; the rules see them when the row is posted.
  if (FNewRow && index.row() == rowCount() - 1) {
    (*FNewRow)[index.column()] = std::move(converted);
    emit dataChanged(index, index);
    return true;
  }
  WriteCell(index.row(), FColIDPropMap[col.line], converted);
  // True means the edit was handed to the rules, not that they accepted the value.
  return true;
}

Qt::ItemFlags TZINCXGDataSource::flags(const QModelIndex& index) const {
  if (!index.isValid() || index.column() >= static_cast<int>(FColumns.size())) return {};
  // Without any flags the cells of such a column are disabled, so they cannot be selected either.
  if (!FColumns[index.column()].editable) return Qt::NoItemFlags;
  Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
  if (data(index, Qt::CheckStateRole).isValid()) result |= Qt::ItemIsUserCheckable;
  return result;
}

QVariant TZINCXGDataSource::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  if (section < 0 || section >= static_cast<int>(FColumns.size())) return {};
  const Column& col = FColumns[section];
  if (!col.caption.empty()) return QString::fromStdString(col.caption);
  if (col.line < 0) return QString();
  const std::string& name = col.name;
  // Taken from the column name, because the property map holds only the lower-case form:
  // "cxgOwners_DeedNbr" is headed "DeedNbr".
  return QString::fromStdString(name.substr(name.find('_') + 1));
}

}  // namespace zin
