#include "QuestionView.h"

#include "PageParts.h"
#include "gui/Text.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace practice {

QuestionView::QuestionView(QWidget* parent) : QWidget(parent)
{
    stem_ = makeLabel(QStringLiteral("题干"), {}, this);
    stem_->setWordWrap(true);
    stem_->setTextFormat(Qt::PlainText);
    stem_->setTextInteractionFlags(Qt::NoTextInteraction);
    QFont big = stem_->font();
    big.setPixelSize(20);
    stem_->setFont(big);
    stem_->setMinimumHeight(60);
    stem_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stem_);
    for (int i = 0; i < 4; ++i) {
        QPushButton* b = makeButton(QStringLiteral("选项") + letter(i), {}, this);
        b->setProperty("option", true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(36);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(b, &QPushButton::clicked, this, [this, i] { Q_EMIT optionClicked(i); });
        options_[static_cast<std::size_t>(i)] = b;
        layout->addWidget(b);
    }
    feedback_ = makeLabel(QStringLiteral("反馈"), {}, this);
    layout->addWidget(feedback_);
}

void QuestionView::showQuestion(const Question& q, std::optional<int> choice, Reveal reveal)
{
    stem_->setText(gui::toQt(q.stem));
    const bool judged = reveal == Reveal::Result && choice.has_value();
    for (int o = 0; o < 4; ++o) {
        QPushButton* b = options_[static_cast<std::size_t>(o)];
        b->setVisible(o < q.optionCount);
        if (o >= q.optionCount)
            continue;
        b->setText(optionText(q, o));
        QString state;
        if ((judged || reveal == Reveal::Answer) && o == q.answer)
            state = QStringLiteral("right");
        else if (judged && o == *choice)
            state = QStringLiteral("wrong");
        else if (reveal == Reveal::Choice && choice == o)
            state = QStringLiteral("chosen");
        restyle(b, "answer", state);
    }
    QString verdict;
    if (judged)
        verdict = *choice == q.answer ? QStringLiteral("right") : QStringLiteral("wrong");
    if (judged)
        feedback_->setText(*choice == q.answer ? QStringLiteral("回答正确")
                                               : QStringLiteral("回答错误，正确答案是 ") + letter(q.answer));
    else if (reveal == Reveal::Answer)
        feedback_->setText(QStringLiteral("正确答案是 ") + letter(q.answer));
    else
        feedback_->clear();
    restyle(feedback_, "answer", verdict);
}

} // namespace practice
