// The running session: starting it from a page, answering, moving through
// it, the exam's clock and hand-in, and its end on the summary.
#include "PracticeWindow.h"

#include "BookPage.h"
#include "Drawing.h"
#include "PageParts.h"
#include "QuestionPage.h"
#include "Resume.h"
#include "StartPage.h"
#include "SummaryPage.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTimer>

namespace practice {

void PracticeWindow::startFromStartPage(bool resume)
{
    std::string keyword;
    const Scope scope = startPage_->scope();
    const auto questions = pool(scope, startPage_->type(), &keyword);
    if (questions.empty()) {
        updateScope();
        return;
    }
    const Order order = startPage_->order();
    std::string key = order == Order::Sequential ? resumeKey(scope, startPage_->type(), keyword) : std::string();
    const int from = resume && !key.empty() ? resumeStart(questions, data_.progress().resumePoint(key)) : 0;
    auto drawn = draw(questions, startPage_->count(), order, rng_, from);
    if (drawn.empty()) // the scope was finished: from the top again
        return startSession(draw(questions, startPage_->count(), order, rng_), std::move(key), 0);
    startSession(std::move(drawn), std::move(key), from);
}

void PracticeWindow::startFromBook(ScopeKind kind, int topic)
{
    auto questions = pool({kind}, TypeFilter::All);
    if (topic != AllTopics)
        std::erase_if(questions, [topic](const Question* q) { return q->topic != topic; });
    if (!questions.empty())
        startSession(draw(questions, static_cast<int>(questions.size()), Order::Sequential, rng_));
}

void PracticeWindow::startSession(std::vector<Question> questions, std::string resumeKey, int resumeOffset)
{
    exam_.reset();
    examTimer_->stop();
    resumeKey_ = std::move(resumeKey);
    resumeOffset_ = resumeOffset;
    session_.emplace(std::move(questions), SessionMode::Practice);
    showQuestion();
    showPageWidget(questionPage_);
}

void PracticeWindow::startExam()
{
    auto paper = drawExam(data_.bank(), rng_);
    if (paper.empty())
        return;
    session_.reset();
    exam_ = std::make_unique<MockExam>(std::move(paper), data_.clock());
    questionPage_->setStrip(exam_->session().size());
    examTimer_->start();
    showQuestion();
    showPageWidget(questionPage_);
}

void PracticeWindow::showQuestion()
{
    Session* s = active();
    if (!s)
        return;
    const bool exam = s->mode() == SessionMode::Exam;
    questionPage_->showSession(*s, exam_ ? std::optional(exam_->countdown().remaining()) : std::nullopt);
    questionPage_->setFavourite(data_.progress().isFavourite(s->question(s->current()).id), !exam);
}

void PracticeWindow::noteFailedWrite()
{
    saveNote_->setText(QStringLiteral("刚才的改动没能写入进度文件，进度可能不完整。"));
    saveNote_->show();
}

QString PracticeWindow::record(const Question& q, bool correct, SessionMode mode, const ResumeUpdate* resume)
{
    const auto result = data_.progress().recordAnswer(q, correct, data_.clock().wallSeconds(), mode, resume);
    if (!result)
        noteFailedWrite();
    return result ? reviewNote(*result) : QString();
}

void PracticeWindow::choose(int option)
{
    Session* s = active();
    if (!s || pages_->currentWidget() != questionPage_)
        return;
    const int i = s->current();
    if (!s->choose(i, option))
        return;
    if (s->mode() == SessionMode::Exam)
        return showQuestion();
    const Question& q = s->question(i);
    const ResumeUpdate resume{resumeKey_, {resumeOffset_ + i, q.id}};
    const QString change = record(q, s->isCorrect(i), SessionMode::Practice, resumeKey_.empty() ? nullptr : &resume);
    showQuestion();
    questionPage_->setBookChange(change);
    Q_EMIT progressRecorded();
}

void PracticeWindow::goOn()
{
    Session* s = active();
    if (!s || pages_->currentWidget() != questionPage_)
        return;
    // Practice goes on from an answered question only.
    if (s->mode() == SessionMode::Practice && !s->choice(s->current()))
        return;
    if (s->next())
        showQuestion();
    else if (s->mode() == SessionMode::Practice)
        leaveSession();
}

void PracticeWindow::goBack()
{
    Session* s = active();
    if (s && pages_->currentWidget() == questionPage_ && s->previous())
        showQuestion();
}

void PracticeWindow::jump(int question)
{
    if (exam_ && !exam_->handedIn()) {
        exam_->session().goTo(question);
        showQuestion();
    }
}

void PracticeWindow::leaveSession()
{
    if (!session_)
        return;
    session_->finish();
    showSummary();
}

void PracticeWindow::handIn(bool askFirst)
{
    if (!exam_ || exam_->handedIn())
        return;
    Session& s = exam_->session();
    const int open = s.size() - s.answeredCount();
    if (askFirst && open > 0
        && ask(QStringLiteral("还有 %1 道题没有作答，确定交卷吗？").arg(open), QStringLiteral("交卷"), {}, {},
               gui::Answer::Yes)
            != gui::Answer::Yes)
        return;
    exam_->handIn();
    examTimer_->stop();
    for (int i = 0; i < s.size(); ++i)
        record(s.question(i), s.isCorrect(i), SessionMode::Exam);
    Q_EMIT progressRecorded();
    showSummary(askFirst ? QString() : QStringLiteral("考试时间到，已自动交卷。"));
}

void PracticeWindow::onExamTick()
{
    if (!exam_ || exam_->handedIn()) {
        examTimer_->stop();
        return;
    }
    if (exam_->countdown().expired()) {
        handIn(false);
        return;
    }
    questionPage_->setTimeLeft(exam_->countdown().remaining());
}

void PracticeWindow::showSummary(const QString& note)
{
    const Session* s = active();
    if (!s)
        return;
    summaryPage_->showSummary(*s, exam_ ? std::optional(exam_->timeUsed()) : std::nullopt, note);
    session_.reset();
    // The exam stays until the next start: its summary needs the copies.
    if (exam_)
        exam_->handIn();
    showPageWidget(summaryPage_);
}

} // namespace practice
