#include "SummaryPage.h"

#include "AccuracyChart.h"
#include "PageParts.h"
#include "gui/Text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace practice {

SummaryPage::SummaryPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("总结页"));
    score_ = makeHeading(QStringLiteral("成绩"), 22, this);
    note_ = makeLabel(QStringLiteral("用时"), {}, this);
    chart_ = new AccuracyChart(this);
    chart_->setObjectName(QStringLiteral("分题正确率"));
    QScrollArea* chartArea = clearScrollArea(QStringLiteral("分题正确率区域"), chart_, this);
    wrongList_ = new QListWidget(this);
    wrongList_->setObjectName(QStringLiteral("错题列表"));
    wrongList_->setWordWrap(true);
    wrongList_->setTextElideMode(Qt::ElideNone);
    redo_ = makeButton(QStringLiteral("重做错题"), QStringLiteral("重做错题"), this);
    auto* back = makeButton(QStringLiteral("返回"), QStringLiteral("返回"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(score_);
    layout->addWidget(note_);
    layout->addWidget(makeLabel(QStringLiteral("分题正确率标题"), QStringLiteral("各专题正确率："), this));
    layout->addWidget(chartArea, 1);
    layout->addWidget(makeLabel(QStringLiteral("错题列表标题"), QStringLiteral("答错的题："), this));
    layout->addWidget(wrongList_, 2);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(redo_);
    row->addWidget(back);
    layout->addLayout(row);

    connect(redo_, &QPushButton::clicked, this, [this] {
        if (!wrong_.empty())
            Q_EMIT redoRequested(wrong_);
    });
    connect(back, &QPushButton::clicked, this, &SummaryPage::backRequested);
}

void SummaryPage::showSummary(const Session& s)
{
    const Summary sum = s.summary();
    if (sum.answered == 0) {
        score_->setText(QStringLiteral("这次还没有作答。"));
        note_->clear();
    } else {
        score_->setText(QStringLiteral("成绩：答对 %1 题，共答 %2 题（正确率 %3%）")
                            .arg(sum.correct)
                            .arg(sum.answered)
                            .arg(qRound(100.0 * sum.correct / sum.answered)));
        note_->setText(sum.answered < sum.total ? QStringLiteral("本次共 %1 题，提前结束。").arg(sum.total) : QString());
    }
    note_->setVisible(!note_->text().isEmpty());
    chart_->setRows(topicRows(sum.perTopic));

    wrongList_->clear();
    wrong_.clear();
    for (int i : sum.wrong) {
        const Question& q = s.question(i);
        const auto c = s.choice(i);
        const QString yours = optionText(q, *c);
        wrongList_->addItem(QStringLiteral("%1. %2\n    你的答案：%3　　正确答案：%4")
                                .arg(i + 1)
                                .arg(gui::toQt(q.stem), yours, optionText(q, q.answer)));
        wrong_.push_back(q);
    }
    if (sum.wrong.empty())
        wrongList_->addItem(sum.answered > 0 ? QStringLiteral("没有答错的题，真棒！") : QString());
    redo_->setEnabled(!wrong_.empty());
}

} // namespace practice
