#include "TestStores.h"

#include "search/Excerpt.h"
#include "search/KeywordSearch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace store;

TEST(KeywordMatch, BlankAndBoundaryRules)
{
    struct Case {
        const char* text;
        const char* keyword;
        bool match;
    };
    const Case cases[] = {
        {"篮球三秒违例", "", false},
        {"a  b", "  ", false},          // two spaces: blank
        {"a   b", "   ", false},        // three spaces: blank
        {"a b", " ", true},             // one space is searched
        {"a    b", "    ", true},       // four spaces are searched
        {"a   b", "    ", false},
        {"篮球三秒违例", "篮球", true},  // at the first position
        {"篮球三秒违例", "违例", true},
        {"篮球三秒违例", "三 秒", false},
        {"篮球三秒违例", "球", true},    // one Chinese character, inside a run of them
        {"篮球三秒违例", "例", true},
        {"篮球三秒违例", "跳", false},
        {"跳远", "跳远", true},          // the whole text
        {"跳", "跳远", false},
        {"Basketball", "basket", false}, // case counts
        {"Basketball", "Basket", true},
        {"ａｂ", "ab", false},           // no full/half-width folding
        {"【扩展题目】跳远", "扩展题目", true},
        // 丂 is 81 40 in GBK: its second byte is '@'.
        {"丂", "@", false},              // '@' is only the trail byte of 丂
        {"丂@", "@", true},
        {"abcdefghij丂", "@", false},    // after a run of one-byte characters
        {"篮球三秒违例规则丂", "@", false}, // after a run of two-byte characters
        {"篮球三秒违例规则@", "@", true},
        {"中文中文中文", "形", false},    // 形 is D0 CE: the middle of "中文"
        {"中文中文中文形", "形", true},
        {"abcdefghijk", "ijk", true},
        {"篮球三秒😀", "6", false},      // the last byte of 😀 is "6"
        {"篮球三秒😀6", "😀6", true},
        {"x😀y", "😀", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(search::containsKeyword(toGb18030(c.text), toGb18030(c.keyword)) && !search::isBlankKeyword(toGb18030(c.keyword)),
                  c.match)
            << '"' << c.text << "\" / \"" << c.keyword << '"';
}

TEST(KeywordMatch, FindsAMatchAfterALoneByteThatStandsAlone)
{
    // 0x80 and 0xFF are one-byte characters: the two-byte characters after
    // them start on odd offsets, which a jump over four aligned two-byte
    // characters would miss.
    for (const char lone : {'\x80', '\xFF'}) {
        const std::string text = std::string(1, lone) + toGb18030("篮球三秒违例规则");
        for (const char* keyword : {"球", "三秒", "规则"})
            EXPECT_EQ(search::findKeyword(text, toGb18030(keyword)), 1 + toGb18030("篮球三秒违例规则").find(toGb18030(keyword)))
                << int(static_cast<unsigned char>(lone)) << ' ' << keyword;
        // The list's excerpt walks to its mark the same way.
        const std::size_t at = text.size() - 4;
        const auto e = search::excerptAt(text, at, text.size(), 4, 1);
        EXPECT_EQ(toUtf8(text.substr(e.begin, e.end - e.begin)), "例规则");
    }
}

TEST(KeywordMatch, TrailByteOfAFourByteCharacterIsNotAMatch)
{
    // 😀 is 94 39 FC 36 in GB18030: its last byte is '6'.
    const std::string text = toGb18030("😀");
    ASSERT_EQ(text.back(), '6');
    EXPECT_FALSE(search::containsKeyword(text, "6"));
    EXPECT_TRUE(search::containsKeyword(text + "6", "6"));
}

class SearchPass : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = (fs::temp_directory_path() / ("qv-search-" + std::to_string(::getpid()) + ".edb")).string();
        fs::remove(path);
        auto records = testing_stores::builtIn(3);
        records.push_back(testing_stores::record("【扩展题目】内置题目风格", "正确", "错误", "", "", "A"));
        ASSERT_TRUE(testing_stores::makeStore(path, records));
        ASSERT_TRUE(s.open(path, storePassword()));
    }
    void TearDown() override { fs::remove(path); }

    std::vector<int> matches(const char* keyword)
    {
        std::vector<int> numbers;
        search::keywordSearch(s, toGb18030(keyword), [&](const std::string& question, int number) {
            s.goTo(number); // the callback may not rely on the cursor, but the text must be the record's
            EXPECT_EQ(question, s.readField(Field::Question));
            numbers.push_back(number);
        });
        return numbers;
    }

    std::string path;
    QuestionStore s;
};

TEST_F(SearchPass, ListsMatchesInRecordOrderAndEndsAtTheEnd)
{
    EXPECT_EQ(matches("内置题目"), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(matches("题目2"), (std::vector<int>{2}));
    EXPECT_EQ(matches("扩展"), (std::vector<int>{4}));
    EXPECT_EQ(matches("  "), (std::vector<int>{}));
    search::keywordSearch(s, "1", [](const std::string&, int) {});
    EXPECT_TRUE(s.atEnd());
}

TEST_F(SearchPass, DetailTextIsSixStoredFieldsEachEndedByCrLf)
{
    EXPECT_EQ(toUtf8(search::detailText(s, 4)), "【扩展题目】内置题目风格\r\nA.正确\r\nB.错误\r\nC.\r\nD.\r\n答案：A\r\n");
    EXPECT_EQ(s.recordNumber(), 4);
    EXPECT_EQ(search::detailText(s, 99), "\r\n\r\n\r\n\r\n\r\n\r\n");
}

namespace {

// An excerpt as UTF-8 pieces: before the match, the match, after it.
struct Pieces {
    std::string lead, match, rest;
    bool operator==(const Pieces&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Pieces& p)
{
    return out << '[' << p.lead << '|' << p.match << '|' << p.rest << ']';
}

Pieces excerptOf(const std::string& utf8, const std::string& keyword, int maxChars, int leadChars)
{
    const std::string text = toGb18030(utf8);
    const std::string bytes = toGb18030(keyword);
    const std::size_t at = search::isBlankKeyword(bytes) ? std::string::npos : search::findKeyword(text, bytes);
    const auto e = at == std::string::npos ? search::excerptAt(text, 0, 0, maxChars, leadChars)
                                           : search::excerptAt(text, at, at + bytes.size(), maxChars, leadChars);
    EXPECT_TRUE(isCharBoundary(text, e.begin) && isCharBoundary(text, e.markBegin)
                && isCharBoundary(text, e.markEnd) && isCharBoundary(text, e.end));
    EXPECT_TRUE(e.begin <= e.markBegin && e.markBegin <= e.markEnd && e.markEnd <= e.end);
    const std::string_view t = text;
    return {toUtf8(t.substr(e.begin, e.markBegin - e.begin)), toUtf8(t.substr(e.markBegin, e.markEnd - e.markBegin)),
            toUtf8(t.substr(e.markEnd, e.end - e.markEnd))};
}

std::string repeat(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

} // namespace

TEST(ListExcerpt, KeepsTheFirstMatchInsideTheBound)
{
    struct Case {
        std::string text, keyword;
        int maxChars, leadChars;
        Pieces expected;
    };
    const Case cases[] = {
        {"世界卫生组织建议每天运动", "", 5, 2, {"", "", "世界卫生组"}},           // blank: from the start
        {"世界卫生组织建议每天运动", "  ", 5, 2, {"", "", "世界卫生组"}},
        {"世界卫生组织建议每天运动", "游泳", 5, 2, {"", "", "世界卫生组"}},       // no match
        {"世界卫生组织建议每天运动", "运动", 6, 2, {"每天", "运动", ""}},         // at the end
        {"世界卫生组织建议每天运动啊", "运动", 6, 2, {"每天", "运动", "啊"}},
        {"运动健康", "运动", 3, 2, {"", "运动", "健"}},                          // at the start
        {"a运动", "运动", 8, 4, {"a", "运动", ""}},                              // less lead than allowed
        {"😀x😀丂运动", "运动", 5, 3, {"x😀丂", "运动", ""}},                    // four-byte characters before it
        {"abc运动运动运动", "运动运动运动", 4, 1, {"c", "运动运", ""}},          // longer than the bound: cut
        {"丂@运动", "@", 3, 2, {"丂", "@", "运"}},                               // '@' inside 丂 is not the match
    };
    for (const Case& c : cases)
        EXPECT_EQ(excerptOf(c.text, c.keyword, c.maxChars, c.leadChars), c.expected) << c.text << " / " << c.keyword;
}

TEST(ListExcerpt, FindsTheMatchAtTheEndOfAHugeText)
{
    // A few megabytes of two-byte characters with a one-byte character
    // among them, so the walk must keep to the character starts.
    const std::string text = repeat("体育", 700000) + "a" + repeat("锻炼", 700000) + "运动" + repeat("健康", 300);
    const Pieces p = excerptOf(text, "运动", 200, 40);
    EXPECT_EQ(p.lead, repeat("锻炼", 20));
    EXPECT_EQ(p.match, "运动");
    EXPECT_EQ(p.rest, repeat("健康", 79));
}
