#include "Music.h"

#include "gui/Window.h"
#include "base/LazyLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>
#include <string_view>

#include <unistd.h>

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <mpg123.h>

namespace look {

int musicPlaying = 0;

namespace {

// The name the header gives a function: mpg123.h may map mpg123_open to
// mpg123_open_64 for large files, and dlsym needs the name the library exports.
#define QV_SYMBOL_NAME(function) QV_SYMBOL_TEXT(function)
#define QV_SYMBOL_TEXT(function) #function

// SDL with everything it links (X11 and Wayland pieces, PulseAudio, ALSA,
// codec libraries), and libmpg123: loaded on the music's own thread when the
// music starts, not by the loader before the window can be built. Never
// closed: what SDL's drivers keep in globals (ALSA's parsed configuration)
// would be lost rather than freed. The check below keeps SDL from loading at
// all where nothing could play.
struct SoundLibraries {
    struct Sdl {
        decltype(&SDL_SetHint) setHint;
        decltype(&SDL_InitSubSystem) initSubSystem;
        decltype(&SDL_QuitSubSystem) quitSubSystem;
        decltype(&SDL_Quit) quit;
        decltype(&SDL_OpenAudioDevice) openAudioDevice;
        decltype(&SDL_PauseAudioDevice) pauseAudioDevice;
        decltype(&SDL_CloseAudioDevice) closeAudioDevice;
    } sdl;

    struct Mpg123 {
        decltype(&mpg123_init) init;
        decltype(&mpg123_new) newHandle;
        decltype(&mpg123_param) param;
        decltype(&mpg123_open) open;
        decltype(&mpg123_getformat) getFormat;
        decltype(&mpg123_format_none) formatNone;
        decltype(&mpg123_format) format;
        decltype(&mpg123_read) read;
        decltype(&mpg123_seek) seek;
        decltype(&mpg123_close) close;
        decltype(&mpg123_delete) deleteHandle;
    } mpg123;

    // Null when a library or one of its functions is missing.
    static std::unique_ptr<SoundLibraries> load()
    {
        const auto sdl = base::loadLibrary<Sdl>("libSDL2-2.0.so.0", [](auto& bind, Sdl& f) {
            bind(f.setHint, "SDL_SetHint");
            bind(f.initSubSystem, "SDL_InitSubSystem");
            bind(f.quitSubSystem, "SDL_QuitSubSystem");
            bind(f.quit, "SDL_Quit");
            bind(f.openAudioDevice, "SDL_OpenAudioDevice");
            bind(f.pauseAudioDevice, "SDL_PauseAudioDevice");
            bind(f.closeAudioDevice, "SDL_CloseAudioDevice");
        });
        const auto mpg123 = base::loadLibrary<Mpg123>("libmpg123.so.0", [](auto& bind, Mpg123& f) {
            bind(f.init, QV_SYMBOL_NAME(mpg123_init));
            bind(f.newHandle, QV_SYMBOL_NAME(mpg123_new));
            bind(f.param, QV_SYMBOL_NAME(mpg123_param));
            bind(f.open, QV_SYMBOL_NAME(mpg123_open));
            bind(f.getFormat, QV_SYMBOL_NAME(mpg123_getformat));
            bind(f.formatNone, QV_SYMBOL_NAME(mpg123_format_none));
            bind(f.format, QV_SYMBOL_NAME(mpg123_format));
            bind(f.read, QV_SYMBOL_NAME(mpg123_read));
            bind(f.seek, QV_SYMBOL_NAME(mpg123_seek));
            bind(f.close, QV_SYMBOL_NAME(mpg123_close));
            bind(f.deleteHandle, QV_SYMBOL_NAME(mpg123_delete));
        });
        // Needed before the first handle by libmpg123 before 1.27, a no-op since.
        if (!sdl || !mpg123 || mpg123->init() != MPG123_OK)
            return nullptr;
        return std::make_unique<SoundLibraries>(SoundLibraries{*sdl, *mpg123});
    }
};

// The names in `folder` with the given start and end. (QDir's name filters
// would bring in the regular expression engine, half a megabyte, for this.)
QStringList namesIn(const char* folder, std::string_view start, std::string_view end)
{
    QStringList names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() >= start.size() + end.size() && name.compare(0, start.size(), start) == 0
            && name.compare(name.size() - end.size(), end.size(), end) == 0)
            names << QFile::decodeName(name.c_str());
    }
    return names;
}

// Whether a PulseAudio client configuration names a server to use.
bool namesPulseServer(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith("default-server") && line.contains('='))
            return true;
    }
    return false;
}

// Whether anything here could take the sound: a sound card, a sound server's
// socket or a configured one, a sound configuration of the user's, a driver
// chosen for SDL. SDL links PulseAudio, whose libraries stay mapped once
// loaded, so on a machine with none of these (containers, CI, remote
// machines) SDL is not loaded.
bool soundOutputMayExist()
{
    for (const char* chosen : {"SDL_AUDIODRIVER", "PULSE_SERVER", "PIPEWIRE_REMOTE"}) {
        if (qEnvironmentVariableIsSet(chosen))
            return true;
    }
    if (!namesIn("/dev/snd", "pcmC", "p").isEmpty())
        return true;
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        runtime = QStringLiteral("/run/user/%1").arg(::getuid());
    const QStringList places{
        runtime + QStringLiteral("/pulse/native"),
        runtime + QStringLiteral("/pipewire-0"),
        QStringLiteral("/run/pulse/native"),
        QStringLiteral("/dev/dsp"),
        QStringLiteral("/etc/asound.conf"),
        QDir::homePath() + QStringLiteral("/.asoundrc"),
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/pulse/client.conf"),
    };
    if (std::any_of(places.begin(), places.end(), [](const QString& place) { return QFileInfo::exists(place); }))
        return true;
    QStringList pulseSettings{QStringLiteral("/etc/pulse/client.conf")};
    for (const QString& part : namesIn("/etc/pulse/client.conf.d", "", ".conf"))
        pulseSettings << QStringLiteral("/etc/pulse/client.conf.d/") + part;
    return std::any_of(pulseSettings.begin(), pulseSettings.end(), namesPulseServer);
}

// libmpg123 decoding straight into an SDL audio device, with only SDL's
// audio subsystem. (SDL_mixer would do the same but brings some twenty
// codec libraries into the process for one MP3.) Everything is opened on
// the first play, so a program that never plays never touches the sound
// device; whatever keeps a play from sounding shuts SDL down again. A
// later play tries afresh; pause and resume never do: they run on the GUI
// thread, and nothing has changed since the play that failed.
class SdlPlayer : public Mp3Player {
public:
    ~SdlPlayer() override { shutDown(); }

    void play(int repeatCount, const QString& path) override
    {
        closeTrack();
        if (!audioUp_ && !soundOutputMayExist())
            return;
        if (!openAudio() || !openTrack(repeatCount, path))
            shutDown();
    }

    // A paused SDL device still wakes its thread for every buffer of
    // silence, some twenty times a second; closing the device ends that
    // thread, and the decoder keeps its place in the music for the resume.
    void pause() override
    {
        if (device_) {
            libraries_->sdl.closeAudioDevice(device_);
            device_ = 0;
        }
    }

    void resume() override
    {
        if (decoder_ && !device_ && !openDevice())
            shutDown();
    }

private:
    bool openAudio()
    {
        if (audioUp_)
            return true;
        if (!libraries_)
            libraries_ = SoundLibraries::load();
        if (!libraries_)
            return false;
        // SDL would otherwise install its own SIGINT/SIGTERM handlers
        // (audio brings up its event subsystem) and swallow Ctrl+C.
        libraries_->sdl.setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        audioUp_ = libraries_->sdl.initSubSystem(SDL_INIT_AUDIO) == 0;
        return audioUp_;
    }

    bool openTrack(int repeatCount, const QString& path)
    {
        const SoundLibraries::Mpg123& mpg = libraries_->mpg123;
        int error = MPG123_OK;
        decoder_ = mpg.newHandle(nullptr, &error);
        if (!decoder_)
            return false;
        // A missing or broken file is silence, not lines on the terminal.
        mpg.param(decoder_, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        if (mpg.open(decoder_, QFile::encodeName(path).constData()) != MPG123_OK
            || mpg.getFormat(decoder_, &rate, &channels, &encoding) != MPG123_OK)
            return false;
        // 16-bit stereo at the file's own rate (a mono file is doubled).
        mpg.formatNone(decoder_);
        mpg.format(decoder_, rate, MPG123_STEREO, MPG123_ENC_SIGNED_16);
        repeatsLeft_ = repeatCount;
        rate_ = static_cast<int>(rate);
        return openDevice();
    }

    // A device fed from the decoder, sounding at once.
    bool openDevice()
    {
        SDL_AudioSpec wanted{};
        wanted.freq = rate_;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 2;
        wanted.samples = 2048;
        wanted.callback = &SdlPlayer::fill;
        wanted.userdata = this;
        device_ = libraries_->sdl.openAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (device_ == 0)
            return false;
        libraries_->sdl.pauseAudioDevice(device_, 0);
        return true;
    }

    void closeTrack()
    {
        // Closing the device first: its thread must be done with the decoder.
        if (device_)
            libraries_->sdl.closeAudioDevice(device_);
        device_ = 0;
        if (decoder_) {
            libraries_->mpg123.close(decoder_);
            libraries_->mpg123.deleteHandle(decoder_);
        }
        decoder_ = nullptr;
    }

    // SDL_Quit stops the threads SDL started (the audio thread, PulseAudio's
    // main loop) and lets go of the device; the libraries stay loaded.
    void shutDown()
    {
        closeTrack();
        if (audioUp_) {
            libraries_->sdl.quitSubSystem(SDL_INIT_AUDIO);
            libraries_->sdl.quit();
        }
        audioUp_ = false;
    }

    // On SDL's audio thread: decoded samples, from the start again at the
    // end while repeats are left (-1: without end), then silence.
    static void fill(void* self, Uint8* out, int length)
    {
        auto* player = static_cast<SdlPlayer*>(self);
        const SoundLibraries::Mpg123& mpg = player->libraries_->mpg123;
        std::size_t done = 0;
        const auto wanted = static_cast<std::size_t>(length);
        bool rewound = false;
        while (done < wanted) {
            std::size_t got = 0;
            const int result = mpg.read(player->decoder_, out + done, wanted - done, &got);
            done += got;
            if (result == MPG123_OK || result == MPG123_NEW_FORMAT || got > 0) {
                rewound = false;
                continue;
            }
            // At the end (or a damaged file): once round again if allowed,
            // but never round and round on a file that yields nothing.
            if (result != MPG123_DONE || rewound || player->repeatsLeft_ == 0)
                break;
            if (player->repeatsLeft_ > 0)
                --player->repeatsLeft_;
            mpg.seek(player->decoder_, 0, SEEK_SET);
            rewound = true;
        }
        std::memset(out + done, 0, wanted - done);
    }

    std::unique_ptr<SoundLibraries> libraries_;
    bool audioUp_ = false;
    SDL_AudioDeviceID device_ = 0;
    mpg123_handle* decoder_ = nullptr;
    int rate_ = 0;
    int repeatsLeft_ = 0;
};

Mp3Player*& replacement()
{
    static Mp3Player* player = nullptr;
    return player;
}

Mp3Player& player()
{
    if (replacement())
        return *replacement();
    static SdlPlayer sdl;
    return sdl;
}

} // namespace

void setMp3Player(Mp3Player* player) { replacement() = player; }

void playMp3(int repeatCount, const QString& path) { player().play(repeatCount, path); }
void pauseMp3() { player().pause(); }
void resumeMp3() { player().resume(); }

namespace {

// Made before the player is first used, so at exit it goes after the
// player: statics go in the reverse order they were made. The start must be
// over before then, which is why the main window waits for it as it goes.
std::future<void>& musicStart()
{
    static std::future<void> start;
    return start;
}

// Whether anything has asked the player to play yet; a resume before that
// has nothing to resume.
bool musicStarted = false;

const QString PlayingCaption = QStringLiteral("关闭背景音乐");
const QString PausedCaption = QStringLiteral("打开背景音乐");

} // namespace

void startBackgroundMusic(std::shared_future<void> notBefore)
{
    waitForMusicStart();
    musicStart() = std::async(std::launch::async, [notBefore, path = gui::runDirectory() + QStringLiteral("/music/Nimbrela.mp3")] {
        if (notBefore.valid() && notBefore.wait_for(std::chrono::seconds(1)) == std::future_status::ready) {
            try {
                notBefore.get();
            } catch (const std::future_error&) {
                return; // abandoned: the window went before it was drawn
            }
        }
        playMp3(-1, path);
    });
    musicStarted = true;
    musicPlaying = 1;
}

void setUpBackgroundMusic(bool on, QPushButton& button, std::shared_future<void> notBefore)
{
    if (on) {
        startBackgroundMusic(std::move(notBefore));
        button.setText(PlayingCaption);
    } else {
        button.setText(PausedCaption);
        musicPlaying = 0;
        musicStarted = false;
    }
}

void waitForMusicStart()
{
    if (musicStart().valid())
        musicStart().get();
}

void toggleBackgroundMusic(QPushButton& button)
{
    waitForMusicStart();
    if (musicPlaying != 0) {
        pauseMp3();
        button.setText(PausedCaption);
        musicPlaying = 0;
    } else {
        // Started silent: the first click is the music's start.
        if (musicStarted)
            resumeMp3();
        else
            startBackgroundMusic();
        button.setText(PlayingCaption);
        musicPlaying = 1;
    }
}

} // namespace look
