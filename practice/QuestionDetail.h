#pragma once
// A question looked at outside a session (the wrong-answer book's entry, an
// exam's review): the question with its answer, and 收藏 beside any other
// buttons the page puts there.
#include "Drawing.h"
#include "QuestionView.h"

#include <QWidget>

#include <optional>
#include <string>

class QHBoxLayout;
class QPushButton;

namespace practice {

class QuestionDetail : public QWidget {
    Q_OBJECT
public:
    explicit QuestionDetail(QWidget* parent = nullptr);

    // Nothing: an empty view. A choice is judged; without one the answer shows.
    void showQuestion(const Question* q, std::optional<int> choice);
    void setFavourites(Favourites favourites);
    void setFavourite(const std::string& id, bool on);
    // Put after 收藏 in the button row.
    void addButton(QPushButton* button);
    // As a click on 收藏 (the page's key F).
    void toggleFavourite();

Q_SIGNALS:
    void favouriteToggled(const Question& q);

private:
    void refresh();

    QuestionView* view_;
    QPushButton* favourite_;
    QHBoxLayout* buttons_;
    std::optional<Question> shown_;
    std::optional<int> choice_;
    Favourites favourites_;
};

} // namespace practice
