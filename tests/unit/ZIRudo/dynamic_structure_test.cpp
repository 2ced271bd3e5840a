// The typed value tree DynamicStructure.

#include "ZIRudo/zt_dynamic_structure.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "unit/ZIRudo/error_condition_capture.h"

namespace {

using ZIRudo::DynamicStructure;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Expected reports, compared whole. Some end in a newline and some do not, exactly as the
// implementation emits them.
const char kArrayTypeCheck[] = "tbExternalError: Expected this DynamicStructure to be NilType or ArrayType.";
const char kStructureTypeCheck[] = "tbExternalError: Expected this DynamicStructure to be NilType or StructureType.";
const char kPushNil[] = "Cannot push a Nil value into an array.\n";
const char kEmptyText[] = "Invalid value for parameter: input, expected valid, non-empty, string.";

// Setting on a fresh Nil value reports nothing, so these helpers leave errors_ empty.
DynamicStructure Integer(std::int64_t value) {
  DynamicStructure result;
  result.SetInteger(value);
  return result;
}

DynamicStructure Float(float value) {
  DynamicStructure result;
  result.SetFloat(value);
  return result;
}

DynamicStructure Boolean(bool value) {
  DynamicStructure result;
  result.SetBoolean(value);
  return result;
}

DynamicStructure Text(const std::string& value) { return DynamicStructure(value); }

// Push turns the first Nil into an array, so an empty list yields Nil and a Nil element would be
// reported.
DynamicStructure ArrayOf(std::vector<DynamicStructure> elements) {
  DynamicStructure result;
  for (const auto& element : elements) result.Push(element);
  return result;
}

std::string WriteToString(const DynamicStructure& value) {
  std::ostringstream stream;
  ZIRudo::WriteText(stream, value);
  return stream.str();
}

// nlohmann::json::parse throws on malformed text, so every caller passes well-formed JSON.
DynamicStructure Parse(const std::string& text) { return DynamicStructure::FromJson(nlohmann::json::parse(text)); }

class DynamicStructureTest : public ::testing::Test {
 protected:
  // Any report a test did not Take itself fails it here, so tests that expect reports must Take
  // them before ending.
  void TearDown() override { EXPECT_THAT(errors_.Take(), IsEmpty()) << "unexpected error conditions"; }

  // Collects the error conditions DynamicStructure raises, in order, until Take empties it.
  zt::testing::ErrorConditionCapture errors_;
};

// ---- construction and state ----

TEST_F(DynamicStructureTest, NewValueIsNilAndTextsBecomeStrings) {
  DynamicStructure nil;
  EXPECT_EQ(nil.GetType(), DynamicStructure::NilType);
  EXPECT_EQ(nil.Size(), 0u);

  DynamicStructure from_std(std::string("Quill"));
  DynamicStructure from_literal("Quill");
  EXPECT_EQ(from_std.GetType(), DynamicStructure::StringType);
  EXPECT_EQ(from_literal.GetType(), DynamicStructure::StringType);
  EXPECT_EQ(from_literal.AsString(), "Quill");
  // A null C string gives Nil rather than an empty string.
  EXPECT_EQ(DynamicStructure(static_cast<const char*>(nullptr)).GetType(), DynamicStructure::NilType);
}

// These numbers appear in messages, as in "Cannot convert this type(5)" for arrays and "type(6)"
// for structures.
TEST_F(DynamicStructureTest, TypeTagsHaveTheirFixedNumbers) {
  EXPECT_EQ(static_cast<int>(DynamicStructure::NilType), 0);
  EXPECT_EQ(static_cast<int>(DynamicStructure::IntegerType), 1);
  EXPECT_EQ(static_cast<int>(DynamicStructure::FloatType), 2);
  EXPECT_EQ(static_cast<int>(DynamicStructure::BooleanType), 3);
  EXPECT_EQ(static_cast<int>(DynamicStructure::StringType), 4);
  EXPECT_EQ(static_cast<int>(DynamicStructure::ArrayType), 5);
  EXPECT_EQ(static_cast<int>(DynamicStructure::StructureType), 6);
}

TEST_F(DynamicStructureTest, ClearMakesAnyValueNil) {
  DynamicStructure value = Parse(R"({"a": [1, 2], "b": "x"})");
  value.Clear();
  EXPECT_EQ(value.GetType(), DynamicStructure::NilType);
  EXPECT_EQ(value.Size(), 0u);
}

// Setting on Nil or on the same type stores silently; TearDown would catch any report.
TEST_F(DynamicStructureTest, SettersStoreOnNilAndOnTheSameType) {
  DynamicStructure value;
  value.SetInteger(5);
  value.SetInteger(-6);
  EXPECT_EQ(value.GetType(), DynamicStructure::IntegerType);
  EXPECT_EQ(value.AsInteger(), -6);

  value.Clear();
  value.SetFloat(1.5f);
  value.SetFloat(2.5f);
  EXPECT_EQ(value.GetType(), DynamicStructure::FloatType);
  EXPECT_EQ(value.AsFloat(), 2.5f);

  value.Clear();
  value.SetBoolean(false);
  value.SetBoolean(true);
  EXPECT_EQ(value.GetType(), DynamicStructure::BooleanType);
  EXPECT_TRUE(value.AsBoolean());

  DynamicStructure text("old");
  text.SetString("new");
  EXPECT_EQ(text.GetType(), DynamicStructure::StringType);
  EXPECT_EQ(text.AsString(), "new");
}

// Every setter below meets another type, so each reports once and still replaces the value.
// Integer on text, float on integer, boolean on float, string on boolean and string on array give
// the five messages, matched verbatim.
TEST_F(DynamicStructureTest, SetterOnAnotherTypeReportsAndReplacesAllTheSame) {
  DynamicStructure value("text");
  value.SetInteger(7);
  EXPECT_EQ(value.GetType(), DynamicStructure::IntegerType);
  EXPECT_EQ(value.AsInteger(), 7);
  value.SetFloat(1.25f);
  EXPECT_EQ(value.AsFloat(), 1.25f);
  value.SetBoolean(true);
  EXPECT_TRUE(value.AsBoolean());
  value.SetString("again");
  EXPECT_EQ(value.AsString(), "again");

  DynamicStructure array = ArrayOf({Integer(1)});
  array.SetString("flat");
  EXPECT_EQ(array.GetType(), DynamicStructure::StringType);
  EXPECT_EQ(array.AsString(), "flat");

  EXPECT_THAT(errors_.Take(),
              ElementsAre("Expected NilType or IntegerType types in order to set a integer value.\n",
                          "Expected NilType or FloatType types in order to set a float value.\n",
                          "Expected NilType or BooleanType types in order to set a booelean value.\n",
                          "Expected NilType or StringType types in order to set a string value.\n",
                          "Expected NilType or StringType types in order to set a string value.\n"));
}

// ---- the conversion table ----

struct ConversionRow {
  // Names the row in SCOPED_TRACE output.
  std::string label;
  DynamicStructure value;
  // Expected results of AsInteger, AsFloat, AsBoolean and AsString, in that order.
  std::int64_t integer;
  float real;
  bool boolean;
  std::string text;
  // Messages each conversion is expected to report (empty: none).
  std::string integer_message = {};
  std::string float_message = {};
  std::string boolean_message = {};
  std::string string_message = {};
};

// Rows that omit message fields default them to empty, meaning no report. "string empty" names
// kEmptyText only for the integer and float conversions, so AsBoolean and AsString of "" stay
// silent.
std::vector<ConversionRow> ConversionTable() {
  DynamicStructure structure;
  structure.AddMember("a", Integer(1));
  // Arrays carry type tag 5 in their conversion messages.
  const std::string array_int = "Cannot convert this type(5) to an integer.\n";
  const std::string array_float = "Cannot convert this type(5) to a float.\n";
  const std::string array_bool = "Cannot convert this type(5) to a boolean.\n";
  const std::string array_string = "Cannot convert this type(5) to a string.\n";
  // Worked numbers: INT64_MAX becomes 2^63 as a float, and 16777217 becomes 16777216 because float
  // keeps 24 significant bits. Float to integer truncates toward zero, so 3.9 and -3.9 give 3 and
  // -3. Floats print with six significant digits, so 10000000 needs seven and becomes "1e+07".
  // Strings yield their leading number after skipping spaces: "12abc" gives 12, "3.9" gives 3,
  // "abc" gives 0. Only "1" and "true" read as true; " 1" and "TRUE" do not. A float of 0.000001
  // is false while ±0.00001 is true.
  return {
      {"nil", DynamicStructure(), 0, 0.0f, false, ""},
      {"integer 42", Integer(42), 42, 42.0f, true, "42"},
      {"integer -7", Integer(-7), -7, -7.0f, true, "-7"},
      {"integer 0", Integer(0), 0, 0.0f, false, "0"},
      {"integer max", Integer(std::numeric_limits<std::int64_t>::max()), std::numeric_limits<std::int64_t>::max(),
       9223372036854775808.0f, true, "9223372036854775807"},
      {"integer 16777217", Integer(16777217), 16777217, 16777216.0f, true, "16777217"},
      {"float 3.141", Float(3.141f), 3, 3.141f, true, "3.141"},
      {"float 3.9", Float(3.9f), 3, 3.9f, true, "3.9"},
      {"float -3.9", Float(-3.9f), -3, -3.9f, true, "-3.9"},
      {"float 10000000", Float(10000000.0f), 10000000, 10000000.0f, true, "1e+07"},
      {"float 0", Float(0.0f), 0, 0.0f, false, "0"},
      {"float 0.000001", Float(0.000001f), 0, 0.000001f, false, "1e-06"},
      {"float 0.00001", Float(0.00001f), 0, 0.00001f, true, "1e-05"},
      {"float -0.00001", Float(-0.00001f), 0, -0.00001f, true, "-1e-05"},
      {"float 0.5", Float(0.5f), 0, 0.5f, true, "0.5"},
      {"boolean true", Boolean(true), 1, 1.0f, true, "true"},
      {"boolean false", Boolean(false), 0, 0.0f, false, "false"},
      {"string 1", Text("1"), 1, 1.0f, true, "1"},
      {"string true", Text("true"), 0, 0.0f, true, "true"},
      {"string TRUE", Text("TRUE"), 0, 0.0f, false, "TRUE"},
      {"string space 1", Text(" 1"), 1, 1.0f, false, " 1"},
      {"string 12abc", Text("12abc"), 12, 12.0f, false, "12abc"},
      {"string abc", Text("abc"), 0, 0.0f, false, "abc"},
      {"string space 7", Text(" 7"), 7, 7.0f, false, " 7"},
      {"string 3.9", Text("3.9"), 3, 3.9f, false, "3.9"},
      {"string -42", Text("-42"), -42, -42.0f, false, "-42"},
      {"string 0", Text("0"), 0, 0.0f, false, "0"},
      {"string empty", Text(""), 0, 0.0f, false, "", kEmptyText, kEmptyText},
      {"array", ArrayOf({Integer(1)}), 0, 0.0f, false, "", array_int, array_float, array_bool, array_string},
      {"structure", structure, 0, 0.0f, false, "", "Cannot convert this type(6) to an integer.\n",
       "Cannot convert this type(6) to a float.\n", "Cannot convert this type(6) to a boolean.\n",
       "Cannot convert this type(6) to a string.\n"},
  };
}

// An empty message stands for no report at all.
std::vector<std::string> Expected(const std::string& message) {
  return message.empty() ? std::vector<std::string>{} : std::vector<std::string>{message};
}

// Taking after each conversion ties every report to the call that raised it.
TEST_F(DynamicStructureTest, ConversionTable) {
  for (const ConversionRow& row : ConversionTable()) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(row.value.AsInteger(), row.integer);
    EXPECT_EQ(errors_.Take(), Expected(row.integer_message));
    EXPECT_EQ(row.value.AsFloat(), row.real);
    EXPECT_EQ(errors_.Take(), Expected(row.float_message));
    EXPECT_EQ(row.value.AsBoolean(), row.boolean);
    EXPECT_EQ(errors_.Take(), Expected(row.boolean_message));
    EXPECT_EQ(row.value.AsString(), row.text);
    EXPECT_EQ(errors_.Take(), Expected(row.string_message));
  }
}

// Values beyond the int64 range saturate, and infinity goes to the maximum. NaN gives 0. -2^63 is
// exact in float, so it reaches the minimum itself.
TEST_F(DynamicStructureTest, FloatToIntegerOutsideTheRangeIsClampedNotUndefined) {
  EXPECT_EQ(Float(1e30f).AsInteger(), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(Float(-1e30f).AsInteger(), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(Float(std::numeric_limits<float>::infinity()).AsInteger(), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(Float(std::numeric_limits<float>::quiet_NaN()).AsInteger(), 0);
  EXPECT_EQ(Float(-9223372036854775808.0f).AsInteger(), std::numeric_limits<std::int64_t>::min());
}

// Twenty digits exceed int64, so the result is the limit that stream extraction stores on
// overflow.
TEST_F(DynamicStructureTest, StringToIntegerOutsideTheRangeGivesTheStreamsLimit) {
  EXPECT_EQ(Text("99999999999999999999").AsInteger(), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(Text("-99999999999999999999").AsInteger(), std::numeric_limits<std::int64_t>::min());
}

// Scalars report zero; only arrays and structures count their contents.
TEST_F(DynamicStructureTest, SizeCountsElementsAndMembersOnly) {
  EXPECT_EQ(Integer(5).Size(), 0u);
  EXPECT_EQ(Text("abc").Size(), 0u);
  EXPECT_EQ(ArrayOf({Integer(1), Integer(2), Integer(3)}).Size(), 3u);
  EXPECT_EQ(Parse(R"({"a":1,"b":2})").Size(), 2u);
}

// ---- FromJson ----

TEST_F(DynamicStructureTest, FromJsonSampleDocumentOfTheSelfTest) {
  DynamicStructure value = Parse(
      "{ \"happy\": true, \"pi\": 3.141, \"name\":\"Quill\", \"integer\":42, \"array\":[ true, 3.141, \"Quill\", 42 ] }");
  // Five members: the outer object keeps each key once.
  ASSERT_EQ(value.GetType(), DynamicStructure::StructureType);
  EXPECT_EQ(value.Size(), 5u);

  EXPECT_EQ(value.GetMember("happy").GetType(), DynamicStructure::BooleanType);
  EXPECT_TRUE(value.GetMember("happy").AsBoolean());
  EXPECT_EQ(value.GetMember("integer").GetType(), DynamicStructure::IntegerType);
  EXPECT_EQ(value.GetMember("integer").AsInteger(), 42);
  EXPECT_EQ(value.GetMember("pi").GetType(), DynamicStructure::FloatType);
  EXPECT_NEAR(value.GetMember("pi").AsFloat(), 3.141f, 0.00001f);
  EXPECT_EQ(value.GetMember("name").GetType(), DynamicStructure::StringType);
  EXPECT_EQ(value.GetMember("name").AsString(), "Quill");
  // A missing member reads as Nil here, without a report, because the value is a structure.
  EXPECT_EQ(value.GetMember("does_not_exist").GetType(), DynamicStructure::NilType);

  // operator[] with a name looks the member up like GetMember and returns a reference into the
  // tree.
  DynamicStructure& array = value["array"];
  ASSERT_EQ(array.GetType(), DynamicStructure::ArrayType);
  ASSERT_EQ(array.Size(), 4u);
  EXPECT_EQ(array[0].GetType(), DynamicStructure::BooleanType);
  EXPECT_TRUE(array[0].AsBoolean());
  EXPECT_EQ(array[1].GetType(), DynamicStructure::FloatType);
  EXPECT_NEAR(array[1].AsFloat(), 3.141f, 0.00001f);
  EXPECT_EQ(array[2].GetType(), DynamicStructure::StringType);
  EXPECT_EQ(array[2].AsString(), "Quill");
  EXPECT_EQ(array[3].GetType(), DynamicStructure::IntegerType);
  EXPECT_EQ(array[3].AsInteger(), 42);
}

// Empty containers become Nil and write as "null", so "{}" and "[]" do not come back as
// containers.
TEST_F(DynamicStructureTest, FromJsonOfEmptyContainersIsNilWrittenAsNull) {
  for (const char* text : {"{}", "[]", "null"}) {
    SCOPED_TRACE(text);
    DynamicStructure value = Parse(text);
    EXPECT_EQ(value.GetType(), DynamicStructure::NilType);
    EXPECT_EQ(WriteToString(value), "null");
  }
  // Nested empty containers are Nil members too.
  DynamicStructure value = Parse(R"({"list": [], "map": {}})");
  EXPECT_EQ(value.GetMember("list").GetType(), DynamicStructure::NilType);
  EXPECT_EQ(value.GetMember("map").GetType(), DynamicStructure::NilType);
  // Members whose values are Nil still count in Size.
  EXPECT_EQ(value.Size(), 2u);
}

TEST_F(DynamicStructureTest, FromJsonKeepsTheWhole64BitInteger) {
  struct Case {
    const char* json;
    std::int64_t expected;
  };
  // 2147483648 is 2^31 and 4294967297 is 2^32+1, so any cut to 32 bits would change these results.
  const Case cases[] = {
      {"42", 42},
      {"-5", -5},
      {"2147483647", 2147483647},
      {"2147483648", 2147483648},
      {"4294967297", 4294967297},
      {"-2147483649", -2147483649LL},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      // Unsigned values above the signed range are clamped.
      {"9223372036854775808", std::numeric_limits<std::int64_t>::max()},
      {"18446744073709551615", std::numeric_limits<std::int64_t>::max()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    DynamicStructure value = Parse(c.json);
    EXPECT_EQ(value.GetType(), DynamicStructure::IntegerType);
    EXPECT_EQ(value.AsInteger(), c.expected);
  }
  // A json holding an unsigned integer directly, not parsed from text, takes the same clamp.
  EXPECT_EQ(DynamicStructure::FromJson(nlohmann::json(std::uint64_t{18446744073709551615ULL})).AsInteger(),
            std::numeric_limits<std::int64_t>::max());
  // All digits are written back, showing no 32-bit cut on output.
  EXPECT_EQ(WriteToString(Parse("4294967297")), "4294967297");
}

TEST_F(DynamicStructureTest, FromJsonNumbersTextsAndBooleans) {
  DynamicStructure real = Parse("2.5");
  EXPECT_EQ(real.GetType(), DynamicStructure::FloatType);
  EXPECT_EQ(real.AsFloat(), 2.5f);
  // A double beyond the float range becomes the nearest finite float.
  EXPECT_EQ(Parse("1e300").AsFloat(), std::numeric_limits<float>::max());
  EXPECT_EQ(Parse("-1e300").AsFloat(), std::numeric_limits<float>::lowest());
  EXPECT_EQ(Parse("false").GetType(), DynamicStructure::BooleanType);
  EXPECT_FALSE(Parse("false").AsBoolean());
  EXPECT_EQ(Parse(R"("a\"b\u00fc")").AsString(), "a\"b\xC3\xBC");
  // An empty string stays a string, unlike an empty container.
  EXPECT_EQ(Parse(R"("")").GetType(), DynamicStructure::StringType);
}

TEST_F(DynamicStructureTest, FromJsonNullArrayElementFailsThePushCheckAndIsKept) {
  // The null element is pushed as Nil. It is reported once but kept, so later indices do not
  // shift: 2 stays at index 2.
  DynamicStructure value = Parse("[1, null, 2]");
  ASSERT_EQ(value.GetType(), DynamicStructure::ArrayType);
  ASSERT_EQ(value.Size(), 3u);
  EXPECT_EQ(value[1].GetType(), DynamicStructure::NilType);
  EXPECT_EQ(value[2].AsInteger(), 2);
  EXPECT_THAT(errors_.Take(), ElementsAre(kPushNil));

  // An empty array inside an array is Nil as well, so it fails the same check.
  EXPECT_EQ(Parse("[[]]").Size(), 1u);
  EXPECT_THAT(errors_.Take(), ElementsAre(kPushNil));
}

TEST_F(DynamicStructureTest, FromJsonOfADiscardedValueIsNil) {
  // With exceptions off, malformed text gives a discarded json instead of throwing; FromJson turns
  // it into Nil.
  const nlohmann::json discarded = nlohmann::json::parse("{", nullptr, false);
  ASSERT_TRUE(discarded.is_discarded());
  EXPECT_EQ(DynamicStructure::FromJson(discarded).GetType(), DynamicStructure::NilType);
}

// ---- arrays ----

TEST_F(DynamicStructureTest, PushMakesNilAnArrayAndReturnsTheStoredElement) {
  DynamicStructure array;
  // Push returns a reference to the stored copy, so writing through it changes the array.
  DynamicStructure& first = array.Push(Integer(1));
  EXPECT_EQ(array.GetType(), DynamicStructure::ArrayType);
  first.SetInteger(10);
  EXPECT_EQ(array[0].AsInteger(), 10);
  array.Push(Text("two"));
  EXPECT_EQ(array.Size(), 2u);
  EXPECT_EQ(array[1].AsString(), "two");
}

// A Nil push reports but still appends, so Size grows by one each time.
TEST_F(DynamicStructureTest, PushOfNilReportsAndAppendsAllTheSame) {
  DynamicStructure array;
  DynamicStructure& stored = array.Push(DynamicStructure());
  EXPECT_EQ(array.GetType(), DynamicStructure::ArrayType);
  EXPECT_EQ(array.Size(), 1u);
  EXPECT_EQ(stored.GetType(), DynamicStructure::NilType);
  array.Push(DynamicStructure());
  EXPECT_EQ(array.Size(), 2u);
  EXPECT_THAT(errors_.Take(), ElementsAre(kPushNil, kPushNil));
}

TEST_F(DynamicStructureTest, PushOfAnElementOfTheSameArrayCopiesItFirst) {
  DynamicStructure array = ArrayOf({Text("first")});
  // The argument refers into the array's own storage, which twenty appends reallocate. Copying it
  // before appending keeps the last element as "first".
  for (int i = 0; i < 20; ++i) array.Push(array[0]);  // reallocations must not bite
  EXPECT_EQ(array.Size(), 21u);
  EXPECT_EQ(array[20].AsString(), "first");

  // The array is copied as it stood, with 21 elements; that copy becomes element 21, making 22 in
  // all.
  array.Push(array);  // the whole array, as it was before the push
  EXPECT_EQ(array.Size(), 22u);
  EXPECT_EQ(array[21].Size(), 21u);
}

// ---- structures ----

TEST_F(DynamicStructureTest, AddMemberTwiceKeepsTheFirstValue) {
  DynamicStructure structure;
  structure.AddMember("key", Integer(1));
  // A repeated name reports and returns the existing member, so "second" reads 1, not 2.
  DynamicStructure& second = structure.AddMember("key", Integer(2));
  EXPECT_EQ(second.AsInteger(), 1);
  EXPECT_EQ(&second, &structure.GetMember("key"));
  EXPECT_EQ(structure.Size(), 1u);
  EXPECT_EQ(structure.GetMember("key").AsInteger(), 1);
  EXPECT_THAT(errors_.Take(),
              ElementsAre("tbExternalError: Expected not to find a member with name \"key\" already existing."));
}

// Names with percent signs appear literally in the message, never read as format directives.
TEST_F(DynamicStructureTest, AddMemberNameWithPercentSignsIsNotAFormat) {
  DynamicStructure structure;
  structure.AddMember("%s%n%d", Integer(1));
  structure.AddMember("%s%n%d", Integer(2));
  EXPECT_THAT(errors_.Take(),
              ElementsAre("tbExternalError: Expected not to find a member with name \"%s%n%d\" already existing."));
}

TEST_F(DynamicStructureTest, MemberNamesAreCaseSensitive) {
  DynamicStructure structure;
  structure.AddMember("Name", Integer(1));
  structure.AddMember("name", Integer(2));
  EXPECT_EQ(structure.Size(), 2u);
  EXPECT_EQ(structure["Name"].AsInteger(), 1);
  EXPECT_EQ(structure["name"].AsInteger(), 2);
}

// SetMember on Nil makes a structure; on an existing name it replaces the value without a report.
TEST_F(DynamicStructureTest, SetMemberCreatesOrReplaces) {
  DynamicStructure structure;
  DynamicStructure& created = structure.SetMember("a", Integer(1));
  EXPECT_EQ(structure.GetType(), DynamicStructure::StructureType);
  EXPECT_EQ(created.AsInteger(), 1);
  structure.SetMember("a", Text("one"));
  EXPECT_EQ(structure.Size(), 1u);
  EXPECT_EQ(structure["a"].AsString(), "one");

  // The new value may be the member itself or the structure that holds it.
  structure.SetMember("a", structure["a"]);
  EXPECT_EQ(structure["a"].AsString(), "one");
  // The structure is copied before "self" is added, so the copy holds only "a" and Size is 1.
  structure.SetMember("self", structure);
  EXPECT_EQ(structure["self"]["a"].AsString(), "one");
  EXPECT_EQ(structure["self"].Size(), 1u);
}

TEST_F(DynamicStructureTest, AddMemberOfItselfCopiesTheValueFromBefore) {
  DynamicStructure nil;
  // Adding a Nil to itself makes it a structure whose "me" is the Nil value from before the call.
  nil.AddMember("me", nil);
  EXPECT_EQ(nil["me"].GetType(), DynamicStructure::NilType);

  DynamicStructure structure = Parse(R"({"a": 1})");
  structure.AddMember("copy", structure);
  EXPECT_EQ(structure["copy"].Size(), 1u);
  EXPECT_EQ(structure["copy"]["a"].AsInteger(), 1);
}

TEST_F(DynamicStructureTest, FindMemberIsTolerantOfNil) {
  DynamicStructure nil;
  // On Nil, FindMember gives Nil without a report, unlike GetMember.
  EXPECT_EQ(nil.FindMember("x").GetType(), DynamicStructure::NilType);
  const DynamicStructure structure = Parse(R"({"x": 3})");
  EXPECT_EQ(structure.FindMember("x").AsInteger(), 3);
  EXPECT_EQ(structure.FindMember("y").GetType(), DynamicStructure::NilType);
  // One shared Nil for every miss.
  EXPECT_EQ(&structure.FindMember("y"), &nil.FindMember("z"));
}

// On a miss, GetMember hands out a scratch value that is reset to Nil each time. Writes into it
// never reach the structure, and the next miss clears them.
TEST_F(DynamicStructureTest, GetMemberMissReturnsTheScratchNilResetEachTime) {
  DynamicStructure structure = Parse(R"({"x": 3})");
  DynamicStructure& scratch = structure.GetMember("missing");
  EXPECT_EQ(scratch.GetType(), DynamicStructure::NilType);
  scratch.Push(Integer(1));  // a caller writing into it
  DynamicStructure& again = structure["also missing"];
  EXPECT_EQ(&again, &scratch);
  EXPECT_EQ(again.GetType(), DynamicStructure::NilType);
  EXPECT_EQ(structure.Size(), 1u);  // nothing was added to the structure
}

TEST_F(DynamicStructureTest, ScratchNilIsPerThreadSoConcurrentMissesDoNotRace) {
  DynamicStructure structure = Parse(R"({"x": 3})");
  DynamicStructure* addresses[2] = {nullptr, nullptr};
  // Both threads stay alive until both have recorded their scratch: a thread
  // that has ended may hand its thread-local storage to the next one.
  std::atomic<int> finished{0};
  // Each miss resets the scratch to Nil, so SetInteger stays silent. SetMember on the integer
  // reports once per iteration: 2 threads times 2000 iterations give the 4000 reports checked
  // below.
  auto miss_repeatedly = [&structure, &finished](DynamicStructure** address, std::int64_t tag) {
    for (int i = 0; i < 2000; ++i) {
      DynamicStructure& scratch = structure.GetMember("missing");
      scratch.SetInteger(tag);
      scratch.SetMember("n", Integer(i));  // reports; the scratch keeps its integer
      EXPECT_EQ(scratch.AsInteger(), tag);
      *address = &scratch;
    }
    finished.fetch_add(1);
    while (finished.load() < 2) std::this_thread::yield();
  };
  std::thread first(miss_repeatedly, &addresses[0], 1);
  std::thread second(miss_repeatedly, &addresses[1], 2);
  first.join();
  second.join();
  // Different addresses show that each thread got its own scratch value.
  EXPECT_NE(addresses[0], addresses[1]);
  EXPECT_EQ(errors_.Take().size(), 4000u);
}

TEST_F(DynamicStructureTest, ForEachMemberVisitsEveryMemberOnce) {
  DynamicStructure structure = Parse(R"({"a": 1, "b": 2, "c": 3})");
  std::int64_t sum = 0;
  std::vector<std::string> names;
  structure.ForEachMember([&](const std::string& name, const DynamicStructure& value) {
    names.push_back(name);
    sum += value.AsInteger();
  });
  // The visiting order is not fixed, so only the set of names and the sum are checked.
  EXPECT_THAT(names, ::testing::UnorderedElementsAre("a", "b", "c"));
  EXPECT_EQ(sum, 6);
}

// ---- copies ----

TEST_F(DynamicStructureTest, CopiesAreDeepAndIndependent) {
  DynamicStructure original = Parse(R"({"list": [1, {"inner": "x"}], "name": "a"})");
  // Copy construction duplicates the whole tree: nested edits, pushes and renames on the copy
  // leave the original unchanged.
  DynamicStructure copy(original);
  copy["list"][1]["inner"].SetString("changed");
  copy["list"].Push(Integer(3));
  copy["name"].SetString("b");
  EXPECT_EQ(original["list"][1]["inner"].AsString(), "x");
  EXPECT_EQ(original["list"].Size(), 2u);
  EXPECT_EQ(original["name"].AsString(), "a");

  DynamicStructure assigned;
  // Assignment copies deeply as well, so later edits to the original do not show in either copy.
  assigned = original;
  original["list"][0].SetInteger(100);
  EXPECT_EQ(assigned["list"][0].AsInteger(), 1);
  EXPECT_EQ(copy["list"][0].AsInteger(), 1);
}

TEST_F(DynamicStructureTest, AssignmentReplacesAnyTypeAndToleratesAliasing) {
  DynamicStructure value = Parse(R"({"child": {"leaf": [7]}})");
  DynamicStructure& self = value;
  // Assigning a value to itself through a reference leaves the tree intact.
  value = self;
  EXPECT_EQ(value["child"]["leaf"][0].AsInteger(), 7);

  // The source lives inside the value that is overwritten.
  value = value["child"];
  // The copy of "child" is taken before the old tree is freed, so "leaf" survives.
  EXPECT_EQ(value.Size(), 1u);
  EXPECT_EQ(value["leaf"][0].AsInteger(), 7);
  // Moving out of a member of the target works too: the member is detached before the target is
  // replaced.
  value = std::move(value["leaf"]);
  EXPECT_EQ(value.GetType(), DynamicStructure::ArrayType);
  EXPECT_EQ(value[0].AsInteger(), 7);

  DynamicStructure scalar = Integer(1);
  scalar = Text("now text");
  EXPECT_EQ(scalar.GetType(), DynamicStructure::StringType);
  scalar = DynamicStructure();
  EXPECT_EQ(scalar.GetType(), DynamicStructure::NilType);
}

TEST_F(DynamicStructureTest, MovingLeavesTheSourceNil) {
  DynamicStructure source = Parse(R"({"a": [1, 2]})");
  DynamicStructure target(std::move(source));
  // Moving from a value leaves it Nil, whether by construction or by assignment.
  EXPECT_EQ(source.GetType(), DynamicStructure::NilType);  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(target["a"].Size(), 2u);
  DynamicStructure other = Float(2.5f);
  other = std::move(target);
  EXPECT_EQ(target.GetType(), DynamicStructure::NilType);  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(other["a"][1].AsInteger(), 2);

  DynamicStructure real = Float(2.5f);
  DynamicStructure moved(std::move(real));
  EXPECT_EQ(moved.AsFloat(), 2.5f);
}

// ---- WriteText ----

TEST_F(DynamicStructureTest, WriteTextOfScalars) {
  // Floats are written in fixed notation with five decimals, and strings inside quotes.
  EXPECT_EQ(WriteToString(DynamicStructure()), "null");
  EXPECT_EQ(WriteToString(Integer(-12)), "-12");
  EXPECT_EQ(WriteToString(Integer(std::numeric_limits<std::int64_t>::min())), "-9223372036854775808");
  EXPECT_EQ(WriteToString(Float(3.141f)), "3.14100");
  EXPECT_EQ(WriteToString(Float(42.0f)), "42.00000");
  EXPECT_EQ(WriteToString(Float(-0.5f)), "-0.50000");
  EXPECT_EQ(WriteToString(Boolean(true)), "true");
  EXPECT_EQ(WriteToString(Boolean(false)), "false");
  EXPECT_EQ(WriteToString(Text("Quill")), "\"Quill\"");
  // JSON has no infinity or NaN: they are written as null so the text stays JSON.
  EXPECT_EQ(WriteToString(Float(std::numeric_limits<float>::infinity())), "null");
  EXPECT_EQ(WriteToString(Float(std::numeric_limits<float>::quiet_NaN())), "null");
}

TEST_F(DynamicStructureTest, WriteTextLeavesTheStreamInFixedAndBooleanAlphaMode) {
  std::ostringstream stream;
  ZIRudo::WriteText(stream, Parse(R"([1.5, true])"));
  // WriteText leaves the stream in fixed mode with precision 5 and boolalpha set. Callers writing
  // more to the stream see these settings.
  EXPECT_EQ(stream.flags() & std::ios::floatfield, std::ios::fixed);
  EXPECT_EQ(stream.precision(), 5);
  EXPECT_TRUE(stream.flags() & std::ios::boolalpha);
}

TEST_F(DynamicStructureTest, WriteTextIsNotDisturbedByTheStreamsFormatting) {
  std::ostringstream stream;
  // Hex, showpos, scientific and precision 2 are all overridden: 255 stays decimal without a plus
  // sign, and 1.5 prints as 1.50000.
  stream << std::hex << std::showpos << std::scientific << std::setprecision(2);
  ZIRudo::WriteText(stream, Parse(R"([255, 1.5])"));
  // Arrays open with "[" and a newline. Each element goes on its own line, tab-indented, with a
  // comma between elements, and "]" closes on a new line.
  EXPECT_EQ(stream.str(), "[\n\t255,\n\t1.50000\n]");
}

TEST_F(DynamicStructureTest, WriteTextSevenLineExample) {
  DynamicStructure structure;
  structure.AddMember("a", Integer(1));
  structure.AddMember("b", ArrayOf({Boolean(true), Text("x")}));

  // The map decides the order; the expected text follows whatever order it visits.
  std::vector<std::string> order;
  structure.ForEachMember([&](const std::string& name, const DynamicStructure&) { order.push_back(name); });
  const std::string a = "\t\"a\":1";
  const std::string b = "\t\"b\":[\n\t\ttrue,\n\t\t\"x\"\n\t]";
  const std::string expected =
      order == std::vector<std::string>{"a", "b"} ? "{\n" + a + ",\n" + b + "\n}" : "{\n" + b + ",\n" + a + "\n}";
  EXPECT_EQ(WriteToString(structure), expected);
  if (order == std::vector<std::string>{"a", "b"}) {
    EXPECT_EQ(WriteToString(structure), "{\n\t\"a\":1,\n\t\"b\":[\n\t\ttrue,\n\t\t\"x\"\n\t]\n}");
  }
  // Parsed JSON compares regardless of member order, so this check holds in either order.
  EXPECT_EQ(nlohmann::json::parse(WriteToString(structure)), nlohmann::json::parse(R"({"a":1,"b":[true,"x"]})"));
}

TEST_F(DynamicStructureTest, WriteTextIndentsNestedContainersByDepth) {
  DynamicStructure value = Parse(R"([[1, [2]], {"k": [3]}])");
  // Each nesting level adds one tab, and a member's container opens right after its colon.
  EXPECT_EQ(WriteToString(value),
            "[\n"
            "\t[\n"
            "\t\t1,\n"
            "\t\t[\n"
            "\t\t\t2\n"
            "\t\t]\n"
            "\t],\n"
            "\t{\n"
            "\t\t\"k\":[\n"
            "\t\t\t3\n"
            "\t\t]\n"
            "\t}\n"
            "]");
}

TEST_F(DynamicStructureTest, WriteTextEscapesStringsAsJsonRequires) {
  EXPECT_EQ(WriteToString(Text("say \"hi\"")), R"("say \"hi\"")");
  EXPECT_EQ(WriteToString(Text("a\\b")), R"("a\\b")");
  EXPECT_EQ(WriteToString(Text("\n\t\r\b\f")), R"("\n\t\r\b\f")");
  EXPECT_EQ(WriteToString(Text(std::string("\x01\x1f\0", 3))), R"("\u0001\u001f\u0000")");
  // Other bytes, UTF-8 and DEL included, are written unchanged.
  EXPECT_EQ(WriteToString(Text("Gr\xC3\xBC\xC3\x9F" "e \xE2\x9C\x93 / \x7f")), "\"Gr\xC3\xBC\xC3\x9F" "e \xE2\x9C\x93 / \x7f\"");
}

TEST_F(DynamicStructureTest, WrittenStringsRoundTripThroughTheJsonParser) {
  std::string every_control_character;
  // Covers all 32 control characters, NUL included, each needing an escape.
  for (int c = 0; c < 0x20; ++c) every_control_character += static_cast<char>(c);
  const std::vector<std::string> texts = {
      "plain", "", "quote \" inside", "back\\slash", "C:\\Users\\me\\\"q\"", every_control_character,
      "line\nbreak\ttab", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x9C\x93 \xF0\x9F\x98\x80", "/slash/ and \x7f", "\\u0041 literally"};
  DynamicStructure structure;
  std::size_t index = 0;
  for (const std::string& text : texts) {
    SCOPED_TRACE(index);
    const nlohmann::json parsed = nlohmann::json::parse(WriteToString(Text(text)));
    EXPECT_EQ(parsed.get<std::string>(), text);
    // Member names are escaped the same way.
    structure.AddMember(text, Integer(static_cast<std::int64_t>(index++)));
  }
  const nlohmann::json parsed = nlohmann::json::parse(WriteToString(structure));
  ASSERT_EQ(parsed.size(), texts.size());
  // Looking up each original text finds its index, so every written name decodes to the same
  // bytes.
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(parsed.at(texts[i]).get<std::int64_t>(), static_cast<std::int64_t>(i));
}

TEST_F(DynamicStructureTest, WrittenTextReadsBackToTheSameTree) {
  const std::string document =
      R"({"flag": false, "count": 4294967297, "ratio": 0.25, "name": "Zent \"low\"",
          "list": [1, "two", {"three": 3}], "nested": {"deeper": {"deepest": true}}})";
  DynamicStructure value = Parse(document);
  DynamicStructure again = Parse(WriteToString(value));
  EXPECT_EQ(WriteToString(again), WriteToString(value));
  // 4294967297 needs more than 32 bits, and 0.25 is exact in float, so exact equality holds after
  // the round trip.
  EXPECT_EQ(again["count"].AsInteger(), 4294967297);
  EXPECT_EQ(again["name"].AsString(), "Zent \"low\"");
  EXPECT_EQ(again["ratio"].AsFloat(), 0.25f);
  EXPECT_TRUE(again["nested"]["deeper"]["deepest"].AsBoolean());
}

// ---- misuse fallbacks: reported, never a crash ----

TEST_F(DynamicStructureTest, PushOnAnotherTypeLeavesTheValueAndHandsOutScratch) {
  DynamicStructure value = Integer(5);
  // Push on an integer reports and leaves the value alone. It returns a separate Nil fallback, so
  // writing into it does not touch the value.
  DynamicStructure& result = value.Push(Integer(1));
  EXPECT_EQ(value.GetType(), DynamicStructure::IntegerType);
  EXPECT_EQ(value.AsInteger(), 5);
  EXPECT_NE(&result, &value);
  EXPECT_EQ(result.GetType(), DynamicStructure::NilType);
  result.SetInteger(99);  // harmless
  EXPECT_EQ(value.AsInteger(), 5);

  DynamicStructure structure = Parse(R"({"a": 1})");
  // The container check fails first, so only kArrayTypeCheck is reported, not kPushNil as well.
  structure.Push(DynamicStructure());  // container check first; nothing appended
  EXPECT_EQ(structure.Size(), 1u);
  EXPECT_THAT(errors_.Take(), ElementsAre(kArrayTypeCheck, kArrayTypeCheck));
}

TEST_F(DynamicStructureTest, AddAndSetMemberOnAnotherTypeLeaveTheValue) {
  DynamicStructure array = ArrayOf({Integer(1)});
  // AddMember and SetMember on an array each report and return a Nil fallback; the array keeps its
  // one element.
  DynamicStructure& added = array.AddMember("a", Integer(2));
  DynamicStructure& set = array.SetMember("a", Integer(3));
  EXPECT_EQ(added.GetType(), DynamicStructure::NilType);
  EXPECT_EQ(set.GetType(), DynamicStructure::NilType);
  EXPECT_EQ(array.GetType(), DynamicStructure::ArrayType);
  EXPECT_EQ(array.Size(), 1u);
  EXPECT_EQ(array[0].AsInteger(), 1);

  DynamicStructure text("t");
  text.SetMember("a", Integer(1));
  EXPECT_EQ(text.AsString(), "t");
  // Three reports: AddMember and SetMember on the array, then SetMember on the text.
  EXPECT_THAT(errors_.Take(), ElementsAre(kStructureTypeCheck, kStructureTypeCheck, kStructureTypeCheck));
}

TEST_F(DynamicStructureTest, GetMemberOnANonStructureReportsAndGivesNil) {
  DynamicStructure nil;
  // GetMember on Nil reports, unlike FindMember on Nil. These messages carry neither the
  // tbExternalError prefix nor a newline.
  EXPECT_EQ(nil.GetMember("a").GetType(), DynamicStructure::NilType);
  DynamicStructure integer = Integer(3);
  EXPECT_EQ(integer["a"].GetType(), DynamicStructure::NilType);
  EXPECT_EQ(integer.AsInteger(), 3);
  EXPECT_THAT(errors_.Take(), ElementsAre("Expected this DynamicStructure to be a StructureType.",
                                          "Expected this DynamicStructure to be a StructureType."));
}

TEST_F(DynamicStructureTest, FindMemberOnANonStructureReportsAndGivesTheSharedNil) {
  const DynamicStructure array = ArrayOf({Integer(1)});
  const DynamicStructure& found = array.FindMember("a");
  EXPECT_EQ(found.GetType(), DynamicStructure::NilType);
  // A FindMember miss returns the same shared Nil, whatever value it is called on.
  EXPECT_EQ(&found, &DynamicStructure().FindMember("b"));
  EXPECT_THAT(errors_.Take(), ElementsAre("Expected this DynamicStructure to be an StructureType or a NilType."));
}

TEST_F(DynamicStructureTest, IndexOutOfRangeOrOnANonArrayReportsAndGivesNil) {
  DynamicStructure array = ArrayOf({Integer(1)});
  // Index 1, SIZE_MAX and 5 are out of bounds; each reports and yields Nil.
  EXPECT_EQ(array[1].GetType(), DynamicStructure::NilType);
  EXPECT_EQ(array[std::numeric_limits<std::size_t>::max()].GetType(), DynamicStructure::NilType);
  DynamicStructure& fallback = array[5];
  // The fallback is a separate value, so writing into it does not grow the array.
  fallback.SetInteger(8);  // harmless
  EXPECT_EQ(array.Size(), 1u);

  const DynamicStructure& constant = array;
  EXPECT_EQ(constant[1].GetType(), DynamicStructure::NilType);
  // A const out-of-range index returns the shared Nil that FindMember hands out.
  EXPECT_EQ(&constant[1], &DynamicStructure().FindMember("x"));  // the shared Nil

  DynamicStructure structure = Parse(R"({"a": 1})");
  EXPECT_EQ(structure[0].GetType(), DynamicStructure::NilType);
  const DynamicStructure& constant_structure = structure;
  EXPECT_EQ(constant_structure[0].GetType(), DynamicStructure::NilType);
  // Indexing a structure or Nil reports not_array: three more reports after the five bound
  // failures.
  EXPECT_EQ(DynamicStructure()[0].GetType(), DynamicStructure::NilType);

  const char bounds[] = "tbExternalError: Expected index to be in bounds of array size.\n";
  const char not_array[] = "tbExternalError: Expected this DynamicStructure to be an ArrayType.\n";
  EXPECT_THAT(errors_.Take(), ElementsAre(bounds, bounds, bounds, bounds, bounds, not_array, not_array, not_array));
}

TEST_F(DynamicStructureTest, ForEachMemberOnANonStructureReportsAndVisitsNothing) {
  int visits = 0;
  // Nil, integer and array each report once and call the visitor zero times; even Nil reports
  // here.
  for (const DynamicStructure& value : {DynamicStructure(), Integer(1), ArrayOf({Integer(1)})}) {
    value.ForEachMember([&](const std::string&, const DynamicStructure&) { ++visits; });
  }
  EXPECT_EQ(visits, 0);
  const char message[] = "tbExternalError: Expected this DynamicStructure to be a StructureType.\n";
  EXPECT_THAT(errors_.Take(), ElementsAre(message, message, message));
}

TEST_F(DynamicStructureTest, FailedInsertionsLeaveEvenTheScratchValuesUnchanged) {
  DynamicStructure structure = Parse(R"({"a": 1})");
  // The scratch Nil from a miss becomes an array with one element through Push.
  DynamicStructure& scratch = structure["missing"];
  DynamicStructure& element = scratch.Push(Integer(1));
  // A failed insertion into a value that lives inside the scratch Nil leaves both alone.
  DynamicStructure& fallback = element.AddMember("x", element);
  EXPECT_EQ(fallback.GetType(), DynamicStructure::NilType);
  // The fallback from a failed insertion is a different value from the GetMember scratch, so the
  // scratch keeps its element.
  EXPECT_NE(&fallback, &scratch);
  EXPECT_EQ(element.AsInteger(), 1);
  EXPECT_EQ(scratch.Size(), 1u);

  // A failed insertion into the fallback value itself leaves it alone too.
  fallback.SetInteger(4);
  // Pushing into the fallback itself hands out yet another value, leaving the fallback's 4 in
  // place.
  DynamicStructure& second = fallback.Push(Integer(2));
  EXPECT_NE(&second, &fallback);
  EXPECT_EQ(fallback.AsInteger(), 4);
  EXPECT_EQ(second.GetType(), DynamicStructure::NilType);
  second.SetString("s");
  // A third failed insertion returns the first fallback again, reset to Nil, so its 4 is gone
  // while "second" keeps its string.
  EXPECT_EQ(&second.SetMember("k", Integer(1)), &fallback);  // handed out again, reset
  EXPECT_EQ(second.AsString(), "s");
  EXPECT_EQ(fallback.GetType(), DynamicStructure::NilType);
  // Reports in call order: AddMember on the integer element, Push on the fallback integer,
  // SetMember on the string.
  EXPECT_THAT(errors_.Take(), ElementsAre(kStructureTypeCheck, kArrayTypeCheck, kStructureTypeCheck));
}

TEST_F(DynamicStructureTest, NestingIsKeptUpToTheLimitAndCutBeyondIt) {
  // Wraps 1 in depth arrays: depth 2 gives "[[1]]".
  const auto nested = [](int depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); };
  const auto innermost_of = [](const DynamicStructure& value, int depth) {
    const DynamicStructure* inner = &value;
    // Follows element 0 down depth levels and returns the value reached.
    for (int i = 0; i < depth; ++i) inner = &(*inner)[std::size_t{0}];
    return inner;
  };

  // Exactly kMaxJsonDepth levels are kept whole and report nothing.
  const std::string within = nested(DynamicStructure::kMaxJsonDepth);
  const DynamicStructure kept = Parse(within);
  EXPECT_EQ(innermost_of(kept, DynamicStructure::kMaxJsonDepth)->AsInteger(), 1);
  EXPECT_EQ(nlohmann::json::parse(WriteToString(kept)), nlohmann::json::parse(within));
  EXPECT_TRUE(errors_.Take().empty());

  // A hostile document far deeper than any real one: cut, reported once, and no crash.
  const DynamicStructure cut = Parse(nested(100000));
  // At kMaxJsonDepth the chain still holds a one-element array, but that element, one level
  // deeper, is Nil: the dropped rest of the document.
  EXPECT_EQ(innermost_of(cut, DynamicStructure::kMaxJsonDepth)->GetType(), DynamicStructure::ArrayType);
  EXPECT_EQ(innermost_of(cut, DynamicStructure::kMaxJsonDepth)->Size(), 1u);
  EXPECT_EQ(innermost_of(cut, DynamicStructure::kMaxJsonDepth + 1)->GetType(), DynamicStructure::NilType);
  // The dropped value is pushed as Nil, which the array reports as well.
  EXPECT_THAT(errors_.Take(), ElementsAre("Value nested deeper than 256 levels; dropped.\n",
                                          "Cannot push a Nil value into an array.\n"));
}

}  // namespace
