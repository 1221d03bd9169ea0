#pragma once
// One copy of the program per question store and user. The first copy takes
// a lock and listens; a later copy on the same store knocks, so the first
// one comes to the front, and then ends without touching anything.
#include <QObject>
#include <QString>

#include <functional>

class QSocketNotifier;

namespace app {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `storePath` need not exist; the key is its canonical form and the user.
    explicit SingleInstance(const QString& storePath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this is the only copy on the store: it keeps the lock and
    // listens from now on. False when another copy runs; that copy has been
    // asked to come to the front (or could not be reached within a moment).
    bool claim();

    // Called in the first copy each time a later copy knocks.
    void setOnKnock(std::function<void()> onKnock) { onKnock_ = std::move(onKnock); }

    // Where the lock and the socket live, for tests and messages.
    QString lockPath() const { return base_ + QStringLiteral(".lock"); }
    QString serverName() const { return base_ + QStringLiteral(".socket"); }

private:
    bool knock();
    void answer();

    QString base_;
    int lockFd_ = -1;
    int serverFd_ = -1;
    QSocketNotifier* listening_ = nullptr;
    std::function<void()> onKnock_;
};

// The canonical form of a store path: symbolic links and "..", resolved as
// far as the path exists, so two ways of naming one store give one key.
QString canonicalStorePath(const QString& storePath);

} // namespace app
