#pragma once
// Turning a scenario's text into JSON, refusing nesting deeper than any usable scenario has.

#include <string>

#include "simulated/scenario_reading.h"

namespace zt::scenario_reading {

// The levels of an accessibility tree or a tree of child windows; the root is level 1.
constexpr int deepest_tree = 64;

// The deepest usable scenario holds a deepest tree of child windows: the document, "steps", a
// step, "foreground", "windows", then a window and its "children" per tree level (133 levels).
// The few levels more let a tree just too deep be refused by its reader, which names the tree.
constexpr int deepest_nesting = 2 * deepest_tree + 8;

// Throws scenario_error for text that is not JSON, holds a number out of range, or nests
// deeper than deepest_nesting (naming the member where it does).
json parse_json(const std::string& text);

}  // namespace zt::scenario_reading
