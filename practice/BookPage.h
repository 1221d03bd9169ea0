#pragma once
// The wrong-answer book: every question in it with its review step and
// date, and sessions over the due ones or all of them.
#include "Drawing.h"
#include "Statistics.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace practice {

class BookPage : public QWidget {
    Q_OBJECT
public:
    explicit BookPage(QWidget* parent = nullptr);

    void showBook(const std::vector<BookRow>& rows, std::int64_t now);

Q_SIGNALS:
    // ScopeKind::BookDue or ScopeKind::BookAll
    void practiseRequested(ScopeKind kind);

private:
    QLabel* summary_;
    QTreeWidget* list_;
    QPushButton* reviewDue_;
    QPushButton* reviewAll_;
};

} // namespace practice
