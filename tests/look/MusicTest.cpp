#include "gui/Window.h"
#include "look/Music.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>


namespace {

const QString PlayingCaption = QStringLiteral("关闭背景音乐");
const QString PausedCaption = QStringLiteral("打开背景音乐");

// Notes each call with the button's caption and the flag as they stood when
// the player was called.
class RecordingPlayer : public look::Mp3Player {
public:
    explicit RecordingPlayer(const QPushButton* button = nullptr) : button_(button) {}

    void play(int repeatCount, const QString& path) override
    {
        calls << QStringLiteral("play %1 %2").arg(repeatCount).arg(path);
    }
    void pause() override { calls << state(QStringLiteral("pause")); }
    void resume() override { calls << state(QStringLiteral("resume")); }

    QStringList calls;

private:
    QString state(const QString& call) const
    {
        return QStringLiteral("%1 [%2 %3]").arg(call, button_ ? button_->text() : QString()).arg(look::musicPlaying);
    }
    const QPushButton* button_;
};

// The music started from `runDir` through `player`, which then forgets
// that first play.
void startMusic(RecordingPlayer& player, const QTemporaryDir& runDir)
{
    look::setMp3Player(&player);
    gui::setRunDirectory(runDir.path());
    look::startBackgroundMusic();
    look::waitForMusicStart();
    player.calls.clear();
}

// The disk driver's output: 16-bit stereo frames as the mixer produced them.
class DiskOutput {
public:
    explicit DiskOutput(const QString& path) : path_(path) {}

    qint64 size() const { return QFileInfo(path_).size(); }

    // Whether any sample in [from, to) is not silence.
    bool soundIn(qint64 from, qint64 to) const
    {
        QFile file(path_);
        if (!file.open(QIODevice::ReadOnly) || !file.seek(from))
            return false;
        const QByteArray bytes = file.read(to - from);
        return std::any_of(bytes.begin(), bytes.end(), [](char b) { return b != 0; });
    }

private:
    QString path_;
};

constexpr qint64 BytesPerSecond = 44100 * 2 * 2;

// The files of the shared libraries the process maps.
QSet<QString> mappedLibraries()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    QSet<QString> libraries;
    if (maps.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : maps.readAll().split('\n')) {
            if (line.contains(".so"))
                libraries << QString::fromLocal8Bit(line.mid(line.lastIndexOf(' ') + 1));
        }
    }
    return libraries;
}

int threadCount()
{
    return static_cast<int>(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

bool mapped(const QString& library)
{
    return !mappedLibraries().values().filter(QLatin1Char('/') + library).isEmpty();
}

// What a machine that cannot take sound lacks beyond a user's environment.
bool machineHasSound()
{
    return !QDir(QStringLiteral("/dev/snd")).entryList({QStringLiteral("pcmC*p")}, QDir::System).isEmpty()
        || QFileInfo::exists(QStringLiteral("/etc/asound.conf")) || QFileInfo::exists(QStringLiteral("/run/pulse/native"))
        || QFileInfo::exists(QStringLiteral("/dev/dsp"));
}

// A run directory holding the music as the program lays it out.
QString layOutMusic(const QTemporaryDir& runDir)
{
    QDir(runDir.path()).mkpath(QStringLiteral("music"));
    const QString path = runDir.filePath(QStringLiteral("music/Nimbrela.mp3"));
    QFile::copy(QStringLiteral(QV_MUSIC_FILE), path);
    gui::setRunDirectory(runDir.path());
    return path;
}

bool handlerIsDefault(int signal)
{
    struct sigaction action {};
    sigaction(signal, nullptr, &action);
    return action.sa_handler == SIG_DFL;
}

} // namespace

class MusicTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void startPlaysTheRunDirectorysFileForever();
    void pauseRightAfterTheStartComesAfterThePlay();
    void toggleCallsPlayerThenCaptionThenFlag();
    void silentStartWaitsForTheFirstClick();
    void anyNonZeroFlagCountsAsPlaying();
    void noSoundDeviceIsNoMusicAndNoFuss_data();
    void noSoundDeviceIsNoMusicAndNoFuss();
    void realPlaybackPausesAndResumes();
};

void MusicTest::cleanup()
{
    look::setMp3Player(nullptr);
    gui::setRunDirectory({});
    look::musicPlaying = 0;
}

void MusicTest::startPlaysTheRunDirectorysFileForever()
{
    RecordingPlayer player;
    look::setMp3Player(&player);
    QTemporaryDir runDir;
    gui::setRunDirectory(runDir.path());

    QCOMPARE(look::musicPlaying, 0);
    look::startBackgroundMusic(); // no such file there: no matter
    QCOMPARE(look::musicPlaying, 1);
    look::waitForMusicStart();
    QCOMPARE(player.calls, QStringList{QStringLiteral("play -1 %1/music/Nimbrela.mp3").arg(runDir.path())});
}

void MusicTest::pauseRightAfterTheStartComesAfterThePlay()
{
    // The start runs on a thread of its own; a click on the button the
    // moment the window shows must still reach the player second.
    RecordingPlayer player;
    look::setMp3Player(&player);
    QTemporaryDir runDir;
    gui::setRunDirectory(runDir.path());
    QPushButton button(PlayingCaption);
    look::startBackgroundMusic();
    look::toggleBackgroundMusic(button);
    QCOMPARE(player.calls.size(), 2);
    QVERIFY(player.calls[0].startsWith(QStringLiteral("play -1")));
    QVERIFY(player.calls[1].startsWith(QStringLiteral("pause")));
    QCOMPARE(look::musicPlaying, 0);
}

void MusicTest::toggleCallsPlayerThenCaptionThenFlag()
{
    QPushButton button(PlayingCaption);
    RecordingPlayer player(&button);
    QTemporaryDir runDir;
    startMusic(player, runDir);

    look::toggleBackgroundMusic(button);
    QCOMPARE(button.text(), PausedCaption);
    QCOMPARE(look::musicPlaying, 0);
    look::toggleBackgroundMusic(button);
    QCOMPARE(button.text(), PlayingCaption);
    QCOMPARE(look::musicPlaying, 1);
    look::toggleBackgroundMusic(button);

    // Each call saw the caption and flag of the state it was leaving.
    const QStringList expected{
        QStringLiteral("pause [%1 1]").arg(PlayingCaption),
        QStringLiteral("resume [%1 0]").arg(PausedCaption),
        QStringLiteral("pause [%1 1]").arg(PlayingCaption),
    };
    QCOMPARE(player.calls, expected);
}

void MusicTest::silentStartWaitsForTheFirstClick()
{
    QPushButton button(PlayingCaption);
    RecordingPlayer player(&button);
    QTemporaryDir runDir;
    // Even after music in this process before: this start is silent.
    startMusic(player, runDir);

    look::setUpBackgroundMusic(false, button);
    look::waitForMusicStart();
    QCOMPARE(button.text(), PausedCaption);
    QCOMPARE(look::musicPlaying, 0);
    QCOMPARE(player.calls, QStringList());

    // The first click is the start, from the beginning; then as ever.
    look::toggleBackgroundMusic(button);
    QCOMPARE(button.text(), PlayingCaption);
    QCOMPARE(look::musicPlaying, 1);
    look::toggleBackgroundMusic(button);
    look::toggleBackgroundMusic(button);
    const QStringList expected{
        QStringLiteral("play -1 %1/music/Nimbrela.mp3").arg(runDir.path()),
        QStringLiteral("pause [%1 1]").arg(PlayingCaption),
        QStringLiteral("resume [%1 0]").arg(PausedCaption),
    };
    QCOMPARE(player.calls, expected);

    look::setUpBackgroundMusic(true, button);
    look::waitForMusicStart();
    QCOMPARE(button.text(), PlayingCaption);
    QCOMPARE(look::musicPlaying, 1);
    QCOMPARE(player.calls.size(), 4);
}

void MusicTest::anyNonZeroFlagCountsAsPlaying()
{
    QPushButton button(PlayingCaption);
    RecordingPlayer player(&button);
    look::setMp3Player(&player);
    look::musicPlaying = -7;

    look::toggleBackgroundMusic(button);
    QCOMPARE(player.calls.size(), 1);
    QVERIFY(player.calls.first().startsWith(QStringLiteral("pause")));
    QCOMPARE(button.text(), PausedCaption);
    QCOMPARE(look::musicPlaying, 0);
}

void MusicTest::noSoundDeviceIsNoMusicAndNoFuss_data()
{
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QByteArray>("music"); // null: no file
    const QByteArray mp3 = [] {
        QFile file(QStringLiteral(QV_MUSIC_FILE));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QTest::newRow("no sound system") << QStringLiteral("no-such-driver") << QString() << mp3;
    QTest::newRow("a device that cannot be opened") << QStringLiteral("disk") << QStringLiteral("/") << mp3;
    QTest::newRow("no music file") << QStringLiteral("dummy") << QString() << QByteArray();
    QTest::newRow("a broken music file") << QStringLiteral("dummy") << QString() << QByteArray(5000, '\xff');
    // No driver chosen, no sound server: SDL is not even loaded.
    QTest::newRow("no sign of sound") << QString() << QString() << mp3;
}


void MusicTest::noSoundDeviceIsNoMusicAndNoFuss()
{
    // The player meets its device once per process, so each case runs in a
    // process of its own.
    if (!qEnvironmentVariableIsSet("QV_MUSIC_CHILD")) {
        QFETCH(QString, driver);
        QFETCH(QString, output);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QV_MUSIC_CHILD"), QStringLiteral("1"));
        environment.insert(QStringLiteral("SDL_DISKAUDIOFILE"), output);
        // An empty one also keeps Qt from remarking on its absence.
        QTemporaryDir runtimeDir;
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
        QTemporaryDir home;
        environment.insert(QStringLiteral("HOME"), home.path());
        for (const char* setting : {"PULSE_SERVER", "PIPEWIRE_REMOTE", "XDG_CONFIG_HOME"})
            environment.remove(QString::fromLatin1(setting));
        if (!driver.isNull())
            environment.insert(QStringLiteral("SDL_AUDIODRIVER"), driver);
        else if (machineHasSound())
            QSKIP("this machine has a sound card or server");
        else
            environment.remove(QStringLiteral("SDL_AUDIODRIVER"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        const QString function = QString::fromLatin1(QTest::currentTestFunction());
        child.start(QCoreApplication::applicationFilePath(),
                    {function + QLatin1Char(':') + QString::fromLatin1(QTest::currentDataTag())});
        QVERIFY(child.waitForFinished(60000));
        const QByteArray log = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, log.constData());
        QVERIFY2(log.contains("PASS   : MusicTest::noSoundDeviceIsNoMusicAndNoFuss("), log.constData());
        // Not a word from the sound libraries or the decoder.
        static const QRegularExpression testOutput(QStringLiteral("^(\\*{9} |Config: |PASS   : |Totals: )"));
        for (const QString& line : QString::fromLocal8Bit(log).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            QVERIFY2(testOutput.match(line).hasMatch(), log.constData());
        return;
    }
    QFETCH(QByteArray, music);
    QTemporaryDir runDir;
    const QString musicPath = layOutMusic(runDir);
    QFile::remove(musicPath);
    if (!music.isNull()) {
        QFile file(musicPath);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(music) == music.size());
    }
    QPushButton button(PlayingCaption);

    std::signal(SIGINT, SIG_DFL);
    // Without a driver chosen (and no sound here) SDL must not come at all:
    // it links PulseAudio, whose libraries can never be unloaded.
    const bool sdlComes = qEnvironmentVariableIsSet("SDL_AUDIODRIVER");
    const int threadsBefore = threadCount();
    look::startBackgroundMusic();
    look::waitForMusicStart();
    QCOMPARE(look::musicPlaying, 1);
    QCOMPARE(mapped(QStringLiteral("libSDL2-2.0.so")), sdlComes);
    QCOMPARE(mapped(QStringLiteral("libpulse.so")), sdlComes);
    // The failed start left nothing of SDL running: no thread, no Ctrl+C handler.
    QCOMPARE(threadCount(), threadsBefore);
    QVERIFY(handlerIsDefault(SIGINT));
    look::toggleBackgroundMusic(button);
    QCOMPARE(button.text(), PausedCaption);
    look::toggleBackgroundMusic(button);
    QCOMPARE(button.text(), PlayingCaption);
    QCOMPARE(look::musicPlaying, 1);
    // Another start fails as quietly and brings in nothing new.
    const QSet<QString> librariesAfter = mappedLibraries();
    look::startBackgroundMusic();
    look::waitForMusicStart();
    QCOMPARE(mappedLibraries(), librariesAfter);
    QCOMPARE(threadCount(), threadsBefore);
}

void MusicTest::realPlaybackPausesAndResumes()
{
    QTemporaryDir runDir;
    QVERIFY(QFile::exists(layOutMusic(runDir)));
    // Started from elsewhere: the file is found through the run directory.
    QTemporaryDir elsewhere;
    QDir::setCurrent(elsewhere.path());

    const QString outputPath = elsewhere.filePath(QStringLiteral("audio.raw"));
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(outputPath));
    DiskOutput output(outputPath);
    QPushButton button(PlayingCaption);

    // SDL must leave the process's signal handling alone.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    const int threadsBeforeMusic = threadCount();
    look::startBackgroundMusic();
    look::waitForMusicStart();
    QVERIFY(handlerIsDefault(SIGINT));
    QVERIFY(handlerIsDefault(SIGTERM));

    QTRY_VERIFY_WITH_TIMEOUT(output.soundIn(0, output.size()), 10000);
    const int threadsPlaying = threadCount();
    QVERIFY(threadsPlaying > threadsBeforeMusic);

    // Paused, the device goes with its thread: nothing wakes to feed it
    // silence, and nothing more reaches the output.
    look::toggleBackgroundMusic(button);
    QTRY_COMPARE(threadCount(), threadsBeforeMusic);
    const qint64 pausedAt = output.size();
    QTest::qWait(300);
    QCOMPARE(output.size(), pausedAt);
    QVERIFY2(mapped(QStringLiteral("libSDL2-2.0.so")) && mapped(QStringLiteral("libmpg123.so")), "unloaded while paused");

    // Resumed, the music goes on (the disk driver starts its file afresh).
    look::toggleBackgroundMusic(button);
    QCOMPARE(threadCount(), threadsPlaying);
    QTRY_VERIFY_WITH_TIMEOUT(output.size() > 0 && output.soundIn(0, output.size()), 10000);

    // A play that cannot sound stops the music and shuts SDL down, its
    // threads with it; the next play brings it all back.
    look::playMp3(-1, runDir.filePath(QStringLiteral("music/missing.mp3")));
    QCOMPARE(threadCount(), threadsBeforeMusic);
    look::resumeMp3();
    QFile::remove(outputPath);
    look::startBackgroundMusic();
    look::waitForMusicStart();
    QTRY_VERIFY_WITH_TIMEOUT(output.soundIn(0, output.size()), 10000);
}

QTEST_MAIN(MusicTest)
#include "MusicTest.moc"
