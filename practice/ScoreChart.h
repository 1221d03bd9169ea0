#pragma once
// Exam scores over time as a line, oldest on the left, with the pass mark
// drawn across; painted by hand like the accuracy charts, colours from the
// skin (the same properties they take).
#include <QColor>
#include <QWidget>

#include <vector>

namespace practice {

class ScoreChart : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor barColor READ barColor WRITE setBarColor)
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(QColor passColor READ passColor WRITE setPassColor)
public:
    explicit ScoreChart(QWidget* parent = nullptr);

    // Scores 0..100, oldest first.
    void setScores(std::vector<int> scores, int passMark);
    const std::vector<int>& scores() const { return scores_; }
    int passMark() const { return passMark_; }

    QColor barColor() const { return lineColor_; }
    void setBarColor(const QColor& c) { lineColor_ = c; update(); }
    QColor trackColor() const { return gridColor_; }
    void setTrackColor(const QColor& c) { gridColor_ = c; update(); }
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& c) { textColor_ = c; update(); }
    QColor passColor() const { return passColor_; }
    void setPassColor(const QColor& c) { passColor_ = c; update(); }

    QSize sizeHint() const override { return {420, 200}; }
    QSize minimumSizeHint() const override { return {240, 140}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<int> scores_;
    int passMark_ = 60;
    QColor lineColor_{0x3d, 0x7e, 0xdb};
    QColor gridColor_{0xdd, 0xe1, 0xe7};
    QColor textColor_{0x20, 0x20, 0x20};
    QColor passColor_{0xe5, 0x39, 0x35};
};

} // namespace practice
