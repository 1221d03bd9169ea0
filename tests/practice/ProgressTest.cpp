#include "ProgressFiles.h"
#include "Unwritable.h"

#include "practice/PracticeData.h"
#include "practice/Progress.h"
#include "practice/Statistics.h"
#include "store/QuestionStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace practice;
using testing_stores::record;

using namespace progress_files;

TEST(ProgressFile, PersistsAcrossReopeningAsPlainVersionedSqlite)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sub/progress.sqlite"));
    const Question a = question("甲题"), b = question("乙题", 2);
    {
        Progress p;
        const auto opened = p.open(dirOf(dir) + "/sub", T0);
        EXPECT_TRUE(opened.saving);
        EXPECT_TRUE(opened.damagedAside.empty());
        ASSERT_EQ(p.recordAnswer(a, false, T0, SessionMode::Practice)->event, ReviewEvent::Added);
        p.recordAnswer(b, true, T0, SessionMode::Exam);
        p.recordAnswer(b, false, T0 + 5, SessionMode::Practice);
    }
    EXPECT_EQ(fileStart(file, 16), QByteArray("SQLite format 3\0", 16)) << "plain SQLite, no key";
    EXPECT_EQ(userVersion(file), ProgressSchemaVersion);

    Progress p;
    ASSERT_TRUE(p.open(dirOf(dir) + "/sub", T0).saving);
    EXPECT_EQ(p.answerCount(), 3);
    const Book book = p.book();
    ASSERT_EQ(book.size(), 2u);
    EXPECT_EQ(book.at(a.id), (BookEntry{1, T0 + SecondsPerDay}));
    auto tallies = p.tallies();
    ASSERT_EQ(tallies.size(), 2u);
    const auto tallyOfB = std::find_if(tallies.begin(), tallies.end(), [&](const auto& t) { return t.id == b.id; });
    ASSERT_NE(tallyOfB, tallies.end());
    EXPECT_EQ(std::pair(tallyOfB->answered, tallyOfB->correct), std::pair(2, 1));
    // Right at the due review: one step on, kept after reopening.
    EXPECT_EQ(p.recordAnswer(a, true, T0 + SecondsPerDay, SessionMode::Practice)->event, ReviewEvent::Advanced);
    EXPECT_EQ(p.book().at(a.id).step, 2);
}

TEST(ProgressFile, FavouritesResumePointsAndRemovalsPersist)
{
    QTemporaryDir dir;
    const Question a = question("甲题"), b = question("乙题", 2), c = question("丙题", 3);
    {
        Progress p;
        ASSERT_TRUE(p.open(dirOf(dir), T0).saving);
        EXPECT_TRUE(p.setFavourite(a.id, true, T0));
        EXPECT_TRUE(p.setFavourite(b.id, true, T0));
        EXPECT_TRUE(p.setFavourite(b.id, true, T0)) << "twice is once";
        EXPECT_TRUE(p.setFavourite(a.id, false, T0));
        const ResumeUpdate first{"topic:1", {0, a.id}}, second{"topic:1", {1, b.id}}, other{"all", {6, c.id}};
        p.recordAnswer(a, false, T0, SessionMode::Practice, &first);
        p.recordAnswer(b, false, T0, SessionMode::Practice, &second);
        p.recordAnswer(c, true, T0, SessionMode::Practice, &other);
        EXPECT_EQ(p.book().size(), 2u);
        EXPECT_TRUE(p.removeFromBook(a.id));
    }
    Progress p;
    ASSERT_TRUE(p.open(dirOf(dir), T0).saving);
    EXPECT_EQ(p.favourites(), (Favourites{b.id}));
    EXPECT_TRUE(p.isFavourite(b.id));
    EXPECT_FALSE(p.isFavourite(a.id));
    EXPECT_EQ(p.resumePoint("topic:1"), (ResumePoint{1, b.id}));
    EXPECT_EQ(p.resumePoint("all"), (ResumePoint{6, c.id}));
    EXPECT_FALSE(p.resumePoint("topic:2"));
    const Book book = p.book();
    EXPECT_EQ(book.size(), 1u);
    EXPECT_TRUE(book.contains(b.id));
    EXPECT_EQ(p.answerCount(), 3) << "a removal keeps the answers";
}

TEST(ProgressFile, AnswersSinceCountsFromTheGivenTime)
{
    QTemporaryDir dir;
    Progress p;
    ASSERT_TRUE(p.open(dirOf(dir), T0).saving);
    EXPECT_EQ(p.answersSince(0).answered, 0);
    p.recordAnswer(question("一"), true, T0 - 10, SessionMode::Practice);
    p.recordAnswer(question("二", 2), true, T0, SessionMode::Practice);
    p.recordAnswer(question("三", 3), false, T0 + 10, SessionMode::Exam);
    const DayTally since = p.answersSince(T0);
    EXPECT_EQ(since.answered, 2);
    EXPECT_EQ(since.correct, 1);
}

// A file written by the first version of the program: answers, tallies and
// the book, and nothing else.
TEST(ProgressFile, VersionOneFileIsUpgradedInPlaceWithoutLoss)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("progress.sqlite"));
    const Question a = question("甲题"), b = question("乙题", 2);
    const std::string sql = versionOneSql(a.id, b.id) + "PRAGMA user_version = 1;";
    ASSERT_TRUE(makeDatabase(file, sql.c_str()));

    {
        Progress p;
        const auto opened = p.open(dirOf(dir), T0);
        ASSERT_TRUE(opened.saving);
        EXPECT_TRUE(opened.damagedAside.empty());
        EXPECT_EQ(p.answerCount(), 3);
        EXPECT_EQ(p.book().at(a.id), (BookEntry{3, 1'800'000'500}));
        EXPECT_EQ(p.tallies().size(), 2u);
        EXPECT_TRUE(p.setFavourite(b.id, true, T0));
        const ResumeUpdate resume{"all", {4, b.id}};
        EXPECT_TRUE(p.recordAnswer(b, true, T0, SessionMode::Practice, &resume));
    }
    EXPECT_EQ(userVersion(file), ProgressSchemaVersion);
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.damaged-*")}).isEmpty());
    Progress p;
    ASSERT_TRUE(p.open(dirOf(dir), T0).saving);
    EXPECT_EQ(p.answerCount(), 4);
    EXPECT_TRUE(p.isFavourite(b.id));
    EXPECT_EQ(p.resumePoint("all"), (ResumePoint{4, b.id}));
    EXPECT_EQ(p.book().at(a.id).step, 3);
}

TEST(ProgressFile, DamagedFileIsMovedAsideAndAFreshOneStarted)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("progress.sqlite"));
    const QByteArray junk(8192, 'x');
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(junk);
    }
    Progress p;
    const auto opened = p.open(dirOf(dir), T0);
    EXPECT_TRUE(opened.saving);
    const QString aside = file + QStringLiteral(".damaged-") + QDateTime::fromSecsSinceEpoch(T0).toString(QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(QString::fromStdString(opened.damagedAside), aside);
    EXPECT_EQ(fileStart(aside, 8192), junk) << "the damaged file is kept as it was";
    EXPECT_TRUE(p.recordAnswer(question("题"), false, T0, SessionMode::Practice));
    EXPECT_EQ(userVersion(file), ProgressSchemaVersion);

    // A second damaged file the same day does not overwrite the first.
    p.open("/nonexistent-dir-\x01", T0); // let go of the file
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, 'y'));
    }
    Progress again;
    EXPECT_EQ(QString::fromStdString(again.open(dirOf(dir), T0).damagedAside), aside + QStringLiteral("-2"));
    EXPECT_EQ(fileStart(aside, 8192), junk);
}

TEST(ProgressFile, AnEmptyFileStartsAfreshAndTheStudentIsToldOnce)
{
    // A history that lost everything (a full disk, a tool that truncated
    // it) must not pass for a first start.
    QTemporaryDir dataDir;
    QFile(dataDir.filePath(QStringLiteral("progress.sqlite"))).open(QIODevice::WriteOnly);
    store::QuestionStore closed;
    ManualClock clock(T0);
    PracticeData data(closed, clock, dirOf(dataDir));
    EXPECT_TRUE(data.progress().saving());
    EXPECT_EQ(data.takeNotice(), std::optional<std::string>("学习记录为空，已重新开始"));
    EXPECT_FALSE(data.takeNotice());

    // The file it started is no longer empty: the next start says nothing.
    PracticeData later(closed, clock, dirOf(dataDir));
    EXPECT_TRUE(later.progress().saving());
    EXPECT_FALSE(later.takeNotice());
    // Nor does a first start, where there was no file at all.
    QTemporaryDir fresh;
    PracticeData first(closed, clock, dirOf(fresh));
    EXPECT_FALSE(first.takeNotice());
}

TEST(ProgressFile, ForeignTablesWithoutVersionCountAsDamaged)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("progress.sqlite"));
    ASSERT_TRUE(makeDatabase(file, "CREATE TABLE other(x)"));
    Progress p;
    const auto opened = p.open(dirOf(dir), T0);
    EXPECT_TRUE(opened.saving);
    EXPECT_FALSE(opened.damagedAside.empty());
}

TEST(ProgressFile, NewerSchemaIsLeftAloneAndNotWritten)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("progress.sqlite"));
    ASSERT_TRUE(makeDatabase(file, "CREATE TABLE future(x); PRAGMA user_version = 7"));
    const QByteArray before = fileStart(file, 1 << 20);

    Progress p;
    const auto opened = p.open(dirOf(dir), T0);
    EXPECT_FALSE(opened.saving);
    EXPECT_TRUE(opened.damagedAside.empty());
    EXPECT_FALSE(opened.problem.empty());
    EXPECT_TRUE(p.recordAnswer(question("题"), false, T0, SessionMode::Practice)) << "practice still runs";
    EXPECT_EQ(p.book().size(), 1u);
    EXPECT_EQ(fileStart(file, 1 << 20), before);
}

TEST(ProgressFile, UnwritableDirectoryRunsInMemory)
{
    QTemporaryDir dir;
    const std::string locked = dirOf(dir) + "/locked";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(locked)));
    Unwritable guard(locked);
    if (!guard.active())
        GTEST_SKIP() << "no way to make a directory unwritable here";
    Progress p;
    const auto opened = p.open(locked + "/inner", T0);
    EXPECT_FALSE(opened.saving);
    EXPECT_FALSE(opened.problem.empty());
    EXPECT_TRUE(p.recordAnswer(question("题"), false, T0, SessionMode::Practice));
    EXPECT_EQ(p.answerCount(), 1);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(locked + "/inner/progress.sqlite")));
}

TEST(ProgressFile, TwoCopiesOfTheProgramShareTheFile)
{
    QTemporaryDir dir;
    Progress first, second;
    ASSERT_TRUE(first.open(dirOf(dir), T0).saving);
    const auto opened = second.open(dirOf(dir), T0);
    ASSERT_TRUE(opened.saving);
    EXPECT_TRUE(opened.damagedAside.empty());
    EXPECT_TRUE(first.recordAnswer(question("甲"), false, T0, SessionMode::Practice));
    EXPECT_TRUE(second.recordAnswer(question("乙"), false, T0, SessionMode::Practice));
    EXPECT_EQ(first.book().size(), 2u);
}

TEST(ProgressFile, KilledProgramKeepsEveryAnswerItFinished)
{
    QTemporaryDir dir;
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        Progress p;
        p.open(dirOf(dir), T0);
        for (int i = 0; i < 5; ++i) {
            const ResumeUpdate resume{"all", {i, question("题" + std::to_string(i), i + 1).id}};
            p.recordAnswer(question("题" + std::to_string(i), i + 1), i % 2 == 0, T0 + i, SessionMode::Practice, &resume);
        }
        p.setFavourite(question("题3", 4).id, true, T0);
        p.removeFromBook(question("题1", 2).id);
        std::raise(SIGKILL); // no close, no destructor
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    Progress p;
    ASSERT_TRUE(p.open(dirOf(dir), T0).saving);
    EXPECT_EQ(p.answerCount(), 5);
    EXPECT_EQ(p.book().size(), 1u) << "two wrong, one taken out";
    EXPECT_EQ(p.tallies().size(), 5u);
    EXPECT_EQ(p.resumePoint("all"), (ResumePoint{4, question("题4", 5).id}));
    EXPECT_TRUE(p.isFavourite(question("题3", 4).id));
}

TEST(Statistics, CountOnlyQuestionsTheBankHoldsNow)
{
    const Question topic1 = question("一", 1), topic2 = question("二", 100);
    auto edited = record("一");
    edited[store::Field::OpinionA] = "A.改过";
    std::vector<Question> now{*parseQuestion(edited, 1, store::BuiltInQuestionCount), topic2,
                              question("自己的", 2377)};
    const Bank bank(now);
    const std::vector<AnswerTally> tallies{{topic1.id, 5, 5}, {topic2.id, 4, 3}, {now[2].id, 2, 0}};
    const Book book{{topic2.id, BookEntry{1, 0}}, {topic1.id, BookEntry{1, 0}}};
    const Statistics s = computeStatistics(bank, tallies, book);
    ASSERT_EQ(s.topics.size(), 25u);
    EXPECT_EQ(s.topics[0].practised, 0) << "the edited question starts fresh";
    EXPECT_EQ(s.topics[0].questions, 1);
    EXPECT_EQ(s.topics[1].practised, 1);
    EXPECT_DOUBLE_EQ(s.topics[1].accuracy(), 0.75);
    EXPECT_EQ(s.topics[1].inBook, 1);
    EXPECT_EQ(s.topics[24].topic, 0);
    EXPECT_EQ(s.topics[24].answered, 2);
    EXPECT_EQ(s.answered, 6);
    EXPECT_EQ(s.inBook, 1);
    EXPECT_TRUE(computeStatistics(bank, {}, {}).empty());
}

TEST(PracticeData, DueCountAndTheDamagedNoticeOnce)
{
    QTemporaryDir runDir, dataDir;
    const std::string storePath = dirOf(runDir) + "/store.edb";
    ASSERT_TRUE(testing_stores::makeStore(storePath, testing_stores::builtIn(5)));
    store::QuestionStore store;
    ASSERT_TRUE(store.open(storePath, store::storePassword()));
    {
        QFile f(dataDir.filePath(QStringLiteral("progress.sqlite")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2048, 'z'));
    }
    ManualClock clock(T0);
    PracticeData data(store, clock, dirOf(dataDir));
    ASSERT_TRUE(data.takeNotice());
    EXPECT_FALSE(data.takeNotice());
    EXPECT_TRUE(data.problem().empty());

    store.goTo(3);
    const auto& bank = data.bank();
    ASSERT_EQ(bank.questions().size(), 5u);
    EXPECT_EQ(store.recordNumber(), 3) << "the cursor is put back";
    data.progress().recordAnswer(bank.questions()[0], false, clock.wallSeconds(), SessionMode::Practice);
    data.progress().recordAnswer(bank.questions()[1], false, clock.wallSeconds(), SessionMode::Practice);
    EXPECT_EQ(data.dueCount(), 0);
    EXPECT_EQ(data.today().answered, 2);
    clock.advance(std::chrono::hours(24));
    EXPECT_EQ(data.dueCount(), 2);
    const Today next = data.today();
    EXPECT_EQ(next.due, 2);
    EXPECT_EQ(next.answered, 0) << "yesterday's answers are not today's";
}
