#include "commons/ibx/IBField.h"

#include "commons/ibx/IBCharset.h"

namespace ibx {

const SqlValue& TIBField::Value() {
  if (FIsBlob) {
    std::string text = FReader->ReadBlob(FBlobId);
    FValue = SqlValue::Text(FLatin1 ? Latin1ToUtf8(std::move(text)) : std::move(text));
    FIsBlob = false;
  }
  return FValue;
}

void TIBField::Assign(SqlValue value) {
  FValue = std::move(value);
  FIsBlob = false;
}

void TIBField::AssignText(std::string_view text) {
  if (FLatin1) {
    FValue.AssignLatin1Text(text);
  } else {
    FValue.AssignText(text);
  }
  FIsBlob = false;
}

void TIBField::AssignBlob(const std::array<unsigned char, 8>& blob_id) {
  FValue = SqlValue();
  FBlobId = blob_id;
  FIsBlob = true;
}

}  // namespace ibx
