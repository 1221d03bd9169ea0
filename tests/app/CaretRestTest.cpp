// The caret stops blinking after a quiet spell, stays drawn, and blinks
// again at the next key or click.
#include "gui/CaretRest.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

class CaretRestTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void caretRestsAfterAQuietSpellAndWakesOnInput();
};

void CaretRestTest::caretRestsAfterAQuietSpellAndWakesOnInput()
{
    const int flashTime = QApplication::cursorFlashTime();
    QVERIFY(flashTime > 0);
    QLineEdit box;
    box.show();
    box.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    box.setFocus();
    QTRY_VERIFY(box.hasFocus());
    {
        gui::CaretRest rest(std::chrono::milliseconds(200));
        QTRY_VERIFY(rest.resting());
        QCOMPARE(QApplication::cursorFlashTime(), 0);

        // Steady, and drawn: the box looks the same over more than a
        // blink, and not like a box without the caret.
        const QImage steady = box.grab().toImage();
        QTest::qWait(flashTime);
        QCOMPARE(box.grab().toImage(), steady);
        box.clearFocus();
        QVERIFY(box.grab().toImage() != steady);
        box.setFocus();

        // A mouse that only passes by leaves it resting.
        QTest::mouseMove(&box, QPoint(5, 5));
        QVERIFY(rest.resting());
        QTest::keyClick(&box, Qt::Key_A);
        QVERIFY(!rest.resting());
        QCOMPARE(QApplication::cursorFlashTime(), flashTime);

        QTRY_VERIFY(rest.resting());
        QTest::mouseClick(&box, Qt::LeftButton);
        QVERIFY(!rest.resting());
        QTRY_VERIFY(rest.resting());
    }
    // Gone, it leaves the caret blinking as it found it.
    QCOMPARE(QApplication::cursorFlashTime(), flashTime);
}

QTEST_MAIN(CaretRestTest)
#include "CaretRestTest.moc"
