#include "FileDialog.h"

#include <QFileDialog>

namespace gui {
namespace {
FileHandler& handler()
{
    static FileHandler h;
    return h;
}
} // namespace

void setFileHandler(FileHandler h) { handler() = std::move(h); }

FileChoice chooseFile(const FileRequest& request)
{
    if (handler())
        return handler()(request);
    FileChoice choice;
    choice.path = request.save
        ? QFileDialog::getSaveFileName(request.parent, request.title, request.suggested, request.filter, &choice.filter)
        : QFileDialog::getOpenFileName(request.parent, request.title, QString(), request.filter, &choice.filter);
    return choice;
}

} // namespace gui
