#include "BookPage.h"

#include "PageParts.h"
#include "gui/Text.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace practice {

BookPage::BookPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("错题本页"));
    summary_ = makeLabel(QStringLiteral("错题本概况"), {}, this);
    summary_->setWordWrap(true);
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("错题本列表"));
    list_->setHeaderLabels({QStringLiteral("题目"), QStringLiteral("复习进度"), QStringLiteral("下次复习")});
    list_->setRootIsDecorated(false);
    list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    list_->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    reviewDue_ = makeButton(QStringLiteral("复习到期"), QStringLiteral("复习到期的错题"), this);
    reviewAll_ = makeButton(QStringLiteral("练习全部错题"), QStringLiteral("练习全部错题"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(list_, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(reviewDue_);
    row->addWidget(reviewAll_);
    layout->addLayout(row);

    connect(reviewDue_, &QPushButton::clicked, this, [this] { Q_EMIT practiseRequested(ScopeKind::BookDue); });
    connect(reviewAll_, &QPushButton::clicked, this, [this] { Q_EMIT practiseRequested(ScopeKind::BookAll); });
}

void BookPage::showBook(const std::vector<BookRow>& rows, std::int64_t now)
{
    list_->clear();
    int due = 0;
    for (const BookRow& r : rows) {
        const bool isDue = r.entry.isDue(now);
        due += isDue;
        auto* item = new QTreeWidgetItem(list_);
        item->setText(0, gui::toQt(r.question->stem));
        item->setToolTip(0, gui::toQt(r.question->stem));
        item->setText(1, QStringLiteral("第 %1 步 / 共 %2 步").arg(r.entry.step).arg(LastReviewStep));
        item->setText(2, isDue ? QStringLiteral("已到期")
                               : QDateTime::fromSecsSinceEpoch(r.entry.dueAt).toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    }
    const int total = static_cast<int>(rows.size());
    if (total == 0)
        summary_->setText(QStringLiteral("错题本是空的。练习中答错的题会自动记在这里，"
                                         "隔 1、2、4、7 天提醒你复习；每次都答对，就算掌握了。"));
    else
        summary_->setText(QStringLiteral("错题本里有 %1 题，其中 %2 题今天该复习了。"
                                         "到期时答对进入下一步，答错回到第一步；第 4 步答对就算掌握。")
                              .arg(total)
                              .arg(due));
    list_->setVisible(total > 0);
    reviewDue_->setEnabled(due > 0);
    reviewAll_->setEnabled(total > 0);
}

} // namespace practice
