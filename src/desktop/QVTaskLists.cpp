/*
 * Turns INI lines into the task, tool and step lists and holds the rights rules for their
 * captions. The parsers know captions only as text and ask the predicates passed in; the two rules
 * at hand for that are functions of the same shape. Input order is kept.
 */
#include "desktop/QVTaskLists.h"

#include "commons/ibexpress/QVAuthenticationRights.h"
#include "commons/utils/ZinStringsLists.h"
#include "rtl/SysUtils.h"

namespace zin {

std::vector<TQVPrimaryTask> ParsePrimaryTasks(
    const rtl::TStringList& section_values,
    const std::function<bool(const std::string& caption)>& permitted) {
  std::vector<TQVPrimaryTask> tasks;
  rtl::TStringList parts;
  for (int i = 0; i < section_values.Count(); ++i) {
    SplitQuoted(section_values.ValueFromIndex(i), "&", parts);
    // Blanks around the parts are no part of them.
    for (int p = 0; p < parts.Count(); ++p) parts.SetStrings(p, rtl::Trim(parts[p]));
    TQVPrimaryTask task;
    if (parts.Count() > 0) task.caption = parts[0];
    if (parts.Count() > 1) task.form_class = parts[1];
    // A line without a form class is dropped before `permitted` is asked.
    if (task.form_class.empty() || !permitted(task.caption)) continue;
    // A shortcut needs caption and key together: "A&B&C" has three parts, so the task is kept but
    // "C" is dropped.
    if (parts.Count() >= 4) {
      task.shortcut_caption = parts[2];
      task.key_code = parts[3];
    }
    tasks.push_back(std::move(task));
  }
  return tasks;
}

bool PrimaryTaskPermitted(const std::string& caption) {
  return caption == "Cemetery Setup" ? CanViewCemSetup() : CanViewOrEdit();
}

namespace {

// Caption: up to the first "&"; target: after the last "&" (the whole value
// when it has none).
void SplitItem(const std::string& value, std::string& caption, std::string& target) {
  // "Change Location&X&TForm" gives "Change Location" and "TForm", skipping the middle. Without
  // "&", caption and target are both the whole value.
  const auto first = value.find('&');
  const auto last = value.rfind('&');
  caption = value.substr(0, first);
  target = last == std::string::npos ? value : value.substr(last + 1);
}

}  // namespace

TQVRelatedItems ParseRelatedItems(
    const rtl::TStringList& section_values,
    const std::function<bool(const std::string& caption)>& tool_permitted,
    const std::function<bool(const std::string& caption)>& step_listed) {
  TQVRelatedItems items;
  std::string caption, target;
  for (int i = 0; i < section_values.Count(); ++i) {
    const std::string& line = section_values[i];
    SplitItem(section_values.ValueFromIndex(i), caption, target);
    if (line.find("Tools") != std::string::npos) {
      if (!tool_permitted(caption)) continue;
      items.tools.AddPair(caption, target);
    }
    // Not an else: a permitted line holding both words lands in both lists.
    if (line.find("Steps") != std::string::npos && step_listed(caption))
      items.steps.AddPair(caption, target);
  }
  return items;
}

bool ToolPermitted(const std::string& caption) {
  // The view right comes first, so edit rights alone do not open the three tools below.
  if (!CanViewTools()) return false;
  if (caption == "Mass Data Entry" || caption == "Change Occupant Levels" ||
      caption == "Change Location")
    return CanEditTools();
  return true;
}

}  // namespace zin
