#include "PageParts.h"

#include "TopicNames.h"
#include "gui/Text.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace practice {

QPushButton* makeButton(const QString& name, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

void restyle(QWidget* w, const char* property, const QVariant& value)
{
    if (w->property(property) == value)
        return;
    w->setProperty(property, value);
    w->style()->unpolish(w);
    w->style()->polish(w);
}

QString topicName(int topic)
{
    if (topic < 1 || topic > TopicCount)
        return QStringLiteral("我的扩展题目");
    return QString::fromUtf8(TopicNames[static_cast<std::size_t>(topic - 1)]);
}

QString shortTopicName(int topic)
{
    const QString name = topicName(topic);
    const qsizetype bracket = name.indexOf(QChar(0xFF08));
    return bracket > 0 ? name.left(bracket) : name;
}

QString letter(int option) { return QString(QLatin1Char(optionLetter(option))); }

QString optionText(const Question& q, int option)
{
    return letter(option) + QStringLiteral(". ") + gui::toQt(q.options[static_cast<std::size_t>(option)]);
}

} // namespace practice
