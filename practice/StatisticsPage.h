#pragma once
// 学习统计: per topic, how much was practised and how well; and 考试记录,
// every exam handed in, with the scores over time.
#include "ExamRecord.h"
#include "Statistics.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace practice {

class AccuracyChart;
class ScoreChart;

class StatisticsPage : public QWidget {
    Q_OBJECT
public:
    explicit StatisticsPage(QWidget* parent = nullptr);

    // `history` newest first; `passMark` the one drawn across the scores.
    void showStatistics(const Statistics& st, const std::vector<ExamRecord>& history, int passMark);

Q_SIGNALS:
    void examReviewRequested(std::int64_t exam);

private:
    QWidget* buildExamTab();
    void showExams(const std::vector<ExamRecord>& history, int passMark);
    void requestReview();

    QTabWidget* tabs_;
    QLabel* summary_;
    QLabel* empty_;
    QTableWidget* table_;
    AccuracyChart* chart_;
    QWidget* content_;
    QLabel* examsEmpty_;
    QWidget* examsContent_;
    QTableWidget* exams_;
    ScoreChart* scores_;
    QPushButton* review_;
};

} // namespace practice
