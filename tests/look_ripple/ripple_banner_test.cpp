// The ripple banner with the real libwater.so and the real pictures.
#include "support.h"

#include <QImageReader>
#include <QTest>
#include <QTimer>

#include <cstdlib>

namespace {

// Enough 5 ms ticks for any stir to die out (the library settles in well
// under ten seconds).
constexpr int TicksToSettle = 4000;

void settle(gui::PictureBox& box)
{
    for (int i = 0; i < TicksToSettle; ++i)
        look::rippleTick(box);
}

} // namespace

class RippleBannerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        look::initRipple();
        look::releaseRipplePicture(); // the library keeps its own copy
    }

    void picturesAreSingleFrameMirrors()
    {
        QImageReader banner(QStringLiteral(":/banner/BannerImage.gif"));
        QImageReader ripple(QStringLiteral(":/banner/RippleImage.gif"));
        QCOMPARE(banner.format(), QByteArray("gif"));
        QCOMPARE(ripple.format(), QByteArray("gif"));
        QCOMPARE(banner.imageCount(), 1);
        QCOMPARE(ripple.imageCount(), 1);
        const QImage top = rgb32(banner.read());
        const QImage bottom = rgb32(ripple.read());
        QCOMPARE(top.size(), QSize(800, 100));
        QCOMPARE(bottom, top.mirrored(false, true));
    }

    void calmBannerDrawsNothing()
    {
        Banner banner;
        QVERIFY(banner.showWatched());
        for (int i = 0; i < 20; ++i)
            look::rippleTick(banner.box);
        deliverPendingEvents();
        QCOMPARE(banner.paints.count, 0);
        QCOMPARE(banner.box.shown(), rgb32(look::bannerImage()));
    }

    void stirRipplesAroundThePointerThenSettles_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::newRow("middle") << 400 << 50;
        QTest::newRow("top-left") << 0 << 0;
        QTest::newRow("top-right") << 799 << 0;
        QTest::newRow("bottom-left") << 0 << 99;
        QTest::newRow("bottom-right") << 799 << 99;
        QTest::newRow("title") << 250 << 40;
    }

    void stirRipplesAroundThePointerThenSettles()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        Banner banner;
        const QImage still = rgb32(look::bannerImage());
        moveMouse(banner.box, x, y);
        const QImage stirred = banner.box.shown();
        QRect changed;
        for (int py = 0; py < 100; ++py)
            for (int px = 0; px < 800; ++px)
                if (stirred.pixel(px, py) != still.pixel(px, py))
                    changed |= QRect(px, py, 1, 1);
        QVERIFY(!changed.isEmpty());
        // The dent has a radius of 10: nothing bends further from the pointer.
        QVERIFY2(QRect(x - 11, y - 11, 23, 23).contains(changed),
                 qPrintable(QStringLiteral("bent %1,%2 %3x%4")
                                .arg(changed.x()).arg(changed.y())
                                .arg(changed.width()).arg(changed.height())));

        look::rippleTick(banner.box);
        QVERIFY(banner.box.shown() != stirred);
        settle(banner.box);
        QCOMPARE(banner.box.shown(), still);
    }

    void timerStopsOnceCalmAndAStirStartsIt()
    {
        Banner banner;
        QVERIFY(banner.showWatched());
        QTimer timer;
        timer.setInterval(5);
        look::driveRipple(banner.box, timer);
        moveMouse(banner.box, 300, 40);
        QVERIFY(timer.isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!timer.isActive(), 20000);
        // Stopped on calm water showing the banner itself, as a ticking
        // timer would go on showing it.
        QCOMPARE(banner.box.shown(), rgb32(look::bannerImage()));
        deliverPendingEvents();
        const int paints = banner.paints.count;
        QTest::qWait(50);
        QCOMPARE(banner.paints.count, paints);

        moveMouse(banner.box, 500, 60);
        QVERIFY(timer.isActive());
        QVERIFY(banner.box.shown() != rgb32(look::bannerImage()));
        // A move beyond the banner stirs nothing and starts nothing.
        QTRY_VERIFY_WITH_TIMEOUT(!timer.isActive(), 20000);
        moveMouse(banner.box, 900, 300);
        QVERIFY(!timer.isActive());
    }

    void stirWithAButtonHeldRipplesToo()
    {
        Banner banner;
        moveMouse(banner.box, 600, 30, Qt::LeftButton);
        QVERIFY(banner.box.shown() != rgb32(look::bannerImage()));
        settle(banner.box);
        QCOMPARE(banner.box.shown(), rgb32(look::bannerImage()));
    }
};

QTEST_MAIN(RippleBannerTest)
#include "ripple_banner_test.moc"
