/*
 * Checks the PGN tokenizer and its helpers by comparing what they return with expected strings.
 * Token lists from pgn_tokenize are flattened by describe into one string, so each parameterized
 * case is just an input and the string it must give. CleanCases does the same for pgn_clean_text
 * with a byte limit. The remaining tests call the SAN character test and the single-token scanners
 * directly, checking both the returned text and the position each scanner leaves behind.
 */
#include "game/pgn_tokenizer.h"

#include "tests/game/pgn_test_files.h"

#include <gtest/gtest.h>

namespace {

// Gives describe a label per token kind. Punctuation kinds get one-character labels, which
// describe prints without the token's text; a value outside the listed kinds falls through to "?",
// also one character.
std::string name_of(PgnTokenType type)
{
    switch (type) {
    case PgnTokenType::tag_open: return "[";
    case PgnTokenType::tag_close: return "]";
    case PgnTokenType::tag_name: return "name";
    case PgnTokenType::tag_value: return "value";
    case PgnTokenType::move_number: return "num";
    case PgnTokenType::san_move: return "san";
    case PgnTokenType::dot: return ".";
    case PgnTokenType::comment_open: return "{";
    case PgnTokenType::comment_close: return "}";
    case PgnTokenType::comment_text: return "text";
    case PgnTokenType::variation_open: return "(";
    case PgnTokenType::variation_close: return ")";
    case PgnTokenType::nag: return "nag";
    case PgnTokenType::result: return "result";
    }
    return "?";
}

// Tokens in a compact form: one-character tokens as themselves, others as
// kind:text, separated by "|".
std::string describe(const std::vector<PgnToken>& tokens)
{
    std::string out;
    for (const PgnToken& token : tokens) {
        if (!out.empty())
            out += '|';
        const std::string kind = name_of(token.type);
        // The label's length picks the form: a dot token gives ".", a move number 12 gives
        // "num:12", and an empty tag value still shows as "value:".
        out += kind.size() == 1 ? kind : kind + ":" + token.text;
    }
    return out;
}

struct TokenCase {
    std::string input;
    std::string tokens;
};

// gtest finds this overload by argument-dependent lookup and uses it to print a case in failure
// output, showing only the input rather than a byte dump of the struct.
void PrintTo(const TokenCase& c, std::ostream* out)
{
    *out << pgn_test::printable(c.input);
}

class TokenizeCases : public testing::TestWithParam<TokenCase> {};

TEST_P(TokenizeCases, GiveTheExpectedTokens)
{
    EXPECT_EQ(describe(pgn_tokenize(GetParam().input)), GetParam().tokens) << GetParam().input;
}

// These cases pin down rules that are easy to break. "1..." gives one dot token per period. A
// result ends the list, so "0-1 e4" and "1-0 {after}" give only the result. A slash or hyphen that
// forms no result splits the digits: "1/2" is two numbers, and "1-1" is num:1 then san:-1. "0-0"
// stays a move. Inside a comment, "\r\n" becomes one blank and "\n\n" becomes two. Bytes above 127
// after a move are dropped.
INSTANTIATE_TEST_SUITE_P(
    Movetext, TokenizeCases,
    testing::Values(
        TokenCase{"1. e4 e5 2. Nf3 *", "num:1|.|san:e4|san:e5|num:2|.|san:Nf3|result:*"},
        TokenCase{"1... e5", "num:1|.|.|.|san:e5"},
        TokenCase{"e4!? $1 $", "san:e4|nag:$1|nag:$"},
        TokenCase{"O-O-O+ exd8=Q#", "san:O-O-O+|san:exd8=Q#"},
        TokenCase{"1-0 {after}", "result:1-0"},
        TokenCase{"e4 1/2-1/2", "san:e4|result:1/2-1/2"},
        TokenCase{"1/2", "num:1|num:2"},
        TokenCase{"0-1 e4", "result:0-1"},
        TokenCase{"0-0 0-0-0+", "san:0-0|san:0-0-0+"},
        TokenCase{"1-1 1/2-0", "num:1|san:-1|num:1|num:2|san:-0"},
        // "<" to ">" is reserved: passed over, moves after it are read.
        TokenCase{"{ok} <skip> 2. d4", "{|text:ok|}|num:2|.|san:d4"},
        TokenCase{"1. e4 <reserved> e5 2. Nf3 {good} Nc6 3. Bb5 *",
                  "num:1|.|san:e4|san:e5|num:2|.|san:Nf3|{|text:good|}|san:Nc6|num:3|.|san:Bb5|result:*"},
        TokenCase{"<a {b} 1-0> e4 <open e5", "san:e4"},
        // What other programs write after a move: "e.p." goes, a check sign
        // after a suffix joins the move.
        TokenCase{"exf6 e.p. Kd7 exf6e.p. e.p.", "san:exf6|san:Kd7|san:exf6"},
        TokenCase{"Qh5!+ Qxf7?!# e4!! +", "san:Qh5+|san:Qxf7#|san:e4|san:+"},
        TokenCase{"e4 > e5", "san:e4|}|san:e5"},
        TokenCase{"; note e4", "san:note|san:e4"},
        TokenCase{"% e4\ne5", "san:e4|san:e5"},
        TokenCase{"", ""},
        TokenCase{"{", "{|text:"},
        TokenCase{"e4 {a\r\nb} (e5 $12) d4", "san:e4|{|text:a b|}|(|san:e5|nag:$12|)|san:d4"},
        // Every line break in a comment reads as a blank, wherever it stands.
        TokenCase{"{ok \n[%eval 0.2]}", "{|text:ok  [%eval 0.2]|}"},
        TokenCase{"{ok \r\n[%eval 0.2]}", "{|text:ok  [%eval 0.2]|}"},
        TokenCase{"{ok\n[%eval 0.2]}", "{|text:ok [%eval 0.2]|}"},
        TokenCase{"{ok \n[eval]}", "{|text:ok  [eval]|}"},
        TokenCase{"{ok \n\n[%eval]}", "{|text:ok   [%eval]|}"},
        TokenCase{"{ok \n[%}", "{|text:ok  [%|}"},
        TokenCase{"{\n[%eval]}", "{|text: [%eval]|}"},
        TokenCase{"{" + std::string(254, 'w') + "\nx}", "{|text:" + std::string(254, 'w') + " x|}"},
        TokenCase{"e4 {" + std::string(250, 'w') + "\n %a}", "san:e4|{|text:" + std::string(250, 'w') + "  %a|}"},
        TokenCase{"{" + std::string(200, 'w') + "\nx}", "{|text:" + std::string(200, 'w') + " x|}"},
        TokenCase{"e4\xC3\xA9 e5", "san:e4|san:e5"},
        TokenCase{"12.Nf3", "num:12|.|san:Nf3"}));

// Tag values drop leading blanks and keep backslash escapes exactly as written. An unclosed value
// ends the list with no "]" token. A "*" inside quotes stays value text; only the one after the
// tag is a result.
INSTANTIATE_TEST_SUITE_P(
    Tags, TokenizeCases,
    testing::Values(
        TokenCase{"[Event \"Club\"]", "[|name:Event|value:Club|]"},
        TokenCase{"[ Event \"Club\"]", "[|name:Event|value:Club|]"},
        TokenCase{"[Event \"\"]", "[|name:Event|value:|]"},
        TokenCase{"[Event \"  Club\"]", "[|name:Event|value:Club|]"},
        TokenCase{"[Event \"say \\\"hi\\\"\"]", "[|name:Event|value:say \\\"hi\\\"|]"},
        TokenCase{"[Event \"open", "[|name:Event|value:open"},
        // A backslash pair is one escaped backslash: the quote after it closes.
        TokenCase{"[Annotator \"C:\\\\games\\\\\"] e4", "[|name:Annotator|value:C:\\\\games\\\\|]|san:e4"},
        TokenCase{"[E \"a\\\\\\\"b\"]", "[|name:E|value:a\\\\\\\"b|]"},
        TokenCase{"[Event \"a\"]\n[Site \"b\"]\n\n1. e4 *",
                  "[|name:Event|value:a|]|[|name:Site|value:b|]|num:1|.|san:e4|result:*"},
        TokenCase{"[Event \"x*y\"] *", "[|name:Event|value:x*y|]|result:*"}));

// A 300000-byte comment comes back whole, while a tag value is cut at 4096 bytes: 3000 stays 3000,
// 4096 stays, 5000 becomes 4096, and the tag still yields its four tokens.
TEST(PgnTokenizer, KeepsLongCommentsAndTagValuesUpToTheirLimits)
{
    const auto comment = pgn_tokenize("{" + std::string(300000, 'c') + "}");
    ASSERT_EQ(comment.size(), 3u);
    EXPECT_EQ(comment[1].text, std::string(300000, 'c'));
    for (const std::size_t length : {std::size_t{3000}, std::size_t{4096}, std::size_t{5000}}) {
        const auto tag = pgn_tokenize("[Event \"" + std::string(length, 'v') + "\"]");
        ASSERT_EQ(tag.size(), 4u);
        EXPECT_EQ(tag[2].text, std::string(std::min<std::size_t>(length, 4096), 'v'));
    }
}

struct CleanCase {
    std::string input;
    std::uint32_t max;
    std::string cleaned;
};

void PrintTo(const CleanCase& c, std::ostream* out)
{
    *out << pgn_test::printable(c.input);
}

class CleanCases : public testing::TestWithParam<CleanCase> {};

TEST_P(CleanCases, KeepValidTextAndMarkBrokenBytes)
{
    EXPECT_EQ(pgn_clean_text(GetParam().input, GetParam().max), GetParam().cleaned);
}

// Tab and line feed become blanks and carriage return is dropped, so "a\tb\nc\rd" gives "a b cd".
// Valid UTF-8 and the control byte 0x01 pass through. max counts bytes, so with max 4, "ab" plus a
// three-byte sequence keeps two bytes of the sequence, each shown as "?".
INSTANTIATE_TEST_SUITE_P(
    Cleaning, CleanCases,
    testing::Values(
        CleanCase{"a\tb\nc\rd", 100, "a b cd"},
        CleanCase{"caf\xC3\xA9", 100, "caf\xC3\xA9"},
        CleanCase{"\xE2\x82\xAC and \xF0\x9F\x98\x80", 100, "\xE2\x82\xAC and \xF0\x9F\x98\x80"},
        // A cut inside a sequence leaves one "?" per byte of it.
        CleanCase{"ab\xE2\x82\xAC", 4, "ab??"},
        CleanCase{"\xC3", 10, "?"},
        CleanCase{"\x80\xBF", 10, "??"},
        CleanCase{"\xE2\x28\xA1", 10, "?(?"},
        CleanCase{"\xFF\xFE", 10, "??"},
        // Overlong forms, surrogates and values past U+10FFFF are no UTF-8.
        CleanCase{"\xC0\xAF", 10, "??"},
        CleanCase{"a\xED\xA0\x80" "b", 10, "a???b"},
        CleanCase{"\xF4\x90\x80\x80", 10, "????"},
        CleanCase{"\xF4\x8F\xBF\xBF", 10, "\xF4\x8F\xBF\xBF"},
        CleanCase{"\x01x", 10, "\x01x"},
        CleanCase{"abcdef", 3, "abc"}));

// All 256 byte values are tried, so the expected string is the whole accepted set in byte order:
// digits, both letter cases and "#+-:=_", with nothing above 127 and no "!", "?", "/" or ".".
TEST(PgnTokenizer, SanCharactersAreAsciiOnly)
{
    std::string accepted;
    for (int c = 0; c < 256; ++c)
        if (pgn_is_san_char(static_cast<unsigned char>(c)))
            accepted += static_cast<char>(c);
    EXPECT_EQ(accepted, "#+-0123456789:=ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz");
}

// Each scanner leaves pos on the last byte it consumed. pgn_read_nag starts one past the "$":
// "$12" ends at 2, and a bare "$" moves pos back to 0. The comment scanner stops on the "c" at 3,
// before "}". The tag value scanner, started on the blank at 6, ends on the closing quote at 12.
// The word and number readers take their start by value, and the word reader skips leading blanks.
TEST(PgnTokenizer, ScannersReportTheLastByteTheyConsumed)
{
    std::size_t pos = 1;
    EXPECT_EQ(pgn_read_nag("$12 x", pos), "$12");
    EXPECT_EQ(pos, 2u);
    pos = 1;
    EXPECT_EQ(pgn_read_nag("$ x", pos), "$");
    EXPECT_EQ(pos, 0u);
    pos = 1;
    EXPECT_EQ(pgn_read_comment("{abc}", pos), "abc");
    EXPECT_EQ(pos, 3u);
    pos = 0;
    EXPECT_EQ(pgn_read_san("Nf3+ e5", pos), "Nf3+");
    EXPECT_EQ(pos, 3u);
    pos = 6;
    EXPECT_EQ(pgn_read_tag_value("[Event \"x\\\"y\"]", pos), "x\\\"y");
    EXPECT_EQ(pos, 12u);
    EXPECT_EQ(pgn_read_word("  Event \"x\"", 0), "Event");
    EXPECT_EQ(pgn_read_number("123a", 0), "123");
}

}
