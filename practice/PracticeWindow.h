#pragma once
// The practice window: one page at a time (start, mock exam, questions,
// summary, wrong-answer book, statistics). The window owns the running
// session and switches pages; the pages show what they are given, and the
// logic is in the widget-free part of this folder.
#include "MockExam.h"
#include "PracticeData.h"
#include "Session.h"
#include "gui/Window.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <vector>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;

namespace practice {

class BookPage;
class ExamStartPage;
class QuestionPage;
class StartPage;
class StatisticsPage;
class SummaryPage;

inline const QString PracticeWindowName = QStringLiteral("PracticeWindow");

enum class PracticePage { Start, Exam, Book, Statistics };

// Record numbers of the main window's list, in its order.
using SearchResults = std::function<std::vector<int>()>;

class PracticeWindow : public gui::Window {
    Q_OBJECT
public:
    PracticeWindow(PracticeData& data, SearchResults searchResults, QWidget* owner = nullptr);
    ~PracticeWindow() override;

    // Leaves a running session alone.
    void showPage(PracticePage page);
    bool sessionRunning() const;

Q_SIGNALS:
    // An answer was written: the book's due count may have changed.
    void progressRecorded();

protected:
    bool queryClose() override;

private:
    Session* active();
    std::vector<const Question*> pool(const Scope& scope, TypeFilter type);
    void updateScope();
    void startFromStartPage();
    void startSession(std::vector<Question> questions);
    void startExam();
    void showQuestion();
    void choose(int option);
    void goOn();
    void goBack();
    void jump(int question);
    void leaveSession();
    void handIn(bool askFirst);
    void onExamTick();
    void showSummary(const QString& note = {});
    void record(const Question& q, bool correct, SessionMode mode, QString* feedback);
    void showPageWidget(QWidget* page);

    PracticeData& data_;
    SearchResults searchResults_;
    std::mt19937_64 rng_;

    std::optional<Session> session_;
    std::unique_ptr<MockExam> exam_;

    QStackedWidget* pages_;
    std::array<QPushButton*, 4> navigation_{};
    QLabel* saveNote_;
    QTimer* examTimer_;

    StartPage* startPage_;
    ExamStartPage* examPage_;
    QuestionPage* questionPage_;
    SummaryPage* summaryPage_;
    BookPage* bookPage_;
    StatisticsPage* statisticsPage_;
};

// Menu commands: opens the one practice window on the page, or brings the
// open one to the front (on that page unless a session is running).
PracticeWindow* openPractice(PracticeData& data, SearchResults searchResults, QWidget* owner, PracticePage page);

} // namespace practice
