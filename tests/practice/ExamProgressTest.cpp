// Exams in the progress file: the record of a hand-in with its questions,
// what enters the history and the book, the start page's settings, and a
// second-version file brought up to date.
#include "ProgressFiles.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace progress_files;

namespace {

// A handed-in exam of four: right, wrong, left open, wrong; the first
// question with an explanation.
ExamRecord fourQuestionExam(const ManualClock& clock, std::int64_t now)
{
    std::vector<Question> paper{question("一", 1), question("二", 2), question("三", 3), question("四", 200)};
    paper[0].explanation = store::toGb18030("因为如此");
    MockExam exam(paper, clock, std::chrono::minutes(30));
    exam.session().choose(0, 0);
    exam.session().choose(1, 2);
    exam.session().choose(3, 1);
    exam.handIn();
    return makeExamRecord(exam, 60, now);
}

} // namespace

TEST(ExamHistory, HandInKeepsTheExamItsQuestionsAndOnlyTheAnswersGiven)
{
    QTemporaryDir dir;
    ManualClock clock(T0);
    const ExamRecord handedIn = fourQuestionExam(clock, T0);
    {
        Progress p;
        ASSERT_TRUE(p.open(dirOf(dir), T0).saving);
        ASSERT_TRUE(p.recordExam(handedIn));
    }
    Progress p;
    ASSERT_TRUE(p.open(dirOf(dir), T0).saving);
    // Three answers; the open question is in no history and not in the book.
    EXPECT_EQ(p.answerCount(), 3);
    EXPECT_EQ(p.tallies().size(), 3u);
    const Book book = p.book();
    EXPECT_EQ(book.size(), 2u);
    EXPECT_FALSE(book.contains(handedIn.questions[2].question.id));

    const auto history = p.examHistory();
    ASSERT_EQ(history.size(), 1u);
    const ExamRecord& r = history[0];
    EXPECT_EQ(std::tuple(r.total, r.correct, r.wrong, r.unanswered, r.score, r.passed, r.minutes, r.passMark),
              std::tuple(4, 1, 2, 1, 25, false, 30, 60));
    EXPECT_EQ(r.handedInAt, T0);
    EXPECT_TRUE(r.questions.empty()) << "the list comes without questions";
    EXPECT_EQ(r.perTopic.at(1).answered, 2);
    EXPECT_EQ(r.perTopic.at(3).answered, 1);

    const auto again = p.exam(r.id);
    ASSERT_TRUE(again);
    ASSERT_EQ(again->questions.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        const Question& was = handedIn.questions[k].question;
        const Question& is = again->questions[k].question;
        EXPECT_EQ(is.id, was.id);
        EXPECT_EQ(is.stem, was.stem);
        EXPECT_EQ(is.options, was.options);
        EXPECT_EQ(is.answer, was.answer);
        EXPECT_EQ(is.explanation, was.explanation);
        EXPECT_EQ(again->questions[k].choice, handedIn.questions[k].choice);
    }
    EXPECT_FALSE(p.exam(r.id + 1));
}

TEST(ExamHistory, NewestFirst)
{
    QTemporaryDir dir;
    ManualClock clock(T0);
    Progress p;
    ASSERT_TRUE(p.open(dirOf(dir), T0).saving);
    for (std::int64_t when : {T0, T0 + 3000, T0 + 1000})
        ASSERT_TRUE(p.recordExam(fourQuestionExam(clock, when)));
    const auto history = p.examHistory();
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[0].handedInAt, T0 + 3000);
    EXPECT_EQ(history[2].handedInAt, T0);
}

TEST(ExamSettingsFile, RememberedAndFallingBackWhenOutOfBounds)
{
    QTemporaryDir dir;
    {
        Progress p;
        ASSERT_TRUE(p.open(dirOf(dir), T0).saving);
        EXPECT_EQ(p.examSettings(), ExamSettings{});
        ASSERT_TRUE(p.setExamSettings({100, std::chrono::minutes(60), 72}));
    }
    Progress p;
    ASSERT_TRUE(p.open(dirOf(dir), T0).saving);
    EXPECT_EQ(p.examSettings(), (ExamSettings{100, std::chrono::minutes(60), 72}));
    ASSERT_TRUE(p.setExamSettings({0, std::chrono::minutes(60), 101}));
    const ExamSettings s = p.examSettings();
    EXPECT_EQ(s.questions, ExamQuestionCount);
    EXPECT_EQ(s.passMark, DefaultPassMark);
}

TEST(ProgressFile, VersionTwoFileIsUpgradedInPlaceWithoutLoss)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("progress.sqlite"));
    const Question a = question("甲题"), b = question("乙题", 2);
    const std::string sql = versionOneSql(a.id, b.id) + versionTwoSql(b.id) + "PRAGMA user_version = 2;";
    ASSERT_TRUE(makeDatabase(file, sql.c_str()));
    ManualClock clock(T0);
    {
        Progress p;
        const auto opened = p.open(dirOf(dir), T0);
        ASSERT_TRUE(opened.saving);
        EXPECT_TRUE(opened.damagedAside.empty());
        EXPECT_TRUE(p.isFavourite(b.id));
        EXPECT_EQ(p.resumePoint("topic:1"), (ResumePoint{7, b.id}));
        EXPECT_EQ(p.answerCount(), 3);
        EXPECT_TRUE(p.recordExam(fourQuestionExam(clock, T0)));
    }
    EXPECT_EQ(userVersion(file), ProgressSchemaVersion);
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.damaged-*")}).isEmpty());
    Progress p;
    ASSERT_TRUE(p.open(dirOf(dir), T0).saving);
    EXPECT_EQ(p.examHistory().size(), 1u);
    EXPECT_EQ(p.answerCount(), 6);
    EXPECT_EQ(p.book().at(a.id).step, 3);
    EXPECT_TRUE(p.isFavourite(b.id));
}
