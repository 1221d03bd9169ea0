#pragma once
// Background music: one MP3 played without end from start-up on, paused and
// resumed by the main window's music button. Nothing here reports failure:
// without a sound device or a playable file there is simply no music.
#include <QString>

#include <future>

class QPushButton;

namespace look {

// Non-zero while the background music is taken to be playing.
extern int musicPlaying;

// The MP3 player the music goes through.
class Mp3Player {
public:
    virtual ~Mp3Player() = default;
    // A repeat count of -1 repeats without end.
    virtual void play(int repeatCount, const QString& path) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
};

// Puts another player in place of the SDL one (tests); nullptr brings the
// SDL player back. The caller keeps ownership.
void setMp3Player(Mp3Player* player);

void playMp3(int repeatCount, const QString& path);
void pauseMp3();
void resumeMp3();

// Start-up: plays <run directory>/music/Nimbrela.mp3. Opening the sound
// device and the file takes a while, so it happens on a thread of its own;
// musicPlaying is 1 at once, and a later pause or resume waits for it. The
// thread holds back until `notBefore` is ready (at most a second), so that
// loading the sound libraries does not compete with drawing a window, and
// does not start at all when `notBefore` is abandoned (a broken promise).
void startBackgroundMusic(std::shared_future<void> notBefore = {});
// Start-up with the student's remembered choice: `on` starts the music as
// above and the button reads "关闭背景音乐"; otherwise nothing plays, the
// button reads "打开背景音乐" as after a pause, musicPlaying is 0, and the
// first click starts the music.
void setUpBackgroundMusic(bool on, QPushButton& button, std::shared_future<void> notBefore = {});
// Returns once the start above has reached the player (tests).
void waitForMusicStart();
// Click handler of 音乐控制按钮.
void toggleBackgroundMusic(QPushButton& button);

} // namespace look
