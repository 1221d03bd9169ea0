#include "PracticeWindow.h"

#include "BookPage.h"
#include "Drawing.h"
#include "ExamStartPage.h"
#include "PageParts.h"
#include "QuestionPage.h"
#include "StartPage.h"
#include "Statistics.h"
#include "StatisticsPage.h"
#include "SummaryPage.h"
#include "gui/MessageBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace practice {
namespace {

const gui::WindowDef practiceWindowDef{PracticeWindowName, QStringLiteral("练习"), QSize(760, 600),
                                       gui::Frame::Fixed, /*stayOnTop=*/false, /*escCloses=*/true};

} // namespace

PracticeWindow::PracticeWindow(PracticeData& data, SearchResults searchResults, QWidget* owner)
    : gui::Window(practiceWindowDef, owner)
    , data_(data)
    , searchResults_(std::move(searchResults))
    , rng_(std::random_device{}())
{
    // Unlike the designed windows, this one sizes with its content and
    // lets the user make it larger.
    layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    client()->setMinimumSize(0, 0);
    client()->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // A normal window even when owned: its owner keeps it above itself,
    // but it can be minimised and maximised like any other.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    auto* main = new QVBoxLayout(client());
    auto* nav = new QHBoxLayout;
    const std::array<QString, 4> navNames = {QStringLiteral("开始练习"), QStringLiteral("模拟考试"),
                                             QStringLiteral("错题本"), QStringLiteral("学习统计")};
    for (std::size_t i = 0; i < navNames.size(); ++i) {
        navigation_[i] = makeButton(QStringLiteral("转到") + navNames[i], navNames[i], client());
        nav->addWidget(navigation_[i]);
        connect(navigation_[i], &QPushButton::clicked, this, [this, i] { showPage(static_cast<PracticePage>(i)); });
    }
    nav->addStretch();
    main->addLayout(nav);

    pages_ = new QStackedWidget(client());
    pages_->setObjectName(QStringLiteral("页面"));
    main->addWidget(pages_, 1);
    saveNote_ = makeLabel(QStringLiteral("进度提示"), {}, client());
    saveNote_->setWordWrap(true);
    main->addWidget(saveNote_);

    pages_->addWidget(startPage_ = new StartPage);
    pages_->addWidget(examPage_ = new ExamStartPage);
    pages_->addWidget(questionPage_ = new QuestionPage);
    pages_->addWidget(summaryPage_ = new SummaryPage);
    pages_->addWidget(bookPage_ = new BookPage);
    pages_->addWidget(statisticsPage_ = new StatisticsPage);

    connect(startPage_, &StartPage::choiceChanged, this, &PracticeWindow::updateScope);
    connect(startPage_, &StartPage::startRequested, this, &PracticeWindow::startFromStartPage);
    connect(examPage_, &ExamStartPage::startRequested, this, &PracticeWindow::startExam);
    connect(questionPage_, &QuestionPage::answerChosen, this, &PracticeWindow::choose);
    connect(questionPage_, &QuestionPage::nextRequested, this, &PracticeWindow::goOn);
    connect(questionPage_, &QuestionPage::previousRequested, this, &PracticeWindow::goBack);
    connect(questionPage_, &QuestionPage::jumpRequested, this, &PracticeWindow::jump);
    connect(questionPage_, &QuestionPage::handInRequested, this, [this] { handIn(true); });
    connect(questionPage_, &QuestionPage::leaveRequested, this, &PracticeWindow::leaveSession);
    connect(summaryPage_, &SummaryPage::redoRequested, this, &PracticeWindow::startSession);
    connect(summaryPage_, &SummaryPage::backRequested, this, [this] { showPage(PracticePage::Start); });
    connect(bookPage_, &BookPage::practiseRequested, this, [this](ScopeKind kind) {
        const auto questions = pool({kind}, TypeFilter::All);
        if (!questions.empty())
            startSession(draw(questions, static_cast<int>(questions.size()), Order::Sequential, rng_));
    });

    examTimer_ = new QTimer(this);
    examTimer_->setObjectName(QStringLiteral("考试计时"));
    examTimer_->setInterval(250);
    connect(examTimer_, &QTimer::timeout, this, &PracticeWindow::onExamTick);

    const std::string& problem = data_.problem();
    saveNote_->setText(QString::fromStdString(problem));
    saveNote_->setVisible(!problem.empty());

    setMinimumSize(minimumSizeHint().expandedTo(QSize(560, 440)));
    resize(760, 576);
    showPage(PracticePage::Start);
}

PracticeWindow::~PracticeWindow() = default;

Session* PracticeWindow::active()
{
    if (exam_)
        return &exam_->session();
    return session_ ? &*session_ : nullptr;
}

bool PracticeWindow::sessionRunning() const
{
    return pages_->currentWidget() == questionPage_ && ((exam_ && !exam_->handedIn()) || session_);
}

void PracticeWindow::showPageWidget(QWidget* p)
{
    pages_->setCurrentWidget(p);
    for (QPushButton* b : navigation_)
        b->setEnabled(p != questionPage_);
    p->setFocus();
}

void PracticeWindow::showPage(PracticePage which)
{
    if (sessionRunning())
        return;
    switch (which) {
    case PracticePage::Start:
        updateScope();
        showPageWidget(startPage_);
        startPage_->focusFirst();
        break;
    case PracticePage::Exam: {
        std::mt19937_64 probe(0);
        const auto paper = drawExam(data_.bank(), probe);
        const int tf = static_cast<int>(
            std::count_if(paper.begin(), paper.end(), [](const Question& q) { return q.kind == Kind::TrueFalse; }));
        examPage_->setPaper(static_cast<int>(paper.size()), tf);
        showPageWidget(examPage_);
        break;
    }
    case PracticePage::Book:
        bookPage_->showBook(bookRows(data_.bank(), data_.progress().book(), data_.progress().tallies()),
                            data_.clock().wallSeconds());
        showPageWidget(bookPage_);
        break;
    case PracticePage::Statistics:
        statisticsPage_->showStatistics(
            computeStatistics(data_.bank(), data_.progress().tallies(), data_.progress().book()));
        showPageWidget(statisticsPage_);
        break;
    }
}

std::vector<const Question*> PracticeWindow::pool(const Scope& scope, TypeFilter type)
{
    const bool fromBook = scope.kind == ScopeKind::BookDue || scope.kind == ScopeKind::BookAll;
    const Book book = fromBook ? data_.progress().book() : Book{};
    const std::vector<int> listed =
        scope.kind == ScopeKind::SearchResults && searchResults_ ? searchResults_() : std::vector<int>{};
    return scopeQuestions(data_.bank(), scope, type, listed, book, data_.clock().wallSeconds());
}

void PracticeWindow::updateScope()
{
    startPage_->setPoolSize(static_cast<int>(pool(startPage_->scope(), startPage_->type()).size()));
}

void PracticeWindow::startFromStartPage()
{
    const auto questions = pool(startPage_->scope(), startPage_->type());
    if (questions.empty()) {
        updateScope();
        return;
    }
    startSession(draw(questions, startPage_->count(), startPage_->order(), rng_));
}

void PracticeWindow::startSession(std::vector<Question> questions)
{
    exam_.reset();
    examTimer_->stop();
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
    if (Session* s = active())
        questionPage_->showSession(*s, exam_ ? std::optional(exam_->countdown().remaining()) : std::nullopt);
}

void PracticeWindow::record(const Question& q, bool correct, SessionMode mode, QString* change)
{
    const auto result = data_.progress().recordAnswer(q, correct, data_.clock().wallSeconds(), mode);
    if (!result) {
        saveNote_->setText(QStringLiteral("刚才的作答没能写入进度文件，进度可能不完整。"));
        saveNote_->show();
        return;
    }
    if (!change)
        return;
    switch (result->event) {
    case ReviewEvent::Added:
        *change = QStringLiteral("（已记入错题本）");
        break;
    case ReviewEvent::BackToFirst:
        *change = QStringLiteral("（错题本：回到第一步）");
        break;
    case ReviewEvent::Advanced:
        *change = QStringLiteral("（错题本：进入第 %1 步）").arg(result->entry->step);
        break;
    case ReviewEvent::Mastered:
        *change = QStringLiteral("（已掌握）");
        break;
    case ReviewEvent::None:
    case ReviewEvent::NotDue:
        break;
    }
}

void PracticeWindow::choose(int option)
{
    Session* s = active();
    if (!s || pages_->currentWidget() != questionPage_)
        return;
    const int i = s->current();
    if (!s->choose(i, option))
        return;
    if (s->mode() == SessionMode::Practice) {
        QString change;
        record(s->question(i), s->isCorrect(i), SessionMode::Practice, &change);
        showQuestion();
        questionPage_->setBookChange(change);
        Q_EMIT progressRecorded();
    } else {
        showQuestion();
    }
}

void PracticeWindow::goOn()
{
    Session* s = active();
    if (!s || pages_->currentWidget() != questionPage_)
        return;
    if (s->mode() == SessionMode::Exam) {
        if (s->next())
            showQuestion();
        return;
    }
    if (!s->choice(s->current()))
        return;
    if (s->next())
        showQuestion();
    else
        leaveSession();
}

void PracticeWindow::goBack()
{
    Session* s = active();
    if (s && s->mode() == SessionMode::Exam && s->previous())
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
        && gui::messageBox(this, QStringLiteral("还有 %1 道题没有作答，确定交卷吗？").arg(open), QStringLiteral("交卷"),
                           gui::Buttons::YesNo)
            != gui::Answer::Yes)
        return;
    exam_->handIn();
    examTimer_->stop();
    for (int i = 0; i < s.size(); ++i)
        record(s.question(i), s.isCorrect(i), SessionMode::Exam, nullptr);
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

bool PracticeWindow::queryClose()
{
    if (exam_ && !exam_->handedIn()) {
        if (gui::messageBox(this, QStringLiteral("模拟考试还没有交卷，现在关闭，这次考试不计成绩。确定关闭吗？"),
                            QStringLiteral("练习"), gui::Buttons::YesNo)
            != gui::Answer::Yes)
            return false;
        examTimer_->stop();
    }
    return true;
}

PracticeWindow* openPractice(PracticeData& data, SearchResults searchResults, QWidget* owner, PracticePage page)
{
    if (auto* open = qobject_cast<PracticeWindow*>(gui::findWindow(PracticeWindowName))) {
        open->showPage(page);
        gui::bringToFront(open);
        return open;
    }
    auto* window = new PracticeWindow(data, std::move(searchResults), owner);
    gui::openModeless(window, owner);
    window->showPage(page);
    if (const auto notice = data.takeNotice())
        gui::messageBox(window, QString::fromStdString(*notice), QStringLiteral("练习"), gui::Buttons::Ok);
    return window;
}

} // namespace practice
