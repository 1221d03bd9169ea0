#pragma once
// One run through a list of questions: the choices made and the score. The
// questions are copies, so a change to the store meanwhile leaves it alone.
#include "Question.h"

#include <map>
#include <optional>
#include <vector>

namespace practice {

enum class SessionMode {
    Practice, // feedback after each choice, which is then final
    Exam,     // no feedback; choices can change until the paper is handed in
};

struct TopicTally {
    int answered = 0;
    int correct = 0;
};

struct Summary {
    int total = 0; // questions in the session
    int answered = 0;
    int correct = 0;
    std::map<int, TopicTally> perTopic; // topic (0: user-added) -> answers given
    std::vector<int> wrong;             // indices of wrong answers
    // Indices of questions left open. Not wrong: the student did not reach
    // them (an exam's score still counts them against the total).
    std::vector<int> unanswered;
};

class Session {
public:
    Session(std::vector<Question> questions, SessionMode mode);

    SessionMode mode() const { return mode_; }
    int size() const { return static_cast<int>(questions_.size()); }
    const Question& question(int i) const { return questions_.at(static_cast<std::size_t>(i)); }
    const std::vector<Question>& questions() const { return questions_; }

    int current() const { return current_; }
    void goTo(int i);
    // False at the last question.
    bool next();
    bool previous();

    // False when the choice is refused: an option the question lacks, a
    // second choice in practice, anything after an exam was handed in.
    bool choose(int i, int option);
    std::optional<int> choice(int i) const { return choices_.at(static_cast<std::size_t>(i)); }
    bool isCorrect(int i) const;
    int answeredCount() const;
    int correctCount() const;

    void finish() { finished_ = true; }
    bool finished() const { return finished_; }

    Summary summary() const;

private:
    std::vector<Question> questions_;
    std::vector<std::optional<int>> choices_;
    SessionMode mode_;
    int current_ = 0;
    bool finished_ = false;
};

} // namespace practice
