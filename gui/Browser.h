#pragma once
// The embedded HTML browser control. The engine (Qt WebEngine) lives in a
// module of its own, loaded when the first browser is made: linking it into
// the program would double its start-up time and memory.
#include <QString>
#include <QUrl>
#include <QWidget>

namespace gui {

class BrowserView;

class Browser : public QWidget {
    Q_OBJECT
public:
    explicit Browser(QWidget* parent = nullptr);

    // Navigates there; a local file is given as a file: address.
    void setAddress(const QUrl& address);
    // Where the browser is now; empty while it is blank.
    QUrl address() const;
    // On by default; off, a page that cannot be loaded leaves the browser blank.
    void setErrorPages(bool shown);

    // The engine's widget; null when the module could not be loaded, in
    // which case the browser stays blank and says nothing.
    QWidget* view() const;

    // What screen readers call the browser and the engine's widget in it,
    // which is the one that takes the keys.
    void setSpokenName(const QString& name);

Q_SIGNALS:
    void loadFinished(bool ok);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    BrowserView* view_ = nullptr;
    QUrl address_;
};

// Where the module is looked for: the executable's directory unless set
// (tests run from elsewhere). An empty text restores the default.
void setBrowserModuleDirectory(const QString& dir);
QString browserModulePath();

} // namespace gui
