#pragma once
// What the pages that run a session (practice, exam) share: they keep the
// keys, and A-D or 1-4 answer, Right, Enter or Space go on, Left goes back.
#include <QWidget>

namespace practice {

class SessionPage : public QWidget {
    Q_OBJECT
public:
    explicit SessionPage(const QString& name, QWidget* parent = nullptr);

Q_SIGNALS:
    void answerChosen(int option);
    void nextRequested();
    void previousRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // A key without modifiers none of the above took: true when the page did.
    virtual bool pageKey(int key) = 0;
};

} // namespace practice
