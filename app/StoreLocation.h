#pragma once
// Which question store the program opens.
//
// A run directory whose store the user can write (a build's run directory, a
// copy of one's own) is used as it is. An installed copy's store belongs to
// root, so there each user works on a copy of their own in the user's data
// folder (base/DataFolder.h), made from the installed store at first start.
// When a newer installation brings a changed built-in bank, the copy takes
// the new built-in questions and keeps every question the user added after
// them. A user's copy that does not open is never replaced.
#include <QString>

namespace app {

// The store file to open for the run directory `runDir`, preparing the
// user's copy where one is needed.
QString storeToOpen(const QString& runDir);

// The same, with the user's copy kept under `userDir` (tests).
QString storeToOpen(const QString& runDir, const QString& userDir);

} // namespace app
