/*
 * Switches a field between a ready value and an unread blob id.
 */
#include "commons/ibx/IBField.h"

namespace ibx {

void TIBField::ReadBlobValue() {
  FReader->ReadBlob(FBlobId, FBlobBytes);
  FValue.TakeText(FBlobBytes, FLatin1);
  // Cleared last, so that when ReadBlob throws, the next access tries again.
  FIsBlob = false;
}

void TIBField::Assign(SqlValue value) {
  FValue = std::move(value);
  FIsBlob = false;
}

void TIBField::AssignBlob(const std::array<unsigned char, 8>& blob_id) {
  FValue.AssignNull();
  FBlobId = blob_id;
  FIsBlob = true;
}

}  // namespace ibx
