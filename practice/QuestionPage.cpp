#include "QuestionPage.h"

#include "MockExam.h"
#include "PageParts.h"
#include "QuestionView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace practice {

QuestionPage::QuestionPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("答题页"));
    // The page keeps the keys: its buttons never take the focus.
    setFocusPolicy(Qt::StrongFocus);
    progress_ = makeLabel(QStringLiteral("进度"), {}, this);
    timeLeft_ = makeLabel(QStringLiteral("剩余时间"), {}, this);
    view_ = new QuestionView(this);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(progress_);
    top->addStretch();
    top->addWidget(timeLeft_);
    layout->addLayout(top);
    layout->addWidget(view_, 1);

    strip_ = new QWidget(this);
    strip_->setObjectName(QStringLiteral("题号条"));
    new QGridLayout(strip_);
    strip_->layout()->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(strip_);

    previous_ = makeButton(QStringLiteral("上一题"), QStringLiteral("上一题"), this);
    next_ = makeButton(QStringLiteral("下一题"), QStringLiteral("下一题"), this);
    handIn_ = makeButton(QStringLiteral("交卷"), QStringLiteral("交卷"), this);
    leave_ = makeButton(QStringLiteral("结束练习"), QStringLiteral("结束练习"), this);
    favourite_ = makeButton(QStringLiteral("收藏"), QStringLiteral("收藏"), this);
    for (QPushButton* b : {previous_, next_, handIn_, leave_, favourite_})
        b->setFocusPolicy(Qt::NoFocus);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(leave_);
    bottom->addWidget(favourite_);
    bottom->addStretch();
    bottom->addWidget(previous_);
    bottom->addWidget(next_);
    bottom->addWidget(handIn_);
    layout->addLayout(bottom);

    connect(view_, &QuestionView::optionClicked, this, &QuestionPage::answerChosen);
    connect(previous_, &QPushButton::clicked, this, &QuestionPage::previousRequested);
    connect(next_, &QPushButton::clicked, this, &QuestionPage::nextRequested);
    connect(handIn_, &QPushButton::clicked, this, &QuestionPage::handInRequested);
    connect(leave_, &QPushButton::clicked, this, &QuestionPage::leaveRequested);
    connect(favourite_, &QPushButton::clicked, this, &QuestionPage::favouriteToggled);
}

void QuestionPage::setStrip(int questions)
{
    qDeleteAll(stripButtons_);
    stripButtons_.clear();
    auto* grid = static_cast<QGridLayout*>(strip_->layout());
    for (int i = 0; i < questions; ++i) {
        QPushButton* b = makeButton(QStringLiteral("题号%1").arg(i + 1), QString::number(i + 1), strip_);
        b->setFocusPolicy(Qt::NoFocus);
        b->setProperty("strip", true);
        b->setFixedWidth(40);
        grid->addWidget(b, i / 10, i % 10);
        connect(b, &QPushButton::clicked, this, [this, i] { Q_EMIT jumpRequested(i); });
        stripButtons_.push_back(b);
    }
}

void QuestionPage::setTimeLeft(std::chrono::seconds remaining)
{
    timeLeft_->setText(QStringLiteral("剩余时间 ") + QString::fromStdString(formatMinutes(remaining)));
}

void QuestionPage::setBookChange(const QString& text) { view_->setNote(text); }

void QuestionPage::setFavourite(bool on, bool visible)
{
    favourite_->setText(on ? QStringLiteral("取消收藏") : QStringLiteral("收藏"));
    favourite_->setVisible(visible);
}

void QuestionPage::showSession(const Session& s, std::optional<std::chrono::seconds> remaining)
{
    if (s.size() == 0)
        return;
    const bool exam = s.mode() == SessionMode::Exam;
    const int i = s.current();
    const auto chosen = s.choice(i);

    if (exam)
        progress_->setText(QStringLiteral("%1 / %2 · 已答 %3").arg(i + 1).arg(s.size()).arg(s.answeredCount()));
    else
        progress_->setText(QStringLiteral("%1 / %2 · 正确 %3").arg(i + 1).arg(s.size()).arg(s.correctCount()));
    timeLeft_->setVisible(remaining.has_value());
    if (remaining)
        setTimeLeft(*remaining);
    view_->showQuestion(s.question(i), chosen, exam ? Reveal::Choice : Reveal::Result);

    strip_->setVisible(exam);
    handIn_->setVisible(exam);
    leave_->setVisible(!exam);
    previous_->setEnabled(i > 0);
    if (exam) {
        next_->setEnabled(i + 1 < s.size());
        next_->setText(QStringLiteral("下一题"));
        for (int k = 0; k < static_cast<int>(stripButtons_.size()); ++k)
            restyle(stripButtons_[static_cast<std::size_t>(k)], "answer",
                    k == i ? QStringLiteral("current") : s.choice(k) ? QStringLiteral("chosen") : QString());
    } else {
        next_->setEnabled(chosen.has_value());
        next_->setText(i + 1 < s.size() ? QStringLiteral("下一题") : QStringLiteral("查看成绩"));
    }
}

void QuestionPage::keyPressEvent(QKeyEvent* event)
{
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier || mods == Qt::ShiftModifier) {
        const int key = event->key();
        int option = -1;
        if (key >= Qt::Key_A && key <= Qt::Key_D)
            option = key - Qt::Key_A;
        else if (key >= Qt::Key_1 && key <= Qt::Key_4)
            option = key - Qt::Key_1;
        if (option >= 0) {
            Q_EMIT answerChosen(option);
            return;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_Right) {
            Q_EMIT nextRequested();
            return;
        }
        if (key == Qt::Key_Left) {
            Q_EMIT previousRequested();
            return;
        }
        if (key == Qt::Key_F) {
            if (!favourite_->isHidden())
                Q_EMIT favouriteToggled();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

} // namespace practice
