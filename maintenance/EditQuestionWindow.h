#pragma once
#include "gui/Window.h"

#include <QString>

#include <string>

class QLineEdit;

namespace store {
class QuestionStore;
}

namespace maintenance {

class ExtensionManagerWindow;

// Shows a user-added question without its stored prefixes and writes it
// back with them.
class EditQuestionWindow : public gui::Window {
    Q_OBJECT
public:
    // `recordNumber`: the manager's editRecordNumber, gone to when the window is created.
    EditQuestionWindow(store::QuestionStore& store, ExtensionManagerWindow& manager, int recordNumber);

protected:
    void created() override;

private:
    void submit();

    store::QuestionStore& store_;
    ExtensionManagerWindow& manager_;
    const int recordNumber_;
    QLineEdit* boxes_[6];
    // A field that the box cannot show exactly (bytes that do not decode, or
    // no prefix where one belongs) keeps its stored bytes unless the user
    // changes the box: opening and submitting never alters a record.
    std::string keptBytes_[6];
    QString shownText_[6];
    bool keep_[6] = {};
    // Another program changed or removed the record after it was shown.
    bool recordGone_ = false;
};

} // namespace maintenance
