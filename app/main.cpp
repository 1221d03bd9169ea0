#include "FirstPaintProbe.h"
#include "MainWindow.h"
#include "SingleInstance.h"
#include "Startup.h"
#include "StoreLocation.h"

#include "gui/CaretRest.h"
#include "gui/Window.h"
#include "store/QuestionStore.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);

    // A second start on the same store (a double double-click, or another
    // installation on the user's same copy) brings the running copy forward
    // and ends here, before it opens or writes anything.
    app::SingleInstance instance(app::storeFor(gui::runDirectory()));
    if (!instance.claim())
        return 0;

    app::prepareApplication(application);
    gui::CaretRest caretRest;

    store::QuestionStore store;
    auto* window = new app::MainWindow(store);
    instance.setOnKnock([window] {
        window->showNormal();
        gui::bringToFront(window);
    });
    QObject::connect(window, &QObject::destroyed, &application, &QCoreApplication::quit);
    startup_probe::watch(window);
    // Skin and ripple go on before the window first shows, so its controls
    // are styled once rather than styled plainly and then again.
    window->runCreated();
    window->show();
    application.exec();
    return 0;
}
