#pragma once
// Accuracy per topic as horizontal bars, painted by hand: a label, a bar
// for the share of right answers, the percentage. Colours come from the skin.
#include <QColor>
#include <QPainter>
#include <QString>
#include <QWidget>

#include <vector>

namespace practice {

struct ChartRow {
    QString label;
    int answered = 0;
    int correct = 0;
};

class AccuracyChart : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor barColor READ barColor WRITE setBarColor)
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
public:
    explicit AccuracyChart(QWidget* parent = nullptr);

    void setRows(std::vector<ChartRow> rows);
    const std::vector<ChartRow>& rows() const { return rows_; }
    // Rows flow down the first column, then the next.
    void setColumns(int columns);

    QColor barColor() const { return barColor_; }
    void setBarColor(const QColor& c) { barColor_ = c; update(); }
    QColor trackColor() const { return trackColor_; }
    void setTrackColor(const QColor& c) { trackColor_ = c; update(); }
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& c) { textColor_ = c; update(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int rowHeight() const;
    int rowsPerColumn() const;
    void paintColumn(QPainter& painter, const QRect& area, std::size_t first, std::size_t end) const;

    std::vector<ChartRow> rows_;
    int columns_ = 1;
    QColor barColor_{0x3d, 0x7e, 0xdb};
    QColor trackColor_{0xdd, 0xe1, 0xe7};
    QColor textColor_{0x20, 0x20, 0x20};
};

} // namespace practice
