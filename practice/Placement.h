#pragma once
// Where a window opened beside the main window goes: in front of it, but
// never over the keyword box the student keeps typing into.
#include <QRect>

namespace practice {

// `size`: the new window's outer size. `owner`: the main window's frame;
// `avoid`: the keyword box; `screen`: the screen's free area. Right of the
// owner, left of it, below the box or above it, whichever fits first;
// failing all, below the box as far as the screen allows.
QRect placeBeside(QSize size, const QRect& owner, const QRect& avoid, const QRect& screen);

} // namespace practice
