#pragma once
// An answer option: a button whose text wraps onto as many lines as it
// needs, so a long option is never cut off.
#include <QPushButton>

namespace practice {

class OptionButton : public QPushButton {
    Q_OBJECT
public:
    explicit OptionButton(QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textRect(const QRect& within) const;

    // Layouts ask the height for a width again and again; shaping the
    // text each time would cost more than the rest of an answer.
    // The cache holds for this text in this font.
    bool measured() const;
    mutable QString cachedText_;
    mutable QFont cachedFont_;
    mutable int cachedAdvance_ = 0;
    mutable int cachedWidth_ = -1;
    mutable int cachedHeight_ = 0;
};

} // namespace practice
