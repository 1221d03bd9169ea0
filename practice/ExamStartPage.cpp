#include "ExamStartPage.h"

#include "MockExam.h"
#include "PageParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace practice {

ExamStartPage::ExamStartPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("模拟考试页"));
    rules_ = makeLabel(QStringLiteral("考试说明"), {}, this);
    rules_->setWordWrap(true);
    start_ = makeButton(QStringLiteral("开始考试"), QStringLiteral("开始考试"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rules_);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(start_);
    layout->addLayout(row);
    layout->addStretch();
    connect(start_, &QPushButton::clicked, this, &ExamStartPage::startRequested);
}

void ExamStartPage::setPaper(int n, int trueFalse)
{
    if (n == 0)
        rules_->setText(QStringLiteral("题库里没有可用的题目，无法开始考试。"));
    else
        rules_->setText(QStringLiteral("从整个题库随机抽取 %1 题（单选题 %2 道、判断题 %3 道），每题 %4 分，满分 %5 分，限时 %6 分钟。\n"
                                       "交卷前不显示对错，可以随时回到前面的题目修改答案；时间用完会自动交卷。")
                            .arg(n)
                            .arg(n - trueFalse)
                            .arg(trueFalse)
                            .arg(ExamPointsPerQuestion)
                            .arg(n * ExamPointsPerQuestion)
                            .arg(ExamDuration.count()));
    start_->setEnabled(n > 0);
}

} // namespace practice
