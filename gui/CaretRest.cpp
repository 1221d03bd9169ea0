#include "CaretRest.h"

#include <QApplication>
#include <QEvent>

namespace gui {

CaretRest::CaretRest(std::chrono::milliseconds after, QObject* parent)
    : QObject(parent), flashTime_(QApplication::cursorFlashTime())
{
    timer_.setSingleShot(true);
    timer_.setInterval(after);
    connect(&timer_, &QTimer::timeout, this, &CaretRest::rest);
    qApp->installEventFilter(this);
    timer_.start();
}

CaretRest::~CaretRest()
{
    wake();
}

bool CaretRest::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::InputMethod:
    case QEvent::Wheel:
        wake();
        timer_.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void CaretRest::rest()
{
    if (resting_ || flashTime_ <= 0)
        return;
    resting_ = true;
    // Line and text edits follow the change at once: a flash time of 0 is
    // a caret drawn steadily.
    QApplication::setCursorFlashTime(0);
}

void CaretRest::wake()
{
    if (!resting_)
        return;
    resting_ = false;
    QApplication::setCursorFlashTime(flashTime_);
}

} // namespace gui
