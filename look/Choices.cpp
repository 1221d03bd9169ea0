#include "Choices.h"

#include "base/DataFolder.h"

#include "Skins.h"

#include <QFile>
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

// The settings follow the user's other files.
QString dataFolder()
{
    return QFile::decodeName(QByteArray::fromStdString(base::dataFolder()));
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
