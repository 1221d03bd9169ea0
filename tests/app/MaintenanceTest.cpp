#include "AppFixture.h"
#include "Unwritable.h"

#include "gui/Controls.h"
#include "gui/ListBox.h"
#include "gui/Text.h"
#include "maintenance/AddQuestionWindow.h"
#include "maintenance/EditQuestionWindow.h"
#include "maintenance/ExtensionManagerWindow.h"
#include "maintenance/MaintenanceText.h"
#include "base/Sqlite.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>


using namespace store;
using base::Database;
using testing_stores::record;

namespace {

constexpr int BuiltIn = BuiltInQuestionCount;

// The bank as users have it: 2376 built-in records, then `extension` questions of their own.
std::vector<QuestionRecord> bankWith(std::vector<QuestionRecord> extension)
{
    auto records = testing_stores::builtIn(BuiltIn);
    for (auto& r : extension)
        records.push_back(std::move(r));
    return records;
}

QuestionRecord userRecord(const std::string& question)
{
    return record("【扩展题目】" + question, "正确", "错误", "", "", "A");
}

std::vector<std::string> fieldsOf(QuestionStore& s, int number)
{
    s.goTo(number);
    std::vector<std::string> fields;
    for (int f = 0; f < FieldCount; ++f)
        fields.push_back(toUtf8(s.readField(static_cast<Field>(f))));
    return fields;
}


QStringList texts(std::initializer_list<const char*> utf8)
{
    QStringList list;
    for (const char* t : utf8)
        list << QString::fromUtf8(t);
    return list;
}

QLineEdit* box(QWidget* window, const char* name) { return window->findChild<QLineEdit*>(QString::fromUtf8(name)); }
QPushButton* button(QWidget* window, const char* name)
{
    return window->findChild<QPushButton*>(QString::fromUtf8(name));
}

// Fills the four boxes an added question needs.
void fillRequired(QWidget* add, const QString& question, const char* a, const char* b, const char* key)
{
    box(add, "题目")->setText(question);
    box(add, "A选项")->setText(QString::fromUtf8(a));
    box(add, "B选项")->setText(QString::fromUtf8(b));
    box(add, "正确答案")->setText(QString::fromUtf8(key));
}

// Makes every later write to the store file fail, as a read-only file or
// a file another program holds locked would.
class Obstacle {
public:
    enum Kind { ReadOnly, Locked };
    Obstacle(Kind kind, const QString& path)
    {
        if (kind == Locked)
            active_ = holder_.open(path.toStdString(), storePassword()) && holder_.exec("BEGIN EXCLUSIVE");
        else
            active_ = (readOnly_ = std::make_unique<Unwritable>(path.toStdString()))->active();
    }
    bool active() const { return active_; }

private:
    Database holder_;
    std::unique_ptr<Unwritable> readOnly_;
    bool active_ = false;
};

} // namespace

class MaintenanceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addStoresThePrefixedFields();
    void addRefusesAnEmptyRequiredBox_data();
    void addRefusesAnEmptyRequiredBox();
    void resetEmptiesTheBoxesOnly();
    void failedWritesLoseNothing_data();
    void failedWritesLoseNothing();
    void closedStoreIsNamedAsTheCause();
    void aWriteFailingMidwayLeavesNoHalfRecord();
    void stayOnTopSwitchesInOrder_data();
    void stayOnTopSwitchesInOrder();
    void deletingRenumbersTheRecordsBehind();
    void extensionListOnAStoreSmallerThanTheBank();
    void editWritesBackTheSameBytes();
    void editKeepsASecondMarker();
    void editRefusesAnEmptyRequiredBox_data();
    void editRefusesAnEmptyRequiredBox();
    void editKeepsBytesItsBoxesCannotShow();
    void nothingSelectedChangesNothing();
    void editKeepsTheExplanationAndDeletingRemovesIt();
    void menuCommandsKeepTheMainWindowTrue();

private:
    QString storePath(const AppFixture& f) { return f.runDir.path() + QStringLiteral("/Database/Database.edb"); }
};

void MaintenanceTest::addStoresThePrefixedFields()
{
    AppFixture f(bankWith({}));
    auto window = opened<maintenance::AddQuestionWindow>(f.store, *f.main);
    QCOMPARE(window->windowTitle(), QStringLiteral("扩展题库"));
    QVERIFY(window->stayOnTop());

    bool anyOnTopDuringBox = true;
    f.answer = [&](const gui::MessageRequest&) {
        anyOnTopDuringBox = window->stayOnTop() || f.main->stayOnTop();
        return gui::Answer::Ok;
    };
    for (int round = 0; round < 2; ++round) {
        fillRequired(window.get(), QStringLiteral("  跳高是田赛项目"), "正确", "错误", "A 正确");
        QTest::mouseClick(button(window.get(), "提交数据"), Qt::LeftButton);
    }
    QCOMPARE(f.boxes.size(), std::size_t(2));
    QCOMPARE(f.boxes[0].text, QStringLiteral("加入数据成功"));
    QCOMPARE(f.boxes[0].title, QStringLiteral("提交数据"));
    QVERIFY(!anyOnTopDuringBox);
    QVERIFY(window->stayOnTop() && f.main->stayOnTop());
    for (const char* name : {"题目", "A选项", "B选项", "C选项", "D选项", "正确答案"})
        QVERIFY2(box(window.get(), name)->text().isEmpty(), name);
    QCOMPARE(window->focusWidget(), box(window.get(), "题目")); // ready for the next one

    QCOMPARE(f.store.recordCount(), BuiltIn + 2);
    const std::vector<std::string> expected{"【扩展题目】  跳高是田赛项目", "A.正确", "B.错误", "C.", "D.", "答案：A 正确"};
    QuestionStore onDisk;
    QVERIFY(onDisk.open(storePath(f).toStdString(), storePassword()));
    QCOMPARE(fieldsOf(onDisk, BuiltIn + 1), expected);
    QCOMPARE(fieldsOf(onDisk, BuiltIn + 2), expected);
    QCOMPARE(f.store.recordNumber(), BuiltIn + 2); // cursor on the new record
}

void MaintenanceTest::addRefusesAnEmptyRequiredBox_data()
{
    QTest::addColumn<QStringList>("texts"); // 题目, A, B, C, D, 正确答案
    QTest::newRow("question") << texts({"", "甲", "乙", "丙", "丁", "A"});
    QTest::newRow("option A") << texts({"题", "", "乙", "丙", "丁", "A"});
    QTest::newRow("option B") << texts({"题", "甲", "", "丙", "丁", "A"});
    QTest::newRow("answer") << texts({"题", "甲", "乙", "丙", "丁", ""});
    QTest::newRow("all") << texts({"", "", "", "", "", ""});
}

void MaintenanceTest::addRefusesAnEmptyRequiredBox()
{
    QFETCH(QStringList, texts);
    AppFixture f(bankWith({}));
    auto window = opened<maintenance::AddQuestionWindow>(f.store, *f.main);
    const char* names[] = {"题目", "A选项", "B选项", "C选项", "D选项", "正确答案"};
    for (int i = 0; i < 6; ++i)
        box(window.get(), names[i])->setText(texts[i]);
    bool mainOnTopDuringBox = true;
    f.answer = [&](const gui::MessageRequest&) {
        mainOnTopDuringBox = f.main->stayOnTop() || window->stayOnTop();
        return gui::Answer::Ok;
    };
    QTest::mouseClick(button(window.get(), "提交数据"), Qt::LeftButton);

    QCOMPARE(f.boxes.size(), std::size_t(1));
    QCOMPARE(f.boxes[0].text, QStringLiteral("请更正填写的格式后再提交"));
    QCOMPARE(f.boxes[0].title, QStringLiteral("格式错误"));
    QVERIFY(!mainOnTopDuringBox);
    QVERIFY(window->stayOnTop() && f.main->stayOnTop());
    QCOMPARE(f.store.recordCount(), BuiltIn);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(box(window.get(), names[i])->text(), texts[i]);
}

void MaintenanceTest::resetEmptiesTheBoxesOnly()
{
    AppFixture f(bankWith({}));
    auto window = opened<maintenance::AddQuestionWindow>(f.store, *f.main);
    for (const char* name : {"题目", "A选项", "B选项", "C选项", "D选项", "正确答案"})
        box(window.get(), name)->setText(QStringLiteral("字"));
    QTest::mouseClick(button(window.get(), "重置"), Qt::LeftButton);
    for (const char* name : {"题目", "A选项", "B选项", "C选项", "D选项", "正确答案"})
        QVERIFY(box(window.get(), name)->text().isEmpty());
    QVERIFY(f.boxes.empty());
    QCOMPARE(f.store.recordCount(), BuiltIn);
}

void MaintenanceTest::failedWritesLoseNothing_data()
{
    QTest::addColumn<int>("obstacle");
    QTest::newRow("read-only file") << int(Obstacle::ReadOnly);
    QTest::newRow("file locked by another program") << int(Obstacle::Locked);
}

void MaintenanceTest::failedWritesLoseNothing()
{
    QFETCH(int, obstacle);
    AppFixture f(bankWith({userRecord("原来的题")}));
    Obstacle blocked(static_cast<Obstacle::Kind>(obstacle), storePath(f));
    if (!blocked.active())
        QSKIP("cannot make the store file unwritable here");
    if (obstacle == Obstacle::ReadOnly)
        QVERIFY(f.store.open(storePath(f).toStdString(), storePassword())); // as started on a read-only file
    // A lock held past the busy timeout is named as such.
    const QString& refused = obstacle == Obstacle::Locked ? maintenance::BusyText : maintenance::WriteFailedText;

    // Adding: an error instead of success, nothing appended, every box kept.
    {
        auto window = opened<maintenance::AddQuestionWindow>(f.store, *f.main);
        fillRequired(window.get(), QStringLiteral("新题"), "甲", "乙", "B");
        QTest::mouseClick(button(window.get(), "提交数据"), Qt::LeftButton);
        QCOMPARE(f.boxes.size(), std::size_t(1));
        QCOMPARE(f.boxes[0].text, refused);
        QCOMPARE(f.boxes[0].title, maintenance::WriteFailedTitle);
        QVERIFY(window->isVisible());
        QCOMPARE(box(window.get(), "题目")->text(), QStringLiteral("新题"));
        QCOMPARE(box(window.get(), "正确答案")->text(), QStringLiteral("B"));
        QCOMPARE(f.store.recordCount(), BuiltIn + 1);
        QVERIFY(window->stayOnTop() && f.main->stayOnTop());
    }
    // Editing: the same, and the record stays as it was.
    {
        auto manager = opened<maintenance::ExtensionManagerWindow>(f.store);
        auto edit = opened<maintenance::EditQuestionWindow>(f.store, *manager, BuiltIn + 1);
        box(edit.get(), "编辑框1")->setText(QStringLiteral("改过的题"));
        QTest::mouseClick(button(edit.get(), "按钮1"), Qt::LeftButton);
        QCOMPARE(f.boxes.size(), std::size_t(2));
        QCOMPARE(f.boxes[1].text, refused);
        QCOMPARE(f.boxes[1].title, maintenance::WriteFailedTitle);
        QVERIFY(edit->isVisible());
        QCOMPARE(box(edit.get(), "编辑框1")->text(), QStringLiteral("改过的题"));
        QCOMPARE(fieldsOf(f.store, BuiltIn + 1)[0], std::string("【扩展题目】原来的题"));
    }
    // Deleting: the record is still there.
    {
        auto manager = opened<maintenance::ExtensionManagerWindow>(f.store);
        auto* list = manager->findChild<gui::ListBox*>(QStringLiteral("列表框1"));
        list->select(0);
        QTest::mouseClick(button(manager.get(), "按钮1"), Qt::LeftButton);
        QCOMPARE(f.store.recordCount(), BuiltIn + 1);
        QCOMPARE(list->count(), 1);
        QCOMPARE(f.boxes.size(), std::size_t(3));
        QCOMPARE(f.boxes[2].text, refused);
    }
}

void MaintenanceTest::closedStoreIsNamedAsTheCause()
{
    {
        // A list filled while the store was open, then the store gone.
        AppFixture f(bankWith({userRecord("一")}));
        auto manager = opened<maintenance::ExtensionManagerWindow>(f.store);
        f.store = QuestionStore();
        auto* list = manager->findChild<gui::ListBox*>(QStringLiteral("列表框1"));
        list->select(0);
        QTest::mouseClick(button(manager.get(), "按钮1"), Qt::LeftButton);
        QCOMPARE(f.boxes.size(), std::size_t(1));
        QCOMPARE(f.boxes[0].text, maintenance::StoreClosedText);
    }
    // No store file beside the program: the store never opened.
    AppFixture f({}, /*withStore=*/false);
    QVERIFY(!f.store.isOpen());
    f.boxes.clear(); // the start-up's word that the store did not open
    {
        auto window = opened<maintenance::AddQuestionWindow>(f.store, *f.main);
        fillRequired(window.get(), QStringLiteral("新题"), "甲", "乙", "A");
        QTest::mouseClick(button(window.get(), "提交数据"), Qt::LeftButton);
        QCOMPARE(f.boxes.size(), std::size_t(1));
        QCOMPARE(f.boxes[0].text, maintenance::StoreClosedText);
        QCOMPARE(f.boxes[0].title, maintenance::WriteFailedTitle);
        QCOMPARE(box(window.get(), "题目")->text(), QStringLiteral("新题"));
    }
    auto manager = opened<maintenance::ExtensionManagerWindow>(f.store);
    {
        auto edit = opened<maintenance::EditQuestionWindow>(f.store, *manager, BuiltIn + 1);
        // Nothing to show: the boxes are filled as the add window's were.
        for (const char* name : {"编辑框1", "编辑框2", "编辑框3", "编辑框6"})
            box(edit.get(), name)->setText(QStringLiteral("改过的"));
        QTest::mouseClick(button(edit.get(), "按钮1"), Qt::LeftButton);
        QCOMPARE(f.boxes.size(), std::size_t(2));
        QCOMPARE(f.boxes[1].text, maintenance::StoreClosedText);
        QVERIFY(edit->isVisible());
    }
}

void MaintenanceTest::extensionListOnAStoreSmallerThanTheBank()
{
    // Fewer records than the built-in questions: the first fill reads them
    // all; a rebuild starts at record 2376, past the end, and finds nothing.
    AppFixture f({userRecord("一"), record("普通"), userRecord("三")});
    auto manager = opened<maintenance::ExtensionManagerWindow>(f.store);
    auto* list = manager->findChild<gui::ListBox*>(QStringLiteral("列表框1"));
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->itemValue(0), 1);
    QCOMPARE(list->itemValue(1), 3);

    list->select(1);
    QTest::mouseClick(button(manager.get(), "按钮1"), Qt::LeftButton);
    QVERIFY(f.boxes.empty());
    QCOMPARE(list->count(), 0);
    QVERIFY(f.store.atEnd());
    QuestionStore onDisk;
    QVERIFY(onDisk.open(storePath(f).toStdString(), storePassword()));
    QCOMPARE(onDisk.recordCount(), 2);
    QCOMPARE(fieldsOf(onDisk, 1)[0], std::string("【扩展题目】一"));
    QCOMPARE(fieldsOf(onDisk, 2)[0], std::string("普通"));
}

void MaintenanceTest::aWriteFailingMidwayLeavesNoHalfRecord()
{
    AppFixture f(bankWith({userRecord("原来的题")}));
    const auto before = fieldsOf(f.store, BuiltIn + 1);
    {
        // The third of the six writes fails, after the blank record and two fields.
        Database other;
        QVERIFY(other.open(storePath(f).toStdString(), storePassword()));
        QVERIFY(other.exec("CREATE TRIGGER stop BEFORE UPDATE OF OpinionB ON Questions "
                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    }

    auto window = opened<maintenance::AddQuestionWindow>(f.store, *f.main);
    fillRequired(window.get(), QStringLiteral("新题"), "甲", "乙", "A");
    QTest::mouseClick(button(window.get(), "提交数据"), Qt::LeftButton);
    QCOMPARE(f.boxes.size(), std::size_t(1));
    QCOMPARE(f.boxes[0].title, QStringLiteral("写入失败"));
    QCOMPARE(box(window.get(), "题目")->text(), QStringLiteral("新题"));
    QCOMPARE(f.store.recordCount(), BuiltIn + 1);

    auto manager = opened<maintenance::ExtensionManagerWindow>(f.store);
    auto edit = opened<maintenance::EditQuestionWindow>(f.store, *manager, BuiltIn + 1);
    box(edit.get(), "编辑框1")->setText(QStringLiteral("改过的题"));
    box(edit.get(), "编辑框2")->setText(QStringLiteral("改过的A"));
    QTest::mouseClick(button(edit.get(), "按钮1"), Qt::LeftButton);
    QCOMPARE(f.boxes.size(), std::size_t(2));
    QCOMPARE(f.boxes[1].title, QStringLiteral("写入失败"));
    QCOMPARE(box(edit.get(), "编辑框1")->text(), QStringLiteral("改过的题"));

    // Neither memory nor the file holds a part of either change.
    QCOMPARE(fieldsOf(f.store, BuiltIn + 1), before);
    QuestionStore onDisk;
    QVERIFY(onDisk.open(storePath(f).toStdString(), storePassword()));
    QCOMPARE(onDisk.recordCount(), BuiltIn + 1);
    QCOMPARE(fieldsOf(onDisk, BuiltIn + 1), before);
}

void MaintenanceTest::stayOnTopSwitchesInOrder_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("format error: main window first")
        << QString() << texts({"main off", "add off", "main on", "add on"});
    QTest::newRow("success: add window first")
        << QStringLiteral("题") << texts({"add off", "main off", "main on", "add on"});
    QTest::newRow("a question of spaces only is filled")
        << QStringLiteral("  ") << texts({"add off", "main off", "main on", "add on"});
}

void MaintenanceTest::stayOnTopSwitchesInOrder()
{
    QFETCH(QString, question);
    QFETCH(QStringList, order);
    AppFixture f(bankWith({}));
    auto window = opened<maintenance::AddQuestionWindow>(f.store, *f.main);
    fillRequired(window.get(), question, "甲", "乙", "A");

    QStringList seen;
    const auto record = [&](const char* who) {
        return [&seen, who](bool on) { seen << QString::fromUtf8(who) + (on ? QStringLiteral(" on") : QStringLiteral(" off")); };
    };
    connect(f.main.data(), &gui::Window::stayOnTopChanged, this, record("main"));
    connect(window.get(), &gui::Window::stayOnTopChanged, this, record("add"));
    f.answer = [&](const gui::MessageRequest&) {
        seen << QStringLiteral("box");
        return gui::Answer::Ok;
    };
    QTest::mouseClick(button(window.get(), "提交数据"), Qt::LeftButton);
    order.insert(2, QStringLiteral("box"));
    QCOMPARE(seen, order);
}

void MaintenanceTest::deletingRenumbersTheRecordsBehind()
{
    AppFixture f(bankWith({userRecord("一"), userRecord("二"), userRecord("三")}));
    auto manager = opened<maintenance::ExtensionManagerWindow>(f.store);
    auto* list = manager->findChild<gui::ListBox*>(QStringLiteral("列表框1"));
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->itemValue(1), BuiltIn + 2);
    QVERIFY(f.store.atEnd());

    list->select(1);
    QTest::mouseClick(button(manager.get(), "按钮1"), Qt::LeftButton);
    QVERIFY(f.boxes.empty()); // no question before, no message after
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->itemValue(0), BuiltIn + 1);
    QCOMPARE(list->itemValue(1), BuiltIn + 2);
    QCOMPARE(gui::toQt(list->entries().text(1)), QStringLiteral("【扩展题目】三"));
    QuestionStore onDisk;
    QVERIFY(onDisk.open(storePath(f).toStdString(), storePassword()));
    QCOMPARE(onDisk.recordCount(), BuiltIn + 2);
    QCOMPARE(fieldsOf(onDisk, BuiltIn + 2)[0], std::string("【扩展题目】三"));

    // Deleting the rest leaves an empty list.
    for (int i = 0; i < 2; ++i) {
        list->select(0);
        QTest::mouseClick(button(manager.get(), "按钮1"), Qt::LeftButton);
    }
    QCOMPARE(list->count(), 0);
    QCOMPARE(f.store.recordCount(), BuiltIn);
}

void MaintenanceTest::editWritesBackTheSameBytes()
{
    AppFixture f(bankWith({userRecord("甲"), userRecord("判断题")}));
    auto manager = opened<maintenance::ExtensionManagerWindow>(f.store);
    auto* list = manager->findChild<gui::ListBox*>(QStringLiteral("列表框1"));
    const auto before = fieldsOf(f.store, BuiltIn + 2);

    // Double-clicking the entry opens the edit window modally; act inside it.
    QStringList shown;
    QTimer::singleShot(0, this, [&] {
        auto* edit = qobject_cast<gui::Window*>(QApplication::activeModalWidget());
        QVERIFY(edit);
        QCOMPARE(edit->objectName(), QStringLiteral("EditQuestionWindow"));
        QCOMPARE(edit->windowTitle(), QStringLiteral("修改扩展题目窗口"));
        for (const char* name : {"编辑框1", "编辑框2", "编辑框3", "编辑框4", "编辑框5", "编辑框6"})
            shown << box(edit, name)->text();
        QTest::mouseClick(button(edit, "按钮1"), Qt::LeftButton);
    });
    const QPoint second = list->visualRect(list->model()->index(1, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);

    QCOMPARE(manager->editRecordNumber(), BuiltIn + 2);
    QCOMPARE(shown, (texts({"判断题", "正确", "错误", "", "", "A"})));
    QCOMPARE(f.boxes.size(), std::size_t(1));
    QCOMPARE(f.boxes[0].text, QStringLiteral("修改成功！"));
    QVERIFY(f.boxes[0].title.isEmpty());
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QuestionStore onDisk;
    QVERIFY(onDisk.open(storePath(f).toStdString(), storePassword()));
    QCOMPARE(fieldsOf(onDisk, BuiltIn + 2), before);
    QVERIFY(f.store.atEnd()); // the rebuild ran
    QCOMPARE(list->count(), 2);
}

void MaintenanceTest::editKeepsASecondMarker()
{
    AppFixture f(bankWith({userRecord("前【扩展题目】后")}));
    auto manager = opened<maintenance::ExtensionManagerWindow>(f.store);
    auto edit = opened<maintenance::EditQuestionWindow>(f.store, *manager, BuiltIn + 1);
    QCOMPARE(box(edit.get(), "编辑框1")->text(), QStringLiteral("前【扩展题目】后"));
    box(edit.get(), "编辑框4")->setText(QStringLiteral("新C"));
    QTest::mouseClick(button(edit.get(), "按钮1"), Qt::LeftButton);
    const auto fields = fieldsOf(f.store, BuiltIn + 1);
    QCOMPARE(fields[0], std::string("【扩展题目】前【扩展题目】后"));
    QCOMPARE(fields[3], std::string("C.新C"));
}

void MaintenanceTest::editRefusesAnEmptyRequiredBox_data()
{
    QTest::addColumn<QStringList>("emptied"); // boxes of the edit window
    QTest::newRow("question and option A") << texts({"编辑框1", "编辑框2"});
    QTest::newRow("option B") << texts({"编辑框3"});
    QTest::newRow("answer") << texts({"编辑框6"});
}

void MaintenanceTest::editRefusesAnEmptyRequiredBox()
{
    QFETCH(QStringList, emptied);
    AppFixture f(bankWith({userRecord("原来的题")}));
    const auto before = fieldsOf(f.store, BuiltIn + 1);
    auto manager = opened<maintenance::ExtensionManagerWindow>(f.store);
    auto edit = opened<maintenance::EditQuestionWindow>(f.store, *manager, BuiltIn + 1);
    box(edit.get(), "编辑框4")->setText(QStringLiteral("新的C"));
    for (const QString& name : emptied)
        box(edit.get(), qPrintable(name))->clear();
    QTest::mouseClick(button(edit.get(), "按钮1"), Qt::LeftButton);

    // As the add window says it; nothing written, everything typed kept.
    QCOMPARE(f.boxes.size(), std::size_t(1));
    QCOMPARE(f.boxes[0].text, QStringLiteral("请更正填写的格式后再提交"));
    QCOMPARE(f.boxes[0].title, QStringLiteral("格式错误"));
    QVERIFY(edit->isVisible());
    QCOMPARE(box(edit.get(), "编辑框4")->text(), QStringLiteral("新的C"));
    for (const QString& name : emptied)
        QVERIFY(box(edit.get(), qPrintable(name))->text().isEmpty());
    QCOMPARE(fieldsOf(f.store, BuiltIn + 1), before);
    QuestionStore onDisk;
    QVERIFY(onDisk.open(storePath(f).toStdString(), storePassword()));
    QCOMPARE(fieldsOf(onDisk, BuiltIn + 1), before);
}

void MaintenanceTest::editKeepsBytesItsBoxesCannotShow()
{
    // Written by another program: a byte that is no GB18030 and a field without its prefix.
    QuestionRecord odd = userRecord("题");
    odd[Field::OpinionC] = "C.\xff" + toGb18030("坏");
    odd[Field::OpinionD] = toGb18030("无前缀");
    AppFixture f(bankWith({odd}));
    auto manager = opened<maintenance::ExtensionManagerWindow>(f.store);
    {
        auto edit = opened<maintenance::EditQuestionWindow>(f.store, *manager, BuiltIn + 1);
        QCOMPARE(box(edit.get(), "编辑框4")->text(), QStringLiteral("\uFFFD坏"));
        QTest::mouseClick(button(edit.get(), "按钮1"), Qt::LeftButton);
    }
    f.store.goTo(BuiltIn + 1);
    for (int field = 0; field < FieldCount; ++field)
        QCOMPARE(f.store.readField(static_cast<Field>(field)), odd.fields[static_cast<std::size_t>(field)]);

    // A box the user changes is written as it reads.
    auto edit = opened<maintenance::EditQuestionWindow>(f.store, *manager, BuiltIn + 1);
    box(edit.get(), "编辑框4")->setText(QStringLiteral("好"));
    QTest::mouseClick(button(edit.get(), "按钮1"), Qt::LeftButton);
    QCOMPARE(fieldsOf(f.store, BuiltIn + 1)[3], std::string("C.好"));
    QCOMPARE(f.store.readField(Field::OpinionD), odd[Field::OpinionD]);
}

void MaintenanceTest::nothingSelectedChangesNothing()
{
    AppFixture f(bankWith({userRecord("一")}));
    auto manager = opened<maintenance::ExtensionManagerWindow>(f.store);
    auto* list = manager->findChild<gui::ListBox*>(QStringLiteral("列表框1"));
    QCOMPARE(list->selectedIndex(), -1);
    QTest::mouseClick(button(manager.get(), "按钮1"), Qt::LeftButton);
    QCOMPARE(f.store.recordCount(), BuiltIn + 1);
    QCOMPARE(list->count(), 1);

    // A double-click below the entries hits no entry and opens nothing.
    const QPoint below(10, list->viewport()->height() - 5);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, below);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, below);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(manager->editRecordNumber(), 0);

    // A double-click that lands on an entry after its selection was cleared.
    list->select(0);
    list->clearSelection();
    Q_EMIT list->entryDoubleClicked(0);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(manager->editRecordNumber(), 0);
    QVERIFY(f.boxes.empty());
}

void MaintenanceTest::menuCommandsKeepTheMainWindowTrue()
{
    AppFixture f(bankWith({userRecord("一"), userRecord("二"), userRecord("三")}));
    auto* keyword = f.control<QLineEdit>("编辑框1");
    auto* results = f.control<gui::ListBox>("列表框1");
    keyword->setText(QStringLiteral("扩展题目"));
    QCOMPARE(results->count(), 3);

    // A window closed without a change leaves the list and its selection alone.
    results->select(1);
    const QString detail = f.control<gui::MemoBox>("编辑框2")->toPlainText();
    for (const char* command : {"扩展题库", "扩展管理"}) {
        QTimer::singleShot(0, this, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
        f.main->findChild<QAction*>(QString::fromUtf8(command))->trigger();
        QCOMPARE(results->selectedIndex(), 1);
        QCOMPARE(f.control<gui::MemoBox>("编辑框2")->toPlainText(), detail);
    }

    // The manager from the menu: the main window gives up its flag meanwhile.
    bool mainOnTopMeanwhile = true;
    QTimer::singleShot(0, this, [&] {
        auto* manager = qobject_cast<maintenance::ExtensionManagerWindow*>(QApplication::activeModalWidget());
        QVERIFY(manager);
        mainOnTopMeanwhile = f.main->stayOnTop();
        auto* list = manager->findChild<gui::ListBox*>(QStringLiteral("列表框1"));
        list->select(0);
        QTest::mouseClick(button(manager, "按钮1"), Qt::LeftButton);
        QTest::keyClick(manager, Qt::Key_Escape);
    });
    f.main->findChild<QAction*>(QStringLiteral("扩展管理"))->trigger();
    QVERIFY(!mainOnTopMeanwhile);
    QVERIFY(f.main->stayOnTop());
    // The main list was searched again: every entry leads to its own question.
    QCOMPARE(results->count(), 2);
    for (int i = 0; i < results->count(); ++i) {
        results->select(i);
        f.store.goTo(results->itemValue(i));
        QCOMPARE(results->entries().text(static_cast<std::size_t>(i)), f.store.readField(Field::Question));
    }

    // The add window from the menu; Esc closes it and the list shows the new question.
    QTimer::singleShot(0, this, [&] {
        auto* add = qobject_cast<maintenance::AddQuestionWindow*>(QApplication::activeModalWidget());
        QVERIFY(add);
        fillRequired(add, QStringLiteral("四"), "甲", "乙", "A");
        QTest::mouseClick(button(add, "提交数据"), Qt::LeftButton);
        QTest::keyClick(add, Qt::Key_Escape);
    });
    f.main->findChild<QAction*>(QStringLiteral("扩展题库"))->trigger();
    QCOMPARE(results->count(), 3);
    QCOMPARE(gui::toQt(results->entries().text(2)), QStringLiteral("【扩展题目】四"));
}

void MaintenanceTest::editKeepsTheExplanationAndDeletingRemovesIt()
{
    // A user question brought in with an explanation by an import.
    const auto records = bankWith({userRecord("有解析的题")});
    std::vector<std::string> explanations(records.size());
    explanations.back() = toGb18030("因为甲是对的");
    AppFixture f({}, /*withStore=*/false, true, [&](const QString& run) {
        QVERIFY(tools::writeStore((run + QStringLiteral("/Database/Database.edb")).toStdString(), records,
                                  storePassword(), explanations));
    });
    auto manager = opened<maintenance::ExtensionManagerWindow>(f.store);
    {
        auto edit = opened<maintenance::EditQuestionWindow>(f.store, *manager, BuiltIn + 1);
        box(edit.get(), "编辑框1")->setText(QStringLiteral("改过的题"));
        QTest::mouseClick(button(edit.get(), "按钮1"), Qt::LeftButton);
        QCOMPARE(f.boxes.back().text, QStringLiteral("修改成功！"));
    }
    {
        QuestionStore onDisk;
        QVERIFY(onDisk.open(storePath(f).toStdString(), storePassword()));
        onDisk.goTo(BuiltIn + 1);
        QCOMPARE(toUtf8(onDisk.readField(Field::Question)), std::string("【扩展题目】改过的题"));
        QCOMPARE(toUtf8(onDisk.readExplanation()), std::string("因为甲是对的"));
    }

    auto* list = manager->findChild<gui::ListBox*>(QStringLiteral("列表框1"));
    list->select(0);
    QTest::mouseClick(button(manager.get(), "按钮1"), Qt::LeftButton);
    QCOMPARE(f.store.recordCount(), BuiltIn);
    Database file;
    QVERIFY(file.open(storePath(f).toStdString(), storePassword()));
    base::Statement left(file, "SELECT count(*) FROM Explanations");
    QVERIFY(left.step());
    QCOMPARE(left.columnInt(0), std::int64_t{0});
}

QTEST_MAIN(MaintenanceTest)
#include "MaintenanceTest.moc"
