#include "ProgramIcon.h"

static void initIconResources() { Q_INIT_RESOURCE(icon); }

namespace look {

QIcon programIcon()
{
    // Resources of a static library register only when asked to.
    initIconResources();
    QIcon icon;
    // The sizes a title bar and a task bar draw. Qt decodes every size added
    // and sends all of them with each window it shows; launchers and window
    // switchers take the larger ones from the installed icon theme.
    for (int size : {16, 24, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icon/quorvexa-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace look
