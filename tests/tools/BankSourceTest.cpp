#include "TestDir.h"
#include "TestStores.h"

#include "store/QuestionStore.h"
#include "tools/BankSource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace store;

namespace {

const char* const goodChoice = "篮球比赛中三秒违例指的是什么（　）。\t甲\t乙\t丙\t丁\tC\t进攻队员在限制区内停留不得超过三秒钟";
const char* const goodTrueFalse = "排球比赛每局25分（　）。\t正确\t错误\t\t\tA\t前四局先得二十五分且领先两分者胜一局";
// A seventh field that passes, for lines that test something else.
const std::string why = "\t这一行的解析写得足够长也足够清楚";

class BankDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = testing_stores::freshTestDir("bank");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Writes topicNN.txt: a comment, `first` as line 2, then fillers up to 99 questions.
    void writeTopic(int number, const std::string& first, int questions = tools::QuestionsPerTopic)
    {
        char name[32];
        std::snprintf(name, sizeof name, "topic%02d.txt", number);
        std::ofstream out(dir / name, std::ios::binary);
        out << "# 话题\n" << first << "\n";
        for (int i = 1; i < questions; ++i)
            out << "话题" << number << "第" << i << "题说法正确吗\t正确\t错误\t\t\tB\t话题" << number << "第" << i
                << "题的解析写得足够长了\n";
    }

    fs::path dir;
};

} // namespace

TEST_F(BankDir, EachFaultIsReportedWithFileAndLine)
{
    const struct {
        std::string line;
        const char* message;
    } cases[] = {
        {"只有两段\t甲", "expected 7 TAB-separated fields"},
        {"题目\t甲\t乙\t丙\t丁\tA", "missing the explanation"},
        {"题目\t甲\t乙\t丙\t丁\tA\t太短的解析", "explanation: 5 characters, expected 15 to 80"},
        {"题目\t甲\t乙\t丙\t丁\tA\t" + std::string(81, 'x'),
         "explanation: 81 characters"},
        {"题目\t甲\t乙\t丙\t丁\tA\t含表情😀的解析写得足够长也足够清楚", "explanation: not encodable in GBK"},
        {"题目\t甲\t乙\t丙\t丁\tA\t话题1第3题的解析写得足够长了", "explanation: same as"},
        {"题目\t甲\t乙\t丙\t丁\tE" + why, "answer must be one letter"},
        {"题目\t甲\t乙\t\t丁\tC" + why, "multiple choice needs four options"},
        {"题目\t正确\t错误\t丙\t\tA" + why, "true/false question"},
        {"题目\t正确\t错误\t\t\tC" + why, "answer names an empty option"},
        {"含表情😀的题目\t甲\t乙\t丙\t丁\tA" + why, "not encodable in GBK"},
        {"【扩展题目】题目\t甲\t乙\t丙\t丁\tA" + why, "mark of user-added questions"},
        {" 前面有空格\t甲\t乙\t丙\t丁\tA" + why, "leading or trailing space"},
        {"\t甲\t乙\t丙\t丁\tA" + why, "must not be empty"},
        {"bad\xff utf8\t甲\t乙\t丙\t丁\tA" + why, "not valid UTF-8"},
        {"题目\t甲\x01\t乙\t丙\t丁\tA" + why, "control character"},
        {"题目\t甲\t乙\t丙\t丁\tA\x7f" + why, "control character"},
        {std::string(goodChoice) + "\r", "line ends with CR"},
        {"话题1第3题，说法正确吗？\t正确\t错误\t\t\tA" + why, "same question as"},
    };
    for (const auto& c : cases) {
        writeTopic(1, c.line);
        const tools::Bank bank = tools::readBank(dir.string(), false);
        ASSERT_FALSE(bank.problems.empty()) << c.line;
        const auto& p = bank.problems.front();
        EXPECT_EQ(p.file, (dir / "topic01.txt").string());
        EXPECT_NE(p.message.find(c.message), std::string::npos) << c.line << " -> " << p.message;
        const bool laterLine = c.message == std::string("same question as") || c.message == std::string("explanation: same as");
        EXPECT_EQ(p.line, laterLine ? 5 : 2) << c.line;
    }
}

TEST_F(BankDir, CountsPerTopicAndForTheWholeBank)
{
    writeTopic(1, goodChoice);
    writeTopic(3, goodTrueFalse);
    tools::Bank bank = tools::readBank(dir.string(), false);
    EXPECT_TRUE(bank.problems.empty());
    ASSERT_EQ(bank.records.size(), 198u);
    // Stored form: prefixes on options and answer, none on the question.
    EXPECT_EQ(toUtf8(bank.records[0][Field::Question]), "篮球比赛中三秒违例指的是什么（　）。");
    EXPECT_EQ(toUtf8(bank.records[0][Field::OpinionC]), "C.丙");
    EXPECT_EQ(toUtf8(bank.records[0][Field::Key]), "答案：C");
    EXPECT_EQ(bank.records[99][Field::OpinionC], "C.");
    EXPECT_EQ(bank.records[99][Field::OpinionD], "D.");

    // The finished bank must hold all 24 topics.
    EXPECT_FALSE(tools::readBank(dir.string(), true).problems.empty());

    writeTopic(2, "足球越位的判罚（　）。\t甲\t乙\t丙\t丁\tB" + why, 98);
    bank = tools::readBank(dir.string(), false);
    ASSERT_EQ(bank.problems.size(), 1u);
    EXPECT_NE(bank.problems[0].message.find("holds 98 questions"), std::string::npos);

    fs::remove(dir / "topic02.txt");
    writeTopic(25, goodChoice);
    EXPECT_FALSE(tools::readBank(dir.string(), false).problems.empty());

    // A directory that is not there is a problem to report, not a crash.
    bank = tools::readBank((dir / "missing").string(), false);
    ASSERT_EQ(bank.problems.size(), 1u);
    EXPECT_EQ(bank.problems[0].message, "no topic files");
}

TEST_F(BankDir, RebuildKeepsUserQuestionsAndInstallNeverOverwrites)
{
    writeTopic(1, goodChoice);
    const std::string storePath = (dir / "Database.edb").string();
    auto run = [&](const char* command) {
        const std::string line = std::string(QV_BANKBUILD) + " " + command + " '" + dir.string() + "' '" + storePath
            + "' > /dev/null";
        return std::system(line.c_str());
    };
    ASSERT_EQ(run("install --partial"), 0);
    {
        QuestionStore s;
        ASSERT_TRUE(s.open(storePath, storePassword()));
        ASSERT_EQ(s.recordCount(), 99);
        QuestionRecord mine;
        mine[Field::Question] = std::string(ExtensionMarker) + toGb18030("我的题");
        ASSERT_TRUE(s.appendRecords({mine}, {toGb18030("我的解析")}));
    }
    ASSERT_EQ(run("install --partial"), 0); // a store is there: left alone
    writeTopic(1, goodTrueFalse);
    writeTopic(2, goodChoice);
    ASSERT_EQ(run("rebuild --partial"), 0);

    QuestionStore s;
    ASSERT_TRUE(s.open(storePath, storePassword()));
    ASSERT_EQ(s.recordCount(), 199);
    s.goTo(1);
    EXPECT_EQ(toUtf8(s.readField(Field::Question)), "排球比赛每局25分（　）。");
    EXPECT_EQ(toUtf8(s.readExplanation()), "前四局先得二十五分且领先两分者胜一局");
    s.goTo(199);
    EXPECT_EQ(toUtf8(s.readField(Field::Question)), "【扩展题目】我的题");
    EXPECT_EQ(toUtf8(s.readExplanation()), "我的解析");
}

TEST_F(BankDir, StoreThatCannotBeWrittenKeepsTheOldOne)
{
    writeTopic(1, goodChoice);
    const std::string storePath = (dir / "Database.edb").string();
    ASSERT_TRUE(testing_stores::makeStore(storePath, {testing_stores::record("旧题")}));
    std::ifstream original(storePath, std::ios::binary);
    const std::string before{std::istreambuf_iterator<char>(original), {}};
    // The new store is written beside the old one first; make that impossible.
    fs::create_directories(storePath + ".new/in-the-way");

    const std::string line = std::string(QV_BANKBUILD) + " rebuild '" + dir.string() + "' '" + storePath
        + "' > /dev/null 2>&1";
    EXPECT_NE(std::system(line.c_str()), 0);
    std::ifstream after(storePath, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), before);
}

TEST(ShippedBank, SourceIsValidAndTheStoreHoldsItInOrder)
{
    const tools::Bank bank = tools::readBank(QV_DATA_DIR, true);
    for (const auto& p : bank.problems)
        ADD_FAILURE() << p.file << ":" << p.line << ": " << p.message;
    EXPECT_EQ(bank.records.size(), static_cast<std::size_t>(BuiltInQuestionCount));
    QuestionStore s;
    ASSERT_TRUE(s.open(QV_SHIPPED_STORE, "531640872")) << "the shipped store opens with the default key";
    const char* stale = "; after changing data/, run: cmake --build build --target rebuild-bank";
    ASSERT_GE(s.recordCount(), static_cast<int>(bank.records.size())) << stale;
    s.goFirst();
    for (std::size_t i = 0; i < bank.records.size(); ++i) {
        for (int f = 0; f < FieldCount; ++f)
            ASSERT_EQ(s.readField(static_cast<Field>(f)), bank.records[i].fields[f]) << "record " << s.recordNumber() << stale;
        // Every built-in question carries its own explanation.
        ASSERT_EQ(s.readExplanation(), bank.explanations[i]) << "record " << s.recordNumber() << stale;
        ASSERT_FALSE(s.readExplanation().empty());
        s.skip();
    }
    // Anything after the built-in questions is a user's own.
    for (; !s.atEnd(); s.skip())
        EXPECT_NE(s.readField(Field::Question).find(ExtensionMarker), std::string::npos) << stale;
}
