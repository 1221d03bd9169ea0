// Explanations live beside the questions and stay with the question they
// were written for, whatever happens to the records around it.
#include "TestDir.h"
#include "TestStores.h"

#include "store/QuestionStore.h"
#include "base/Sqlite.h"
#include "store/StoreKey.h"
#include "store/TextCodec.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace store;
using base::Database;
using testing_stores::record;

namespace {

class Explanations : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = testing_stores::freshTestDir("explain");
        path = (dir / "Database.edb").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // What a fresh connection reads for record `number`.
    std::string explanationOnDisk(int number)
    {
        QuestionStore fresh;
        if (!fresh.open(path, storePassword()))
            return "(does not open)";
        fresh.goTo(number);
        return toUtf8(fresh.readExplanation());
    }

    fs::path dir;
    std::string path;
};

} // namespace

TEST_F(Explanations, FollowTheirQuestionThroughEditsAndDeletions)
{
    ASSERT_TRUE(tools::writeStore(path, {record("一"), record("二"), record("三")}, storePassword(),
                                  {toGb18030("一的解析"), "", toGb18030("三的解析")}));
    QuestionStore s;
    ASSERT_TRUE(s.open(path, storePassword()));
    s.goTo(2);
    EXPECT_EQ(s.readExplanation(), ""); // none written: none shown
    EXPECT_EQ(explanationOnDisk(3), "三的解析");

    // Editing the question keeps its explanation.
    s.goTo(3);
    ASSERT_TRUE(s.writeField(Field::Question, toGb18030("三改")));
    EXPECT_EQ(toUtf8(s.readExplanation()), "三的解析");
    EXPECT_EQ(explanationOnDisk(3), "三的解析");

    // Deleting it deletes the explanation; a question appended in its place
    // (SQLite may give it the same rowid) starts without one.
    ASSERT_TRUE(s.markDeleted());
    ASSERT_TRUE(s.purgeDeleted());
    ASSERT_TRUE(s.appendRecords({record("三改")}));
    EXPECT_EQ(s.readExplanation(), "");
    EXPECT_EQ(explanationOnDisk(3), "");
    EXPECT_EQ(explanationOnDisk(1), "一的解析");
}

TEST_F(Explanations, AnotherProgramsChangeNeverPairsAQuestionWithAStrangersExplanation)
{
    ASSERT_TRUE(tools::writeStore(path, {record("一"), record("二")}, storePassword(),
                                  {toGb18030("一的解析"), toGb18030("二的解析")}));
    {
        // Another program replaces record 2 without knowing of explanations.
        Database db;
        ASSERT_TRUE(db.open(path, storePassword()));
        ASSERT_TRUE(db.exec("DELETE FROM Questions WHERE rowid = 2"));
        ASSERT_TRUE(db.exec("INSERT INTO Questions (rowid, Question) VALUES (2, 'other')"));
    }
    EXPECT_EQ(explanationOnDisk(1), "一的解析");
    EXPECT_EQ(explanationOnDisk(2), "");
}

TEST_F(Explanations, AStoreFromBeforeExplanationsOpensAndTakesImportedOnes)
{
    {
        Database db;
        ASSERT_TRUE(db.open(path, storePassword(), Database::Mode::Create));
        ASSERT_TRUE(db.exec("CREATE TABLE Questions (Question TEXT NOT NULL DEFAULT '', OpinionA TEXT NOT NULL "
                            "DEFAULT '', OpinionB TEXT NOT NULL DEFAULT '', OpinionC TEXT NOT NULL DEFAULT '', "
                            "OpinionD TEXT NOT NULL DEFAULT '', Key TEXT NOT NULL DEFAULT '')"));
        ASSERT_TRUE(db.exec("INSERT INTO Questions (Question) VALUES ('old')"));
    }
    QuestionStore s;
    ASSERT_TRUE(s.open(path, storePassword()));
    s.goTo(1);
    EXPECT_EQ(s.readExplanation(), "");
    ASSERT_TRUE(s.markDeleted());
    ASSERT_TRUE(s.purgeDeleted()); // no table to clean: still a deletion that lands
    ASSERT_TRUE(s.appendRecords({record("新题")}, {toGb18030("新题的解析")}));
    EXPECT_EQ(explanationOnDisk(1), "新题的解析");
}
