#include "OptionButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace practice {
namespace {

// Room around the text, as the skins' option buttons leave it.
constexpr int PadLeft = 12;
constexpr int PadRight = 8;
constexpr int PadTopBottom = 7;
constexpr int MinimumHeight = 36;
constexpr int TextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;

} // namespace

OptionButton::OptionButton(QWidget* parent) : QPushButton(parent)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QRect OptionButton::textRect(const QRect& within) const
{
    return within.adjusted(PadLeft, PadTopBottom, -PadRight, -PadTopBottom);
}

bool OptionButton::measured() const
{
    if (text() == cachedText_ && font() == cachedFont_)
        return true;
    cachedText_ = text();
    cachedFont_ = font();
    cachedAdvance_ = fontMetrics().horizontalAdvance(cachedText_);
    cachedWidth_ = -1;
    return false;
}

int OptionButton::heightForWidth(int width) const
{
    if (measured() && width == cachedWidth_)
        return cachedHeight_;
    const QRect text = textRect(QRect(0, 0, width, 100000));
    const int needed = fontMetrics().boundingRect(text, TextFlags, cachedText_).height();
    cachedWidth_ = width;
    cachedHeight_ = std::max(MinimumHeight, needed + 2 * PadTopBottom);
    return cachedHeight_;
}

QSize OptionButton::sizeHint() const
{
    measured();
    const int width = std::min(cachedAdvance_ + PadLeft + PadRight, 600);
    return {width, heightForWidth(width)};
}

QSize OptionButton::minimumSizeHint() const { return {120, MinimumHeight}; }

void OptionButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    // The skin's text colour for this state is in the palette it set.
    style()->drawItemText(&painter, textRect(rect()), TextFlags, option.palette, isEnabled(), text(),
                          QPalette::ButtonText);
}

} // namespace practice
