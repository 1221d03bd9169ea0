#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// Plain Unix sockets and flock() rather than Qt Network: the program would
// otherwise load Qt Network and its Kerberos and proxy libraries at every
// start for one local socket.
namespace app {
namespace {

const QByteArray KnockMessage = QByteArrayLiteral("raise\n");
constexpr int MaxKnockBytes = 64;
// A later copy gives up on a copy that does not answer well within the
// two seconds it has to end in.
constexpr int KnockBudgetMs = 1500;

// The user's private runtime folder (0700), so no other user can take or
// fake the socket; the temporary folder when the system offers none.
QString stateFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        folder = QDir::tempPath();
    return folder;
}

// False when the path does not fit a socket address.
bool socketAddress(const QString& path, sockaddr_un& address)
{
    const QByteArray name = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || static_cast<std::size_t>(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    return true;
}

// One knocking copy's connection: read until a whole line, then hang up.
class Caller : public QSocketNotifier {
public:
    Caller(int fd, std::function<void()> onKnock, QObject* parent)
        : QSocketNotifier(fd, QSocketNotifier::Read, parent), onKnock_(std::move(onKnock))
    {
        connect(this, &QSocketNotifier::activated, this, &Caller::read);
    }
    ~Caller() override { ::close(static_cast<int>(socket())); }

private:
    void read()
    {
        char buffer[MaxKnockBytes];
        const ssize_t got = ::recv(static_cast<int>(socket()), buffer, sizeof buffer, MSG_DONTWAIT);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (got > 0)
            line_.append(buffer, got);
        const bool whole = line_.contains('\n');
        if (!whole && got > 0 && line_.size() < MaxKnockBytes)
            return;
        setEnabled(false);
        deleteLater();
        // Only a whole knock counts; anything else is ignored.
        if (line_ == KnockMessage && onKnock_)
            onKnock_();
    }

    std::function<void()> onKnock_;
    QByteArray line_;
};

} // namespace

QString canonicalStorePath(const QString& storePath)
{
    // The deepest folder that exists, resolved, and the rest as written: a
    // store whose folders are not made yet has the key it will have once
    // they are.
    QString path = QFileInfo(storePath).absoluteFilePath();
    QString rest;
    for (;;) {
        const QString existing = QFileInfo(path).canonicalFilePath();
        if (!existing.isEmpty())
            return QDir::cleanPath(existing + rest);
        const QFileInfo part(path);
        if (part.absolutePath() == path)
            return QDir::cleanPath(path + rest);
        rest = QLatin1Char('/') + part.fileName() + rest;
        path = part.absolutePath();
    }
}

SingleInstance::SingleInstance(const QString& storePath, QObject* parent) : QObject(parent)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(static_cast<qulonglong>(::getuid())));
    hash.addData(QByteArrayLiteral("\n"));
    hash.addData(canonicalStorePath(storePath).toUtf8());
    base_ = stateFolder() + QStringLiteral("/quorvexa-") + QString::fromLatin1(hash.result().toHex().left(24));
}

SingleInstance::~SingleInstance()
{
    delete listening_;
    if (serverFd_ >= 0) {
        ::close(serverFd_);
        ::unlink(QFile::encodeName(serverName()).constData());
    }
    if (lockFd_ >= 0)
        ::close(lockFd_); // releases the lock
}

bool SingleInstance::claim()
{
    // The kernel drops the lock with the process, so a copy that was
    // killed never blocks the next start.
    lockFd_ = ::open(QFile::encodeName(lockPath()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd_ < 0)
        return true; // no writable folder: run without
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        const bool taken = errno == EWOULDBLOCK;
        ::close(lockFd_);
        lockFd_ = -1;
        if (!taken)
            return true;
        if (!knock())
            qWarning("quorvexa: another copy holds %s but does not answer", qPrintable(lockPath()));
        return false;
    }

    sockaddr_un address;
    if (!socketAddress(serverName(), address))
        return true;
    serverFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (serverFd_ < 0)
        return true;
    // A socket file left by a killed copy would block bind(); with the lock
    // held it can only be such a leftover.
    ::unlink(address.sun_path);
    if (::bind(serverFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(serverFd_, 8) != 0) {
        ::close(serverFd_);
        serverFd_ = -1;
        return true;
    }
    listening_ = new QSocketNotifier(serverFd_, QSocketNotifier::Read, this);
    connect(listening_, &QSocketNotifier::activated, this, &SingleInstance::answer);
    return true;
}

bool SingleInstance::knock()
{
    sockaddr_un address;
    if (!socketAddress(serverName(), address))
        return false;
    // The first copy may hold the lock a moment before it listens.
    const QDeadlineTimer deadline(KnockBudgetMs);
    while (!deadline.hasExpired()) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;
        bool sent = false;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
            sent = ::send(fd, KnockMessage.constData(), static_cast<std::size_t>(KnockMessage.size()), MSG_NOSIGNAL)
                == KnockMessage.size();
        ::close(fd);
        if (sent)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void SingleInstance::answer()
{
    for (;;) {
        const int fd = ::accept4(serverFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        new Caller(fd, [this] { if (onKnock_) onKnock_(); }, this);
    }
}

} // namespace app
