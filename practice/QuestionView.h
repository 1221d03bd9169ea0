#pragma once
// One question as the pages show it: the stem, its option buttons and the
// feedback under them.
#include "Question.h"

#include <QWidget>

#include <array>
#include <optional>

class QLabel;
class QPushButton;

namespace practice {

enum class Reveal {
    Choice, // an exam before hand-in: the choice is marked, nothing is judged
    Result, // the choice is judged once made: right green, wrong red
    Answer, // no choice to judge; the right answer is shown
};

class QuestionView : public QWidget {
    Q_OBJECT
public:
    explicit QuestionView(QWidget* parent = nullptr);

    void showQuestion(const Question& q, std::optional<int> choice, Reveal reveal);

Q_SIGNALS:
    void optionClicked(int option);

private:
    QLabel* stem_;
    std::array<QPushButton*, 4> options_{};
    QLabel* feedback_;
};

} // namespace practice
