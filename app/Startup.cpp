#include "Startup.h"

#include "look/ProgramIcon.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

namespace app {

void prepareApplication(QApplication& application)
{
    QApplication::setApplicationName(QStringLiteral("quorvexa"));
    application.setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(look::programIcon());
    // Ties the windows to the desktop entry of the same name.
    QGuiApplication::setDesktopFileName(QStringLiteral("quorvexa"));

    // Qt's own texts (buttons of message and file dialogs, edit menus). Only
    // Qt Base's: qt_zh_CN would load the catalogues of other Qt modules too.
    auto* translator = new QTranslator(&application);
    if (translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);

    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), font.family()});
    QApplication::setFont(font);
}

} // namespace app
