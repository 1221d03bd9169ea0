#pragma once
// A handed-in exam: the score out of 100, pass or fail, the time used and
// the counts, accuracy per topic, and every question to review (the
// choice, the answer, the explanation), or only those answered wrong.
#include "ExamRecord.h"
#include "Drawing.h"

#include <QWidget>

#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QTabWidget;

namespace practice {

class AccuracyChart;
class QuestionDetail;

class ExamResultPage : public QWidget {
    Q_OBJECT
public:
    explicit ExamResultPage(QWidget* parent = nullptr);

    // `note`: said before the rest (the automatic hand-in, the date of a
    // record looked at again).
    void showResult(ExamRecord record, const Favourites& favourites, const QString& note);
    void setFavourite(const std::string& id, bool on);

Q_SIGNALS:
    void favouriteToggled(const Question& q);
    void backRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fillReview();
    void showSelected();
    const ExamQuestion* selected() const;

    ExamRecord record_;

    QTabWidget* tabs_;
    QLabel* score_;
    QLabel* verdict_;
    QLabel* counts_;
    AccuracyChart* chart_;
    QCheckBox* wrongOnly_;
    QListWidget* review_;
    QuestionDetail* detail_;
};

} // namespace practice
