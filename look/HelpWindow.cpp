#include "HelpWindow.h"

#include "gui/Browser.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace look {
namespace {

const gui::WindowDef helpDef{HelpWindowName, QString(), QSize(800, 600), gui::Frame::None,
                             /*stayOnTop=*/true, /*escCloses=*/true};

} // namespace

HelpWindow::HelpWindow() : gui::Window(helpDef)
{
    browser_ = add<gui::Browser>(QStringLiteral("超文本浏览框1"), {0, 0, 800, 544});
    // A missing page leaves the window blank rather than showing the engine's complaint.
    browser_->setErrorPages(false);
    browser_->setSpokenName(QStringLiteral("使用帮助"));
    auto* hint = add<QLabel>(QStringLiteral("标签1"), {32, 552, 104, 32}, QStringLiteral("ESC键退出"));
    QFont font = hint->font();
    font.setPixelSize(21);
    hint->setFont(font);

    // Towards the screen's right edge, so that as much of the main window as
    // the screen allows stays in view beside it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect free = screen->availableGeometry();
        move(std::max(free.left() + 50, free.right() + 1 - 20 - helpDef.outerSize.width()), free.top() + 50);
    }
}

// Without a frame there is no title bar to drag: the strip below the page
// moves the window instead.
void HelpWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return gui::Window::mousePressEvent(event);
    dragging_ = !(windowHandle() && windowHandle()->startSystemMove());
    dragOffset_ = event->globalPosition().toPoint() - pos();
}

void HelpWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_ && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - dragOffset_);
}

void HelpWindow::mouseReleaseEvent(QMouseEvent* event)
{
    dragging_ = false;
    gui::Window::mouseReleaseEvent(event);
}

void HelpWindow::created()
{
    // Beside the executable, wherever the program was started from.
    browser_->setAddress(QUrl::fromLocalFile(gui::runDirectory() + QStringLiteral("/help/help.html")));
}

void openHelp()
{
    if (gui::Window* open = gui::findWindow(HelpWindowName))
        return gui::bringToFront(open);
    auto* help = new HelpWindow;
    gui::openModeless(help, nullptr);
    // Keys go to it at once, so Esc closes it as its label says.
    gui::bringToFront(help);
}

} // namespace look
