#include "AccuracyChart.h"

#include <QFontMetrics>
#include <QPainter>

namespace practice {
namespace {

constexpr int MinimumBar = 48;

QString valueText(const ChartRow& row)
{
    if (row.answered <= 0)
        return QStringLiteral("—");
    return QStringLiteral("%1%（%2/%3）").arg(qRound(100.0 * row.correct / row.answered)).arg(row.correct).arg(row.answered);
}

} // namespace

AccuracyChart::AccuracyChart(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

void AccuracyChart::setRows(std::vector<ChartRow> rows)
{
    rows_ = std::move(rows);
    updateGeometry();
    update();
}

void AccuracyChart::setColumns(int columns)
{
    columns_ = std::max(columns, 1);
    updateGeometry();
    update();
}

int AccuracyChart::rowHeight() const { return fontMetrics().height() + 8; }

int AccuracyChart::rowsPerColumn() const
{
    return (static_cast<int>(rows_.size()) + columns_ - 1) / columns_;
}

QSize AccuracyChart::sizeHint() const
{
    return {360 * columns_, rowsPerColumn() * rowHeight() + 8};
}

QSize AccuracyChart::minimumSizeHint() const
{
    return {240 * columns_, rowsPerColumn() * rowHeight() + 8};
}

void AccuracyChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int perColumn = rowsPerColumn();
    const int columnWidth = width() / columns_;
    for (int c = 0; c < columns_; ++c) {
        const std::size_t first = static_cast<std::size_t>(c * perColumn);
        const std::size_t end = std::min(rows_.size(), first + static_cast<std::size_t>(perColumn));
        if (first < end)
            paintColumn(painter, QRect(c * columnWidth, 0, columnWidth, height()), first, end);
    }
}

void AccuracyChart::paintColumn(QPainter& painter, const QRect& area, std::size_t first, std::size_t end) const
{
    const QFontMetrics fm = fontMetrics();
    const int h = rowHeight();
    // Labels get what their longest needs, as long as a bar stays readable.
    int longest = 0;
    int widestValue = fm.horizontalAdvance(QStringLiteral("100%"));
    for (std::size_t k = first; k < end; ++k) {
        longest = std::max(longest, fm.horizontalAdvance(rows_[k].label));
        widestValue = std::max(widestValue, fm.horizontalAdvance(valueText(rows_[k])));
    }
    const int valueWidth = widestValue + 8;
    const int labelWidth = std::min(longest + 8, area.width() - valueWidth - MinimumBar - 16);
    const int barLeft = area.left() + labelWidth + 8;
    const int barWidth = std::max(area.right() - barLeft - valueWidth - 4, 20);
    int y = 4;
    for (std::size_t k = first; k < end; ++k) {
        const ChartRow& row = rows_[k];
        painter.setPen(textColor_);
        const QRect labelRect(area.left() + 4, y, labelWidth - 4, h);
        painter.drawText(labelRect, Qt::AlignVCenter | Qt::AlignRight,
                         fm.elidedText(row.label, Qt::ElideRight, labelRect.width()));
        const QRectF track(barLeft, y + 4, barWidth, h - 8);
        painter.setPen(Qt::NoPen);
        painter.setBrush(trackColor_);
        painter.drawRoundedRect(track, 3, 3);
        if (row.answered > 0 && row.correct > 0) {
            const double share = static_cast<double>(row.correct) / row.answered;
            painter.setBrush(barColor_);
            painter.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * share, track.height()), 3, 3);
        }
        painter.setPen(textColor_);
        painter.drawText(QRect(barLeft + barWidth + 6, y, valueWidth, h), Qt::AlignVCenter | Qt::AlignLeft,
                         valueText(row));
        y += h;
    }
}

} // namespace practice
