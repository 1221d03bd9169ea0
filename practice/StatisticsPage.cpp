#include "StatisticsPage.h"

#include "AccuracyChart.h"
#include "PageParts.h"
#include "ScoreChart.h"
#include "TopicNames.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace practice {

StatisticsPage::StatisticsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("统计页"));
    summary_ = makeLabel(QStringLiteral("统计概况"), {}, this);
    empty_ = makeLabel(QStringLiteral("统计提示"),
                       QStringLiteral("还没有练习记录。做几道题之后，这里会按专题列出你练过多少题、答对了多少。"), this);
    empty_->setWordWrap(true);
    empty_->setAlignment(Qt::AlignCenter);

    auto* splitter = new QSplitter(Qt::Vertical, this);
    content_ = splitter;
    content_->setObjectName(QStringLiteral("统计内容"));
    table_ = new QTableWidget(TopicCount + 1, 4, content_);
    table_->setObjectName(QStringLiteral("统计表"));
    table_->setHorizontalHeaderLabels(
        {QStringLiteral("专题"), QStringLiteral("已练 / 题数"), QStringLiteral("正确率"), QStringLiteral("错题本")});
    table_->verticalHeader()->setVisible(false);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int r = 0; r <= TopicCount; ++r)
        for (int c = 0; c < 4; ++c)
            table_->setItem(r, c, new QTableWidgetItem);
    chart_ = new AccuracyChart;
    chart_->setObjectName(QStringLiteral("统计图"));
    clearScrollArea(QStringLiteral("统计图区域"), chart_, content_);
    splitter->setSizes({300, 300});

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("统计标签"));
    auto* topics = new QWidget;
    auto* topicsLayout = new QVBoxLayout(topics);
    topicsLayout->addWidget(summary_);
    topicsLayout->addWidget(empty_, 1);
    topicsLayout->addWidget(content_, 1);
    tabs_->addTab(topics, QStringLiteral("各专题"));
    tabs_->addTab(buildExamTab(), QStringLiteral("考试记录"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
}

QWidget* StatisticsPage::buildExamTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("考试记录"));
    examsEmpty_ = makeLabel(QStringLiteral("考试记录提示"),
                            QStringLiteral("还没有考试记录。在“模拟考试”交一次卷，成绩就会记在这里，还能看到分数的变化。"), tab);
    examsEmpty_->setWordWrap(true);
    examsEmpty_->setAlignment(Qt::AlignCenter);
    auto* splitter = new QSplitter(Qt::Vertical, tab);
    examsContent_ = splitter;
    exams_ = new QTableWidget(0, 5, splitter);
    exams_->setObjectName(QStringLiteral("考试记录表"));
    exams_->setHorizontalHeaderLabels({QStringLiteral("交卷时间"), QStringLiteral("题数"), QStringLiteral("成绩"),
                                       QStringLiteral("结论"), QStringLiteral("用时")});
    exams_->verticalHeader()->setVisible(false);
    exams_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    exams_->setSelectionBehavior(QAbstractItemView::SelectRows);
    exams_->setSelectionMode(QAbstractItemView::SingleSelection);
    exams_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    scores_ = new ScoreChart(splitter);
    scores_->setObjectName(QStringLiteral("成绩曲线"));
    splitter->setSizes({200, 240});
    review_ = makeButton(QStringLiteral("回顾这次考试"), QStringLiteral("回顾这次考试"), tab);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(examsEmpty_, 1);
    layout->addWidget(splitter, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(review_);
    layout->addLayout(row);
    connect(review_, &QPushButton::clicked, this, &StatisticsPage::requestReview);
    connect(exams_, &QTableWidget::cellDoubleClicked, this, &StatisticsPage::requestReview);
    connect(exams_, &QTableWidget::itemSelectionChanged, this,
            [this] { review_->setEnabled(!exams_->selectedItems().isEmpty()); });
    return tab;
}

void StatisticsPage::requestReview()
{
    const auto selected = exams_->selectedItems();
    if (!selected.isEmpty())
        Q_EMIT examReviewRequested(exams_->item(selected.first()->row(), 0)->data(Qt::UserRole).toLongLong());
}

void StatisticsPage::showExams(const std::vector<ExamRecord>& history, int passMark)
{
    examsEmpty_->setVisible(history.empty());
    examsContent_->setVisible(!history.empty());
    exams_->setRowCount(static_cast<int>(history.size()));
    std::vector<int> scores;
    for (int r = 0; r < static_cast<int>(history.size()); ++r) {
        const ExamRecord& e = history[static_cast<std::size_t>(r)];
        const QString cells[] = {
            QDateTime::fromSecsSinceEpoch(e.handedInAt).toString(QStringLiteral("yyyy-MM-dd HH:mm")),
            QString::number(e.total),
            QStringLiteral("%1 分").arg(e.score),
            e.passed ? QStringLiteral("及格") : QStringLiteral("不及格"),
            QString::fromStdString(formatMinutes(std::chrono::seconds(e.secondsUsed))),
        };
        for (int c = 0; c < 5; ++c)
            exams_->setItem(r, c, new QTableWidgetItem(cells[c]));
        exams_->item(r, 0)->setData(Qt::UserRole, static_cast<qlonglong>(e.id));
        scores.insert(scores.begin(), e.score); // oldest first
    }
    exams_->clearSelection();
    review_->setEnabled(false);
    scores_->setScores(std::move(scores), passMark);
}

void StatisticsPage::showStatistics(const Statistics& st, const std::vector<ExamRecord>& history, int passMark)
{
    showExams(history, passMark);
    empty_->setVisible(st.empty());
    content_->setVisible(!st.empty());
    if (st.empty()) {
        summary_->clear();
        chart_->setRows({});
        return;
    }
    summary_->setText(QStringLiteral("共作答 %1 次，答对 %2 次（正确率 %3%），错题本里有 %4 题。")
                          .arg(st.answered)
                          .arg(st.correct)
                          .arg(qRound(100.0 * st.correct / st.answered))
                          .arg(st.inBook));
    std::vector<ChartRow> rows;
    for (int r = 0; r < static_cast<int>(st.topics.size()); ++r) {
        const TopicStatistics& t = st.topics[static_cast<std::size_t>(r)];
        table_->item(r, 0)->setText(topicName(t.topic));
        table_->item(r, 1)->setText(QStringLiteral("%1 / %2").arg(t.practised).arg(t.questions));
        table_->item(r, 2)->setText(t.answered ? QStringLiteral("%1%").arg(qRound(t.accuracy() * 100))
                                               : QStringLiteral("—"));
        table_->item(r, 3)->setText(QString::number(t.inBook));
        if (t.topic != 0 || t.questions > 0)
            rows.push_back({shortTopicName(t.topic), t.answered, t.correct});
    }
    chart_->setRows(std::move(rows));
}

} // namespace practice
