#include "Skins.h"

#include <QApplication>
#include <QFile>

static void initSkinResources() { Q_INIT_RESOURCE(skins); }

namespace look {
namespace {

QByteArray resource(const QString& path)
{
    // The skins sit in a static library, whose resources register only
    // when asked to (again is harmless).
    initSkinResources();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Rules every skin shares and no skin may undo: see-through labels, and the
// detail box's own colours.
const QString& baseSheet()
{
    static const QString sheet = QString::fromUtf8(resource(QStringLiteral(":/skins/base.qss")));
    return sheet;
}

QString& loadedLast()
{
    static QString name;
    return name;
}

// Closed on return, so a load that follows reads all of it.
void writeSkinFile(const BuiltInSkin& skin)
{
    QFile file(skin.name);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(skin.data);
}

} // namespace

QStringList builtInSkinNames()
{
    return {QStringLiteral("imac风格"), QStringLiteral("iTunes风格"), QStringLiteral("黑色经典"), DefaultSkin};
}

BuiltInSkin builtInSkin(const QString& name)
{
    if (!builtInSkinNames().contains(name))
        return {name, {}};
    return {name, resource(QStringLiteral(":/skins/") + name)};
}

bool applySkin(const BuiltInSkin& skin)
{
    writeSkinFile(skin);
    return loadSkinFile(skin.name);
}

bool applySkin(const QString& name) { return applySkin(builtInSkin(name)); }

void applyStartSkin(const QString& chosen)
{
    const QString skin = builtInSkinNames().contains(chosen) ? chosen : DefaultSkin;
    if (skin != DefaultSkin)
        writeSkinFile(builtInSkin(DefaultSkin));
    applySkin(skin);
}

bool loadSkinFile(const QString& fileName)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    QFile file(fileName);
    if (!application || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    application->setStyleSheet(baseSheet() + QLatin1Char('\n') + QString::fromUtf8(data));
    loadedLast() = fileName;
    return true;
}

QString skinInForce() { return loadedLast(); }

bool chooseSkin(const QString& name)
{
    if (name == DefaultSkin)
        return loadSkinFile(name);
    return applySkin(name);
}

} // namespace look
