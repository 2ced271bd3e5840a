#include "simulated/scenario_parsing.h"

#include <vector>

#include "simulated/scenario.h"

namespace zt::scenario_reading {
namespace {

// Where the parser is: the open objects and arrays, each with its current member or item.
class nesting_tracker {
 public:
  bool on_event(int depth, json::parse_event_t event, const json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start:
        count_item();
        if (depth >= deepest_nesting) {
          fail(location(), "nested deeper than " + std::to_string(deepest_nesting) + " levels");
        }
        open_.push_back(level{event == json::parse_event_t::array_start, 0, {}});
        break;
      case json::parse_event_t::key:
        open_.back().member = parsed.get<std::string>();
        break;
      case json::parse_event_t::value:
        count_item();
        break;
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        open_.pop_back();
        break;
    }
    return true;
  }

 private:
  struct level {
    bool is_array;
    std::size_t items;  // of an array, counted as they begin
    std::string member;
  };

  // Deep down the path is the same few names over and over: its first levels say where it is.
  static constexpr std::size_t named_levels = 4;

  void count_item() {
    if (!open_.empty() && open_.back().is_array) ++open_.back().items;
  }

  std::string location() const {
    std::string path;
    for (std::size_t i = 0; i < open_.size() && i < named_levels; ++i) {
      const level& each = open_[i];
      path = each.is_array ? path + "[" + std::to_string(each.items - 1) + "]" : member_path(path, each.member.c_str());
    }
    return path;
  }

  std::vector<level> open_;
};

}  // namespace

json parse_json(const std::string& text) {
  nesting_tracker tracker;
  try {
    return json::parse(text, [&tracker](int depth, json::parse_event_t event, json& parsed) {
      return tracker.on_event(depth, event, parsed);
    });
  } catch (const json::exception& error) {
    // Besides syntax errors, a number too large for a double ends up here.
    throw scenario_error(std::string("not valid JSON: ") + error.what());
  }
}

}  // namespace zt::scenario_reading
