// Under every skin, every label, button and box of every window reads well:
// text and background differ by a contrast of at least 4.5:1 (WCAG AA),
// worked out from each widget's palette once the skin is on. A gradient
// counts at its worst stop; a widget that draws no background of its own
// is read against whatever lies behind it.
#include "EveryWindow.h"

#include "gui/Controls.h"
#include "gui/ListBox.h"
#include "look/Skins.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace {

constexpr double Needed = 4.5;

double luminance(const QColor& c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colours a brush paints: a gradient's stops, or its one colour.
QList<QColor> coloursOf(const QBrush& brush)
{
    QList<QColor> colours;
    if (const QGradient* gradient = brush.gradient()) {
        for (const QGradientStop& stop : gradient->stops())
            colours << stop.second;
    } else {
        colours << brush.color();
    }
    return colours;
}

bool paints(const QBrush& brush)
{
    if (brush.style() == Qt::NoBrush)
        return false;
    const QList<QColor> colours = coloursOf(brush);
    return std::any_of(colours.begin(), colours.end(), [](const QColor& c) { return c.alpha() > 0; });
}

QBrush brushOf(const QWidget* w, QPalette::ColorRole role) { return w->palette().brush(QPalette::Active, role); }

// What lies behind `w`'s text when it draws no background: the nearest of
// itself and its ancestors that paints one (the skin gave it a background,
// it fills its own, or it is the window).
QBrush backgroundOf(const QWidget* w)
{
    for (const QWidget* x = w; x; x = x->parentWidget()) {
        const QPalette::ColorRole role = x->backgroundRole();
        const QBrush brush = brushOf(x, role);
        const bool own = x->isWindow() || x->autoFillBackground() || x->palette().isBrushSet(QPalette::Active, role);
        if (own && paints(brush))
            return brush;
    }
    return QApplication::palette().brush(QPalette::Window);
}

double worst(const QColor& text, const QBrush& background)
{
    double least = 21;
    for (const QColor& c : coloursOf(background))
        least = std::min(least, contrast(text, c));
    return least;
}

double worst(const QBrush& text, const QBrush& background)
{
    double least = 21;
    for (const QColor& c : coloursOf(text))
        least = std::min(least, worst(c, background));
    return least;
}

struct Pair {
    QString what;
    QBrush text;
    QBrush background;
};

// The text-on-background pairs a widget shows, as its kind draws them.
QList<Pair> pairsOf(QWidget* w)
{
    QList<Pair> pairs;
    const auto add = [&](const char* what, QPalette::ColorRole text, const QBrush& background) {
        pairs.append({QString::fromLatin1(what), brushOf(w, text), background});
    };
    const auto selection = [&] { add("selection", QPalette::HighlightedText, brushOf(w, QPalette::Highlight)); };
    if (auto* link = qobject_cast<gui::Hyperlink*>(w)) {
        pairs.append({QStringLiteral("link"), link->linkColor().isValid() ? QBrush(link->linkColor()) : brushOf(w, QPalette::Link),
                      backgroundOf(w)});
    } else if (qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)
               || qobject_cast<QGroupBox*>(w)) {
        add("text", w->foregroundRole(), backgroundOf(w));
    } else if (qobject_cast<QPushButton*>(w)) {
        add("caption", QPalette::ButtonText, brushOf(w, QPalette::Button));
    } else if (auto* combo = qobject_cast<QComboBox*>(w); combo && !combo->isEditable()) {
        add("choice", QPalette::ButtonText, brushOf(w, QPalette::Button));
    } else if (qobject_cast<QHeaderView*>(w)) {
        // Its sections are drawn from the skin's own rules, not the palette
        // (the pixel probes of the skin tests read them).
    } else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w)
               || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)
               || qobject_cast<QAbstractItemView*>(w)) {
        add("text", QPalette::Text, brushOf(w, QPalette::Base));
        selection();
        if (auto* list = qobject_cast<gui::ListBox*>(w))
            pairs.append({QStringLiteral("keyword"), QBrush(list->matchColor()), QBrush(list->matchBackground())});
    } else if (qobject_cast<QMenuBar*>(w) || qobject_cast<QMenu*>(w)) {
        add("items", w->foregroundRole(), brushOf(w, w->backgroundRole()));
    }
    return pairs;
}

QString nameOf(const QWidget* w)
{
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
}

// Every pair of every widget in the window, hidden pages and popups
// included, that falls short.
QStringList shortfalls(QWidget* window)
{
    QStringList found;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        if (!w->isEnabled())
            continue; // greyed out on purpose; not text to read
        w->ensurePolished();
        for (const Pair& pair : pairsOf(w)) {
            const double ratio = worst(pair.text, pair.background);
            if (ratio < Needed)
                found << QStringLiteral("%1 %2: %3:1").arg(nameOf(w), pair.what).arg(ratio, 0, 'f', 2);
        }
    }
    return found;
}

} // namespace

class ContrastTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { qApp->setStyleSheet(QString()); }
    void everyWindowReadsWell_data();
    void everyWindowReadsWell();
    void answerStatesReadWell_data();
    void answerStatesReadWell();
};

void ContrastTest::everyWindowReadsWell_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<int>("window");
    for (const QString& skin : look::builtInSkinNames())
        for (std::size_t i = 0; i < every_window::cases().size(); ++i)
            QTest::addRow("%s, %s", skin.toUtf8().constData(), every_window::cases()[i].name)
                << skin << static_cast<int>(i);
}

void ContrastTest::everyWindowReadsWell()
{
    QFETCH(QString, skin);
    QFETCH(int, window);
    AppFixture f(every_window::records());
    QVERIFY(look::applySkin(skin));
    const every_window::Opened opened = every_window::cases()[static_cast<std::size_t>(window)].open(f);
    QVERIFY(opened.window);
    const QStringList found = shortfalls(opened.window);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

void ContrastTest::answerStatesReadWell_data()
{
    QTest::addColumn<QString>("skin");
    for (const QString& skin : look::builtInSkinNames())
        QTest::newRow(skin.toUtf8().constData()) << skin;
}

// The states the skins give practice answers, on a window of the
// program's own kind.
void ContrastTest::answerStatesReadWell()
{
    QFETCH(QString, skin);
    QVERIFY(look::applySkin(skin));
    gui::Window window({QStringLiteral("probe"), QStringLiteral("probe"), QSize(400, 300)});
    auto* button = window.add<QPushButton>(QStringLiteral("选项A"), {10, 10, 300, 40}, QStringLiteral("甲"));
    auto* feedback = window.add<QLabel>(QStringLiteral("反馈"), {10, 60, 300, 40}, QStringLiteral("回答正确"));
    window.show();
    QStringList found;
    for (const char* state : {"right", "wrong", "chosen", "current"}) {
        for (QWidget* w : {static_cast<QWidget*>(button), static_cast<QWidget*>(feedback)}) {
            w->setProperty("answer", QString::fromLatin1(state));
            w->style()->unpolish(w);
            w->style()->polish(w);
            for (const Pair& pair : pairsOf(w)) {
                const double ratio = worst(pair.text, pair.background);
                if (ratio < Needed)
                    found << QStringLiteral("%1 [%2]: %3:1").arg(nameOf(w), QString::fromLatin1(state)).arg(ratio, 0, 'f', 2);
            }
        }
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

QTEST_MAIN(ContrastTest)
#include "ContrastTest.moc"
