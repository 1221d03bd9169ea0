#pragma once
// The rippling banner at the top of MainWindow. The water itself is the
// outside library libwater.so, loaded at run time from beside the program
// (by full path, then through the program's own library search); these
// functions only feed it. Without the library, or without one of its three entry points,
// they do nothing and the banner stays still.
#include <QImage>

class QTimer;

namespace gui {
class PictureBox;
}

namespace look {

// BannerImage: the picture that 图片框1 shows.
QImage bannerImage();

// Creation step 3: hands the decoded RippleImage (the banner mirrored top to
// bottom) to WaterInit. The picture stays alive until releaseRipplePicture().
void initRipple();
// Creation step 6.
void releaseRipplePicture();

// Tick of 时钟1: one step of the water, drawn into the box. False when the
// library drew nothing: the water is calm.
bool rippleTick(gui::PictureBox& box);
// Mouse moved over the box, at (x, y) relative to its top-left corner. True
// when the library drew: the water moves.
bool rippleStir(gui::PictureBox& box, int x, int y);

// Feeds the box's mouse moves and the timer's ticks to the library, and
// keeps the timer running only while the water moves: a tick that finds it
// calm stops the timer, a stir that moves it starts the timer again. Ticking
// calm water changes no pixel, so an idle window need not wake for it.
void driveRipple(gui::PictureBox& box, QTimer& timer);

} // namespace look
