#pragma once
#include "gui/Window.h"

namespace gui {
class ListBox;
}
namespace store {
class QuestionStore;
}

namespace maintenance {

// Lists the user-added questions; deletes one, or opens one for editing.
class ExtensionManagerWindow : public gui::Window {
    Q_OBJECT
public:
    explicit ExtensionManagerWindow(store::QuestionStore& store, QWidget* owner = nullptr);

    // Refills the list from record BuiltInQuestionCount on: user-added
    // questions always come after the built-in ones.
    void rebuildExtensionList();

    // The record last chosen for editing; 0 until one is.
    int editRecordNumber() const { return editRecordNumber_; }

protected:
    void created() override;

private:
    void deleteSelected();
    void editSelected(int index);
    // One scan of `steps` records from the cursor, adding marked questions.
    void scan(int steps);

    store::QuestionStore& store_;
    gui::ListBox* list_;
    // `editRecordNumber`, shared with the edit window: written only by the
    // double-click that chooses a record, and handed to the edit window it opens.
    int editRecordNumber_ = 0;
};

} // namespace maintenance
