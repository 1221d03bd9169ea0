// Exams in the progress file: the record of each hand-in, with its topics
// and copies of its questions, and the exam start page's settings.
#include "Progress.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace practice {
namespace {

constexpr int NotAnswered = -1;

// Settings within these bounds are taken; anything else falls back.
int bounded(const std::optional<std::string>& text, int low, int high, int fallback)
{
    int value = 0;
    if (!text || std::from_chars(text->data(), text->data() + text->size(), value).ec != std::errc())
        return fallback;
    return value >= low && value <= high ? value : fallback;
}

} // namespace

bool Progress::writeExam(const ExamRecord& r, std::int64_t& id)
{
    base::Statement exam(db_, "INSERT INTO exams(handed_in_at, minutes, pass_mark, score, passed, seconds_used, total, "
                               "correct, wrong, unanswered) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    const std::int64_t values[] = {r.handedInAt, r.minutes, r.passMark, r.score,   r.passed,
                                   r.secondsUsed, r.total,  r.correct,  r.wrong,  r.unanswered};
    for (int i = 0; i < 10; ++i)
        exam.bind(i + 1, values[i]);
    exam.step();
    if (!exam.done())
        return false;
    id = db_.lastInsertRowId();

    base::Statement topic(db_, "INSERT INTO exam_topics(exam, topic, answered, correct) VALUES(?1, ?2, ?3, ?4)");
    for (const auto& [t, tally] : r.perTopic) {
        topic.reset();
        topic.bind(1, id);
        topic.bind(2, std::int64_t{t});
        topic.bind(3, std::int64_t{tally.answered});
        topic.bind(4, std::int64_t{tally.correct});
        topic.step();
        if (!topic.done())
            return false;
    }

    base::Statement question(db_, "INSERT INTO exam_questions(exam, position, question, record, topic, kind, stem, "
                                   "option_a, option_b, option_c, option_d, answer, explanation, choice) "
                                   "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
    for (std::size_t k = 0; k < r.questions.size(); ++k) {
        const Question& q = r.questions[k].question;
        question.reset();
        question.bind(1, id);
        question.bind(2, static_cast<std::int64_t>(k));
        question.bind(3, q.id);
        question.bind(4, std::int64_t{q.record});
        question.bind(5, std::int64_t{q.topic});
        question.bind(6, std::int64_t{q.kind == Kind::TrueFalse});
        question.bind(7, q.stem);
        for (int o = 0; o < 4; ++o)
            question.bind(8 + o, q.options[static_cast<std::size_t>(o)]);
        question.bind(12, std::int64_t{q.answer});
        question.bind(13, q.explanation);
        question.bind(14, std::int64_t{r.questions[k].choice.value_or(NotAnswered)});
        question.step();
        if (!question.done())
            return false;
    }
    return true;
}

std::vector<ExamRecord> Progress::examHistory() const
{
    std::vector<ExamRecord> history;
    base::Statement read(db_, "SELECT id, handed_in_at, minutes, pass_mark, score, passed, seconds_used, total, correct, "
                               "wrong, unanswered FROM exams ORDER BY handed_in_at DESC, id DESC");
    while (read.step()) {
        ExamRecord r;
        r.id = read.columnInt(0);
        r.handedInAt = read.columnInt(1);
        r.minutes = static_cast<int>(read.columnInt(2));
        r.passMark = static_cast<int>(read.columnInt(3));
        r.score = static_cast<int>(read.columnInt(4));
        r.passed = read.columnInt(5) != 0;
        r.secondsUsed = read.columnInt(6);
        r.total = static_cast<int>(read.columnInt(7));
        r.correct = static_cast<int>(read.columnInt(8));
        r.wrong = static_cast<int>(read.columnInt(9));
        r.unanswered = static_cast<int>(read.columnInt(10));
        history.push_back(std::move(r));
    }
    base::Statement topics(db_, "SELECT exam, topic, answered, correct FROM exam_topics");
    while (topics.step()) {
        const auto it = std::find_if(history.begin(), history.end(),
                                     [&](const ExamRecord& r) { return r.id == topics.columnInt(0); });
        if (it != history.end())
            it->perTopic[static_cast<int>(topics.columnInt(1))] = {static_cast<int>(topics.columnInt(2)),
                                                                   static_cast<int>(topics.columnInt(3))};
    }
    return history;
}

std::optional<ExamRecord> Progress::exam(std::int64_t id) const
{
    const std::vector<ExamRecord> history = examHistory();
    const auto it = std::find_if(history.begin(), history.end(), [&](const ExamRecord& r) { return r.id == id; });
    if (it == history.end())
        return std::nullopt;
    ExamRecord r = *it;
    base::Statement read(db_, "SELECT question, record, topic, kind, stem, option_a, option_b, option_c, option_d, "
                               "answer, explanation, choice FROM exam_questions WHERE exam = ?1 ORDER BY position");
    read.bind(1, id);
    while (read.step()) {
        ExamQuestion eq;
        Question& q = eq.question;
        q.id = std::string(read.columnText(0));
        q.record = static_cast<int>(read.columnInt(1));
        q.topic = static_cast<int>(read.columnInt(2));
        q.kind = read.columnInt(3) != 0 ? Kind::TrueFalse : Kind::SingleChoice;
        q.optionCount = q.kind == Kind::TrueFalse ? 2 : 4;
        q.stem = std::string(read.columnText(4));
        for (int o = 0; o < 4; ++o)
            q.options[static_cast<std::size_t>(o)] = std::string(read.columnText(5 + o));
        q.answer = static_cast<int>(read.columnInt(9));
        q.explanation = std::string(read.columnText(10));
        const int choice = static_cast<int>(read.columnInt(11));
        if (choice != NotAnswered)
            eq.choice = choice;
        r.questions.push_back(std::move(eq));
    }
    return r;
}

ExamSettings Progress::examSettings() const
{
    auto value = [&](const char* key) -> std::optional<std::string> {
        base::Statement read(db_, "SELECT value FROM settings WHERE key = ?1");
        read.bind(1, std::string_view(key));
        return read.step() ? std::optional(std::string(read.columnText(0))) : std::nullopt;
    };
    const ExamSettings defaults;
    ExamSettings s;
    s.questions = bounded(value("exam.questions"), 1, 9999, defaults.questions);
    s.length = std::chrono::minutes(bounded(value("exam.minutes"), 1, 600, static_cast<int>(defaults.length.count())));
    s.passMark = bounded(value("exam.pass_mark"), 0, 100, defaults.passMark);
    return s;
}

bool Progress::setExamSettings(const ExamSettings& s)
{
    if (!begin())
        return false;
    base::Statement write(db_, "INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)");
    const std::pair<const char*, long long> values[] = {
        {"exam.questions", s.questions}, {"exam.minutes", s.length.count()}, {"exam.pass_mark", s.passMark}};
    bool ok = true;
    for (const auto& [key, value] : values) {
        write.reset();
        write.bind(1, std::string_view(key));
        write.bind(2, std::to_string(value));
        write.step();
        ok = ok && write.done();
    }
    write.reset();
    return finish(ok);
}

} // namespace practice
