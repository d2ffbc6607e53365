// The main window as the graves workspace's frames see it
// (`IQVMainFormLink`): the workspace's mode, turned into the rules' mode, and
// the opening of another workspace as a secondary form through the main
// window that hosts the workspace.
//
// Owned by the workspace; it asks the workspace through the two functions it
// is given, which must stay callable while the link lives. UI thread only.
#pragma once

#include <functional>
#include <string>

#include "cem/ui/graves/QVMainFormLink.h"
#include "commons/ui/ZINTypes.h"

namespace cem {

class ICEMTaskFormHost;

class GravesMainFormLink : public IQVMainFormLink {
 public:
  // `mode` reads the workspace's mode; `host` the main window that hosts it
  // (nullptr: none, and no secondary form opens).
  GravesMainFormLink(std::function<zin::TMode()> mode, std::function<ICEMTaskFormHost*()> host);
  GravesMainFormLink(const GravesMainFormLink&) = delete;
  GravesMainFormLink& operator=(const GravesMainFormLink&) = delete;

  TMode Mode() const override;
  void LoadSecondaryFormClassName(const std::string& class_name,
                                  const TZinPKInfo& pk_info) override;

 private:
  std::function<zin::TMode()> mode_;
  std::function<ICEMTaskFormHost*()> host_;
};

}  // namespace cem
