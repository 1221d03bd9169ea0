#include "ExamRecord.h"

namespace practice {

ExamRecord makeExamRecord(const MockExam& exam, int passMark, std::int64_t now)
{
    const Session& s = exam.session();
    const Summary sum = s.summary();
    ExamRecord r;
    r.handedInAt = now;
    r.minutes = static_cast<int>(std::chrono::duration_cast<std::chrono::minutes>(exam.countdown().length()).count());
    r.passMark = passMark;
    r.total = sum.total;
    r.correct = sum.correct;
    r.wrong = static_cast<int>(sum.wrong.size());
    r.unanswered = static_cast<int>(sum.unanswered.size());
    r.score = examScore(sum.correct, sum.total);
    r.passed = r.score >= passMark;
    r.secondsUsed = exam.timeUsed().count();
    r.perTopic = sum.perTopic;
    r.questions.reserve(static_cast<std::size_t>(s.size()));
    for (int i = 0; i < s.size(); ++i)
        r.questions.push_back({s.question(i), s.choice(i)});
    return r;
}

} // namespace practice
