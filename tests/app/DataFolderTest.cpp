// One data folder for everything of the user's: the copy of an installed
// store and the practice history both go where QUORVEXA_DATA_DIR says.
#include "AppFixture.h"
#include "Unwritable.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QScopeGuard>
#include <QTest>

class DataFolderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void storeCopyAndProgressGoToTheDataFolder();
};

void DataFolderTest::storeCopyAndProgressGoToTheDataFolder()
{
    QTemporaryDir dataDir, xdgHome;
    qputenv("QUORVEXA_DATA_DIR", QFile::encodeName(dataDir.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(xdgHome.path()));
    const auto restore = qScopeGuard([] {
        qunsetenv("QUORVEXA_DATA_DIR");
        qunsetenv("XDG_DATA_HOME");
    });

    // As a package installs it: a store the user cannot write, so the
    // program works on a copy of the user's own.
    std::unique_ptr<Unwritable> installed;
    AppFixture f(testing_stores::builtIn(3), true, true, [&](const QString& run) {
        installed = std::make_unique<Unwritable>((run + QStringLiteral("/Database/Database.edb")).toStdString());
    });
    const auto writableAgain = qScopeGuard([&] { installed.reset(); });
    if (!installed->active())
        QSKIP("cannot make the store file unwritable here");
    QVERIFY(f.store.isOpen());

    // The practice menu opens the history when it is first shown.
    Q_EMIT f.main->findChild<QMenu*>(QStringLiteral("练习"))->aboutToShow();

    QVERIFY(QFile::exists(dataDir.filePath(QStringLiteral("Database/Database.edb"))));
    QVERIFY(QFile::exists(dataDir.filePath(QStringLiteral("progress.sqlite"))));
    QVERIFY2(QDir(xdgHome.path()).isEmpty(), "nothing in the XDG data folder");
}

QTEST_MAIN(DataFolderTest)
#include "DataFolderTest.moc"
