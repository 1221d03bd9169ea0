#include "StatisticsPage.h"

#include "AccuracyChart.h"
#include "PageParts.h"
#include "TopicNames.h"

#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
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

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(empty_, 1);
    layout->addWidget(content_, 1);
}

void StatisticsPage::showStatistics(const Statistics& st)
{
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
