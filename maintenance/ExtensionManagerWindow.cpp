#include "ExtensionManagerWindow.h"

#include "EditQuestionWindow.h"
#include "MaintenanceText.h"
#include "gui/ListBox.h"
#include "gui/MessageBox.h"
#include "store/QuestionStore.h"

#include <QLabel>
#include <QPushButton>

namespace maintenance {
namespace {

const gui::WindowDef managerWindowDef{QStringLiteral("ExtensionManagerWindow"), QStringLiteral("扩展管理"),
                                      QSize(483, 410), gui::Frame::Fixed, /*stayOnTop=*/false, /*escCloses=*/true};

} // namespace

ExtensionManagerWindow::ExtensionManagerWindow(store::QuestionStore& store, QWidget* owner)
    : gui::Window(managerWindowDef, owner), store_(store)
{
    add<QLabel>(QStringLiteral("标签1"), {24, 8, 80, 24}, QStringLiteral("扩展题目列表："));
    list_ = add<gui::ListBox>(QStringLiteral("列表框1"), {16, 40, 448, 288});
    list_->setAccessibleName(QStringLiteral("扩展题目列表"));
    add<QLabel>(QStringLiteral("标签2"), {16, 344, 136, 24}, QStringLiteral("*双击题目即可编辑！"));
    auto* deleteButton = add<QPushButton>(QStringLiteral("按钮1"), {328, 344, 96, 32}, QStringLiteral("清除选中题目"));

    connect(deleteButton, &QPushButton::clicked, this, &ExtensionManagerWindow::deleteSelected);
    connect(list_, &gui::ListBox::entryDoubleClicked, this, &ExtensionManagerWindow::editSelected);
}

void ExtensionManagerWindow::created()
{
    store_.goFirst();
    scan(store_.recordCount());
}

void ExtensionManagerWindow::scan(int steps)
{
    gui::ListEntries entries;
    for (int i = 0; i < steps; ++i) {
        const std::string& question = store_.readField(store::Field::Question);
        if (question.find(store::ExtensionMarker) != std::string::npos)
            entries.add(question, store_.recordNumber());
        store_.skip();
    }
    list_->setEntries(std::move(entries));
}

void ExtensionManagerWindow::rebuildExtensionList()
{
    list_->clear();
    store_.goTo(store::BuiltInQuestionCount);
    scan(store_.recordCount());
}

void ExtensionManagerWindow::deleteSelected()
{
    const int index = list_->selectedIndex();
    if (index < 0)
        return; // nothing selected: nothing to delete
    store_.goTo(list_->itemValue(index));
    // The purge refuses when another program changed this record since the
    // list was made; the rebuilt list then shows the store as it is.
    const bool deleted = store_.markDeleted() && store_.purgeDeleted();
    rebuildExtensionList();
    if (!deleted)
        gui::messageBox(this, writeFailedText(store_), WriteFailedTitle, gui::Buttons::Ok);
}

void ExtensionManagerWindow::editSelected(int index)
{
    if (index < 0 || index != list_->selectedIndex())
        return;
    editRecordNumber_ = list_->itemValue(index);
    gui::openModal(new EditQuestionWindow(store_, *this, editRecordNumber_), this);
}

} // namespace maintenance
