/*
 * Keeps one process-wide pointer to the workspace views in a function-local static, which the
 * getter reads and the setter swaps without a lock.
 */
#include "cem/rules/QVWorkspaceViews.h"

namespace cem {

namespace {
IQVWorkspaceViews*& Installed() {
  static IQVWorkspaceViews* views = nullptr;
  return views;
}
}  // namespace

IQVWorkspaceViews* WorkspaceViews() { return Installed(); }

IQVWorkspaceViews* SetWorkspaceViews(IQVWorkspaceViews* views) {
  IQVWorkspaceViews* previous = Installed();
  Installed() = views;
  return previous;
}

}  // namespace cem
