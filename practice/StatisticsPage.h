#pragma once
// 学习统计: per topic, how much was practised and how well.
#include "Statistics.h"

#include <QWidget>

class QLabel;
class QTableWidget;

namespace practice {

class AccuracyChart;

class StatisticsPage : public QWidget {
    Q_OBJECT
public:
    explicit StatisticsPage(QWidget* parent = nullptr);

    void showStatistics(const Statistics& st);

private:
    QLabel* summary_;
    QLabel* empty_;
    QTableWidget* table_;
    AccuracyChart* chart_;
    QWidget* content_;
};

} // namespace practice
