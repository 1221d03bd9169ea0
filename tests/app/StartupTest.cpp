// Start-up against a recording stand-in for libwater.so and a recording MP3
// player: the skin comes before the first paint, the water, the music and
// the store right after it, and a keyword typed before the store is ready is
// searched once it is.
#include "AppFixture.h"
#include "fake_water.h"

#include "gui/ListBox.h"
#include "look/Music.h"
#include "look/Skins.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>
#include <QTest>

#include <atomic>

namespace {

std::atomic<bool> windowPainted{false};

// Notes each call; play() comes on the music's own thread.
class StepRecorder : public look::Mp3Player {
public:
    QStringList calls() const
    {
        QMutexLocker lock(&mutex_);
        return calls_;
    }
    void play(int repeatCount, const QString& path) override
    {
        playedAfterPaint = windowPainted.load();
        note(QStringLiteral("play %1 %2").arg(repeatCount).arg(path));
    }
    std::atomic<bool> playedAfterPaint{false};
    void pause() override { note(QStringLiteral("pause")); }
    void resume() override { note(QStringLiteral("resume")); }

private:
    void note(const QString& call)
    {
        QMutexLocker lock(&mutex_);
        calls_ << call;
    }
    mutable QMutex mutex_;
    QStringList calls_;
};

// What the window looked like when it was first painted.
class FirstPaint : public QObject {
public:
    bool painted = false;
    bool skinned = false;
    int waterCalls = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !painted && watched->objectName() == QStringLiteral("MainWindow")) {
            painted = true;
            windowPainted = true;
            skinned = QFile::exists(look::DefaultSkin) && !qApp->styleSheet().isEmpty();
            waterCalls = fakeWaterCallCount();
        }
        return false;
    }
};

} // namespace

class StartupTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void creationSteps();
    void keywordTypedBeforeTheStoreIsReady();
    void aWindowGoneBeforeItIsDrawnStartsNoMusic();
};

void StartupTest::creationSteps()
{
    StepRecorder player;
    look::setMp3Player(&player);
    FirstPaint firstPaint;
    qApp->installEventFilter(&firstPaint);
    AppFixture f(testing_stores::builtIn(3));
    QCOMPARE(look::musicPlaying, 1);
    QVERIFY(f.store.isOpen());
    QVERIFY(f.boxes.empty());

    // The skin is in place before the window is first drawn; the water is
    // set up just after, so the first paint does not wait for it.
    QTRY_VERIFY(firstPaint.painted);
    qApp->removeEventFilter(&firstPaint);
    QVERIFY(firstPaint.skinned);
    QCOMPARE(firstPaint.waterCalls, 0);

    // The music's thread brings up the sound only once the window is drawn.
    QTRY_COMPARE(player.calls(), QStringList{QStringLiteral("play -1 %1/music/Nimbrela.mp3").arg(f.runDir.path())});
    QVERIFY(player.playedAfterPaint);

    // The skin file written to the working directory is what the application shows.
    QFile skin(look::DefaultSkin);
    QVERIFY(skin.open(QIODevice::ReadOnly));
    QVERIFY(qApp->styleSheet().endsWith(QString::fromUtf8(skin.readAll())));

    // The 5 ms timer ticks the water on the banner's surface, after WaterInit.
    QTRY_VERIFY(fakeWaterCallCount() > 1);
    QCOMPARE(fakeWaterCalls()[0].kind, int(FakeWaterInit));
    const FakeWaterCall& tick = fakeWaterCalls()[1];
    QCOMPARE(tick.kind, int(FakeWaterTimer));
    QCOMPARE(tick.surface.width, 800);
    QCOMPARE(tick.surface.height, 100);

    // The real music button switches its caption and the player.
    auto* button = f.control<QPushButton>("音乐控制按钮");
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(button->text(), QStringLiteral("打开背景音乐"));
    QCOMPARE(look::musicPlaying, 0);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(button->text(), QStringLiteral("关闭背景音乐"));
    QCOMPARE(player.calls().mid(1), (QStringList{QStringLiteral("pause"), QStringLiteral("resume")}));
    look::setMp3Player(nullptr);
}

void StartupTest::keywordTypedBeforeTheStoreIsReady()
{
    AppFixture f(testing_stores::builtIn(12), /*withStore=*/true, /*waitForStore=*/false);
    // The store is handed over through the event loop, which has not run yet.
    QVERIFY(!f.main->storeReady());
    auto* list = f.control<gui::ListBox>("列表框1");
    for (const QChar c : QStringLiteral("题目1"))
        QTest::sendKeyEvent(QTest::Click, f.control<QLineEdit>("编辑框1"), Qt::Key_unknown, QString(c), Qt::NoModifier);
    QCOMPARE(list->count(), 0);
    QVERIFY(f.control<QLabel>("结果计数")->text().isEmpty());

    // Records 1, 10, 11 and 12 hold "题目1".
    QTRY_COMPARE(list->count(), 4);
    QCOMPARE(f.control<QLabel>("结果计数")->text(), QStringLiteral("找到 4 题"));
    QVERIFY(f.boxes.empty());
}

void StartupTest::aWindowGoneBeforeItIsDrawnStartsNoMusic()
{
    // Left to play, the music's thread would run on into the program's end
    // and use libraries already taken down.
    StepRecorder player;
    look::setMp3Player(&player);
    QTemporaryDir runDir;
    gui::setRunDirectory(runDir.path());
    {
        store::QuestionStore store;
        app::MainWindow window(store);
    }
    look::waitForMusicStart();
    QCOMPARE(player.calls(), QStringList());
    gui::setRunDirectory({});
    look::setMp3Player(nullptr);
}

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
