// What the main window lists beside the hosted task form, read from the
// application INI file: the primary tasks (section "QVPrimaryTasks", values
// Caption&FormClass[&ShortcutCaption&KeyCode]) and a task form's related
// tools and view steps (the section named after the form's class, whose lines
// are tools or steps by the words "Tools" and "Steps" anywhere in the line).
// Rights are asked through the predicates handed in, so the reading is plain
// text work. Any thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "rtl/StringList.h"

namespace zin {

struct TQVPrimaryTask {
  std::string caption;
  std::string form_class;
  // Both empty unless the value had all four parts.
  std::string shortcut_caption;
  std::string key_code;
};

// The tasks of the section's name=value lines, in order. A line without a
// form class, or whose caption `permitted` refuses, is left out whole (its
// shortcut too).
std::vector<TQVPrimaryTask> ParsePrimaryTasks(
    const rtl::TStringList& section_values,
    const std::function<bool(const std::string& caption)>& permitted);

// The rights rule of a primary task: "Cemetery Setup" needs the cemetery
// set-up rights, every other task the view or edit right.
bool PrimaryTaskPermitted(const std::string& caption);

struct TQVRelatedItems {
  // Caption=FormClass lines.
  rtl::TStringList tools;
  // Caption=PageIndex lines.
  rtl::TStringList steps;
};

// The tools and steps of a form's section (name=value lines). A line holding
// "Tools" (case-sensitive, name, "=" and value together) is a tool, listed
// when `tool_permitted` accepts its caption; a refused tool ends its line.
// A line holding "Steps" is a step, listed when `step_listed` accepts its
// caption. The caption is the value up to its first "&", the form class or
// page index what follows its last "&".
TQVRelatedItems ParseRelatedItems(
    const rtl::TStringList& section_values,
    const std::function<bool(const std::string& caption)>& tool_permitted,
    const std::function<bool(const std::string& caption)>& step_listed);

// The rights rule of a tool: the view or edit tools right, and for the tools
// that change many records at once the edit tools right.
bool ToolPermitted(const std::string& caption);

}  // namespace zin
