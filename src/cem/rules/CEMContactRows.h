// Finding the first row of a contact in one of the contact's link tables,
// the way the business objects do: the store's working cache first, then the
// database. Rows belong to the store. One thread, the store's.
#pragma once

#include <cstdint>

namespace cem {

// The first row whose ContactId is `contact_id`: in the working cache `cache`
// (in cache order) first, else in the rows `query()` reads from the
// database; nullptr when neither has one. `query` runs only when needed.
template <class List, class Query>
auto FindRowOfContact(const List* cache, Query query, std::int32_t contact_id)
    -> decltype(cache->GetItem(0)) {
  const auto first_of = [contact_id](const List* rows) -> decltype(cache->GetItem(0)) {
    if (rows == nullptr) return nullptr;
    for (int i = 0; i < rows->Count(); ++i) {
      if (rows->GetItem(i)->GetContactId() == contact_id) return rows->GetItem(i);
    }
    return nullptr;
  };
  if (auto row = first_of(cache)) return row;
  return first_of(query());
}

}  // namespace cem
