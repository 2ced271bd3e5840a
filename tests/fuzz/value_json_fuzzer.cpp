// The value tree from JSON and back: the text form of a tree read from any JSON document is
// JSON again and reads back as the same tree (floats within the five decimals written).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>

#include <nlohmann/json.hpp>

#include "ZIRudo/zt_dynamic_structure.h"
#include "fuzz/fuzz_support.h"

namespace {

using ZIRudo::DynamicStructure;

// The text form rounds to five decimals, then the reader rounds to the nearest float.
bool same_float(float written, float read) {
  const double difference = std::fabs(static_cast<double>(written) - static_cast<double>(read));
  return difference <= 0.0000051 + std::fabs(static_cast<double>(written)) * 0x1p-23;
}

bool same_tree(const DynamicStructure& written, const DynamicStructure& read) {
  if (written.GetType() != read.GetType()) return false;
  switch (written.GetType()) {
    case DynamicStructure::NilType: return true;
    case DynamicStructure::IntegerType: return written.AsInteger() == read.AsInteger();
    case DynamicStructure::FloatType: return same_float(written.AsFloat(), read.AsFloat());
    case DynamicStructure::BooleanType: return written.AsBoolean() == read.AsBoolean();
    case DynamicStructure::StringType: return written.AsString() == read.AsString();
    case DynamicStructure::ArrayType: {
      if (written.Size() != read.Size()) return false;
      for (std::size_t i = 0; i < written.Size(); ++i) {
        if (!same_tree(written[i], read[i])) return false;
      }
      return true;
    }
    case DynamicStructure::StructureType: {
      if (written.Size() != read.Size()) return false;
      bool same = true;
      written.ForEachMember([&](const std::string& name, const DynamicStructure& member) {
        same = same && same_tree(member, read.FindMember(name));
      });
      return same;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const nlohmann::json document = nlohmann::json::parse(data, data + size, nullptr, false);
  if (document.is_discarded()) return 0;
  const DynamicStructure tree = DynamicStructure::FromJson(document);
  std::ostringstream text;
  ZIRudo::WriteText(text, tree);
  const nlohmann::json reread = nlohmann::json::parse(text.str(), nullptr, false);
  zt::fuzzing::require(!reread.is_discarded(), "the text form of a value tree is not JSON");
  zt::fuzzing::require(same_tree(tree, DynamicStructure::FromJson(reread)),
                       "the text form of a value tree reads back as another tree");
  return 0;
}
