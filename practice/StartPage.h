#pragma once
// The start page: today's review and practice at the top, then scope, type,
// order and count of a session, which can also pick up where sequential
// practice of the scope stopped.
#include "Drawing.h"
#include "PracticeData.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace practice {

class StartPage : public QWidget {
    Q_OBJECT
public:
    explicit StartPage(QWidget* parent = nullptr);

    Scope scope() const;
    TypeFilter type() const;
    Order order() const;
    int count() const;
    // How many questions the chosen scope and type hold: caps the count.
    // `resumeAt`: the index to pick up at, offered when 0 < resumeAt < n.
    void setPool(int n, int resumeAt);
    void setToday(const Today& today);
    void setFavouriteCount(int n);
    // Gives the keys to the scope box.
    void focusFirst();

Q_SIGNALS:
    // Scope, type or order changed: the window answers with setPool.
    void choiceChanged();
    void startRequested();
    void resumeRequested();
    void todayReviewRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QComboBox* scope_;
    QComboBox* type_;
    QComboBox* order_;
    QSpinBox* count_;
    QLabel* scopeNote_;
    QLabel* today_;
    QPushButton* todayReview_;
    QPushButton* start_;
    QPushButton* resume_;
    // The count the student asked for, kept while a small scope caps it.
    int wantedCount_ = 20;
    bool updatingCount_ = false;
};

} // namespace practice
