#pragma once
// Small helpers the practice pages share: named controls, topic names,
// option texts and the skin properties that colour an answer.
#include "Question.h"

#include <QString>
#include <QVariant>

class QLabel;
class QPushButton;
class QWidget;

namespace practice {

QPushButton* makeButton(const QString& name, const QString& text, QWidget* parent);
QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent);

// Sets a property the skins select on, and has the style look again.
void restyle(QWidget* w, const char* property, const QVariant& value);

QString topicName(int topic);
// The name up to its bracketed detail, for chart labels.
QString shortTopicName(int topic);

QString letter(int option);
// "A. text"
QString optionText(const Question& q, int option);

} // namespace practice
