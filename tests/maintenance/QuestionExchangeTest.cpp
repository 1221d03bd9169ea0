#include "TestDir.h"
#include "TestStores.h"

#include "maintenance/QuestionExchange.h"
#include "store/QuestionStore.h"
#include "base/Sqlite.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using maintenance::PlainQuestion;
using namespace store;
using base::Database;

namespace {

struct CsvCase {
    const char* name;
    std::string text;
    std::vector<std::pair<int, std::vector<std::string>>> rows; // line, fields
};

class TempStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = testing_stores::freshTestDir("exchange");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Built-in records "内置题目1"…, then the given user-added ones.
    void makeStore(QuestionStore& store, const std::string& name, const std::vector<PlainQuestion>& user = {},
                   int builtIn = 3)
    {
        auto records = testing_stores::builtIn(builtIn);
        for (const auto& q : user)
            records.push_back(maintenance::userRecord(q));
        const std::string path = (dir / name).string();
        ASSERT_TRUE(testing_stores::makeStore(path, records));
        ASSERT_TRUE(store.open(path, storePassword()));
    }

    std::vector<std::array<std::string, FieldCount>> records(QuestionStore& store)
    {
        std::vector<std::array<std::string, FieldCount>> out;
        store.goFirst();
        for (int i = store.recordCount(); i > 0; --i, store.skip()) {
            std::array<std::string, FieldCount> r;
            for (int f = 0; f < FieldCount; ++f)
                r[f] = store.readField(static_cast<Field>(f));
            out.push_back(r);
        }
        return out;
    }

    fs::path dir;
};

std::string gb(const std::string& utf8) { return toGb18030(utf8); }

} // namespace

TEST(Csv, RowsAndTheLinesTheyStartOn)
{
    const CsvCase cases[] = {
        {"plain, LF", "a,b\nc,d\n", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
        {"CRLF, no final break", "a,b\r\nc,d", {{1, {"a", "b"}}, {2, {"c", "d"}}}},
        {"quoted comma and quote", "\"甲,乙\",\"他说\"\"好\"\"\"\n", {{1, {"甲,乙", "他说\"好\""}}}},
        {"line break inside quotes moves the next row's line",
         "\"第一行\r\n第二行\",x\nnext,y\n",
         {{1, {"第一行\r\n第二行", "x"}}, {3, {"next", "y"}}}},
        {"blank lines are passed over", "\n\na,b\n   \n\nc,d\n", {{3, {"a", "b"}}, {6, {"c", "d"}}}},
        {"empty cells kept", "a,,,\n", {{1, {"a", "", "", ""}}}},
    };
    for (const auto& c : cases) {
        std::vector<maintenance::CsvRow> rows;
        std::string error;
        ASSERT_TRUE(maintenance::parseCsv(c.text, rows, error)) << c.name << ": " << error;
        ASSERT_EQ(rows.size(), c.rows.size()) << c.name;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].line, c.rows[i].first) << c.name << " row " << i;
            EXPECT_EQ(rows[i].fields, c.rows[i].second) << c.name << " row " << i;
        }
    }
}

TEST(Csv, UnclosedQuoteIsAnErrorNamingItsLine)
{
    std::vector<maintenance::CsvRow> rows;
    std::string error;
    EXPECT_FALSE(maintenance::parseCsv("a,b\n\"never closed,c\nmore\n", rows, error));
    EXPECT_TRUE(rows.empty());
    EXPECT_NE(error.find("第 2 行"), std::string::npos) << error;
    // A stray quote inside an unquoted cell, with good lines after it: the
    // line where the reading stopped, not the file's last.
    std::string file = "a,b\nc,d\n他说\"好\",e\n";
    for (int i = 4; i <= 13; ++i)
        file += "行" + std::to_string(i) + ",x\n";
    EXPECT_FALSE(maintenance::parseCsv(file, rows, error));
    EXPECT_NE(error.find("第 3 行"), std::string::npos) << error;
}

TEST(Csv, EncodingIsDecidedHonestly)
{
    const std::string text = "题目,正确\n判断,A\n";
    const std::string badUtf8 = "题目,A\n好题,甲\n坏\xFF\xFE题,乙\n";
    const std::string badGb = gb("题目,A\n好题,甲\n坏") + "\xFF" + gb("题\n");
    const struct {
        const char* name;
        std::string bytes;
        std::string encoding; // empty: refused
        std::string textOrError;
    } cases[] = {
        {"byte-order mark", "\xEF\xBB\xBF" + text, "UTF-8", text},
        {"UTF-8", text, "UTF-8", text},
        {"GB18030, as Excel saves it", gb(text), "GB18030", text},
        {"plain ASCII", "a,b\n", "UTF-8", "a,b\n"},
        // E4 B8 AD E6 96 87 is also three GB18030 characters.
        {"valid in both is UTF-8", "中文,x\n", "UTF-8", "中文,x\n"},
        {"a bad pair in UTF-8", badUtf8, "", "第 3 行：字节偏移 " + std::to_string(badUtf8.find('\xFF')) + " 处的字节 0xFF"},
        {"a bad byte in GB18030", badGb, "", "第 3 行：字节偏移 " + std::to_string(badGb.find('\xFF')) + " 处的字节 0xFF"},
        {"a mark, then no UTF-8", "\xEF\xBB\xBF" + gb("题目\n"), "", "第 1 行：字节偏移 3 处的字节 0xCC 不是有效的 UTF-8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = maintenance::decodeCsvText(c.bytes);
        EXPECT_EQ(decoded.encoding, c.encoding);
        if (c.encoding.empty()) {
            EXPECT_EQ(decoded.error.rfind(c.textOrError, 0), 0u) << decoded.error;
            EXPECT_TRUE(decoded.utf8.empty());
        } else {
            EXPECT_EQ(decoded.utf8, c.textOrError);
            EXPECT_TRUE(decoded.error.empty()) << decoded.error;
        }
    }
}

TEST_F(TempStore, PlanNamesEveryRowItSkipsAndWhy)
{
    QuestionStore store;
    makeStore(store, "s.edb", {{"已有的扩展题", "甲", "乙", "", "", "A"}});
    const std::string longQuestion(1001, 'x');
    const std::string file = "题目,A,B,C,D,答案\n"                         // 1: header
                             "好题一,甲,乙,丙,丁,B\n"                      // 2
                             "好题二,\"正确\",\"错误\",,,A\n"              // 3
                             ",甲,乙,丙,丁,A\n"                            // 4
                             "缺答案,甲,乙,丙,丁,\n"                       // 5
                             "只有三列,甲,乙\n"                            // 6
                             "内置题目2,甲,乙,丙,丁,A\n"                   // 7: built-in
                             "已有的扩展题,甲,乙,丙,丁,A\n"                // 8: user-added
                             "好题一,甲,乙,丙,丁,C\n"                      // 9: earlier row
                             + longQuestion + ",甲,乙,丙,丁,A\n"           // 10
                             + "缺B,甲,,丙,丁,A\n"                         // 11
                             + ",,,,,\n"                                   // 12: an empty row
                             + "多列,甲,乙,丙,丁,A,解析,多余\n"            // 13
                             + "答案是字母Z,甲,乙,丙,丁,Z\n"               // 14
                             + "判断题答C,正确,错误,,,C\n"                 // 15
                             + "全角小写,甲,乙,丙,丁,ｄ\n"                 // 16: fine
                             + "带解析,甲,乙,丙,丁,A,因为甲对\n"          // 17: fine
                             + "空解析,甲,乙,丙,丁,A,  \n"                 // 18: fine, none
                             + "长解析,甲,乙,丙,丁,A," + std::string(301, 'x') + "\n"; // 19
    const auto plan = maintenance::planImport(file, store);
    ASSERT_TRUE(plan.error.empty()) << plan.error;
    ASSERT_EQ(plan.questions.size(), 5u);
    EXPECT_EQ(plan.questions[0], (PlainQuestion{"好题一", "甲", "乙", "丙", "丁", "B"}));
    EXPECT_EQ(plan.questions[1], (PlainQuestion{"好题二", "正确", "错误", "", "", "A"}));
    EXPECT_EQ(plan.questions[3], (PlainQuestion{"带解析", "甲", "乙", "丙", "丁", "A", "因为甲对"}));
    EXPECT_EQ(plan.questions[4], (PlainQuestion{"空解析", "甲", "乙", "丙", "丁", "A"}));
    EXPECT_EQ(plan.lines, (std::vector<int>{2, 3, 16, 17, 18}));
    const std::vector<std::pair<int, std::string>> expected = {
        {4, "缺少题目"},
        {5, "缺少正确答案"},
        {6, "只有 3 列，应为 6 列（题目、A、B、C、D、答案），解析可作第 7 列"},
        {7, "与已有题目重复"},
        {8, "与已有题目重复"},
        {9, "与第 2 行重复"},
        {10, "题目超过 1000 字"},
        {11, "缺少B选项"},
        {13, "多于 7 列（题目、A、B、C、D、答案、解析）"},
        {14, "正确答案应为 A、B、C 或 D"},
        {15, "正确答案是 C，但C选项是空的"},
        {19, "解析超过 300 字"},
    };
    ASSERT_EQ(plan.skipped.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(plan.skipped[i].line, expected[i].first);
        EXPECT_EQ(plan.skipped[i].reason, expected[i].second);
    }
    // Planning reads only.
    EXPECT_EQ(store.recordCount(), 4);
}

TEST_F(TempStore, WithoutHeaderTheFirstRowIsAQuestionAndLimitsCountCharacters)
{
    QuestionStore store;
    makeStore(store, "s.edb");
    std::string hundredChinese = "Ａ"; // a letter first, as an answer needs
    for (int i = 1; i < 100; ++i)
        hundredChinese += "答";
    const auto plan = maintenance::planImport("第一题,甲,乙,丙,丁," + hundredChinese + "\n第二题,甲,乙,丙,丁," + hundredChinese
                                                  + "答\n",
                                              store);
    ASSERT_EQ(plan.questions.size(), 1u);
    EXPECT_EQ(plan.questions[0][0], "第一题");
    ASSERT_EQ(plan.skipped.size(), 1u);
    EXPECT_EQ(plan.skipped[0].reason, "正确答案超过 100 字");
}

TEST_F(TempStore, TheHelpPagesSampleImportsCleanly)
{
    QuestionStore store;
    makeStore(store, "s.edb");
    std::ifstream in(QV_HELP_SAMPLE, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto plan = maintenance::planImport(bytes, store);
    EXPECT_EQ(plan.questions.size(), 3u);
    EXPECT_TRUE(plan.skipped.empty());
    EXPECT_EQ(plan.questions[1][0], "现行的奥林匹克格言是\"更快、更高、更强——更团结\"。");
}

TEST_F(TempStore, ImportIsAllOrNothing)
{
    QuestionStore store;
    makeStore(store, "s.edb");
    const auto before = records(store);
    {
        // The fourth question is refused, after three have gone in.
        Database other;
        ASSERT_TRUE(other.open((dir / "s.edb").string(), storePassword()));
        ASSERT_TRUE(other.exec("CREATE TRIGGER stop BEFORE INSERT ON Questions "
                               "WHEN NEW.Question LIKE '%4%' BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    }
    std::vector<PlainQuestion> questions;
    for (int i = 1; i <= 5; ++i)
        questions.push_back({"新题" + std::to_string(i), "甲", "乙", "丙", "丁", "A"});
    EXPECT_FALSE(maintenance::importQuestions(store, questions));
    EXPECT_EQ(records(store), before);

    QuestionStore reopened;
    ASSERT_TRUE(reopened.open((dir / "s.edb").string(), storePassword()));
    EXPECT_EQ(records(reopened), before);
}

TEST_F(TempStore, ExportThenImportGivesBackTheSameRecords)
{
    const std::vector<PlainQuestion> user = {
        {"引号\"和,逗号", "  前后空格  ", "乙", "丙", "丁", "A"},
        {"判断题", "正确", "错误", "", "", "B"},
        {"表情😀与生僻字𠀀", "甲", "乙", "丙", "丁", "D"},
    };
    QuestionStore source;
    makeStore(source, "source.edb", user);
    const auto exported = maintenance::userQuestions(source);
    EXPECT_EQ(exported, user);
    const std::string csv = maintenance::csvText(exported);
    EXPECT_EQ(csv.rfind("\xEF\xBB\xBF\"题目\",\"A\"", 0), 0u);

    QuestionStore fresh;
    makeStore(fresh, "fresh.edb");
    const auto plan = maintenance::planImport(csv, fresh);
    EXPECT_TRUE(plan.skipped.empty());
    ASSERT_TRUE(maintenance::importQuestions(fresh, plan.questions));
    const auto sourceRecords = records(source);
    const auto freshRecords = records(fresh);
    EXPECT_EQ(freshRecords, sourceRecords);
}

TEST_F(TempStore, ExplanationsComeBackByteForByte)
{
    // As the export writes it, explanations of every kind of text, and
    // questions without one, under a header naming 解析.
    const std::string file = "\xEF\xBB\xBF\"题目\",\"A\",\"B\",\"C\",\"D\",\"答案\",\"解析\"\r\n"
                             "\"篮球三秒\",\"三秒\",\"五秒\",\"八秒\",\"十秒\",\"A\",\"限制区内不得超过3秒。\"\r\n"
                             "\"无解析\",\"正确\",\"错误\",\"\",\"\",\"B\",\"\"\r\n"
                             "\"符号\",\"甲\",\"乙\",\"丙\",\"丁\",\"C\",\"  引号\"\"、逗号,\r\n换行😀𠀀  \"\r\n";
    QuestionStore store;
    makeStore(store, "s.edb");
    const auto plan = maintenance::planImport(file, store);
    ASSERT_TRUE(plan.skipped.empty());
    ASSERT_TRUE(maintenance::importQuestions(store, plan.questions));

    QuestionStore reopened;
    ASSERT_TRUE(reopened.open((dir / "s.edb").string(), storePassword()));
    reopened.goTo(4);
    EXPECT_EQ(toUtf8(reopened.readExplanation()), "限制区内不得超过3秒。");
    reopened.goTo(5);
    EXPECT_EQ(reopened.readExplanation(), ""); // none, not an empty one
    EXPECT_EQ(maintenance::csvText(maintenance::userQuestions(reopened)), file);
}

TEST_F(TempStore, ExcelWorkbookHoldsTheSameCells)
{
    const std::vector<PlainQuestion> questions = {
        {"篮球三秒违例", "三秒", "五秒", "八秒", "十秒", "A", "限制区内停留不得超过3秒。"},
        {"引号\"与,逗号", "正确", "错误", "", "", "B"},
    };
    const std::string path = (dir / "我的题目.xlsx").string();
    std::string error;
    ASSERT_TRUE(maintenance::writeXlsx(path, questions, error)) << error;
    EXPECT_FALSE(fs::exists(path + ".part"));

    const std::string script = "import openpyxl,sys\n"
                               "ws=openpyxl.load_workbook(sys.argv[1]).active\n"
                               "for row in ws.iter_rows(values_only=True):\n"
                               "  sys.stdout.write('\\x1f'.join('' if v is None else str(v) for v in row)+'\\x1e')\n";
    std::ofstream((dir / "read.py").string()) << script;
    // Debian's own Python, which has openpyxl.
    FILE* pipe = ::popen(("/usr/bin/python3 '" + (dir / "read.py").string() + "' '" + path + "'").c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    ASSERT_EQ(::pclose(pipe), 0);

    std::string expected;
    auto row = [&](const auto& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i)
            expected += (i ? "\x1f" : "") + std::string(cells[i]);
        expected += "\x1e";
    };
    row(maintenance::ColumnNames);
    for (const auto& q : questions)
        row(q);
    EXPECT_EQ(out, expected);

    // A folder that does not exist: an error, and no file anywhere.
    EXPECT_FALSE(maintenance::writeXlsx((dir / "missing" / "x.xlsx").string(), questions, error));
    EXPECT_FALSE(error.empty());
}
