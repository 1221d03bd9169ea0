#pragma once
#include <QIcon>

namespace look {

// The program's icon in the sizes windows draw it at; set once with
// QApplication::setWindowIcon, every window shows it.
QIcon programIcon();

} // namespace look
