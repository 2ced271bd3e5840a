/*
 * Checks that every script the host builds around an outside text carries that text as exactly one
 * JavaScript string literal. script_builders lists each builder with the fixed text before and
 * after the literal. fault_in_script cuts the literal out, and literal_fault checks it byte by
 * byte, then decodes it as JSON and compares the result with the input. Chosen texts and seeded
 * random texts run through every builder. Exact-output tests pin the format, the host key's null
 * case and the rejection of global states that are not JSON.
 */
#include "ui/host_scripts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace zt {
namespace {

// Why `literal` (the whole text between a script's fixed parts) is not one string literal that
// a script engine reads back as `text`, or empty: a quote or backslash that ends or bends it,
// a raw line end (U+2028 and U+2029 included), a control character, or "</script" that would
// end an enclosing script element.
std::string literal_fault(const std::string& literal, const std::string& text) {
  // A literal shorter than two bytes cannot hold both an opening and a closing quote.
  if (literal.size() < 2 || literal.front() != '"' || literal.back() != '"') return "not quoted";
  // The loop skips the outer quotes: i + 1 < size stops before the closing quote.
  for (std::size_t i = 1; i + 1 < literal.size(); ++i) {
    const auto byte = static_cast<unsigned char>(literal[i]);
    if (byte == '"') return "a quote ends it early at " + std::to_string(i);
    if (byte < 0x20) return "a raw control character at " + std::to_string(i);
    // These are the three-byte UTF-8 forms of U+2028 and U+2029. JSON allows them raw, but a
    // script engine may read them as line ends.
    if (literal.compare(i, 3, "\xE2\x80\xA8") == 0 || literal.compare(i, 3, "\xE2\x80\xA9") == 0) {
      return "a raw U+2028/U+2029 at " + std::to_string(i);
    }
    if (byte == '\\') {
      // The escaped byte always exists, because the loop bound leaves at least the closing quote
      // after i.
      const char escaped = literal[++i];
      // These are JSON's one-letter escapes, which JavaScript reads the same way.
      if (std::string("\"\\/bfnrt").find(escaped) != std::string::npos) continue;
      if (escaped != 'u' || i + 4 >= literal.size() ||
          !std::all_of(literal.begin() + static_cast<std::ptrdiff_t>(i) + 1, literal.begin() + static_cast<std::ptrdiff_t>(i) + 5,
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; })) {
        return "a stray backslash at " + std::to_string(i - 1);
      }
      // Skips the four digits. The loop's own ++i then moves past the last one.
      i += 4;
    }
  }
  std::string lower = literal;
  // Lowercasing catches "</SCRIPT" and other mixed cases with one search.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower.find("</script") != std::string::npos) return "it holds </script";
  // Parsing with exceptions off yields a discarded value on bad input. is_string() is then false,
  // and that reports a failed decode.
  const nlohmann::json decoded = nlohmann::json::parse(literal, nullptr, false);
  if (!decoded.is_string() || decoded.get<std::string>() != text) return "it does not decode to the text";
  return {};
}

// Every script the host builds around a text from outside (the service's status and alert
// texts, times, account data, the page's answers): the fixed parts around the literal.
struct script_builder {
  const char* name;
  std::function<std::string(const std::string&)> build;
  std::string before;
  std::string after;
  bool empty_means_null = false;  // the host key: no key is null, not ""
};

const std::vector<script_builder>& script_builders() {
  static const std::vector<script_builder> builders = {
      {"status line", data_status_script, "ZEV.client.dataStatus(", ");"},
      {"offline time", offline_time_window_script, "ZEV.client.openOfflineTimeWindow(", ");"},
      {"page callback answer", [](const std::string& text) { return page_callback_script("cb", text); }, "cb(", ");"},
      {"global state member",
       [](const std::string& text) { return set_global_state_script(nlohmann::json{{"note", text}}.dump()); },
       "ZEV.client.setGlobalState( {\"note\":", "} )"},
      {"host key", host_key_script, "(function(){var hostKey=", ";var stored;", true},
  };
  return builders;
}

std::string fault_in_script(const script_builder& builder, const std::string& text) {
  const std::string script = builder.build(text);
  if (text.empty() && builder.empty_means_null) {
    // An empty host key must yield a script that starts with the fixed prefix followed by null.
    // The 4 is the length of "null".
    return script.compare(0, builder.before.size() + 4, builder.before + "null") == 0 ? "" : "not null: " + script;
  }
  // The fixed text after the literal is searched only past the prefix, so a prefix that happens to
  // hold it does not count.
  const auto end = script.find(builder.after, builder.before.size());
  if (script.compare(0, builder.before.size(), builder.before) != 0 || end == std::string::npos) {
    return "the script's fixed parts changed: " + script;
  }
  // The literal runs to the last occurrence of the fixed text after it.
  const auto last = script.rfind(builder.after);
  return literal_fault(script.substr(builder.before.size(), last - builder.before.size()), text);
}

TEST(HostScripts, OutsideTextsArriveAsOneStringLiteral) {
  const std::vector<std::string> texts = {
      "plain",
      "",
      "\"",
      "\\",
      "\\\"",
      "\");alert(1);//",
      "');alert(1);//",
      "line\nbreak\rand\ttab",
      std::string("nul\0byte", 8),
      "\x01\x1f\x7f",
      "line\u2028separator\u2029paragraph",
      "</script><script>alert(1)</script>",
      "</SCRIPT >",
      "<\\/script>",
      "<!-- comment -->",
      "\\u0022 looks like an escape",
      "${template} `backtick`",
      "caf\u00e9 \u20ac \U0001F600 \u65e5\u672c",
  };
  for (const auto& builder : script_builders()) {
    for (const std::string& text : texts) {
      // The text is printed as JSON, so control bytes and NULs show up readably in a failure.
      EXPECT_EQ(fault_in_script(builder, text), "") << builder.name << " with " << nlohmann::json(text).dump();
    }
  }
}

// Random texts made of the characters that matter to a script literal, and others.
TEST(HostScripts, RandomTextsArriveAsOneStringLiteral) {
  const std::vector<std::string> pieces = {"\"", "\\", "'", "/", "<", ">", "</script", "\n", "\r", "\t",
                                           std::string(1, '\0'), "\x1b", "\u2028", "\u2029", "u", "00", "a",
                                           " ", "\u00e9", "\U0001F600", "\\u", "-->", "`"};
  std::mt19937 random(20261213);  // fixed: a failure repeats
  std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
  std::uniform_int_distribution<int> length(0, 24);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    for (int n = length(random); n > 0; --n) text += pieces[piece(random)];
    for (const auto& builder : script_builders()) {
      const std::string fault = fault_in_script(builder, text);
      // ASSERT stops at the first failing text, so one fault does not flood the output over 2000
      // rounds.
      ASSERT_EQ(fault, "") << builder.name << " with " << nlohmann::json(text).dump();
    }
  }
}

TEST(HostScripts, TextsAreInsertedAsJsonStringLiterals) {
  EXPECT_EQ(data_status_script("Data sent at 10:00"), R"(ZEV.client.dataStatus("Data sent at 10:00");)");
  // The slash after "<" comes out escaped, so "</script" never appears in the script.
  EXPECT_EQ(data_status_script("a \"b\" \\ c\nd</script>"), R"(ZEV.client.dataStatus("a \"b\" \\ c\nd<\/script>");)");
  // Bytes that are not UTF-8 cannot break the literal either.
  EXPECT_EQ(data_status_script("bad \xff byte"), "ZEV.client.dataStatus(\"bad \xef\xbf\xbd byte\");");
  EXPECT_EQ(offline_time_window_script("2023-11-14 22:13:20"),
            R"(ZEV.client.openOfflineTimeWindow("2023-11-14 22:13:20");)");
  EXPECT_EQ(client_version_script(), R"(ZEV.client.clientVersion("3.4.0.9");)");
  EXPECT_EQ(show_assistant_script(), R"(ZEV.client.handleVisible(); ZEV.client.clientVersion("3.4.0.9");)");
}

TEST(HostScripts, GlobalStatesAndCallbackArgumentsAreInsertedAsJsonValues) {
  // The state is parsed and dumped again. Keys come back sorted, spacing is dropped, and the
  // note's quote stays escaped inside its string.
  EXPECT_EQ(set_global_state_script(R"({"state_type": 2, "note": "x\"); alert(1); //"})"),
            R"(ZEV.client.setGlobalState( {"note":"x\"); alert(1); //","state_type":2} ))");
  // A truncated object and text that is not JSON both yield an empty script rather than code.
  EXPECT_EQ(set_global_state_script("{\"state_type\": 0"), "");
  EXPECT_EQ(set_global_state_script("0); alert(1"), "");
  // The argument is a JSON value, so true stays a bare literal, and the object's apostrophe needs
  // no escape inside double quotes.
  EXPECT_EQ(page_callback_script("ZEV.client.saved", true), "ZEV.client.saved(true);");
  EXPECT_EQ(page_callback_script("cb", nlohmann::json{{"a", "it's"}}), R"(cb({"a":"it's"});)");
}

TEST(HostScripts, TheHostKeyIsAJsonLiteralOrNull) {
  const std::string prefix = "(function(){var hostKey=";
  const std::string rest =
      ";var stored;Object.defineProperty(window,'ZTDATA',{configurable:true,enumerable:true,get:function(){return "
      "stored;},set:function(v){if(v&&typeof v==='object'){v.analytic_api_key=hostKey;}stored=v;}});})();";
  EXPECT_EQ(host_key_script(""), prefix + "null" + rest);
  EXPECT_EQ(host_key_script("abc123"), prefix + "\"abc123\"" + rest);
  EXPECT_EQ(host_key_script("a\"b\\c\nd"), prefix + R"("a\"b\\c\nd")" + rest);
}

}  // namespace
}  // namespace zt
