#include "ZIRudo/zt_dynamic_structure.h"

#include <cmath>
#include <cstdio>
#include <iomanip>
#include <ios>
#include <limits>
#include <locale>
#include <sstream>
#include <utility>

#include "ZIRudo/zt_error.h"

namespace ZIRudo {
namespace {

// The source name every check of this file reports.
constexpr const char* kSource = "source/ZIRudo/zt_dynamic_structure";

// The check of AsInteger and AsFloat on a String.
bool CheckNumericText(const std::string& text) {
  ReportErrorCondition(text.empty(), kSource, __LINE__,
                       "Invalid value for parameter: input, expected valid, non-empty, string.");
  return !text.empty();
}

// Formatted stream extraction in the classic locale: leading white space is skipped, the
// longest numeric prefix is read, and no prefix leaves the value 0.
template <class Number>
Number ExtractNumber(const std::string& text) {
  std::istringstream stream(text);
  stream.imbue(std::locale::classic());
  Number number = 0;
  stream >> number;
  return number;
}

// Float to 64-bit integer, truncated toward zero; NaN gives 0 and values out of range are
// clamped, where a plain cast would be undefined.
std::int64_t TruncateFloat(float value) {
  if (std::isnan(value)) return 0;
  constexpr float kTwoToThe63 = 9223372036854775808.0f;
  if (value >= kTwoToThe63) return std::numeric_limits<std::int64_t>::max();
  if (value < -kTwoToThe63) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

// A JSON double to the nearest float. A finite double beyond the float range would make the
// cast undefined; its nearest float is the largest finite one.
float NearestFloat(double value) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (value > kMax) return std::numeric_limits<float>::max();
  if (value < -kMax) return std::numeric_limits<float>::lowest();
  return static_cast<float>(value);  // also NaN and the infinities, which are exact
}

std::int64_t ClampUnsigned(std::uint64_t value) {
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  return value > kMax ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(value);
}

void WriteJsonString(std::ostream& stream, const std::string& text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out += escaped;
        } else {
          out += c;  // every other byte, UTF-8 sequences included, unchanged
        }
    }
  }
  out += '"';
  stream << out;
}

void WriteTabs(std::ostream& stream, int count) {
  for (int i = 0; i < count; ++i) stream << '\t';
}

void WriteValue(std::ostream& stream, const DynamicStructure& value, int depth) {
  switch (value.GetType()) {
    case DynamicStructure::NilType:
      stream << "null";
      break;
    case DynamicStructure::IntegerType:
      stream << std::to_string(value.AsInteger());
      break;
    case DynamicStructure::FloatType: {
      const double number = static_cast<double>(value.AsFloat());
      if (std::isfinite(number)) {
        // Formatted apart, in the classic locale, so that the caller's locale cannot put a
        // decimal comma or digit grouping into the text.
        std::ostringstream text;
        text.imbue(std::locale::classic());
        text << std::fixed << std::setprecision(5) << number;
        stream << text.str();
      } else {
        stream << "null";  // JSON has no infinity or NaN; keep the text valid JSON
      }
      // As the original, the stream is left in fixed notation with precision 5.
      stream << std::fixed << std::setprecision(5);
      break;
    }
    case DynamicStructure::BooleanType:
      stream << std::boolalpha << (value.AsBoolean() ? "true" : "false");
      break;
    case DynamicStructure::StringType:
      WriteJsonString(stream, value.AsString());
      break;
    case DynamicStructure::ArrayType: {
      stream << "[\n";
      const std::size_t size = value.Size();
      for (std::size_t i = 0; i < size; ++i) {
        WriteTabs(stream, depth + 1);
        WriteValue(stream, value[i], depth + 1);
        stream << (i + 1 < size ? ",\n" : "\n");
      }
      WriteTabs(stream, depth);
      stream << ']';
      break;
    }
    case DynamicStructure::StructureType: {
      stream << "{\n";
      std::size_t remaining = value.Size();
      value.ForEachMember([&](const std::string& name, const DynamicStructure& member) {
        WriteTabs(stream, depth + 1);
        WriteJsonString(stream, name);
        stream << ':';
        WriteValue(stream, member, depth + 1);
        stream << (--remaining > 0 ? ",\n" : "\n");
      });
      WriteTabs(stream, depth);
      stream << '}';
      break;
    }
  }
}

}  // namespace

// ---- construction and state ----

DynamicStructure::DynamicStructure() = default;

DynamicStructure::DynamicStructure(const std::string& text)
    : type_(StringType), string_(std::make_unique<std::string>(text)) {}

// A null pointer is no text at all and gives Nil.
DynamicStructure::DynamicStructure(const char* text) {
  if (text != nullptr) {
    string_ = std::make_unique<std::string>(text);
    type_ = StringType;
  }
}

DynamicStructure::DynamicStructure(const DynamicStructure& other) { CopyPayloadFrom(other); }

DynamicStructure::DynamicStructure(DynamicStructure&& other) noexcept
    : type_(other.type_),
      scalar_(other.scalar_),
      string_(std::move(other.string_)),
      array_(std::move(other.array_)),
      structure_(std::move(other.structure_)) {
  other.type_ = NilType;
  other.scalar_ = Scalar();
}

// Copy first, then give up the old payload: the source may live inside this value's own tree.
DynamicStructure& DynamicStructure::operator=(const DynamicStructure& other) {
  if (this != &other) {
    DynamicStructure copy(other);
    Swap(copy);
  }
  return *this;
}

// The source is taken over before the old payload goes, for the same reason.
DynamicStructure& DynamicStructure::operator=(DynamicStructure&& other) noexcept {
  if (this != &other) {
    DynamicStructure taken(std::move(other));
    Swap(taken);
  }
  return *this;
}

DynamicStructure::~DynamicStructure() = default;

void DynamicStructure::Swap(DynamicStructure& other) noexcept {
  std::swap(type_, other.type_);
  std::swap(scalar_, other.scalar_);
  std::swap(string_, other.string_);
  std::swap(array_, other.array_);
  std::swap(structure_, other.structure_);
}

void DynamicStructure::ReleasePayload() {
  // Moved out first, so that this value is already Nil while the old tree is destroyed.
  std::unique_ptr<std::string> string = std::move(string_);
  std::unique_ptr<Array> array = std::move(array_);
  std::unique_ptr<Structure> structure = std::move(structure_);
  type_ = NilType;
  scalar_ = Scalar();
}

void DynamicStructure::CopyPayloadFrom(const DynamicStructure& other) {
  ReleasePayload();
  switch (other.type_) {
    case NilType: break;
    case IntegerType:
    case FloatType:
    case BooleanType: scalar_ = other.scalar_; break;
    case StringType: string_ = std::make_unique<std::string>(*other.string_); break;
    case ArrayType: array_ = std::make_unique<Array>(*other.array_); break;
    case StructureType: structure_ = std::make_unique<Structure>(*other.structure_); break;
  }
  type_ = other.type_;
}

void DynamicStructure::Clear() { ReleasePayload(); }

DynamicStructure& DynamicStructure::ScratchNil() {
  // One per thread, so that two threads whose lookups miss at once do not race on it.
  thread_local DynamicStructure scratch;
  scratch.Clear();
  return scratch;
}

DynamicStructure& DynamicStructure::InsertionFallback(const DynamicStructure* self) {
  thread_local DynamicStructure discards[2];
  DynamicStructure& discard = self == &discards[0] ? discards[1] : discards[0];
  discard.Clear();
  return discard;
}

const DynamicStructure& DynamicStructure::SharedNil() {
  // Never destroyed, so a lookup made during static destruction still finds it.
  static const DynamicStructure* const nil = new DynamicStructure();
  return *nil;
}

// ---- scalar setters ----

void DynamicStructure::SetInteger(std::int64_t value) {
  ReportErrorCondition(type_ != NilType && type_ != IntegerType, kSource, __LINE__,
                       "Expected NilType or IntegerType types in order to set a integer value.\n");
  ReleasePayload();
  scalar_.integer = value;
  type_ = IntegerType;
}

void DynamicStructure::SetFloat(float value) {
  ReportErrorCondition(type_ != NilType && type_ != FloatType, kSource, __LINE__,
                       "Expected NilType or FloatType types in order to set a float value.\n");
  ReleasePayload();
  scalar_.real = value;
  type_ = FloatType;
}

void DynamicStructure::SetBoolean(bool value) {
  ReportErrorCondition(type_ != NilType && type_ != BooleanType, kSource, __LINE__,
                       "Expected NilType or BooleanType types in order to set a booelean value.\n");
  ReleasePayload();
  scalar_.boolean = value;
  type_ = BooleanType;
}

void DynamicStructure::SetString(const std::string& value) {
  ReportErrorCondition(type_ != NilType && type_ != StringType, kSource, __LINE__,
                       "Expected NilType or StringType types in order to set a string value.\n");
  auto text = std::make_unique<std::string>(value);
  ReleasePayload();
  string_ = std::move(text);
  type_ = StringType;
}

// ---- arrays ----

// The value is copied before this value changes: it may be this value or one of its elements.
DynamicStructure& DynamicStructure::Push(const DynamicStructure& value) { return PushOwned(DynamicStructure(value)); }

DynamicStructure& DynamicStructure::PushOwned(DynamicStructure&& value) {
  if (type_ != NilType && type_ != ArrayType) {
    ReportErrorCondition(true, kSource, __LINE__,
                         "tbExternalError: Expected this DynamicStructure to be NilType or ArrayType.");
    return InsertionFallback(this);  // this value stays as it is
  }
  ReportErrorCondition(value.type_ == NilType, kSource, __LINE__, "Cannot push a Nil value into an array.\n");
  if (type_ == NilType) {
    array_ = std::make_unique<Array>();
    type_ = ArrayType;
  }
  array_->push_back(std::move(value));
  return array_->back();
}

DynamicStructure& DynamicStructure::operator[](std::size_t index) {
  if (type_ != ArrayType) {
    ReportErrorCondition(true, kSource, __LINE__, "tbExternalError: Expected this DynamicStructure to be an ArrayType.\n");
    return ScratchNil();
  }
  if (index >= array_->size()) {
    ReportErrorCondition(true, kSource, __LINE__, "tbExternalError: Expected index to be in bounds of array size.\n");
    return ScratchNil();
  }
  return (*array_)[index];
}

const DynamicStructure& DynamicStructure::operator[](std::size_t index) const {
  if (type_ != ArrayType) {
    ReportErrorCondition(true, kSource, __LINE__, "tbExternalError: Expected this DynamicStructure to be an ArrayType.\n");
    return SharedNil();
  }
  if (index >= array_->size()) {
    ReportErrorCondition(true, kSource, __LINE__, "tbExternalError: Expected index to be in bounds of array size.\n");
    return SharedNil();
  }
  return (*array_)[index];
}

// ---- structures ----

// The value is copied before this value changes: it may be this value or one of its members.
DynamicStructure& DynamicStructure::AddMember(const std::string& name, const DynamicStructure& value) {
  return AddMemberOwned(name, DynamicStructure(value));
}

DynamicStructure& DynamicStructure::AddMemberOwned(const std::string& name, DynamicStructure&& value) {
  if (type_ != NilType && type_ != StructureType) {
    ReportErrorCondition(true, kSource, __LINE__,
                         "tbExternalError: Expected this DynamicStructure to be NilType or StructureType.");
    return InsertionFallback(this);  // this value stays as it is
  }
  if (type_ == NilType) {
    structure_ = std::make_unique<Structure>();
    type_ = StructureType;
  }
  const auto [member, inserted] = structure_->try_emplace(name);
  if (!inserted) {
    ReportErrorCondition(true, kSource, __LINE__,
                         "tbExternalError: Expected not to find a member with name \"%s\" already existing.",
                         name.c_str());
    return member->second;  // the first value stays
  }
  member->second = std::move(value);
  return member->second;
}

DynamicStructure& DynamicStructure::SetMember(const std::string& name, const DynamicStructure& value) {
  if (type_ != NilType && type_ != StructureType) {
    ReportErrorCondition(true, kSource, __LINE__,
                         "tbExternalError: Expected this DynamicStructure to be NilType or StructureType.");
    return InsertionFallback(this);  // this value stays as it is
  }
  DynamicStructure copy(value);  // before this value changes: it may hold the source
  if (type_ == NilType) {
    structure_ = std::make_unique<Structure>();
    type_ = StructureType;
  }
  DynamicStructure& member = (*structure_)[name];
  member = std::move(copy);
  return member;
}

DynamicStructure& DynamicStructure::GetMember(const std::string& name) {
  if (type_ != StructureType) {
    ReportErrorCondition(true, kSource, __LINE__, "Expected this DynamicStructure to be a StructureType.");
    return ScratchNil();
  }
  const auto member = structure_->find(name);
  if (member == structure_->end()) return ScratchNil();
  return member->second;
}

const DynamicStructure& DynamicStructure::FindMember(const std::string& name) const {
  if (type_ == NilType) return SharedNil();
  if (type_ != StructureType) {
    ReportErrorCondition(true, kSource, __LINE__, "Expected this DynamicStructure to be an StructureType or a NilType.");
    return SharedNil();
  }
  const auto member = structure_->find(name);
  if (member == structure_->end()) return SharedNil();
  return member->second;
}

const DynamicStructure::Structure* DynamicStructure::MembersForIteration() const {
  if (type_ != StructureType) {
    ReportErrorCondition(true, kSource, __LINE__, "tbExternalError: Expected this DynamicStructure to be a StructureType.\n");
    return nullptr;
  }
  return structure_.get();
}

// ---- size and conversions ----

std::size_t DynamicStructure::Size() const {
  switch (type_) {
    case ArrayType: return array_->size();
    case StructureType: return structure_->size();
    default: return 0;
  }
}

std::int64_t DynamicStructure::AsInteger() const {
  switch (type_) {
    case NilType: return 0;
    case IntegerType: return scalar_.integer;
    case FloatType: return TruncateFloat(scalar_.real);
    case BooleanType: return scalar_.boolean ? 1 : 0;
    case StringType: return CheckNumericText(*string_) ? ExtractNumber<std::int64_t>(*string_) : 0;
    case ArrayType:
    case StructureType: break;
  }
  ReportErrorCondition(true, kSource, __LINE__, "Cannot convert this type(%d) to an integer.\n", static_cast<int>(type_));
  return 0;
}

float DynamicStructure::AsFloat() const {
  switch (type_) {
    case NilType: return 0.0f;
    case IntegerType: return static_cast<float>(scalar_.integer);
    case FloatType: return scalar_.real;
    case BooleanType: return scalar_.boolean ? 1.0f : 0.0f;
    case StringType: return CheckNumericText(*string_) ? ExtractNumber<float>(*string_) : 0.0f;
    case ArrayType:
    case StructureType: break;
  }
  ReportErrorCondition(true, kSource, __LINE__, "Cannot convert this type(%d) to a float.\n", static_cast<int>(type_));
  return 0.0f;
}

bool DynamicStructure::AsBoolean() const {
  switch (type_) {
    case NilType: return false;
    case IntegerType: return scalar_.integer != 0;
    // Compared as floats: the float nearest 0.00001 is itself true.
    case FloatType: return !(scalar_.real > -0.00001f && scalar_.real < 0.00001f);
    case BooleanType: return scalar_.boolean;
    case StringType: return *string_ == "1" || *string_ == "true";
    case ArrayType:
    case StructureType: break;
  }
  ReportErrorCondition(true, kSource, __LINE__, "Cannot convert this type(%d) to a boolean.\n", static_cast<int>(type_));
  return false;
}

std::string DynamicStructure::AsString() const {
  switch (type_) {
    case NilType: return std::string();
    case IntegerType: return std::to_string(scalar_.integer);
    case FloatType: {
      // A default output stream: general format, 6 significant digits.
      std::ostringstream text;
      text.imbue(std::locale::classic());
      text << static_cast<double>(scalar_.real);
      return text.str();
    }
    case BooleanType: return scalar_.boolean ? "true" : "false";
    case StringType: return *string_;
    case ArrayType:
    case StructureType: break;
  }
  ReportErrorCondition(true, kSource, __LINE__, "Cannot convert this type(%d) to a string.\n", static_cast<int>(type_));
  return std::string();
}

// ---- import and export ----

DynamicStructure DynamicStructure::FromJson(const nlohmann::json& json) { return FromJsonAtDepth(json, 0); }

DynamicStructure DynamicStructure::FromJsonAtDepth(const nlohmann::json& json, int depth) {
  DynamicStructure result;
  if (depth > kMaxJsonDepth) {
    ReportErrorCondition(true, kSource, __LINE__, "Value nested deeper than %d levels; dropped.\n", kMaxJsonDepth);
    return result;
  }
  switch (json.type()) {
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::discarded:
    case nlohmann::json::value_t::binary:  // not produced by parsing JSON text
      break;
    case nlohmann::json::value_t::boolean:
      result.SetBoolean(json.get<bool>());
      break;
    case nlohmann::json::value_t::number_integer:
      // The whole 64-bit value: ids and byte counts from the service exceed 32 bits.
      result.SetInteger(json.get<std::int64_t>());
      break;
    case nlohmann::json::value_t::number_unsigned:
      result.SetInteger(ClampUnsigned(json.get<std::uint64_t>()));
      break;
    case nlohmann::json::value_t::number_float:
      result.SetFloat(NearestFloat(json.get<double>()));
      break;
    case nlohmann::json::value_t::string:
      result.SetString(json.get_ref<const std::string&>());
      break;
    case nlohmann::json::value_t::array:
      // An empty array adds nothing and stays Nil.
      for (const auto& element : json) result.PushOwned(FromJsonAtDepth(element, depth + 1));
      break;
    case nlohmann::json::value_t::object:
      // In the library's order (ascending keys); an empty object stays Nil.
      for (const auto& member : json.items()) result.AddMemberOwned(member.key(), FromJsonAtDepth(member.value(), depth + 1));
      break;
  }
  return result;
}

std::ostream& WriteText(std::ostream& stream, const DynamicStructure& value) {
  WriteValue(stream, value, 0);
  return stream;
}

}  // namespace ZIRudo
