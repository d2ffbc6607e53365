// A search whose page the test fills: the page is a grave list the search
// owns, and each AddRow appends a row to it. For tests of what the search and
// its services do with the rows of a page, without a database.
#pragma once

#include <memory>
#include <string>

#include "cem/ddl/QvListCemplotModels.h"
#include "cem/search/ZINSearch.h"

namespace cem {

class PageSearch : public TZINSearch {
 public:
  PageSearch()
      : page_(std::make_unique<TQvListCemplot>(nullptr, TDefaultQvListCemplot::StaticClassInfo())) {
    SetItem(page_.get());
  }
  PageSearch(const PageSearch&) = delete;
  PageSearch& operator=(const PageSearch&) = delete;

  // Appends a row with the given first level; the page owns it.
  TCustomQvListCemplot* AddRow(const std::string& level1) {
    TCustomQvListCemplot* row = page_->Add();
    row->SetLevel1(level1);
    return row;
  }
  // Appends a row with the given first and second levels; the page owns it.
  TCustomQvListCemplot* AddRow(const std::string& level1, const std::string& level2) {
    TCustomQvListCemplot* row = AddRow(level1);
    row->SetLevel2(level2);
    return row;
  }

 private:
  std::unique_ptr<TQvListCemplot> page_;
};

}  // namespace cem
