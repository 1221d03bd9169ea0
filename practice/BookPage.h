#pragma once
// The wrong-answer book: every question in it with its topic, times wrong
// and next review; the selected one shown with its answer, to be marked as
// a favourite or taken out of the book; sessions over today's reviews or
// all of the book, of one topic or all.
#include "Drawing.h"
#include "Statistics.h"

#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace practice {

class QuestionDetail;

// The topic filter's value for every topic.
inline constexpr int AllTopics = -1;

class BookPage : public QWidget {
    Q_OBJECT
public:
    explicit BookPage(QWidget* parent = nullptr);

    // Keeps the topic filter, and the selection where it can.
    void showBook(std::vector<BookRow> rows, std::int64_t now, const Favourites& favourites);
    void setFavourite(const std::string& id, bool on);
    int topicFilter() const;
    // The selected entry's question; nothing when none is selected.
    const Question* selected() const;

Q_SIGNALS:
    // ScopeKind::BookDue or ScopeKind::BookAll, of the topic filter's topics.
    void practiseRequested(ScopeKind kind, int topic);
    void removeRequested(const Question& q);
    void favouriteToggled(const Question& q);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fill();
    void showSelected();

    std::vector<BookRow> rows_;
    std::int64_t now_ = 0;

    QLabel* summary_;
    QComboBox* topic_;
    QTreeWidget* list_;
    QuestionDetail* detail_;
    QPushButton* remove_;
    QPushButton* reviewDue_;
    QPushButton* reviewAll_;
};

} // namespace practice
