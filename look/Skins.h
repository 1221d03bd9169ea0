#pragma once
// Skins are Qt style sheets kept among the program's resources. A skin is
// written out to a file named after it in the current working directory and
// loaded from there; loading puts it on the whole application, so every
// window, open now or opened later, is drawn with it until the next one.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace look {

struct BuiltInSkin {
    QString name; // menu caption, file name and the name loaded, all at once
    QByteArray data;
};

// The four skin names in menu order.
QStringList builtInSkinNames();
// The skin of that name; empty data for a name that is not built in.
BuiltInSkin builtInSkin(const QString& name);

inline const QString DefaultSkin = QStringLiteral("典雅银色");

// Writes the skin to its file in the working directory, then loads that
// file. Whether it was loaded.
bool applySkin(const BuiltInSkin& skin);
bool applySkin(const QString& name);

// Start-up: writes the default skin's file, which its menu item loads
// later, and puts on the skin the student chose last.
void applyStartSkin(const QString& chosen);

// The skin engine: puts the style sheet in the named file on the whole
// application. A file that cannot be read changes nothing and shows
// nothing. Whether it was loaded.
bool loadSkinFile(const QString& fileName);

// The name of the file loaded last, which is the skin in force; empty
// before the first.
QString skinInForce();

// Command of the skin menu items: the default skin is only loaded again
// from the file start-up wrote; the others are written out and loaded.
// Whether the skin is now in force.
bool chooseSkin(const QString& name);

} // namespace look
