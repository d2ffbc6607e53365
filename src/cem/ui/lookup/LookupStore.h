// The store a lookup list reads: the one it was last given. The main window
// gives every list the store of the session that logged in (and takes it
// back at log-out, TQVComboObservers); a form gives the lists it alone uses,
// and the type-ahead fillers are given theirs by whoever installs them in a
// combo. Borrows the store, which must outlive the time it is given for.
// UI thread only.
#pragma once

namespace cem {

class TStorage;

class LookupStore {
 public:
  LookupStore() = default;
  LookupStore(const LookupStore&) = delete;
  LookupStore& operator=(const LookupStore&) = delete;

  // nullptr takes the store back.
  void SetStore(TStorage* store) { store_ = store; }
  // nullptr while none is given.
  TStorage* GivenStore() const { return store_; }
  // The store given; raises EAssertionFailed while none is.
  TStorage& Store() const;

 protected:
  ~LookupStore() = default;

 private:
  TStorage* store_ = nullptr;
};

}  // namespace cem
