#pragma once
// A caret that blinks without end wakes the program twice a second for as
// long as it sits open, which on a laptop costs battery while the student
// only reads. As desktops do (GNOME stops after ten seconds), the caret
// stops blinking, and stays shown, once no key has been pressed and no
// button clicked for a while; the next key or click brings the blinking back.
#include <QObject>
#include <QTimer>

#include <chrono>

namespace gui {

class CaretRest : public QObject {
    Q_OBJECT
public:
    // Watches the whole application from now on.
    explicit CaretRest(std::chrono::milliseconds after = std::chrono::seconds(10), QObject* parent = nullptr);
    ~CaretRest() override;

    bool resting() const { return resting_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rest();
    void wake();

    QTimer timer_;
    int flashTime_;
    bool resting_ = false;
};

} // namespace gui
