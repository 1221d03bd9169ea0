// What a screen reader gets: every control a user can work has a name in
// Chinese, the result list's entries and the detail box can be read.
#include "EveryWindow.h"

#include "app/Startup.h"

#include "gui/Controls.h"
#include "gui/ListBox.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QTest>

#include <algorithm>

namespace {

// Roles of what a user clicks, types into, picks from or moves through.
const QSet<QAccessible::Role> InteractiveRoles{
    QAccessible::PushButton,   QAccessible::CheckBox,       QAccessible::RadioButton, QAccessible::ComboBox,
    QAccessible::SpinBox,      QAccessible::EditableText,   QAccessible::List,        QAccessible::Table,
    QAccessible::Tree,         QAccessible::PageTabList,    QAccessible::PageTab,     QAccessible::Link,
    QAccessible::MenuItem,     QAccessible::ButtonMenu,     QAccessible::ButtonDropDown, QAccessible::Slider,
    QAccessible::Dial,         QAccessible::HotkeyField,
};

bool hasChinese(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x3400 && c.unicode() <= 0x9fff; });
}

QString describe(QAccessibleInterface* node)
{
    QObject* object = node->object();
    return QStringLiteral("%1 \"%2\" (role %3)")
        .arg(QString::fromLatin1(object ? object->metaObject()->className() : "?"),
             object ? object->objectName() : QString())
        .arg(int(node->role()));
}

// A control a user works: an interactive role, or anything else the
// keyboard can reach.
bool interactive(QAccessibleInterface* node)
{
    if (InteractiveRoles.contains(node->role()))
        return true;
    auto* widget = qobject_cast<QWidget*>(node->object());
    return widget && (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy();
}

// Walks the tree a screen reader sees, hidden pages included, and lists
// the controls without a name, or with a name that is not Chinese.
void collectUnnamed(QAccessibleInterface* node, QStringList& unnamed, int depth = 0)
{
    if (!node || depth > 40)
        return;
    if (interactive(node)) {
        const QString name = node->text(QAccessible::Name).trimmed();
        if (name.isEmpty() || !hasChinese(name))
            unnamed << describe(node) + QStringLiteral(": ") + (name.isEmpty() ? QStringLiteral("no name") : name);
    }
    // Entries of lists and tables are read from their own texts; a combo
    // box's list is read as part of the box.
    const QAccessible::Role role = node->role();
    if (role == QAccessible::List || role == QAccessible::Table || role == QAccessible::Tree
        || role == QAccessible::ComboBox)
        return;
    for (int i = 0; i < node->childCount(); ++i)
        collectUnnamed(node->child(i), unnamed, depth + 1);
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt's own texts (the tab bar's scroll buttons) in Chinese, as in the program.
    void initTestCase() { app::prepareApplication(*qApp); }
    void everyControlHasAChineseName_data() { every_window::addRows(); }
    void everyControlHasAChineseName();
    void resultsAndDetailCanBeRead();
};

void AccessibilityTest::everyControlHasAChineseName()
{
    QFETCH(int, window);
    AppFixture f(every_window::records());
    const every_window::Opened opened = every_window::cases()[static_cast<std::size_t>(window)].open(f);
    QVERIFY(opened.window);
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(opened.window);
    QVERIFY(root);
    QVERIFY(!root->text(QAccessible::Name).isEmpty() || opened.window->windowTitle().isEmpty());
    QStringList unnamed;
    collectUnnamed(root, unnamed);
    // The menus of the main window are windows of their own.
    for (auto* menu : opened.window->findChildren<QMenu*>())
        collectUnnamed(QAccessible::queryAccessibleInterface(menu), unnamed);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
}

void AccessibilityTest::resultsAndDetailCanBeRead()
{
    AppFixture f(every_window::records());
    f.control<QLineEdit>("编辑框1")->setText(QStringLiteral("内置题目"));
    auto* list = f.control<gui::ListBox>("列表框1");
    QCOMPARE(list->count(), 6);

    QAccessibleInterface* entries = QAccessible::queryAccessibleInterface(list);
    QCOMPARE(entries->role(), QAccessible::List);
    QCOMPARE(entries->childCount(), 6);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(entries->child(i)->text(QAccessible::Name), QStringLiteral("内置题目%1").arg(i + 1));

    list->select(2);
    QAccessibleInterface* detail = QAccessible::queryAccessibleInterface(f.control<gui::MemoBox>("编辑框2"));
    QAccessibleTextInterface* text = detail->textInterface();
    QVERIFY(text);
    const QString shown = text->text(0, text->characterCount());
    QVERIFY2(shown.startsWith(QStringLiteral("内置题目3\n")), qPrintable(shown));
    QVERIFY(shown.contains(QStringLiteral("答案：A")));
}

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
