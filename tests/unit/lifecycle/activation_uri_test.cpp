/*
 * Checks three parts of URI handling: reading the activation token, the shortened form of a URI
 * written to the log, and classifying a URI into a command. Each table test starts from an empty
 * debug log, so its log checks see only that case's parse. The cases trace the grammar: the scheme
 * must start the text with exact case, the path must be exactly "activate" with one optional
 * trailing slash, and the query must hold a single-valued, non-empty token pair.
 */
#include "lifecycle/activation_uri.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/debug_log.h"
#include "support/log_entries.h"

namespace zt {
namespace {

using testing::debug_log_has;
using testing::debug_log_mentions;

// Logged exactly when a token is returned.
const std::string parsed_line = "2:activation: successfully parsed activation token.";

// A table of URIs, each case named by its `name` and starting from an empty debug log.
template <class Case>
class UriTable : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override { reset_debug_log(); }
};

// Names each case by its name field. gtest allows only letters, digits and underscores in such
// names.
template <class Case>
std::string case_name(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

struct token_case {
  const char* name;
  std::string uri;
  std::string token;       // empty: the URI is rejected
  std::string error_line;  // an error the parse must log; empty for none
};

void PrintTo(const token_case& c, std::ostream* out) { *out << c.name; }

using ActivationToken = UriTable<token_case>;

// The parse first logs the URI in its logged form, then the parsed line only on success. After
// that it logs either the named error or no error at all.
TEST_P(ActivationToken, ReadsTheTokenPairOrRejectsTheUri) {
  const token_case& c = GetParam();

  EXPECT_EQ(parse_activation_token(c.uri), c.token);

  EXPECT_TRUE(debug_log_has("2:activation: about to parse url. url: " + uri_for_log(c.uri)));
  EXPECT_EQ(debug_log_has(parsed_line), !c.token.empty());
  if (c.error_line.empty()) {
    EXPECT_FALSE(debug_log_mentions("activation error"));
  } else {
    EXPECT_TRUE(debug_log_has(c.error_line));
  }
}

// The logged form of the command, without the scheme, follows this prefix.
const std::string pair_error = "2:activation error: param_pair does not include a key and value. url: ";

// In the logged forms, a value shows at most 4 characters and at most half its length: "abc" shows
// "a…". A pair without "=" ("junk") is logged and skipped, while "a=b" holds two "=" and rejects
// the URI. Percent escapes are kept as written.
INSTANTIATE_TEST_SUITE_P(
    Grammar, ActivationToken,
    ::testing::Values(
        token_case{"only_token", "zentlow://activate?token=abc123", "abc123", ""},
        token_case{"token_among_pairs_after_trailing_slash", "zentlow://activate/?from=web&token=abc&next=x", "abc", ""},
        token_case{"percent_escapes_kept", "zentlow://activate?token=a%20b", "a%20b", ""},
        token_case{"malformed_pair_before_token_is_passed_over", "zentlow://activate?junk&token=abc", "abc",
                   pair_error + "activate?junk&token=a\u2026"},
        token_case{"token_without_equals", "zentlow://activate?token", "", pair_error + "activate?token"},
        token_case{"token_value_containing_equals", "zentlow://activate?token=a=b", "",
                   pair_error + "activate?token=a\u2026"},
        token_case{"empty_token_value", "zentlow://activate?token=&from=web", "", pair_error + "activate?token=&from=web"},
        token_case{"no_token_pair", "zentlow://activate?from=web", "", ""},
        token_case{"no_question_mark", "zentlow://activate/token=abc", "",
                   "2:activation error: could not find `?`. url: activate/token=abc"},
        token_case{"longer_path_activated", "zentlow://activated?token=abc", "",
                   "2:activation error: path is not equal to `activate`. url: activated?token=a\u2026"},
        token_case{"only_one_trailing_slash_removed", "zentlow://activate//?token=abc", "",
                   "2:activation error: path is not equal to `activate`. url: activate//?token=a\u2026"},
        token_case{"blank_before_scheme", " zentlow://activate?token=abc", "",
                   "2:activation error: could not find `zentlow://`. url:  zentlow://activate?token=a\u2026"},
        token_case{"scheme_is_case_sensitive", "ZENTLOW://activate?token=abc", "",
                   "2:activation error: could not find `zentlow://`. url: ZENTLOW://activate?token=a\u2026"}),
    case_name<token_case>);

// 2000 empty pairs before the token produce a single error line, and the token is still read.
TEST(ActivationTokenLog, EmptyPairsByTheThousandGiveOneErrorLine) {
  reset_debug_log();
  const std::string command = "activate?" + std::string(2000, '&') + "token=abc";
  EXPECT_EQ(parse_activation_token("zentlow://" + command), "abc");
  const auto entries = testing::debug_log_entries();
  EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                          [](const std::string& entry) { return entry.rfind(pair_error, 0) == 0; }),
            1);
  EXPECT_TRUE(debug_log_has(pair_error + uri_for_log(command)));
  EXPECT_TRUE(debug_log_has(parsed_line));
}

struct log_form_case {
  const char* name;
  std::string uri;
  std::string logged;
};

// The kept prefix is min(4, length / 2) characters: 16 characters keep 4, "nope" keeps 2, "x"
// keeps 0. Only pairs keyed exactly "token" with "=" and a value are cut, and the text needs no
// scheme.
TEST(UriForLog, CutsEachTokenValueToAShortPrefix) {
  const log_form_case cases[] = {
      {"long token", "zentlow://activate?token=0123456789abcdef", "zentlow://activate?token=0123\u2026"},
      {"among other pairs", "zentlow://activate/?from=web&token=0123456789&next=x",
       "zentlow://activate/?from=web&token=0123\u2026&next=x"},
      {"every token pair", "zentlow://activate?token=aaaaaaaa&token=bbbbbbbb",
       "zentlow://activate?token=aaaa\u2026&token=bbbb\u2026"},
      {"short token shows at most half", "zentlow://activate?token=nope", "zentlow://activate?token=no\u2026"},
      {"one character", "zentlow://activate?token=x", "zentlow://activate?token=\u2026"},
      {"value holding an equals sign", "zentlow://activate?token=secret=more", "zentlow://activate?token=secr\u2026"},
      {"empty value", "zentlow://activate?token=&from=web", "zentlow://activate?token=&from=web"},
      {"other keys ending in token", "zentlow://activate?mytoken=abcdefgh&token",
       "zentlow://activate?mytoken=abcdefgh&token"},
      {"empty pairs", "zentlow://activate?&&token=abcdefgh&", "zentlow://activate?&&token=abcd\u2026&"},
      {"no query", "zentlow://assistant/open", "zentlow://assistant/open"},
      {"command without scheme", "activate?token=abcdefgh", "activate?token=abcd\u2026"},
  };
  for (const log_form_case& c : cases) {
    EXPECT_EQ(uri_for_log(c.uri), c.logged) << c.name;
  }
}

struct command_case {
  const char* name;
  std::string uri;
  zentlow_uri_command command;
};

void PrintTo(const command_case& c, std::ostream* out) { *out << c.name; }

using UriCommand = UriTable<command_case>;

// The not-found line is logged exactly when the URI is rejected, and never otherwise.
TEST_P(UriCommand, MatchesTheCommandByPrefix) {
  const command_case& c = GetParam();

  EXPECT_EQ(classify_zentlow_uri(c.uri), c.command);

  const bool rejected = c.command == zentlow_uri_command::not_zentlow;
  EXPECT_EQ(debug_log_has("2:handle_zentlow_uri error: could not find `zentlow://`. uri: " + c.uri), rejected);
}

// Commands match by prefix, so "activated" still activates, which the token parse rejects, and
// ".../open/feed?x=1" still opens. "assistant" alone and unknown commands are ignored, not
// rejected. A scheme that does not start the text is rejected.
INSTANTIATE_TEST_SUITE_P(
    Grammar, UriCommand,
    ::testing::Values(command_case{"activate", "zentlow://activate/?token=abc", zentlow_uri_command::activate},
                      command_case{"activated_still_activates", "zentlow://activated", zentlow_uri_command::activate},
                      command_case{"focus", "zentlow://assistant/focus", zentlow_uri_command::show_focus_session},
                      command_case{"open", "zentlow://assistant/open", zentlow_uri_command::show_assistant},
                      command_case{"open_with_more_path", "zentlow://assistant/open/feed?x=1",
                                   zentlow_uri_command::show_assistant},
                      command_case{"assistant_alone", "zentlow://assistant", zentlow_uri_command::ignored},
                      command_case{"unknown_command", "zentlow://settings", zentlow_uri_command::ignored},
                      command_case{"blank_before_scheme", " zentlow://assistant/open", zentlow_uri_command::not_zentlow},
                      command_case{"scheme_inside_text", "open zentlow://assistant/open",
                                   zentlow_uri_command::not_zentlow},
                      command_case{"other_scheme", "https://assistant/open", zentlow_uri_command::not_zentlow}),
    case_name<command_case>);

}  // namespace
}  // namespace zt
