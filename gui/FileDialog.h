#pragma once
// Every file choice of the program goes through here, so a test can answer
// it without a person (setFileHandler).
#include <QString>

#include <functional>

class QWidget;

namespace gui {

struct FileRequest {
    QWidget* parent = nullptr;
    QString title;
    QString filter;    // e.g. "CSV 文件 (*.csv)"; several are separated by ";;"
    QString suggested; // for saving: the name offered
    bool save = false;
};

struct FileChoice {
    QString path;   // empty when the user cancelled
    QString filter; // the one of the request's filters chosen
};

using FileHandler = std::function<FileChoice(const FileRequest&)>;

// Replaces the real dialogs; an empty handler brings them back.
void setFileHandler(FileHandler handler);

FileChoice chooseFile(const FileRequest& request);

} // namespace gui
