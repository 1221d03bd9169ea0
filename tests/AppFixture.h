#pragma once
// A temporary run directory with a store, a main window on it, and message
// boxes answered by the test.
#include "TestStores.h"

#include "app/MainWindow.h"
#include "gui/MessageBox.h"
#include "gui/Window.h"
#include "store/QuestionStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

struct AppFixture {
    QTemporaryDir runDir;
    QString previousDir;
    bool ownDataDir = false;
    store::QuestionStore store;
    QPointer<app::MainWindow> main;
    std::vector<gui::MessageRequest> boxes;
    // Decides each box's answer; the default answers Yes/OK.
    std::function<gui::Answer(const gui::MessageRequest&)> answer;

    // waitForStore: return only once the store has been opened (or has
    // failed to, its message answered), as most tests want.
    // prepare: changes the run directory before the window starts.
    explicit AppFixture(const std::vector<store::QuestionRecord>& records, bool withStore = true,
                        bool waitForStore = true, const std::function<void(const QString&)>& prepare = {})
    {
        QDir(runDir.path()).mkpath(QStringLiteral("Database"));
        if (withStore)
            testing_stores::makeStore((runDir.path() + QStringLiteral("/Database/Database.edb")).toStdString(), records);
        if (prepare)
            prepare(runDir.path());
        gui::setRunDirectory(runDir.path());
        // The user's data folder (remembered choices, practice progress):
        // the fixture's own, unless the test chose one.
        ownDataDir = !qEnvironmentVariableIsSet("QUORVEXA_DATA_DIR");
        if (ownDataDir)
            qputenv("QUORVEXA_DATA_DIR", QFile::encodeName(runDir.filePath(QStringLiteral("data"))));
        // Skin files go to the working directory; keep them in the temporary one.
        previousDir = QDir::currentPath();
        QDir::setCurrent(runDir.path());
        gui::setMessageHandler([this](const gui::MessageRequest& request) {
            boxes.push_back(request);
            if (answer)
                return answer(request);
            return request.buttons == gui::Buttons::YesNo ? gui::Answer::Yes : gui::Answer::Ok;
        });
        main = new app::MainWindow(store);
        main->show();
        main->runCreated();
        if (waitForStore)
            main->waitForStore();
    }

    ~AppFixture()
    {
        gui::setMessageHandler({});
        gui::setRunDirectory({});
        if (ownDataDir)
            qunsetenv("QUORVEXA_DATA_DIR");
        QDir::setCurrent(previousDir);
        if (main) {
            main->setAttribute(Qt::WA_DeleteOnClose, false);
            delete main.data();
        }
    }

    template <class T>
    T* control(const char* name) const
    {
        return main->findChild<T*>(QString::fromUtf8(name));
    }
};

// Opens a window as its command would, but without the modal loop, so the
// test can drive it.
template <class W, class... Args>
std::unique_ptr<W> opened(Args&&... args)
{
    auto window = std::make_unique<W>(std::forward<Args>(args)...);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    window->runCreated();
    return window;
}
