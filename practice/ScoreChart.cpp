#include "ScoreChart.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace practice {

ScoreChart::ScoreChart(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ScoreChart::setScores(std::vector<int> scores, int passMark)
{
    scores_ = std::move(scores);
    passMark_ = passMark;
    update();
}

void ScoreChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics fm = fontMetrics();
    const int left = fm.horizontalAdvance(QStringLiteral("100")) + 10;
    const QRect plot = rect().adjusted(left, fm.height() / 2 + 4, -fm.horizontalAdvance(QStringLiteral("及格线 100")) - 8,
                                       -fm.height() - 6);
    if (plot.width() < 20 || plot.height() < 20)
        return;
    auto yOf = [&](int score) { return plot.bottom() - plot.height() * std::clamp(score, 0, 100) / 100.0; };

    // Grid and its scale every 20 points.
    for (int s = 0; s <= 100; s += 20) {
        painter.setPen(QPen(gridColor_, 1));
        painter.drawLine(QPointF(plot.left(), yOf(s)), QPointF(plot.right(), yOf(s)));
        painter.setPen(textColor_);
        painter.drawText(QRectF(0, yOf(s) - fm.height() / 2.0, left - 6, fm.height()), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(s));
    }
    painter.setPen(QPen(passColor_, 2, Qt::DashLine));
    painter.drawLine(QPointF(plot.left(), yOf(passMark_)), QPointF(plot.right(), yOf(passMark_)));
    painter.drawText(QRectF(plot.right() + 6, yOf(passMark_) - fm.height() / 2.0, width() - plot.right() - 6, fm.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("及格线 %1").arg(passMark_));

    const int n = static_cast<int>(scores_.size());
    if (n == 0)
        return;
    auto xOf = [&](int i) { return n == 1 ? plot.center().x() : plot.left() + plot.width() * i / double(n - 1); };
    QPainterPath line;
    for (int i = 0; i < n; ++i) {
        const QPointF p(xOf(i), yOf(scores_[static_cast<std::size_t>(i)]));
        if (i == 0)
            line.moveTo(p);
        else
            line.lineTo(p);
    }
    painter.setPen(QPen(lineColor_, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(line);
    for (int i = 0; i < n; ++i) {
        const int score = scores_[static_cast<std::size_t>(i)];
        painter.setBrush(score >= passMark_ ? lineColor_ : passColor_);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(xOf(i), yOf(score)), 4, 4);
    }
    painter.setPen(textColor_);
    painter.drawText(QRect(plot.left(), plot.bottom() + 4, plot.width(), fm.height()), Qt::AlignLeft,
                     QStringLiteral("第 1 次"));
    if (n > 1)
        painter.drawText(QRect(plot.left(), plot.bottom() + 4, plot.width(), fm.height()), Qt::AlignRight,
                         QStringLiteral("第 %1 次").arg(n));
}

} // namespace practice
