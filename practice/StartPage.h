#pragma once
// The start page: scope, type, order and count of a practice session.
#include "Drawing.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QSpinBox;

namespace practice {

class StartPage : public QWidget {
    Q_OBJECT
public:
    explicit StartPage(QWidget* parent = nullptr);

    Scope scope() const;
    TypeFilter type() const;
    Order order() const;
    int count() const;
    // How many questions the chosen scope and type hold: caps the count.
    void setPoolSize(int n);
    // Gives the keys to the scope box.
    void focusFirst();

Q_SIGNALS:
    // Scope or type changed: the window answers with setPoolSize.
    void choiceChanged();
    void startRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QComboBox* scope_;
    QComboBox* type_;
    QComboBox* order_;
    QSpinBox* count_;
    QLabel* scopeNote_;
    // The count the student asked for, kept while a small scope caps it.
    int wantedCount_ = 20;
    bool updatingCount_ = false;
};

} // namespace practice
