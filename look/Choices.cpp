#include "Choices.h"

#include "Skins.h"

#include <QSettings>
#include <QStandardPaths>

namespace look {
namespace {

const QString SkinKey = QStringLiteral("look/skin");
const QString MusicKey = QStringLiteral("look/music");

// Written through at once: the choice survives the program being killed.
void keep(const QString& key, const QVariant& value)
{
    QSettings settings(choicesFile(), QSettings::IniFormat);
    settings.setValue(key, value);
    settings.sync();
}

} // namespace

// MERGE: the same rule as the shared data-folder function in base/; swap
// this body for a call to it.
QString dataFolder()
{
    const QString configured = qEnvironmentVariable("QUORVEXA_DATA_DIR");
    if (!configured.isEmpty())
        return configured;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/quorvexa");
}

QString choicesFile() { return dataFolder() + QStringLiteral("/settings.ini"); }

QString rememberedSkin()
{
    const QString name = QSettings(choicesFile(), QSettings::IniFormat).value(SkinKey).toString();
    return builtInSkinNames().contains(name) ? name : DefaultSkin;
}

void rememberSkin(const QString& name) { keep(SkinKey, name); }

bool rememberedMusicOn()
{
    const QVariant on = QSettings(choicesFile(), QSettings::IniFormat).value(MusicKey, true);
    // Anything but a clear "false" keeps the default.
    return on.toString() != QStringLiteral("false");
}

void rememberMusic(bool on) { keep(MusicKey, on); }

void forgetChoices()
{
    QSettings settings(choicesFile(), QSettings::IniFormat);
    settings.remove(SkinKey);
    settings.remove(MusicKey);
    settings.sync();
}

} // namespace look
