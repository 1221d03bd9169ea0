// One copy of the program per store: in one process the class itself, and
// the real program started twice, then after a kill -9.
#include "TestStores.h"
#include "Unwritable.h"

#include "app/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

class SingleInstanceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // A runtime folder of the test's own, away from any real copy.
        QVERIFY(runtime.isValid());
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    }
    void aSecondClaimOnTheSameStoreKnocks();
    void aStoreNotMadeYetKeepsItsKey();
    void theProgramRunsOncePerStore();
    void twoInstallsRunOnceOnTheUsersCopy();

private:
    QTemporaryDir runtime;
};

void SingleInstanceTest::aSecondClaimOnTheSameStoreKnocks()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Database")));
    const QString store = dir.path() + QStringLiteral("/Database/Database.edb");
    QVERIFY(QFile::link(dir.path() + QStringLiteral("/Database"), dir.path() + QStringLiteral("/elsewhere")));

    app::SingleInstance first(store);
    QVERIFY(first.claim());
    int knocks = 0;
    first.setOnKnock([&] { ++knocks; });

    // The same store under another spelling (a link, "..") is the same store.
    for (const QString& sameStore : {store, dir.path() + QStringLiteral("/elsewhere/../Database/Database.edb"),
                                     dir.path() + QStringLiteral("/elsewhere/Database.edb")}) {
        app::SingleInstance second(sameStore);
        QCOMPARE(second.lockPath(), first.lockPath());
        QVERIFY(!second.claim());
    }
    QTRY_COMPARE(knocks, 3);

    // Only the whole knock raises the window; other talk, or none, is dropped.
    for (const QByteArray& talk : {QByteArray("hello\n"), QByteArray("raise"), QByteArray(200, 'x'), QByteArray()}) {
        QLocalSocket caller;
        caller.connectToServer(first.serverName());
        QVERIFY(caller.waitForConnected(2000));
        caller.write(talk);
        QVERIFY(caller.waitForBytesWritten(2000) || talk.isEmpty());
        caller.disconnectFromServer();
    }
    app::SingleInstance last(store);
    QVERIFY(!last.claim());
    QTRY_COMPARE(knocks, 4);

    // Another store, or a store that is not there yet, is another copy's business.
    app::SingleInstance other(dir.path() + QStringLiteral("/Database/Other.edb"));
    QVERIFY(other.claim());
    QCOMPARE(knocks, 4);
}

void SingleInstanceTest::theProgramRunsOncePerStore()
{
    // A run directory of its own: the program, and a store beside it.
    QTemporaryDir dir;
    const QString run = dir.path() + QStringLiteral("/run");
    QVERIFY(QDir().mkpath(run + QStringLiteral("/Database")));
    QVERIFY(QFile::copy(QStringLiteral(QV_PROGRAM), run + QStringLiteral("/quorvexa")));
    QFile::setPermissions(run + QStringLiteral("/quorvexa"), QFile::ReadOwner | QFile::ExeOwner);
    const QString storePath = run + QStringLiteral("/Database/Database.edb");
    QVERIFY(testing_stores::makeStore(storePath.toStdString(), testing_stores::builtIn(3)));
    const auto storeBytes = [&] {
        QFile file(storePath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = storeBytes();

    // Each copy works in a folder of its own; the skin it writes there shows that it started.
    const auto start = [&](QProcess& process, const QString& name) {
        const QString work = dir.path() + QLatin1Char('/') + name;
        QDir().mkpath(work);
        process.setWorkingDirectory(work);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(run + QStringLiteral("/quorvexa"), {});
        return work;
    };
    const auto started = [](const QString& work) { return !QDir(work).isEmpty(); };

    QProcess a;
    const QString workA = start(a, QStringLiteral("a"));
    QTRY_VERIFY_WITH_TIMEOUT(started(workA), 30000);

    QProcess b;
    const QString workB = start(b, QStringLiteral("b"));
    QVERIFY(b.waitForFinished(30000));
    QCOMPARE(b.exitStatus(), QProcess::NormalExit);
    QCOMPARE(b.exitCode(), 0);
    QVERIFY2(QDir(workB).isEmpty(), "the second copy wrote nothing");
    QCOMPARE(a.state(), QProcess::Running);
    QCOMPARE(storeBytes(), before);

    // A copy killed outright leaves its lock behind; the next start is not blocked by it.
    a.kill();
    QVERIFY(a.waitForFinished(10000));
    QProcess c;
    const QString workC = start(c, QStringLiteral("c"));
    QTRY_VERIFY_WITH_TIMEOUT(started(workC), 30000);
    QCOMPARE(c.state(), QProcess::Running);
    c.kill();
    QVERIFY(c.waitForFinished(10000));
}

void SingleInstanceTest::aStoreNotMadeYetKeepsItsKey()
{
    // The user's copy under a linked folder, before and after its folders are made.
    QTemporaryDir dir;
    QVERIFY(QFile::link(dir.path(), dir.path() + QStringLiteral("/link")));
    const QString store = dir.path() + QStringLiteral("/link/quorvexa/Database/Database.edb");
    const QString before = app::canonicalStorePath(store);
    QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("/quorvexa/Database")));
    QCOMPARE(app::canonicalStorePath(store), before);
    QCOMPARE(before, QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("/quorvexa/Database/Database.edb"));
}

void SingleInstanceTest::twoInstallsRunOnceOnTheUsersCopy()
{
    // Two installed copies of the program, each with a store the user cannot
    // write: both work on the one copy in the user's data folder.
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/data");
    std::vector<std::unique_ptr<Unwritable>> installed;
    const auto writableAgain = qScopeGuard([&] { installed.clear(); });
    QStringList runs;
    for (const char* name : {"install1", "install2"}) {
        const QString run = dir.path() + QLatin1Char('/') + QLatin1String(name);
        QVERIFY(QDir().mkpath(run + QStringLiteral("/Database")));
        QVERIFY(QFile::copy(QStringLiteral(QV_PROGRAM), run + QStringLiteral("/quorvexa")));
        QFile::setPermissions(run + QStringLiteral("/quorvexa"), QFile::ReadOwner | QFile::ExeOwner);
        const QString store = run + QStringLiteral("/Database/Database.edb");
        QVERIFY(testing_stores::makeStore(store.toStdString(), testing_stores::builtIn(3)));
        installed.push_back(std::make_unique<Unwritable>(store.toStdString()));
        if (!installed.back()->active())
            QSKIP("cannot make the store file unwritable here");
        runs << run;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUORVEXA_DATA_DIR"), data);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.path() + QStringLiteral("/xdg"));
    const auto start = [&](QProcess& process, const QString& run, const QString& name) {
        const QString work = dir.path() + QLatin1Char('/') + name;
        QDir().mkpath(work);
        process.setWorkingDirectory(work);
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(run + QStringLiteral("/quorvexa"), {});
        return work;
    };
    QProcess a;
    const QString workA = start(a, runs[0], QStringLiteral("a"));
    QTRY_VERIFY_WITH_TIMEOUT(!QDir(workA).isEmpty(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(data + QStringLiteral("/Database/Database.edb")), 30000);

    QProcess b;
    const QString workB = start(b, runs[1], QStringLiteral("b"));
    QVERIFY(b.waitForFinished(30000));
    QCOMPARE(b.exitStatus(), QProcess::NormalExit);
    QCOMPARE(b.exitCode(), 0);
    QVERIFY2(QDir(workB).isEmpty(), "the second copy wrote nothing");
    QCOMPARE(a.state(), QProcess::Running);
    a.kill();
    QVERIFY(a.waitForFinished(10000));
}

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"
