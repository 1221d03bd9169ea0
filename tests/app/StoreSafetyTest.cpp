// The maintenance windows against a store that another program changes or
// holds, and against texts longer than a field takes: a clear message, the
// boxes as typed, nothing written to the wrong record or cut short.
#include "AppFixture.h"

#include "gui/ListBox.h"
#include "gui/Text.h"
#include "maintenance/AddQuestionWindow.h"
#include "maintenance/EditQuestionWindow.h"
#include "maintenance/ExtensionManagerWindow.h"
#include "store/FieldLimits.h"
#include "base/Sqlite.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace store;
using base::Database;
using testing_stores::record;

namespace {

constexpr int BuiltIn = BuiltInQuestionCount;
const QString ChangedElsewhere = QStringLiteral("题库已被其他程序修改");
const QString BusyText = QStringLiteral("题库正被另一个程序使用，请稍后再试");

std::vector<QuestionRecord> bankWith(std::vector<std::string> questions)
{
    auto records = testing_stores::builtIn(BuiltIn);
    for (const auto& q : questions)
        records.push_back(record("【扩展题目】" + q, "正确", "错误", "", "", "A"));
    return records;
}

QLineEdit* box(QWidget* window, const char* name) { return window->findChild<QLineEdit*>(QString::fromUtf8(name)); }
void click(QWidget* window, const char* name)
{
    QTest::mouseClick(window->findChild<QPushButton*>(QString::fromUtf8(name)), Qt::LeftButton);
}

QString storePath(const AppFixture& f) { return f.runDir.path() + QStringLiteral("/Database/Database.edb"); }

std::vector<std::string> questionsOnDisk(const AppFixture& f)
{
    QuestionStore s;
    if (!s.open(storePath(f).toStdString(), storePassword()))
        return {};
    std::vector<std::string> out;
    for (int n = BuiltIn + 1; n <= s.recordCount(); ++n) {
        s.goTo(n);
        out.push_back(toUtf8(s.readField(Field::Question)));
    }
    return out;
}

QStringList listed(gui::ListBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << gui::toQt(list->entries().text(i));
    return texts;
}

// `count` characters; "𠀀" lies outside the BMP, two UTF-16 units, one character.
QString chars(int count, const QString& unit = QStringLiteral("字")) { return unit.repeated(count); }

} // namespace

class StoreSafetyTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addRefusesTooLongTexts_data();
    void addRefusesTooLongTexts();
    void aLongPasteIsKeptWhole();
    void editRefusesTooLongTextsAndKeepsEmptyOnes();
    void deletingAQuestionChangedElsewhereIsRefused();
    void editingAQuestionChangedElsewhereIsRefused();
    void aBusyStoreIsReportedAndLosesNothing();
};

void StoreSafetyTest::addRefusesTooLongTexts_data()
{
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("field");
    const QString han = QStringLiteral("字");
    QTest::newRow("question") << QStringLiteral("题目") << MaxQuestionChars << han << int(Field::Question);
    QTest::newRow("question, characters beyond the BMP")
        << QStringLiteral("题目") << MaxQuestionChars << QStringLiteral("𠀀") << int(Field::Question);
    QTest::newRow("option A") << QStringLiteral("A选项") << MaxOptionChars << QStringLiteral("a") << int(Field::OpinionA);
    QTest::newRow("optional option D") << QStringLiteral("D选项") << MaxOptionChars << han << int(Field::OpinionD);
    QTest::newRow("answer") << QStringLiteral("正确答案") << MaxAnswerChars << han << int(Field::Key);
}

void StoreSafetyTest::addRefusesTooLongTexts()
{
    QFETCH(QString, boxName);
    QFETCH(int, limit);
    QFETCH(QString, unit);
    QFETCH(int, field);
    AppFixture f(bankWith({}));
    auto add = opened<maintenance::AddQuestionWindow>(f.store, *f.main);
    for (const char* name : {"题目", "A选项", "B选项", "C选项", "D选项", "正确答案"})
        box(add.get(), name)->setText(QStringLiteral("x"));
    auto* target = add->findChild<QLineEdit*>(boxName);

    // One character over: refused, naming the box and its limit.
    target->setText(chars(limit + 1, unit));
    click(add.get(), "提交数据");
    QCOMPARE(f.boxes.size(), std::size_t(1));
    QVERIFY2(f.boxes[0].text.contains(QStringLiteral("“%1”").arg(boxName)), qPrintable(f.boxes[0].text));
    QVERIFY2(f.boxes[0].text.contains(QString::number(limit)), qPrintable(f.boxes[0].text));
    QCOMPARE(target->text(), chars(limit + 1, unit));
    QCOMPARE(box(add.get(), "B选项")->text(), QStringLiteral("x"));
    QCOMPARE(f.store.recordCount(), BuiltIn);
    QVERIFY(add->stayOnTop() && f.main->stayOnTop());

    // At the limit: stored whole.
    target->setText(chars(limit, unit));
    click(add.get(), "提交数据");
    QCOMPARE(f.boxes.size(), std::size_t(2));
    QCOMPARE(f.boxes[1].text, QStringLiteral("加入数据成功"));
    QCOMPARE(f.store.recordCount(), BuiltIn + 1);
    QVERIFY(gui::toQt(f.store.readField(static_cast<Field>(field))).endsWith(chars(limit, unit)));
}

void StoreSafetyTest::aLongPasteIsKeptWhole()
{
    AppFixture f(bankWith({}));
    auto add = opened<maintenance::AddQuestionWindow>(f.store, *f.main);
    for (const char* name : {"A选项", "B选项", "正确答案"})
        box(add.get(), name)->setText(QStringLiteral("x"));
    // As the clipboard hands over 100,000 characters.
    auto* question = box(add.get(), "题目");
    question->setFocus();
    question->insert(chars(100000));
    QCOMPARE(question->text().size(), 100000);
    click(add.get(), "提交数据");
    QCOMPARE(f.boxes.size(), std::size_t(1));
    QVERIFY(f.boxes[0].text.contains(QStringLiteral("100000")));
    QCOMPARE(question->text().size(), 100000);
    QCOMPARE(questionsOnDisk(f), std::vector<std::string>{});
}

void StoreSafetyTest::editRefusesTooLongTextsAndKeepsEmptyOnes()
{
    AppFixture f(bankWith({"原题"}));
    auto manager = opened<maintenance::ExtensionManagerWindow>(f.store);
    auto edit = opened<maintenance::EditQuestionWindow>(f.store, *manager, BuiltIn + 1);
    box(edit.get(), "编辑框4")->setText(chars(MaxOptionChars + 1));
    box(edit.get(), "编辑框5")->clear();
    click(edit.get(), "按钮1");
    QCOMPARE(f.boxes.size(), std::size_t(1));
    QVERIFY2(f.boxes[0].text.contains(QStringLiteral("“选项C”")) && f.boxes[0].text.contains(QStringLiteral("300")),
             qPrintable(f.boxes[0].text));
    QVERIFY(edit->isVisible());
    QCOMPARE(box(edit.get(), "编辑框4")->text(), chars(MaxOptionChars + 1));
    f.store.goTo(BuiltIn + 1);
    QCOMPARE(toUtf8(f.store.readField(Field::Key)), std::string("答案：A"));

    // Within the limits, an empty optional box is still accepted.
    f.store.goTo(BuiltIn + 1);
    box(edit.get(), "编辑框4")->setText(chars(MaxOptionChars));
    click(edit.get(), "按钮1");
    QCOMPARE(f.boxes.back().text, QStringLiteral("修改成功！"));
    QuestionStore onDisk;
    QVERIFY(onDisk.open(storePath(f).toStdString(), storePassword()));
    onDisk.goTo(BuiltIn + 1);
    QCOMPARE(toUtf8(onDisk.readField(Field::OpinionD)), std::string("D."));
    QCOMPARE(gui::toQt(onDisk.readField(Field::OpinionC)), QStringLiteral("C.") + chars(MaxOptionChars));
}

// Another copy deletes the listed question and adds one, which takes the
// freed rowid. Deleting the stale entry here must not remove the new one.
void StoreSafetyTest::deletingAQuestionChangedElsewhereIsRefused()
{
    AppFixture f(bankWith({"甲题", "乙题"}));
    auto manager = opened<maintenance::ExtensionManagerWindow>(f.store);
    auto* list = manager->findChild<gui::ListBox*>(QStringLiteral("列表框1"));
    QCOMPARE(list->count(), 2);
    {
        QuestionStore other;
        QVERIFY(other.open(storePath(f).toStdString(), storePassword()));
        other.goTo(BuiltIn + 2);
        QVERIFY(other.markDeleted() && other.purgeDeleted());
        QVERIFY(other.appendBlank());
        QVERIFY(other.writeField(Field::Question, toGb18030("【扩展题目】别处的新题")));
    }
    list->select(1);
    click(manager.get(), "按钮1");
    QCOMPARE(f.boxes.size(), std::size_t(1));
    QVERIFY2(f.boxes[0].text.startsWith(ChangedElsewhere), qPrintable(f.boxes[0].text));
    QCOMPARE(questionsOnDisk(f), (std::vector<std::string>{"【扩展题目】甲题", "【扩展题目】别处的新题"}));
    // The list shows the store as it is now, and deleting from it works.
    QCOMPARE(listed(list), (QStringList{QStringLiteral("【扩展题目】甲题"), QStringLiteral("【扩展题目】别处的新题")}));
    list->select(1);
    click(manager.get(), "按钮1");
    QCOMPARE(f.boxes.size(), std::size_t(1));
    QCOMPARE(questionsOnDisk(f), std::vector<std::string>{"【扩展题目】甲题"});
}

void StoreSafetyTest::editingAQuestionChangedElsewhereIsRefused()
{
    AppFixture f(bankWith({"甲题"}));
    auto manager = opened<maintenance::ExtensionManagerWindow>(f.store);
    auto* list = manager->findChild<gui::ListBox*>(QStringLiteral("列表框1"));
    auto edit = opened<maintenance::EditQuestionWindow>(f.store, *manager, BuiltIn + 1);
    box(edit.get(), "编辑框1")->setText(QStringLiteral("这里改的"));
    {
        QuestionStore other;
        QVERIFY(other.open(storePath(f).toStdString(), storePassword()));
        other.goTo(BuiltIn + 1);
        QVERIFY(other.writeField(Field::Question, toGb18030("【扩展题目】别处改的")));
    }
    for (int attempt = 1; attempt <= 2; ++attempt) {
        click(edit.get(), "按钮1");
        QCOMPARE(f.boxes.size(), std::size_t(attempt));
        QVERIFY2(f.boxes.back().text.startsWith(ChangedElsewhere), qPrintable(f.boxes.back().text));
        QVERIFY(edit->isVisible());
        QCOMPARE(box(edit.get(), "编辑框1")->text(), QStringLiteral("这里改的"));
        QCOMPARE(questionsOnDisk(f), std::vector<std::string>{"【扩展题目】别处改的"});
        QCOMPARE(listed(list), QStringList{QStringLiteral("【扩展题目】别处改的")});
    }
}

void StoreSafetyTest::aBusyStoreIsReportedAndLosesNothing()
{
    AppFixture f(bankWith({"甲题"}));
    Database holder;
    QVERIFY(holder.open(storePath(f).toStdString(), storePassword()));
    QVERIFY(holder.exec("BEGIN EXCLUSIVE"));

    auto add = opened<maintenance::AddQuestionWindow>(f.store, *f.main);
    for (const char* name : {"题目", "A选项", "B选项", "正确答案"})
        box(add.get(), name)->setText(QStringLiteral("新"));
    click(add.get(), "提交数据");
    QCOMPARE(f.boxes.size(), std::size_t(1));
    QCOMPARE(f.boxes[0].text, BusyText);
    QCOMPARE(box(add.get(), "题目")->text(), QStringLiteral("新"));

    auto manager = opened<maintenance::ExtensionManagerWindow>(f.store);
    auto edit = opened<maintenance::EditQuestionWindow>(f.store, *manager, BuiltIn + 1);
    box(edit.get(), "编辑框1")->setText(QStringLiteral("改"));
    click(edit.get(), "按钮1");
    QCOMPARE(f.boxes.size(), std::size_t(2));
    QCOMPARE(f.boxes[1].text, BusyText);
    QCOMPARE(box(edit.get(), "编辑框1")->text(), QStringLiteral("改"));

    QVERIFY(holder.exec("COMMIT"));
    QCOMPARE(questionsOnDisk(f), std::vector<std::string>{"【扩展题目】甲题"});
}

QTEST_MAIN(StoreSafetyTest)
#include "StoreSafetyTest.moc"
