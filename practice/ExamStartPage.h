#pragma once
// The mock exam's start page: the paper's size, time and pass mark, what
// the exam is like, and its start button.
#include "Drawing.h"
#include "MockExam.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QSpinBox;

namespace practice {

class ExamStartPage : public QWidget {
    Q_OBJECT
public:
    explicit ExamStartPage(QWidget* parent = nullptr);

    // The bank's questions cap the size; `mix` tells the paper's kinds.
    void setBank(int questions, std::function<ExamMix(int)> mix);
    void setSettings(const ExamSettings& settings);
    ExamSettings settings() const;

Q_SIGNALS:
    void startRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void describe();

    QSpinBox* size_;
    QSpinBox* minutes_;
    QSpinBox* passMark_;
    QLabel* rules_;
    QPushButton* start_;
    std::function<ExamMix(int)> mix_;
};

} // namespace practice
