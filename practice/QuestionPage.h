#pragma once
// The page a session runs on: where it stands, the question, and the ways
// on (next, back, the exam's question strip, hand-in, leave). Keys: A-D or
// 1-4 answer; Enter, Space and Right go on, Left goes back; F marks the
// question as a favourite.
#include "Session.h"

#include <QWidget>

#include <chrono>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;

namespace practice {

class QuestionView;

class QuestionPage : public QWidget {
    Q_OBJECT
public:
    explicit QuestionPage(QWidget* parent = nullptr);

    // One strip button per question of an exam paper.
    void setStrip(int questions);
    // `remaining`: the exam's time left; nothing in practice.
    void showSession(const Session& s, std::optional<std::chrono::seconds> remaining);
    void setTimeLeft(std::chrono::seconds remaining);
    void setBookChange(const QString& text);
    // The 收藏 button: shown on `visible`, saying what a click will do.
    void setFavourite(bool on, bool visible);

Q_SIGNALS:
    void answerChosen(int option);
    void nextRequested();
    void previousRequested();
    void jumpRequested(int question);
    void handInRequested();
    void leaveRequested();
    void favouriteToggled();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* progress_;
    QLabel* timeLeft_;
    QuestionView* view_;
    QWidget* strip_;
    std::vector<QPushButton*> stripButtons_;
    QPushButton* previous_;
    QPushButton* next_;
    QPushButton* handIn_;
    QPushButton* leave_;
    QPushButton* favourite_;
};

} // namespace practice
