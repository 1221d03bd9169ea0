#include "Session.h"

namespace practice {

Session::Session(std::vector<Question> questions, SessionMode mode)
    : questions_(std::move(questions)), choices_(questions_.size()), mode_(mode)
{
}

void Session::goTo(int i)
{
    if (i >= 0 && i < size())
        current_ = i;
}

bool Session::next()
{
    if (current_ + 1 >= size())
        return false;
    ++current_;
    return true;
}

bool Session::previous()
{
    if (current_ <= 0)
        return false;
    --current_;
    return true;
}

bool Session::choose(int i, int option)
{
    if (finished_ || i < 0 || i >= size() || option < 0 || option >= question(i).optionCount)
        return false;
    auto& choice = choices_[static_cast<std::size_t>(i)];
    if (mode_ == SessionMode::Practice && choice)
        return false;
    choice = option;
    return true;
}

bool Session::isCorrect(int i) const
{
    const auto c = choice(i);
    return c && *c == question(i).answer;
}

int Session::answeredCount() const
{
    int n = 0;
    for (const auto& c : choices_)
        n += c.has_value();
    return n;
}

int Session::correctCount() const
{
    int n = 0;
    for (int i = 0; i < size(); ++i)
        n += isCorrect(i);
    return n;
}

Summary Session::summary() const
{
    Summary s;
    s.total = size();
    for (int i = 0; i < size(); ++i) {
        if (!choice(i)) {
            s.unanswered.push_back(i);
            continue;
        }
        const bool right = isCorrect(i);
        ++s.answered;
        s.correct += right;
        TopicTally& t = s.perTopic[question(i).topic];
        ++t.answered;
        t.correct += right;
        if (!right)
            s.wrong.push_back(i);
    }
    return s;
}

} // namespace practice
