#pragma once
// The typed value tree into which JSON from the service and the settings file is converted.
// Misuse never throws: it is reported through ReportErrorCondition and a fallback is used.

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace ZIRudo {

class DynamicStructure {
 public:
  enum Type : std::int32_t {
    NilType = 0,
    IntegerType = 1,
    FloatType = 2,
    BooleanType = 3,
    StringType = 4,
    ArrayType = 5,
    StructureType = 6,
  };

  using Array = std::vector<DynamicStructure>;
  using Structure = std::unordered_map<std::string, DynamicStructure>;

  DynamicStructure();
  DynamicStructure(const std::string& text);  // NOLINT: a text converts implicitly, as in the settings code
  DynamicStructure(const char* text);         // NOLINT
  DynamicStructure(const DynamicStructure& other);
  DynamicStructure(DynamicStructure&& other) noexcept;
  DynamicStructure& operator=(const DynamicStructure& other);
  DynamicStructure& operator=(DynamicStructure&& other) noexcept;
  ~DynamicStructure();

  Type GetType() const { return type_; }
  void Clear();

  void SetInteger(std::int64_t value);
  void SetFloat(float value);
  void SetBoolean(bool value);
  void SetString(const std::string& value);

  DynamicStructure& Push(const DynamicStructure& value);
  DynamicStructure& operator[](std::size_t index);
  const DynamicStructure& operator[](std::size_t index) const;

  DynamicStructure& AddMember(const std::string& name, const DynamicStructure& value);
  DynamicStructure& SetMember(const std::string& name, const DynamicStructure& value);
  DynamicStructure& GetMember(const std::string& name);
  DynamicStructure& operator[](const std::string& name) { return GetMember(name); }
  // A template so that value[0] picks the index overload instead of being ambiguous with a
  // null pointer; value["name"] and char pointers still come here.
  template <class Text, std::enable_if_t<std::is_same_v<Text, const char*> || std::is_same_v<Text, char*>,
                                         int> = 0>
  DynamicStructure& operator[](Text name) {
    return GetMember(name);
  }
  const DynamicStructure& FindMember(const std::string& name) const;

  // Visits (name, value) pairs in the map's own order; reports misuse on a non-structure.
  template <class Visitor>
  void ForEachMember(Visitor&& visit) const {
    if (const Structure* members = MembersForIteration()) {
      for (const auto& [name, value] : *members) visit(name, value);
    }
  }

  std::size_t Size() const;

  std::int64_t AsInteger() const;
  float AsFloat() const;
  bool AsBoolean() const;
  std::string AsString() const;

  // Values nested deeper than this are dropped (reported, and left Nil): the conversion
  // recurses, and a hostile document must not exhaust the stack.
  static constexpr int kMaxJsonDepth = 256;

  static DynamicStructure FromJson(const nlohmann::json& json);

 private:
  static DynamicStructure FromJsonAtDepth(const nlohmann::json& json, int depth);
  const Structure* MembersForIteration() const;
  void ReleasePayload();
  void CopyPayloadFrom(const DynamicStructure& other);
  void Swap(DynamicStructure& other) noexcept;
  // Push and AddMember of a value already copied (or built) for this purpose.
  DynamicStructure& PushOwned(DynamicStructure&& value);
  DynamicStructure& AddMemberOwned(const std::string& name, DynamicStructure&& value);

  // The fallback of a failed lookup or insertion that must hand out a writable reference:
  // this thread's scratch value, reset to Nil on each use.
  static DynamicStructure& ScratchNil();
  // The fallback of a failed insertion: a per-thread discard value, reset to Nil, that is
  // never `self` itself, so the value whose insertion failed stays unchanged.
  static DynamicStructure& InsertionFallback(const DynamicStructure* self);
  // The fallback of a read-only lookup: one shared Nil that is never written.
  static const DynamicStructure& SharedNil();

  Type type_ = NilType;
  // The scalar payload; copied and swapped as a whole, never read through an inactive member.
  union Scalar {
    std::int64_t integer = 0;
    float real;
    bool boolean;
  };
  Scalar scalar_;
  // Owned payloads of the text and container types; only the one matching type_ is set.
  std::unique_ptr<std::string> string_;
  std::unique_ptr<Array> array_;
  std::unique_ptr<Structure> structure_;
};

// Writes the tab-indented text form; nothing follows the outermost value.
std::ostream& WriteText(std::ostream& stream, const DynamicStructure& value);

}  // namespace ZIRudo
