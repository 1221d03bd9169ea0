// RippleBanner and PictureBox against a recording stand-in for libwater.so:
// exactly what reaches the library, and when the box repaints.
#include "fake_water.h"
#include "support.h"

#include <QTest>
#include <QTimer>

namespace {

const FakeWaterCall& lastCall()
{
    return fakeWaterCalls()[fakeWaterCallCount() - 1];
}

int ticksSince(int from)
{
    int ticks = 0;
    for (int i = from; i < fakeWaterCallCount(); ++i)
        ticks += fakeWaterCalls()[i].kind == FakeWaterTimer;
    return ticks;
}

} // namespace

class RippleCallsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initHandsOverTheDecodedMirroredBanner()
    {
        look::initRipple();
        QCOMPARE(fakeWaterCallCount(), 1);
        const FakeWaterCall& init = fakeWaterCalls()[0];
        QCOMPARE(init.kind, int(FakeWaterInit));
        QCOMPARE(init.surface.width, 800);
        QCOMPARE(init.surface.height, 100);
        QVERIFY(init.surface.stride >= 800 * 4);
        QVERIFY(fakeWaterPicture());
        const QImage expected = rgb32(look::bannerImage()).mirrored(false, true);
        const QImage given(reinterpret_cast<const uchar*>(fakeWaterPicture()), 800, 100,
                           QImage::Format_RGB32);
        QCOMPARE(given, expected);
        look::releaseRipplePicture();
    }

    void boxShowsItsPictureUntilDrawnInto()
    {
        Banner banner;
        QCOMPARE(banner.box.shown(), rgb32(look::bannerImage()));
        look::rippleStir(banner.box, 5, 6);
        QCOMPARE(banner.box.shown().pixel(5, 6), FAKE_WATER_MARKER);
        // Resized, the box starts again from its picture.
        banner.box.setFixedSize(801, 100);
        QCOMPARE(banner.box.shown().pixel(5, 6), rgb32(look::bannerImage()).pixel(5, 6));
        QCOMPARE(banner.box.shown().size(), QSize(801, 100));
    }

    void mouseMovesReachTheLibraryUnchanged_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("held");
        const int none = Qt::NoButton, left = Qt::LeftButton, right = Qt::RightButton;
        QTest::newRow("top-left") << 0 << 0 << none;
        QTest::newRow("bottom-right") << 799 << 99 << none;
        QTest::newRow("top-right") << 799 << 0 << none;
        QTest::newRow("bottom-left") << 0 << 99 << none;
        QTest::newRow("middle") << 400 << 50 << none;
        QTest::newRow("dragging") << 123 << 45 << left;
        QTest::newRow("right button") << 1 << 98 << right;
        QTest::newRow("dragged off the left") << -7 << 50 << left;
        QTest::newRow("dragged off the bottom right") << 812 << 131 << left;
    }

    void mouseMovesReachTheLibraryUnchanged()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, held);
        Banner banner;
        const int before = fakeWaterCallCount();
        moveMouse(banner.box, x, y, Qt::MouseButtons(held));
        QCOMPARE(fakeWaterCallCount(), before + 1);
        const FakeWaterCall& call = lastCall();
        QCOMPARE(call.kind, int(FakeWaterMouseAction));
        QCOMPARE(call.surface.width, 800);
        QCOMPARE(call.surface.height, 100);
        QCOMPARE(call.surface.stride, int(banner.box.shown().bytesPerLine()));
        QCOMPARE(call.surface.pixels, static_cast<const void*>(banner.box.shown().constBits()));
        QCOMPARE(call.surface.drawn, 0);
        const int32_t expected[6] = {0, 0, x, y, 10, 120};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(call.args[i], expected[i]);
        if (QRect(0, 0, 800, 100).contains(x, y))
            QCOMPARE(banner.box.shown().pixel(x, y), FAKE_WATER_MARKER);
    }

    void tickPassesTheSurfaceAndTwoZeros()
    {
        Banner banner;
        look::rippleTick(banner.box);
        const FakeWaterCall& call = lastCall();
        QCOMPARE(call.kind, int(FakeWaterTimer));
        QCOMPARE(call.surface.width, 800);
        QCOMPARE(call.surface.height, 100);
        QCOMPARE(call.surface.pixels, static_cast<const void*>(banner.box.shown().constBits()));
        QCOMPARE(call.args[0], 0);
        QCOMPARE(call.args[1], 0);
    }

    void boxRepaintsOnlyWhenTheLibraryDrew()
    {
        Banner banner;
        QVERIFY(banner.showWatched());

        fakeWaterDrawOnTick(0);
        for (int i = 0; i < 5; ++i)
            look::rippleTick(banner.box);
        deliverPendingEvents();
        QCOMPARE(banner.paints.count, 0);

        fakeWaterDrawOnTick(1);
        look::rippleTick(banner.box);
        QTRY_VERIFY(banner.paints.count > 0);
    }

    void timerTicksOnlyWhileTheWaterMoves()
    {
        Banner banner;
        QTimer timer;
        timer.setInterval(5);
        look::driveRipple(banner.box, timer);

        // Calm water: the first tick draws nothing and is the last one.
        fakeWaterDrawOnTick(0);
        int from = fakeWaterCallCount();
        timer.start();
        QTRY_VERIFY(!timer.isActive());
        QCOMPARE(ticksSince(from), 1);
        QTest::qWait(50);
        QCOMPARE(ticksSince(from), 1);

        // A stir starts the ticks again; they go on while the library draws.
        fakeWaterDrawOnTick(1);
        from = fakeWaterCallCount();
        moveMouse(banner.box, 400, 50);
        QVERIFY(timer.isActive());
        QCOMPARE(timer.interval(), 5);
        QTRY_VERIFY(ticksSince(from) >= 5);
        QVERIFY(timer.isActive());

        // Moves while it runs leave its rhythm alone: a restarted interval
        // would hold the ripples still under a quick mouse.
        const int id = timer.timerId();
        moveMouse(banner.box, 401, 50);
        QCOMPARE(timer.timerId(), id);

        fakeWaterDrawOnTick(0);
        QTRY_VERIFY(!timer.isActive());
        from = fakeWaterCallCount();
        QTest::qWait(50);
        QCOMPARE(ticksSince(from), 0);
        fakeWaterDrawOnTick(1);
    }
};

QTEST_MAIN(RippleCallsTest)
#include "ripple_calls_test.moc"
