#pragma once
// The end of a practice session: the score, accuracy per topic and the
// questions answered wrong, which can be done again.
#include "Session.h"

#include <QWidget>

#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace practice {

class AccuracyChart;

class SummaryPage : public QWidget {
    Q_OBJECT
public:
    explicit SummaryPage(QWidget* parent = nullptr);

    void showSummary(const Session& s);

Q_SIGNALS:
    void redoRequested(const std::vector<Question>& questions);
    void backRequested();

private:
    QLabel* score_;
    QLabel* note_;
    AccuracyChart* chart_;
    QListWidget* wrongList_;
    QPushButton* redo_;
    std::vector<Question> wrong_;
};

} // namespace practice
