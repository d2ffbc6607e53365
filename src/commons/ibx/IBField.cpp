#include "commons/ibx/IBField.h"

namespace ibx {

const SqlValue& TIBField::Value() {
  if (FIsBlob) {
    FValue = SqlValue::Text(FReader->ReadBlob(FBlobId));
    FIsBlob = false;
  }
  return FValue;
}

void TIBField::Assign(SqlValue value) {
  FValue = std::move(value);
  FIsBlob = false;
}

void TIBField::AssignBlob(const std::array<unsigned char, 8>& blob_id) {
  FValue = SqlValue();
  FBlobId = blob_id;
  FIsBlob = true;
}

}  // namespace ibx
