#include "TestDir.h"
#include "TestStores.h"

#include "search/KeywordSearch.h"
#include "search/NearMatch.h"
#include "search/Normaliser.h"
#include "search/QuestionSearch.h"
#include "tools/BankSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <tuple>

using namespace store;
using search::HitKind;

namespace {

std::string gb(const std::string& utf8) { return toGb18030(utf8); }

std::u32string toU32(const std::string& utf8)
{
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t code = n == 1 ? c : c & (0xFF >> (n + 1));
        for (int k = 1; k < n; ++k)
            code = code << 6 | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
        out += code;
        i += static_cast<std::size_t>(n);
    }
    return out;
}

std::string toU8(const std::u32string& text)
{
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Hits as "record kind" pairs, e.g. "3E" for an exact hit on record 3.
std::vector<std::string> hitsOf(const search::SearchResult& result)
{
    std::vector<std::string> out;
    for (const search::Hit& hit : result.hits)
        out.push_back(std::to_string(hit.record) + "EAN"[static_cast<int>(hit.kind)]);
    return out;
}

} // namespace

TEST(Normaliser, MakesPastedFormsOne)
{
    const struct {
        const char* text;
        const char* normalised;
    } cases[] = {
        {"下列说法正确的是（　）。", "下列说法正确的是()."},
        {"下列说法正确的是( )。", "下列说法正确的是()."},
        {"下列说法正确的是（ ）.", "下列说法正确的是()."},
        {"下列说法正确的是____。", "下列说法正确的是()."},
        {"下列说法正确的是（____）", "下列说法正确的是()"},
        {"下列说法正确的是(__ __)", "下列说法正确的是()"},
        {"ＡＢＣ１２３，ｘ：", "ABC123,x:"},
        {"“体育”一词‘源’于", "\"体育\"一词'源'于"},
        {"篮球　比赛\t规则 ", "篮球比赛规则"},
        {"【扩展题目】跳远", "[扩展题目]跳远"},
        {"x😀y", "x😀y"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toUtf8(search::normalised(gb(c.text))), c.normalised) << c.text;
}

TEST(Normaliser, KeywordDropsItsNumberAndScoreMark)
{
    const struct {
        const char* keyword;
        const char* whole;
        std::vector<std::string> words;
    } cases[] = {
        {"12. 篮球比赛", "篮球比赛", {}},
        {"12、篮球比赛", "篮球比赛", {}},
        {"１２．篮球比赛", "篮球比赛", {}},
        {"（12）篮球比赛", "篮球比赛", {}},
        {"第12题 篮球比赛", "篮球比赛", {}},
        {"篮球比赛（2分）", "篮球比赛", {}},
        {"篮球比赛 (2 分)", "篮球比赛", {}},
        {"篮球比赛[1.5分]", "篮球比赛", {}},
        {"跑乕2分]", "跑乕2分]", {}},     // the "[" is the second byte of 乕
        {"3.5米跑", "3.5米跑", {}},       // a number of the question, not its number
        {"3. 100米跑", "100米跑", {}},
        {"2008年北京", "2008年北京", {}},
        {"12.", "", {}},
        {"篮球 规则", "篮球规则", {"篮球", "规则"}},
        {"12. 篮球　规则 （2分）", "篮球规则", {"篮球", "规则"}},
        {"  篮球  ", "篮球", {}},
    };
    for (const auto& c : cases) {
        const search::KeywordForms forms = search::keywordForms(gb(c.keyword));
        EXPECT_EQ(toUtf8(forms.whole), c.whole) << c.keyword;
        std::vector<std::string> words;
        for (const std::string& w : forms.words)
            words.push_back(toUtf8(w));
        EXPECT_EQ(words, c.words) << c.keyword;
    }
}

TEST(Normaliser, StretchesMapBackToTheOriginal)
{
    const std::string original = gb("12．（　）篮球ＡＢ规则 __ 完");
    std::vector<search::Piece> pieces;
    std::string out;
    search::appendNormalised(original, out, &pieces);
    ASSERT_EQ(toUtf8(out), "12.()篮球AB规则()完");
    const auto back = [&](const std::string& part) {
        const std::size_t at = out.find(gb(part));
        const auto range = search::originalRange(pieces, at, at + gb(part).size());
        return toUtf8(original.substr(range.begin, range.end - range.begin));
    };
    EXPECT_EQ(back("篮球"), "篮球");
    EXPECT_EQ(back("()"), "（　）");
    EXPECT_EQ(back("球AB规"), "球ＡＢ规");
    EXPECT_EQ(back("规则()完"), "规则 __ 完");
    EXPECT_EQ(back("12."), "12．");
}

// The index's search over all texts at once agrees with findKeyword on
// each text, whatever the mix of one-, two- and four-byte characters and
// wherever a match falls against the blocks the search compares at once.
TEST(TextColumn, FindsWhatFindKeywordFinds)
{
    const std::string pieces[] = {"a", "b", "@", "1", gb("球"), gb("丂"), gb("违"), gb("😀"), gb("例"), "\x80", "\xFF", gb("。")};
    std::mt19937 random(5);
    const auto someText = [&](int chars) {
        std::string text;
        for (int i = 0; i < chars; ++i)
            text += pieces[random() % std::size(pieces)];
        return text;
    };
    search::TextColumn column;
    std::vector<std::string> texts;
    for (int i = 0; i < 300; ++i) {
        texts.push_back(someText(static_cast<int>(random() % 70)));
        column.append(texts.back());
    }
    for (int k = 0; k < 300; ++k) {
        const std::string keyword = someText(1 + static_cast<int>(random() % 3));
        std::vector<std::pair<std::size_t, std::size_t>> swept;
        column.forEachMatch(keyword, [&](std::size_t i, std::size_t at) { swept.emplace_back(i, at); });
        std::vector<std::pair<std::size_t, std::size_t>> expected;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const std::size_t at = search::findKeyword(texts[i], keyword);
            if (at != std::string::npos)
                expected.emplace_back(i, at);
            EXPECT_EQ(column.find(i, keyword), at);
        }
        EXPECT_EQ(swept, expected) << k;
    }

    // Whoever keeps the buffer keeps its texts as they were: the column
    // changes a copy.
    const std::shared_ptr<const std::string> kept = column.buffer();
    const std::string_view first = column.text(0);
    const std::string firstText(first);
    column.truncate(1);
    column.append("changed");
    EXPECT_EQ(first, firstText);
    EXPECT_EQ(kept->size(), std::accumulate(texts.begin(), texts.end(), std::size_t{0},
                                            [](std::size_t n, const std::string& t) { return n + t.size(); }));
    EXPECT_EQ(column.text(1), "changed");
}

class QuestionSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = (testing_stores::freshTestDir("question-search") / "store.edb").string();
        std::vector<QuestionRecord> records = {
            testing_stores::record("篮球比赛中，进攻队员在限制区内停留不得超过（　）秒。"),
            testing_stores::record("足球比赛的规则规定每队上场11人。"),
            testing_stores::record("篮球规则中规定每队上场5人。"),
            testing_stores::record("排球比赛的规则与篮球不同。"),
            testing_stores::record("篮球 规则"),
            testing_stores::record("Ｂａｓｋｅｔｂａｌｌ 起源于美国"),
            testing_stores::record(""),
        };
        // A lone 0x80 ahead of two-byte characters.
        records.back()[Field::Question] = "\x80" + gb("田径三级跳远规则");
        ASSERT_TRUE(testing_stores::makeStore(path, records));
        ASSERT_TRUE(s.open(path, storePassword()));
        index.update(s);
    }

    search::SearchResult find(const std::string& keyword) { return search::searchQuestions(index, gb(keyword)); }

    std::vector<int> plainSearch(const std::string& keyword)
    {
        std::vector<int> numbers;
        search::keywordSearch(s, gb(keyword), [&](const std::string&, int n) { numbers.push_back(n); });
        return numbers;
    }

    std::string path;
    QuestionStore s;
    search::SearchIndex index;
};

TEST_F(QuestionSearch, ExactFirstThenAddedThenNear)
{
    const std::string pasted = "篮球比赛中，进攻队员在限制区内停留不得超过( )秒。";
    const struct {
        std::string keyword;
        std::vector<std::string> hits;
    } cases[] = {
        {"篮球 规则", {"5E", "3A", "4A"}},          // every word, in any order, after the exact one
        {"规则 篮球", {"3A", "4A", "5A"}},
        {"规则", {"2E", "3E", "4E", "5E", "7E"}},  // one word: as it always was
        {"篮", {"1E", "3E", "4E", "5E"}},          // one Han character
        {"三级跳", {"7E"}},                         // after a lone 0x80 byte
        {pasted, {"1A"}},                          // half-width blank
        {"12. " + pasted, {"1A"}},                 // with its number
        {pasted + "（2分）", {"1A"}},              // with its score mark
        {"第3题 篮球规则中规定", {"3A"}},
        {"Basketball", {"6A"}},                    // full-width letters in the question
        {"篮球比赛中，进攻队员在限制区内停留不能超过（　）秒。", {"1N"}}, // one character changed
        {"篮球比赛中，进攻队员在限区内停留不得超过（　）秒", {"1N"}},     // one missing
        {"今天晚上我们一起去看电影吧", {}},        // nothing near: empty
        {"乒乓", {}},                              // too short for near matches
        {"", {}},
        {"  ", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hitsOf(find(c.keyword)), c.hits) << c.keyword;
}

TEST_F(QuestionSearch, ExactListIsTheUnchangedPrefix)
{
    for (const char* keyword : {"篮球", "规则", " ", "篮球 规则", "Ｂ", "11", "三级跳", "（　）", "不存在的词语"}) {
        const search::SearchResult result = find(keyword);
        std::vector<int> exact;
        for (int i = 0; i < result.exact; ++i) {
            EXPECT_EQ(result.hits[static_cast<std::size_t>(i)].kind, HitKind::Exact);
            exact.push_back(result.hits[static_cast<std::size_t>(i)].record);
        }
        EXPECT_EQ(exact, plainSearch(keyword)) << keyword;
        for (std::size_t i = static_cast<std::size_t>(result.exact); i < result.hits.size(); ++i)
            EXPECT_NE(result.hits[i].kind, HitKind::Exact) << keyword;
    }
}

TEST_F(QuestionSearch, CountsAndMarks)
{
    const auto marked = [&](const search::SearchResult& result, std::size_t hit) {
        std::vector<std::string> out;
        s.goTo(result.hits[hit].record);
        const std::string& question = s.readField(Field::Question);
        for (const search::Mark& m : result.marksOf(result.hits[hit]))
            out.push_back(toUtf8(question.substr(m.begin, m.end - m.begin)));
        return out;
    };
    search::SearchResult r = find("篮球 规则");
    EXPECT_EQ(r.exact, 1);
    EXPECT_EQ(r.added, 2);
    EXPECT_TRUE(r.severalWords);
    EXPECT_EQ(marked(r, 0), (std::vector<std::string>{"篮球 规则"}));
    EXPECT_EQ(marked(r, 1), (std::vector<std::string>{"篮球规则"})); // touching words are one mark
    EXPECT_EQ(marked(r, 2), (std::vector<std::string>{"规则", "篮球"}));

    r = find("12.篮球比赛中，进攻队员在限制区内停留不得超过( )秒");
    EXPECT_EQ(marked(r, 0), (std::vector<std::string>{"篮球比赛中，进攻队员在限制区内停留不得超过（　）秒"}));
    EXPECT_FALSE(r.severalWords);

    r = find("进攻队员在限制区内停留不能超过");
    EXPECT_TRUE(r.nearTried);
    EXPECT_EQ(r.near, 1);
    EXPECT_EQ(marked(r, 0), (std::vector<std::string>{"进攻队员在限制区内停留不得超过"}));

    r = find("今天晚上我们一起去看电影吧");
    EXPECT_TRUE(r.nearTried);
    EXPECT_EQ(r.near, 0);
    EXPECT_FALSE(find("乒乓").nearTried);
}

TEST_F(QuestionSearch, IndexFollowsAddsEditsAndDeletes)
{
    const auto records = [&](const std::string& keyword) {
        std::vector<int> out;
        for (const search::Hit& hit : find(keyword).hits)
            if (hit.kind != HitKind::Near)
                out.push_back(hit.record);
        return out;
    };
    ASSERT_TRUE(s.appendBlank());
    ASSERT_TRUE(s.writeField(Field::Question, gb("【扩展题目】新加的题（　）")));
    index.update(s);
    EXPECT_EQ(records("新加的题( )"), std::vector<int>{8});

    s.goTo(2);
    ASSERT_TRUE(s.writeField(Field::Question, gb("足球场上每队11名（　）队员")));
    index.update(s);
    EXPECT_EQ(records("每队11名( )"), std::vector<int>{2});
    EXPECT_EQ(records("足球比赛的规则"), std::vector<int>{});

    s.goTo(1);
    ASSERT_TRUE(s.markDeleted());
    ASSERT_TRUE(s.purgeDeleted());
    index.update(s);
    EXPECT_EQ(records("每队11名( )"), std::vector<int>{1});
    EXPECT_EQ(records("新加的题( )"), std::vector<int>{7});
    EXPECT_EQ(records("限制区"), std::vector<int>{});
    EXPECT_EQ(index.size(), s.recordCount());
}

// The nearest questions are those a plain table of edit distances finds,
// for keywords shorter and longer than one 64-character block.
TEST(NearMatch, AgreesWithThePlainTable)
{
    const std::u32string alphabet = U"体育运动篮球足规则跑";
    std::mt19937 random(11);
    const auto someText = [&](int chars) {
        std::u32string text;
        for (int i = 0; i < chars; ++i)
            text += alphabet[random() % alphabet.size()];
        return text;
    };
    const auto distance = [](const std::u32string& keyword, const std::u32string& text) {
        std::vector<int> row(text.size() + 1, 0); // free start anywhere in the text
        for (std::size_t i = 1; i <= keyword.size(); ++i) {
            int diagonal = row[0];
            row[0] = static_cast<int>(i);
            for (std::size_t j = 1; j <= text.size(); ++j) {
                const int up = row[j];
                row[j] = std::min({diagonal + (keyword[i - 1] == text[j - 1] ? 0 : 1), up + 1, row[j - 1] + 1});
                diagonal = up;
            }
        }
        return *std::min_element(row.begin(), row.end());
    };
    std::vector<std::u32string> texts;
    std::vector<QuestionRecord> records;
    for (int i = 0; i < 60; ++i) {
        texts.push_back(someText(5 + static_cast<int>(random() % 160)));
        records.push_back(testing_stores::record(toU8(texts.back())));
    }
    const std::string path = (testing_stores::freshTestDir("near-table") / "store.edb").string();
    ASSERT_TRUE(testing_stores::makeStore(path, records));
    QuestionStore s;
    ASSERT_TRUE(s.open(path, storePassword()));
    search::SearchIndex index;
    index.update(s);
    for (int k = 0; k < 40; ++k) {
        // A piece of one of the texts with a few changes, or anything.
        std::u32string keyword = texts[random() % texts.size()];
        const std::size_t length = std::min<std::size_t>(keyword.size(), 4 + random() % 140);
        keyword = keyword.substr(random() % (keyword.size() - length + 1), length);
        for (int e = static_cast<int>(random() % 4); e > 0; --e)
            keyword[random() % keyword.size()] = alphabet[random() % alphabet.size()];
        if (k % 5 == 0)
            keyword = someText(4 + static_cast<int>(random() % 100));
        const int chars = static_cast<int>(keyword.size());
        struct Expected {
            int question, edits, gap;
        };
        std::vector<Expected> expected;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const int d = distance(keyword, texts[i]);
            if (d <= search::allowedEdits(chars))
                expected.push_back({static_cast<int>(i), d, std::abs(static_cast<int>(texts[i].size()) - chars)});
        }
        std::sort(expected.begin(), expected.end(), [](const Expected& a, const Expected& b) {
            return std::tie(a.edits, a.gap, a.question) < std::tie(b.edits, b.gap, b.question);
        });
        expected.resize(std::min<std::size_t>(expected.size(), search::NearLimit));
        const auto hits = search::nearestQuestions(index, gb(toU8(keyword)));
        ASSERT_EQ(hits.size(), expected.size()) << k;
        for (std::size_t h = 0; h < hits.size(); ++h) {
            EXPECT_EQ(hits[h].question, expected[h].question) << k;
            EXPECT_EQ(hits[h].edits, expected[h].edits) << k;
            // The marked stretch is that near: its own distance to the keyword.
            const std::string stretch = std::string(index.normalisedQuestions().text(static_cast<std::size_t>(hits[h].question)))
                                            .substr(hits[h].begin, hits[h].end - hits[h].begin);
            EXPECT_EQ(distance(keyword, toU32(toUtf8(stretch))), hits[h].edits) << k;
        }
    }
}

// Real questions of the bank, pasted with one or two characters changed,
// added or left out, find their own question first; sentences from
// elsewhere find nothing.
TEST(NearMatch, PastedBankQuestionsComeFirst)
{
    const tools::Bank bank = tools::readBank(QV_DATA_DIR, true);
    ASSERT_TRUE(bank.problems.empty());
    const std::string path = (testing_stores::freshTestDir("near-bank") / "bank.edb").string();
    ASSERT_TRUE(testing_stores::makeStore(path, bank.records));
    QuestionStore s;
    ASSERT_TRUE(s.open(path, storePassword()));
    search::SearchIndex index;
    index.update(s);

    std::mt19937 random(24);
    const std::u32string others = U"的了在是有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可主发年动同工也能下过子说产种面而方后多定行学法所民得经十三之进着等部度家电力里如水化高自二理起小物现实加量都两体制机当使点从业本去把性好应开它合还因由其些然前外天政四日那社义事平形相全表间样与关各重新线内数正心反你明看原又么利比或但质气第向道命此变条只没结解问意建月公无系军很情者最立代想已通并提直题党程展五果料象员革位入常文总次品式活设及管特件长求老头基资边流路级少图山统接知较将组见计别她手角期根论运农指几九区强放决西被干做必战先回则任取据处队南给色光门即保治北造百规热领七海口东导器压志世金增争济阶油思术极交受联什认六共权收证改清己美再采转更单风切打白教速花带安场身车例真务具万每目至达走积示议声报斗完类八离华名确才科张信马节话米整空元况今集温传土许步群广石记需段研界拉林律叫且究观越织装影算低持音众书布复容儿须际商非验连断深难近矿千周委素技备半办青省列习响约支般史感劳便团往酸历市克何除消构府称太准精值号率族维划选标写存候毛亲快效斯院查江型眼王按格养易置派层片始却专状育厂京识适属圆包火住调满县局照参红细引听该铁价严龙飞";
    const auto alter = [&](std::u32string text) {
        const auto someChar = [&] { return others[random() % others.size()]; };
        const auto somePlace = [&] { return static_cast<std::size_t>(random() % text.size()); };
        const int kind = static_cast<int>(random() % 6);
        if (kind == 0) { // one changed
            text[somePlace()] = someChar();
        } else if (kind == 1) { // two changed
            text[somePlace()] = someChar();
            text[somePlace()] = someChar();
        } else if (kind == 2) { // one added
            text.insert(somePlace(), 1, someChar());
        } else if (kind == 3) { // two added
            text.insert(somePlace(), 1, someChar());
            text.insert(somePlace(), 1, someChar());
        } else if (kind == 4) { // one missing
            text.erase(somePlace(), 1);
        } else { // one changed, one missing
            text[somePlace()] = someChar();
            text.erase(somePlace(), 1);
        }
        return text;
    };
    int tried = 0;
    int first = 0;
    int listed = 0;
    for (std::size_t i = 0; i < bank.sources.size(); i += 3) {
        const std::string altered = toU8(alter(toU32(bank.sources[i].fields[0])));
        const search::SearchResult result = search::searchQuestions(index, gb(altered));
        ++tried;
        const int own = static_cast<int>(i) + 1;
        if (!result.hits.empty() && result.hits.front().record == own)
            ++first;
        for (const search::Hit& hit : result.hits)
            listed += hit.record == own;
    }
    std::cout << "near matches: " << first << " of " << tried << " first, " << listed << " listed\n";
    EXPECT_GE(first * 100, tried * 97);
    EXPECT_GE(listed * 100, tried * 99);

    for (const char* elsewhere : {"今天晚上我们一起去看电影吧", "银行存款利率下调了零点五个百分点", "量子力学",
                                  "这部手机的电池续航时间很长", "请把窗户关上，外面风很大", "春眠不觉晓处处闻啼鸟"}) {
        const search::SearchResult result = search::searchQuestions(index, gb(elsewhere));
        EXPECT_TRUE(result.hits.empty()) << elsewhere << " finds record " << result.hits.front().record;
    }
}
