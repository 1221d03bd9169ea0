#include "TestDir.h"
#include "TestStores.h"
#include "Unwritable.h"

#include "store/QuestionStore.h"
#include "base/Sqlite.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace store;
using base::Database;
using base::Statement;
using testing_stores::makeStore;
using testing_stores::record;

using testing_stores::fileBytes;

namespace {


class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = testing_stores::freshTestDir("store");
        path = (dir / "Database.edb").string();
    }
    void TearDown() override
    {
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }

    // Opens a store holding the given question texts.
    void openWith(std::initializer_list<const char*> questions)
    {
        std::vector<QuestionRecord> records;
        for (const char* q : questions)
            records.push_back(record(q));
        ASSERT_TRUE(makeStore(path, records));
        ASSERT_TRUE(s.open(path, storePassword()));
    }

    std::vector<std::string> questionsOnDisk() { return testing_stores::questionsIn(path); }

    fs::path dir;
    std::string path;
    QuestionStore s;
};

} // namespace

TEST_F(StoreTest, EmptyStore)
{
    openWith({});
    EXPECT_EQ(s.recordCount(), 0);
    s.goFirst();
    EXPECT_TRUE(s.atEnd());
    EXPECT_EQ(s.readField("Question"), "");
    s.skip();
    EXPECT_TRUE(s.atEnd());
    EXPECT_EQ(s.recordNumber(), 1);
}

TEST_F(StoreTest, CursorWalksToTheEndAndStaysThere)
{
    openWith({"一", "二"});
    s.goFirst();
    EXPECT_EQ(s.recordNumber(), 1);
    EXPECT_EQ(toUtf8(s.readField("Question")), "一");
    s.skip();
    EXPECT_EQ(s.recordNumber(), 2);
    s.skip();
    EXPECT_EQ(s.recordNumber(), 3); // the end position: recordCount() + 1
    s.skip();
    s.skip();
    EXPECT_TRUE(s.atEnd());
    EXPECT_EQ(s.recordNumber(), 3);
    EXPECT_EQ(s.readField("Question"), "");
    EXPECT_EQ(s.readField("Key"), "");
}

TEST_F(StoreTest, FieldNamesIgnoreAsciiCase)
{
    openWith({"一"});
    s.goTo(1);
    EXPECT_EQ(s.readField("key"), s.readField("Key"));
    EXPECT_EQ(s.readField("KEY"), std::string(AnswerPrefix) + "A");
    EXPECT_EQ(s.readField("opinionc"), "C." + toGb18030("丙"));
    EXPECT_TRUE(s.writeField("qUESTION", "x"));
    EXPECT_EQ(s.readField("Question"), "x");
    // Unknown names read empty and write nothing; they never reach SQL.
    EXPECT_EQ(s.readField("Keys"), "");
    EXPECT_FALSE(s.writeField("Key = 'x' --", "y"));
    EXPECT_EQ(questionsOnDisk(), (std::vector<std::string>{"x"}));
}

TEST_F(StoreTest, AppendBlankAndWritesPersist)
{
    openWith({"一", "二"});
    ASSERT_TRUE(s.appendBlank());
    EXPECT_EQ(s.recordCount(), 3);
    EXPECT_EQ(s.recordNumber(), 3);
    for (const char* name : FieldNames)
        EXPECT_EQ(s.readField(name), "");
    EXPECT_TRUE(s.writeField("Question", std::string(ExtensionMarker) + toGb18030("新题😀")));
    EXPECT_TRUE(s.writeField("OpinionC", "C."));

    QuestionStore reopened;
    ASSERT_TRUE(reopened.open(path, storePassword()));
    ASSERT_EQ(reopened.recordCount(), 3);
    reopened.goTo(3);
    EXPECT_EQ(toUtf8(reopened.readField("Question")), "【扩展题目】新题😀");
    EXPECT_EQ(reopened.readField("OpinionC"), "C.");
    EXPECT_EQ(reopened.readField("OpinionD"), "");
}

TEST_F(StoreTest, PurgeRenumbersTheRecordsBehind)
{
    openWith({"一", "二", "三", "四", "五"});
    s.goTo(3);
    EXPECT_TRUE(s.markDeleted());
    EXPECT_TRUE(s.purgeDeleted());
    EXPECT_EQ(s.recordCount(), 4);
    const std::vector<std::string> expected{"一", "二", "四", "五"};
    for (int n = 1; n <= 4; ++n) {
        s.goTo(n);
        EXPECT_EQ(toUtf8(s.readField("Question")), expected[n - 1]);
    }
    EXPECT_EQ(questionsOnDisk(), expected);
}

TEST_F(StoreTest, GoToOutsideTheStoreChangesNoRecord)
{
    openWith({"一", "二"});
    for (int outside : {0, -1, 3, 1000}) {
        s.goTo(outside);
        EXPECT_TRUE(s.atEnd()) << outside;
        EXPECT_EQ(s.readField("Question"), "");
        EXPECT_FALSE(s.writeField("Question", "x"));
        EXPECT_FALSE(s.markDeleted());
        s.purgeDeleted();
    }
    EXPECT_EQ(questionsOnDisk(), (std::vector<std::string>{"一", "二"}));
}

TEST_F(StoreTest, GroupedChangesLandTogetherOrNotAtAll)
{
    openWith({"一"});
    ASSERT_TRUE(s.beginChanges());
    ASSERT_TRUE(s.appendBlank());
    EXPECT_FALSE(s.beginChanges()); // no group inside a group: the first one goes on
    ASSERT_TRUE(s.writeField("Question", "half"));
    const auto revision = s.revision();
    s.rollbackChanges();
    EXPECT_EQ(s.recordCount(), 1);
    EXPECT_EQ(questionsOnDisk(), (std::vector<std::string>{"一"}));
    EXPECT_EQ(s.revision(), revision); // nothing landed

    ASSERT_TRUE(s.beginChanges());
    ASSERT_TRUE(s.appendBlank());
    ASSERT_TRUE(s.writeField("Question", "whole"));
    ASSERT_TRUE(s.commitChanges());
    EXPECT_EQ(questionsOnDisk(), (std::vector<std::string>{"一", "whole"}));
    EXPECT_GT(s.revision(), revision);
}

TEST_F(StoreTest, CommitThatFailsRollsBackByItself)
{
    openWith({"一"});
    ASSERT_TRUE(s.beginChanges());
    ASSERT_TRUE(s.appendBlank());
    ASSERT_TRUE(s.writeField("Question", "half"));
    {
        // A reader in the middle of a query keeps the commit out.
        Database reader;
        ASSERT_TRUE(reader.open(path, storePassword()));
        Statement select(reader, "SELECT Question FROM Questions");
        ASSERT_TRUE(select.step());
        EXPECT_FALSE(s.commitChanges());
    }
    EXPECT_EQ(s.recordCount(), 1);
    s.goTo(1);
    EXPECT_EQ(toUtf8(s.readField("Question")), "一");
    // Neither the group nor its transaction is left open.
    EXPECT_FALSE(s.commitChanges());
    EXPECT_TRUE(s.writeField("Question", "next"));
    EXPECT_EQ(questionsOnDisk(), (std::vector<std::string>{"next"}));
}

TEST_F(StoreTest, RefusedWriteLeavesTheFileWritable)
{
    ASSERT_TRUE(makeStore(path, {record("一")}));
    {
        Database other;
        ASSERT_TRUE(other.open(path, storePassword()));
        ASSERT_TRUE(other.exec("CREATE TRIGGER refuse BEFORE UPDATE OF OpinionB ON Questions "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    ASSERT_TRUE(s.open(path, storePassword()));
    s.goTo(1);
    EXPECT_FALSE(s.writeField("OpinionB", "B.x"));
    EXPECT_EQ(s.readField("OpinionB"), "B." + toGb18030("乙"));
    // Later writes land, on this connection and on any other.
    EXPECT_TRUE(s.writeField("Question", "this"));
    QuestionStore other;
    ASSERT_TRUE(other.open(path, storePassword()));
    other.goTo(1);
    EXPECT_TRUE(other.writeField("OpinionA", "A.other"));
    EXPECT_EQ(questionsOnDisk(), (std::vector<std::string>{"this"}));
}

TEST_F(StoreTest, WriteToARecordAnotherCopyDeletedIsRefused)
{
    openWith({"一", "二"});
    QuestionStore other;
    ASSERT_TRUE(other.open(path, storePassword()));
    other.goTo(1);
    ASSERT_TRUE(other.markDeleted() && other.purgeDeleted());
    s.goTo(1);
    EXPECT_FALSE(s.writeField("Question", "lost"));
    EXPECT_EQ(questionsOnDisk(), (std::vector<std::string>{"二"}));
}

TEST_F(StoreTest, DeletionThatFailsLeavesNoMarkBehind)
{
    openWith({"一", "二", "三"});
    {
        Database holder; // another program holding the file
        ASSERT_TRUE(holder.open(path, storePassword()) && holder.exec("BEGIN EXCLUSIVE"));
        s.goTo(1);
        ASSERT_TRUE(s.markDeleted());
        EXPECT_FALSE(s.purgeDeleted());
    }
    EXPECT_EQ(s.recordCount(), 3);
    s.goTo(2);
    ASSERT_TRUE(s.markDeleted());
    ASSERT_TRUE(s.purgeDeleted());
    EXPECT_EQ(questionsOnDisk(), (std::vector<std::string>{"一", "三"}));
}

TEST_F(StoreTest, ReadOnlyFileRefusesChangesAndMemoryStaysTrue)
{
    openWith({"一"});
    s = QuestionStore();
    Unwritable locked(path);
    if (!locked.active())
        GTEST_SKIP() << "cannot make the store file unwritable here";
    ASSERT_TRUE(s.open(path, storePassword()));
    s.goTo(1);
    EXPECT_FALSE(s.writeField("Question", "x"));
    EXPECT_FALSE(s.appendBlank());
    EXPECT_EQ(s.recordCount(), 1);
    EXPECT_EQ(toUtf8(s.readField("Question")), "一");
}

TEST_F(StoreTest, ChangeSurvivesAKillRightAfterIt)
{
    openWith({"一"});
    s = QuestionStore();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QuestionStore store;
        if (store.open(path, storePassword()) && store.appendBlank() && store.writeField("Question", "killed"))
            ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child did not get to its write";
    EXPECT_EQ(questionsOnDisk(), (std::vector<std::string>{"一", "killed"}));
}

TEST_F(StoreTest, FailedOpensLeaveAClosedStoreAndTheFileUntouched)
{
    // Missing file: nothing is created.
    EXPECT_FALSE(s.open(path, storePassword()));
    EXPECT_FALSE(fs::exists(path));
    // A folder in its place.
    fs::create_directory(path);
    EXPECT_FALSE(s.open(path, storePassword()));
    EXPECT_TRUE(fs::is_empty(path));
    fs::remove(path);

    ASSERT_TRUE(makeStore(path, {record("一")}));
    const std::string original = fileBytes(path);
    EXPECT_FALSE(s.open(path, "wrong key"));

    const std::string damagedPath = (dir / "damaged.edb").string();
    std::string damaged = original;
    for (std::size_t i = 0; i < damaged.size(); i += 7)
        damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
    std::ofstream(damagedPath, std::ios::binary) << damaged;
    EXPECT_FALSE(s.open(damagedPath, storePassword()));

    // A closed store answers everything harmlessly.
    EXPECT_EQ(s.recordCount(), 0);
    s.goFirst();
    s.goTo(1);
    EXPECT_EQ(s.readField("Question"), "");
    EXPECT_FALSE(s.appendBlank());
    EXPECT_FALSE(s.writeField("Question", "x"));
    EXPECT_FALSE(s.markDeleted());
    EXPECT_FALSE(s.purgeDeleted());
    EXPECT_EQ(fileBytes(path), original);
    EXPECT_EQ(fileBytes(damagedPath), damaged);
}

namespace {

// Every file under `dir` with its bytes, to show that nothing was created
// or changed.
std::map<std::string, std::string> snapshot(const fs::path& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        files[entry.path().string()] = entry.is_regular_file() ? fileBytes(entry.path()) : "<folder>";
    return files;
}

} // namespace

TEST_F(StoreTest, OpenTellsWhyItFailed)
{
    ASSERT_TRUE(makeStore(path, {record("一"), record("二")}));
    const std::string good = fileBytes(path);
    fs::remove(path);
    const auto write = [](const std::string& to, const std::string& bytes) {
        std::ofstream(to, std::ios::binary | std::ios::trunc) << bytes;
    };
    struct Case {
        const char* name;
        std::function<std::string()> prepare; // returns the path to open
        std::string key;
        OpenFailure expected;
    };
    const std::string key = storePassword();
    const Case cases[] = {
        {"missing file", [&] { return path; }, key, OpenFailure::FileMissing},
        {"missing folder", [&] { return (dir / "gone" / "Database.edb").string(); }, key, OpenFailure::FolderMissing},
        {"zero-byte file", [&] { write(path, ""); return path; }, key, OpenFailure::NotAStore},
        {"truncated", [&] { write(path, good.substr(0, good.size() / 2)); return path; }, key, OpenFailure::NotAStore},
        {"overwritten bytes",
         [&] {
             std::string bytes = good;
             for (std::size_t i = 0; i < 100; ++i)
                 bytes[i] = 'x';
             write(path, bytes);
             return path;
         },
         key, OpenFailure::NotAStore},
        {"folder in its place", [&] { fs::create_directory(path); return path; }, key, OpenFailure::NotAFile},
        {"wrong key", [&] { write(path, good); return path; }, "not the key", OpenFailure::NotAStore},
        {"sound store", [&] { write(path, good); return path; }, key, OpenFailure::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(path);
        const std::string target = c.prepare();
        const auto before = snapshot(dir);
        QuestionStore fresh;
        EXPECT_EQ(fresh.open(target, c.key), c.expected == OpenFailure::None);
        EXPECT_EQ(fresh.openFailure(), c.expected);
        EXPECT_EQ(snapshot(dir), before);
    }

    // Permissions only bind a user other than root.
    write(path, good);
    fs::permissions(path, fs::perms::none, fs::perm_options::replace);
    if (::geteuid() != 0) {
        QuestionStore fresh;
        EXPECT_FALSE(fresh.open(path, key));
        EXPECT_EQ(fresh.openFailure(), OpenFailure::NotReadable);
    }
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
}

TEST_F(StoreTest, FileIsEncryptedAndTheSqlcipherShellReadsIt)
{
    openWith({"篮球三秒"});
    s.goTo(1);
    ASSERT_TRUE(s.writeField("OpinionC", "C."));
    EXPECT_NE(fileBytes(path).rfind("SQLite format 3", 0), 0u) << "store written in the clear";
    EXPECT_EQ(fileBytes(path).find(toGb18030("篮球三秒")), std::string::npos);

    if (std::system("command -v sqlcipher >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "sqlcipher shell not installed";
    const std::string out = (dir / "shell.txt").string();
    const std::string command = "printf \"PRAGMA key='" + storePassword()
        + "';\\nSELECT hex(Question), hex(OpinionC), hex(Key) FROM Questions;\\n\" | sqlcipher '" + path + "' > '" + out
        + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto hex = [](const std::string& bytes) {
        std::string h;
        char buf[3];
        for (unsigned char c : bytes) {
            std::snprintf(buf, sizeof buf, "%02X", c);
            h += buf;
        }
        return h;
    };
    const std::string expected = hex(toGb18030("篮球三秒")) + "|" + hex("C.") + "|" + hex(std::string(AnswerPrefix) + "A");
    EXPECT_NE(fileBytes(out).find(expected), std::string::npos) << fileBytes(out);
}
