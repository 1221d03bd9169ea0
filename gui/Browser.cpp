#include "Browser.h"

#include "BrowserEngine.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QPluginLoader>
#include <QSurfaceFormat>
#include <QVBoxLayout>

#include <unistd.h>

// Exported by Qt GUI without a public declaration: sets the context that
// every later OpenGL context of the program shares its textures with.
void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace gui {
namespace {

QString& moduleDirOverride()
{
    static QString dir;
    return dir;
}

void prepareEngine()
{
    // Chromium will not start as root with its sandbox on (CI runs as root);
    // a normal user keeps the sandbox.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The engine dumps its whole set-up on the terminal otherwise.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));

    // Qt WebEngine hands its pages to Qt through the global share context and
    // crashes without one. Qt makes it only when asked before the application
    // exists, which would load the OpenGL driver into every start-up (about
    // 300 ms); making it here, before the first view, is early enough. When
    // there is no OpenGL the context stays invalid and the engine draws in
    // software.
    if (!QOpenGLContext::globalShareContext()) {
        auto* context = new QOpenGLContext(QCoreApplication::instance());
        context->setFormat(QSurfaceFormat::defaultFormat());
        context->create();
        qt_gl_set_global_share_context(context);
        QObject::connect(context, &QObject::destroyed, [] { qt_gl_set_global_share_context(nullptr); });
    }
}

BrowserEngine* engine()
{
    static BrowserEngine* loaded = nullptr;
    if (!loaded) {
        prepareEngine();
        QPluginLoader loader(browserModulePath());
        // Never unloaded: the engine's threads live until the process ends.
        loaded = qobject_cast<BrowserEngine*>(loader.instance());
    }
    return loaded;
}

} // namespace

void Browser::setErrorPages(bool shown)
{
    if (view_)
        view_->setErrorPages(shown);
}

Browser::Browser(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (BrowserEngine* e = engine()) {
        view_ = e->createView(this);
        layout->addWidget(view_->widget());
        view_->onLoadFinished([this](bool ok) { Q_EMIT loadFinished(ok); });
        // The engine makes the widget that takes the keys when a page shows.
        view_->widget()->installEventFilter(this);
        for (QObject* child : view_->widget()->children())
            child->installEventFilter(this);
    }
}

bool Browser::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* engineView = view();
    if (!engineView)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::ChildAdded && watched == engineView) {
        static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
    } else if (event->type() == QEvent::KeyPress && watched != engineView && parentWidget()) {
        // The engine swallows Esc even where the page has no use for it, but
        // Esc belongs to the window: it is how the browser windows close.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            key->ignore();
            QCoreApplication::sendEvent(parentWidget(), key);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Browser::setAddress(const QUrl& address)
{
    address_ = address;
    if (view_)
        view_->setAddress(address);
}

QUrl Browser::address() const { return view_ ? view_->address() : address_; }

QWidget* Browser::view() const { return view_ ? view_->widget() : nullptr; }

void Browser::setSpokenName(const QString& name)
{
    setAccessibleName(name);
    if (QWidget* engineView = view())
        engineView->setAccessibleName(name);
}

void setBrowserModuleDirectory(const QString& dir) { moduleDirOverride() = dir; }

QString browserModulePath()
{
    const QString dir = moduleDirOverride().isEmpty() ? QCoreApplication::applicationDirPath() : moduleDirOverride();
    return dir + QStringLiteral("/quorvexa-browser.so");
}

} // namespace gui
