#pragma once
// The mock exam's start page: the rules of the paper and its start button.
#include <QWidget>

class QLabel;
class QPushButton;

namespace practice {

class ExamStartPage : public QWidget {
    Q_OBJECT
public:
    explicit ExamStartPage(QWidget* parent = nullptr);

    // A paper of `questions` questions, `trueFalse` of them true/false.
    void setPaper(int questions, int trueFalse);

Q_SIGNALS:
    void startRequested();

private:
    QLabel* rules_;
    QPushButton* start_;
};

} // namespace practice
