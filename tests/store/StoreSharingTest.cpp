// Two connections on one store file, as two copies of the program or the
// sqlite shell beside it would have: a change never lands on a record other
// than the one read, and a busy file is waited for, then reported.
#include "TestDir.h"
#include "TestStores.h"

#include "store/QuestionStore.h"
#include "base/Sqlite.h"
#include "store/TextCodec.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace store;
using base::Database;
using base::Statement;
using testing_stores::record;

namespace {

std::string userQuestion(const std::string& text) { return std::string(ExtensionMarker) + toGb18030(text); }

class SharedStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = testing_stores::freshTestDir("shared");
        path = (dir / "Database.edb").string();
        // Two built-in records, then user records 3 and 4.
        auto records = testing_stores::builtIn(2);
        records.push_back(record("【扩展题目】甲题"));
        records.push_back(record("【扩展题目】乙题"));
        ASSERT_TRUE(testing_stores::makeStore(path, records));
        ASSERT_TRUE(a.open(path, storePassword()));
        ASSERT_TRUE(b.open(path, storePassword()));
    }
    void TearDown() override { fs::remove_all(dir); }

    std::vector<std::string> questionsOnDisk() { return testing_stores::questionsIn(path); }

    static std::string questionAt(QuestionStore& s, int number)
    {
        s.goTo(number);
        return toUtf8(s.readField(Field::Question));
    }

    fs::path dir;
    std::string path;
    QuestionStore a;
    QuestionStore b;
};

} // namespace

// The fault as it was met: A deletes record 4 and adds a question, which the
// file gives the freed rowid; B, still listing the deleted question, deletes
// it and must not take A's new one with it.
TEST_F(SharedStore, DeletingAStaleRecordNeverRemovesItsSuccessor)
{
    a.goTo(4);
    ASSERT_TRUE(a.markDeleted() && a.purgeDeleted());
    ASSERT_TRUE(a.appendBlank());
    ASSERT_TRUE(a.writeField(Field::Question, userQuestion("A的新题")));

    const auto revision = b.revision();
    b.goTo(4);
    ASSERT_EQ(toUtf8(b.readField(Field::Question)), "【扩展题目】乙题"); // what B shows
    ASSERT_TRUE(b.markDeleted());
    EXPECT_FALSE(b.purgeDeleted());
    EXPECT_EQ(b.lastFailure(), WriteFailure::Conflict);

    const std::vector<std::string> expected{"内置题目1", "内置题目2", "【扩展题目】甲题", "【扩展题目】A的新题"};
    EXPECT_EQ(questionsOnDisk(), expected);
    // B now holds the store as it is, and its callers can tell.
    EXPECT_GT(b.revision(), revision);
    ASSERT_EQ(b.recordCount(), 4);
    EXPECT_EQ(questionAt(b, 4), "【扩展题目】A的新题");
    // Deleting what B now shows works.
    b.goTo(4);
    EXPECT_TRUE(b.markDeleted() && b.purgeDeleted());
    EXPECT_EQ(b.lastFailure(), WriteFailure::None);
    EXPECT_EQ(questionsOnDisk().size(), 3u);
}

TEST_F(SharedStore, ASecondEditOfTheSameRecordIsRefused)
{
    a.goTo(3);
    b.goTo(3);
    ASSERT_TRUE(a.writeField(Field::Question, userQuestion("A改的")));

    EXPECT_FALSE(b.writeField(Field::Question, userQuestion("B改的")));
    EXPECT_EQ(b.lastFailure(), WriteFailure::Conflict);
    // A further write on the lost cursor is refused the same way.
    EXPECT_FALSE(b.writeField(Field::OpinionA, "A.x"));
    EXPECT_EQ(b.lastFailure(), WriteFailure::Conflict);
    EXPECT_EQ(questionsOnDisk()[2], "【扩展题目】A改的");
    EXPECT_EQ(questionAt(b, 3), "【扩展题目】A改的");

    // Grouped, as the edit window writes: refused before anything lands.
    a.goTo(3);
    b.goTo(3);
    ASSERT_TRUE(a.writeField(Field::OpinionB, toGb18030("B.甲")));
    ASSERT_TRUE(b.beginChanges());
    EXPECT_FALSE(b.writeField(Field::Question, userQuestion("B又改的")));
    EXPECT_EQ(b.lastFailure(), WriteFailure::Conflict);
    b.rollbackChanges();
    EXPECT_EQ(questionsOnDisk()[2], "【扩展题目】A改的");
}

// Changes elsewhere that leave the target alone do not stop a write, and the
// write follows its record by identity, not by its number.
TEST_F(SharedStore, ChangesToOtherRecordsAreFollowed)
{
    b.goTo(4); // 乙题
    a.goTo(3);
    ASSERT_TRUE(a.markDeleted() && a.purgeDeleted()); // 乙题 is now number 3
    ASSERT_TRUE(a.appendBlank());
    ASSERT_TRUE(a.writeField(Field::Question, userQuestion("丙题")));

    ASSERT_TRUE(b.writeField(Field::Key, std::string(AnswerPrefix) + "B"));
    EXPECT_EQ(b.recordCount(), 4);
    EXPECT_EQ(b.recordNumber(), 3);
    EXPECT_EQ(toUtf8(b.readField(Field::Question)), "【扩展题目】乙题");

    QuestionStore fresh;
    ASSERT_TRUE(fresh.open(path, storePassword()));
    fresh.goTo(3);
    EXPECT_EQ(toUtf8(fresh.readField(Field::Question)), "【扩展题目】乙题");
    EXPECT_EQ(toUtf8(fresh.readField(Field::Key)), "答案：B");
    EXPECT_EQ(questionAt(fresh, 4), "【扩展题目】丙题");

    // An added question goes after everything the other copy added.
    ASSERT_TRUE(a.appendBlank());
    ASSERT_TRUE(a.writeField(Field::Question, userQuestion("A的第二题")));
    ASSERT_TRUE(b.beginChanges());
    ASSERT_TRUE(b.appendBlank());
    ASSERT_TRUE(b.writeField(Field::Question, userQuestion("B的题")));
    ASSERT_TRUE(b.commitChanges());
    EXPECT_EQ(b.recordNumber(), 6);
    const auto onDisk = questionsOnDisk();
    ASSERT_EQ(onDisk.size(), 6u);
    EXPECT_EQ(onDisk[4], "【扩展题目】A的第二题");
    EXPECT_EQ(onDisk[5], "【扩展题目】B的题");
}

TEST_F(SharedStore, ABusyFileIsWaitedForThenReported)
{
    // Held for a moment: the write waits and lands.
    {
        Database holder;
        ASSERT_TRUE(holder.open(path, storePassword()));
        ASSERT_TRUE(holder.exec("BEGIN EXCLUSIVE"));
        auto release = std::async(std::launch::async, [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return holder.exec("COMMIT");
        });
        b.goTo(3);
        EXPECT_TRUE(b.writeField(Field::OpinionA, toGb18030("A.等到了")));
        EXPECT_TRUE(release.get());
    }
    // Held past the timeout: refused as busy, nothing changed in memory.
    Database holder;
    ASSERT_TRUE(holder.open(path, storePassword()));
    ASSERT_TRUE(holder.exec("BEGIN EXCLUSIVE"));
    b.goTo(3);
    EXPECT_FALSE(b.writeField(Field::OpinionA, toGb18030("A.等不到")));
    EXPECT_EQ(b.lastFailure(), WriteFailure::Busy);
    EXPECT_EQ(toUtf8(b.readField(Field::OpinionA)), "A.等到了");
    EXPECT_FALSE(b.appendBlank());
    EXPECT_EQ(b.lastFailure(), WriteFailure::Busy);
    EXPECT_FALSE(b.beginChanges());
    EXPECT_EQ(b.lastFailure(), WriteFailure::Busy);
    EXPECT_EQ(b.recordCount(), 4);
    ASSERT_TRUE(holder.exec("COMMIT"));
}

// Readers beside the program (a backup, the sqlite shell) are never locked out.
TEST_F(SharedStore, AnOpenStoreLeavesTheFileReadable)
{
    a.goTo(3);
    ASSERT_TRUE(a.writeField(Field::OpinionA, toGb18030("A.改")));
    Database reader;
    ASSERT_TRUE(reader.open(path, storePassword()));
    Statement count(reader, "SELECT count(*) FROM Questions");
    ASSERT_TRUE(count.step());
    EXPECT_EQ(count.columnInt(0), 4);
}
