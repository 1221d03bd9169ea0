#include "AppFixture.h"

#include "gui/Controls.h"
#include "gui/ListBox.h"
#include "gui/Text.h"
#include "look/Music.h"
#include "look/Skins.h"

#include <QApplication>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

using testing_stores::record;

using Damage = std::function<void(const QString&)>;
Q_DECLARE_METATYPE(Damage)

namespace {

std::vector<store::QuestionRecord> sampleRecords()
{
    return {
        record("篮球比赛中进攻方在限制区停留不得超过三秒"),
        record("Basketball 起源于美国"),
        record("a b 之间一个空格"),
        record("丂字测试"),
        record("表情😀也能存"),
        record("【扩展题目】自己加的题", "正确", "错误", "", "", "A"),
    };
}

QStringList listTexts(const gui::ListBox* list)
{
    QStringList texts;
    for (std::size_t i = 0; i < list->entries().size(); ++i)
        texts << gui::toQt(list->entries().text(i));
    return texts;
}

// Types as a user would, one key event per character (CJK and emoji included).
void type(QWidget* box, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text.at(i).isHighSurrogate() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
        i += n - 1;
    }
}

QList<int> listValues(const gui::ListBox* list)
{
    QList<int> values;
    for (std::size_t i = 0; i < list->entries().size(); ++i)
        values << list->entries().value(i);
    return values;
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowAndControlsAsDesigned();
    void typingSearchesTheStore_data();
    void typingSearchesTheStore();
    void selectingShowsTheWholeQuestion();
    void keyboardChoosesFromTheFirstEntry();
    void storeThatDoesNotOpenIsReported_data();
    void storeThatDoesNotOpenIsReported();
    void closeAsksFirst();
    void keywordBoxWorksTheList();
    void shortcutsReturnToTheKeyword();
    void countFitsALongKeyword();
    void listShowsWhenItHasTheKeys();
    void menuTree();
    void exitDestroysTheWindow();
    void exitByItsShortcut();
};

void MainWindowTest::windowAndControlsAsDesigned()
{
    AppFixture f(sampleRecords());
    auto* timer = f.main->findChild<QTimer*>(QStringLiteral("时钟1"));
    QSignalSpy ticks(timer, &QTimer::timeout);
    QCOMPARE(f.main->windowTitle(), QStringLiteral("Quorvexa"));
    QCOMPARE(f.main->objectName(), QStringLiteral("MainWindow"));
    QVERIFY(f.main->stayOnTop());
    QVERIFY(f.main->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(f.main->minimumSize(), f.main->maximumSize()); // not resizable
    // 800 x 507 with its frame: the title bar's allowance off, the menu bar inside.
    QCOMPARE(f.main->size(), QSize(800, 507 - gui::TitleBarAllowance));
    const struct {
        const char* name;
        QRect geometry;
    } controls[] = {
        {"图片框1", {0, 0, 800, 100}},       {"标签1", {32, 112, 112, 24}},
        {"编辑框1", {168, 109, 384, 32}},    {"音乐控制按钮", {600, 104, 104, 40}},
        {"列表框1", {32, 157, 304, 256}},    {"编辑框2", {368, 157, 392, 256}},
        {"超级链接框1", {592, 424, 136, 24}}, {"结果计数", {32, 418, 304, 24}},
    };
    // Under every skin the menu bar and the client area share that height,
    // and every control stays inside the client area.
    for (const char* skin : {"典雅银色", "imac风格", "iTunes风格", "黑色经典"}) {
        f.main->findChild<QAction*>(QString::fromUtf8(skin))->trigger();
        QTRY_COMPARE(f.main->client()->y(), f.main->findChild<QMenuBar*>()->height());
        QCOMPARE(f.main->size(), QSize(800, 507 - gui::TitleBarAllowance));
        QCOMPARE(f.main->client()->geometry().bottom() + 1, f.main->height());
        for (const auto& c : controls) {
            auto* w = f.control<QWidget>(c.name);
            QVERIFY2(w, c.name);
            QCOMPARE(w->geometry(), c.geometry);
            QVERIFY2(f.main->client()->rect().contains(w->geometry()), c.name);
        }
        // The count's longest kind of text fits its label, in the skin's font.
        auto* count = f.control<QLabel>("结果计数");
        QVERIFY(count->fontMetrics().horizontalAdvance(QStringLiteral("找到 100000 题")) <= count->contentsRect().width());
        QVERIFY(count->fontMetrics().height() <= count->contentsRect().height());
    }
    QCOMPARE(f.control<QLabel>("标签1")->text(), QStringLiteral("在此输入题目关键字："));
    QCOMPARE(f.control<QPushButton>("音乐控制按钮")->text(), QStringLiteral("关闭背景音乐"));
    QVERIFY(f.control<QLabel>("超级链接框1")->text().contains(QStringLiteral("点击访问作者网站！")));
    QCOMPARE(timer->interval(), 5);
    // It ticks once the window has been drawn, and stops on calm water.
    QTRY_VERIFY(!ticks.isEmpty());
    QTRY_VERIFY(!timer->isActive());

    auto* detail = f.control<gui::MemoBox>("编辑框2");
    QVERIFY(detail->isReadOnly());
    QCOMPARE(detail->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(detail->font().pixelSize(), 16);
    QCOMPARE(detail->viewport()->cursor().shape(), Qt::CrossCursor);
    QCOMPARE(detail->palette().color(QPalette::Text), QColor(0, 0, 255));
    QCOMPARE(detail->palette().color(QPalette::Base), QColor(Qt::white));
}

void MainWindowTest::typingSearchesTheStore_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QList<int>>("records");
    QTest::newRow("whole word") << QStringLiteral("三秒") << QList<int>{1};
    QTest::newRow("empty") << QString() << QList<int>{};
    QTest::newRow("two spaces are blank") << QStringLiteral("  ") << QList<int>{};
    QTest::newRow("three spaces are blank") << QStringLiteral("   ") << QList<int>{};
    QTest::newRow("one space is searched") << QStringLiteral(" ") << QList<int>{2, 3};
    QTest::newRow("leading space is part of it") << QStringLiteral(" b") << QList<int>{3};
    QTest::newRow("case counts") << QStringLiteral("basketball") << QList<int>{};
    QTest::newRow("capital matches") << QStringLiteral("Basket") << QList<int>{2};
    QTest::newRow("marker part") << QStringLiteral("扩展题目") << QList<int>{6};
    QTest::newRow("no match inside a character") << QStringLiteral("@") << QList<int>{};
    QTest::newRow("emoji round trip") << QStringLiteral("😀") << QList<int>{5};
}

void MainWindowTest::typingSearchesTheStore()
{
    QFETCH(QString, keyword);
    QFETCH(QList<int>, records);
    AppFixture f(sampleRecords());
    auto* box = f.control<QLineEdit>("编辑框1");
    auto* list = f.control<gui::ListBox>("列表框1");
    type(box, QStringLiteral("x"));
    QTest::keyClick(box, Qt::Key_Backspace);
    type(box, keyword);
    QCOMPARE(listValues(list), records);
    const QString count = f.control<QLabel>("结果计数")->text();
    if (QStringList{QString(), QStringLiteral("  "), QStringLiteral("   ")}.contains(keyword))
        QCOMPARE(count, QString());
    else if (records.isEmpty())
        QCOMPARE(count, QStringLiteral("没有找到含“%1”的题目").arg(keyword));
    else
        QCOMPARE(count, QStringLiteral("找到 %1 题").arg(records.size()));
    // Entries show the stored question itself.
    for (int i = 0; i < list->count(); ++i) {
        f.store.goTo(records[i]);
        QCOMPARE(listTexts(list)[i], gui::toQt(f.store.readField("Question")));
    }
    QCOMPARE(list->selectedIndex(), -1);
}

void MainWindowTest::selectingShowsTheWholeQuestion()
{
    AppFixture f(sampleRecords());
    auto* box = f.control<QLineEdit>("编辑框1");
    auto* list = f.control<gui::ListBox>("列表框1");
    auto* detail = f.control<gui::MemoBox>("编辑框2");
    type(box, QStringLiteral("题"));
    QCOMPARE(listValues(list), (QList<int>{6}));
    list->select(0);
    QCOMPARE(detail->toPlainText(),
             QStringLiteral("【扩展题目】自己加的题\nA.正确\nB.错误\nC.\nD.\n答案：A\n"));
    QCOMPARE(f.store.recordNumber(), 6);

    // Typing again empties the detail box, even when the same entry comes back.
    QTest::keyClick(box, Qt::Key_Backspace);
    type(box, QStringLiteral("题"));
    QVERIFY(detail->toPlainText().isEmpty());
    QVERIFY(f.store.atEnd());

    // Clearing the box empties list and detail.
    list->select(0);
    box->clear();
    QCOMPARE(list->count(), 0);
    QVERIFY(detail->toPlainText().isEmpty());
}

void MainWindowTest::keyboardChoosesFromTheFirstEntry()
{
    AppFixture f(sampleRecords());
    f.main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.main.data()));
    auto* list = f.control<gui::ListBox>("列表框1");
    type(f.control<QLineEdit>("编辑框1"), QStringLiteral(" ")); // records 2 and 3
    list->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(list->hasFocus());
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->selectedIndex(), 0);
    QVERIFY(f.control<gui::MemoBox>("编辑框2")->toPlainText().startsWith(QStringLiteral("Basketball")));
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->selectedIndex(), 1);
}

void MainWindowTest::storeThatDoesNotOpenIsReported_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("cause");
    const auto store = [](const QString& runDir) { return runDir + QStringLiteral("/Database/Database.edb"); };
    const auto rewrite = [store](const QString& runDir, const std::function<void(QByteArray&)>& change) {
        QFile file(store(runDir));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        change(bytes);
        QVERIFY(file.resize(0) && file.seek(0) && file.write(bytes) == bytes.size());
    };
    const QString missing = QStringLiteral("原因：题库文件不存在。");
    const QString notAStore = QStringLiteral("QUORVEXA_STORE_KEY");
    QTest::newRow("missing file") << Damage([=](const QString& d) { QFile::remove(store(d)); })
                                  << missing;
    QTest::newRow("missing folder")
        << Damage([](const QString& d) { QDir(d + QStringLiteral("/Database")).removeRecursively(); })
        << QStringLiteral("原因：存放题库的文件夹不存在。");
    QTest::newRow("zero-byte") << Damage([=](const QString& d) {
        rewrite(d, [](QByteArray& b) { b.clear(); });
    }) << notAStore;
    QTest::newRow("truncated") << Damage([=](const QString& d) {
        rewrite(d, [](QByteArray& b) { b.truncate(b.size() / 2); });
    }) << notAStore;
    QTest::newRow("overwritten bytes") << Damage([=](const QString& d) {
        rewrite(d, [](QByteArray& b) { b.replace(b.size() / 2, 100, QByteArray(100, 'x')); });
    }) << notAStore;
    QTest::newRow("folder in its place") << Damage([=](const QString& d) {
        QFile::remove(store(d));
        QDir().mkpath(store(d));
    }) << QStringLiteral("原因：这个位置上是一个文件夹");
    QTest::newRow("wrong key") << Damage([](const QString&) {
        qputenv("QUORVEXA_STORE_KEY", "another key");
    }) << notAStore;
}

void MainWindowTest::storeThatDoesNotOpenIsReported()
{
    QFETCH(Damage, damage);
    QFETCH(QString, cause);
    const auto listing = [](const QString& runDir) {
        QStringList files;
        QDirIterator it(runDir + QStringLiteral("/Database"), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            files << path + QLatin1Char(' ') + QString::fromLatin1(file.open(QIODevice::ReadOnly) ? file.readAll().toHex() : QByteArray());
        }
        return files;
    };
    QStringList filesBefore;
    auto f = std::make_unique<AppFixture>(sampleRecords(), true, /*waitForStore=*/false, [&](const QString& runDir) {
        damage(runDir);
        filesBefore = listing(runDir);
    });
    qunsetenv("QUORVEXA_STORE_KEY");
    bool onTopWhileTelling = true;
    f->answer = [&](const gui::MessageRequest&) {
        onTopWhileTelling = f->main->stayOnTop();
        return gui::Answer::Ok;
    };
    f->main->waitForStore();
    QVERIFY(!f->store.isOpen());

    // One box, after the window shows, naming the path, the cause and a way out.
    QCOMPARE(f->boxes.size(), std::size_t(1));
    const gui::MessageRequest& box = f->boxes[0];
    QCOMPARE(box.title, QStringLiteral("题库无法打开"));
    QVERIFY2(box.text.contains(f->runDir.path() + QStringLiteral("/Database/Database.edb")), qPrintable(box.text));
    QVERIFY2(box.text.contains(cause), qPrintable(box.text));
    QVERIFY(box.text.contains(QStringLiteral("处理：")));
    QVERIFY(box.parent == f->main.data());
    QVERIFY(f->main->isVisible());
    QVERIFY(!onTopWhileTelling);
    QVERIFY(f->main->stayOnTop());

    // Nothing was created or changed.
    QCOMPARE(listing(f->runDir.path()), filesBefore);

    // The window stays usable: searching finds nothing and says so, skins work.
    type(f->control<QLineEdit>("编辑框1"), QStringLiteral("篮球"));
    QCOMPARE(f->control<gui::ListBox>("列表框1")->count(), 0);
    QCOMPARE(f->control<QLabel>("结果计数")->text(), QStringLiteral("没有找到含“篮球”的题目"));
    const QString sheet = qApp->styleSheet();
    f->main->findChild<QAction*>(QStringLiteral("黑色经典"))->trigger();
    QVERIFY(qApp->styleSheet() != sheet);
    QCOMPARE(f->boxes.size(), std::size_t(1));
    f.reset();
}

void MainWindowTest::closeAsksFirst()
{
    AppFixture f(sampleRecords());
    type(f.control<QLineEdit>("编辑框1"), QStringLiteral("三秒"));
    f.control<gui::ListBox>("列表框1")->select(0);
    const QString detail = f.control<gui::MemoBox>("编辑框2")->toPlainText();

    bool onTopWhileAsking = true;
    f.answer = [&](const gui::MessageRequest&) {
        onTopWhileAsking = f.main->stayOnTop()
            || (f.main->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
        return gui::Answer::No;
    };
    QVERIFY(!f.main->close());
    QCOMPARE(f.boxes.size(), std::size_t(1));
    QCOMPARE(f.boxes[0].text, QStringLiteral("确定关闭？"));
    QCOMPARE(f.boxes[0].title, QStringLiteral("关闭"));
    QCOMPARE(f.boxes[0].buttons, gui::Buttons::YesNo);
    QVERIFY(!onTopWhileAsking);
    QVERIFY(f.main->isVisible());
    QVERIFY(f.main->stayOnTop());
    QVERIFY(f.main->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(f.control<QLineEdit>("编辑框1")->text(), QStringLiteral("三秒"));
    QCOMPARE(f.control<gui::ListBox>("列表框1")->count(), 1);
    QCOMPARE(f.control<gui::MemoBox>("编辑框2")->toPlainText(), detail);

    f.answer = {};
    QVERIFY(f.main->close());
    QTRY_VERIFY(f.main.isNull());
}

void MainWindowTest::keywordBoxWorksTheList()
{
    std::vector<store::QuestionRecord> records;
    for (int i = 1; i <= 40; ++i)
        records.push_back(record("篮球第" + std::to_string(i) + "题"));
    AppFixture f(records);
    f.main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.main.data()));
    auto* box = f.control<QLineEdit>("编辑框1");
    auto* list = f.control<gui::ListBox>("列表框1");
    auto* detail = f.control<gui::MemoBox>("编辑框2");
    box->setFocus();
    type(box, QStringLiteral("篮球"));
    QCOMPARE(list->count(), 40);

    // Enter chooses the first entry when none is chosen, and then nothing more.
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(list->selectedIndex(), 0);
    QVERIFY(detail->toPlainText().startsWith(QStringLiteral("篮球第1题")));
    QTest::keyClick(box, Qt::Key_Enter);
    QCOMPARE(list->selectedIndex(), 0);

    // The arrows and page keys move the choice; the cursor stays in the box
    // and the detail follows.
    const int page = list->viewport()->height() / list->sizeHintForRow(0) - 1;
    QVERIFY(page > 1);
    const struct {
        Qt::Key key;
        int row;
    } moves[] = {
        {Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}, {Qt::Key_PageDown, 1 + page},
        {Qt::Key_PageUp, 1}, {Qt::Key_PageUp, 0}, {Qt::Key_Up, 0}, {Qt::Key_End, 0},
    };
    for (const auto& move : moves) {
        QTest::keyClick(box, move.key);
        QCOMPARE(list->selectedIndex(), move.row);
        QVERIFY(box->hasFocus());
        QCOMPARE(detail->toPlainText().section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("篮球第%1题").arg(move.row + 1));
    }
    for (int i = 0; i < 45; ++i)
        QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(list->selectedIndex(), 39);
    QVERIFY(list->visualRect(list->model()->index(39, 0)).intersects(list->viewport()->rect()));

    // Refining the keyword keeps the keys working on the new list.
    type(box, QStringLiteral("第3"));
    QCOMPARE(list->count(), 11); // 第3题 and 第30 to 第39
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(list->selectedIndex(), 0);

    // Esc clears the keyword, list and count; on an empty box it does nothing.
    QTest::keyClick(box, Qt::Key_Escape);
    QCOMPARE(box->text(), QString());
    QCOMPARE(list->count(), 0);
    QCOMPARE(f.control<QLabel>("结果计数")->text(), QString());
    QTest::keyClick(box, Qt::Key_Escape);
    QTest::keyClick(f.main.data(), Qt::Key_Escape);
    QVERIFY(f.main->isVisible());
    QVERIFY(f.boxes.empty());

    // Enter with nothing listed presses no button (the music's, say).
    const int playing = look::musicPlaying;
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(look::musicPlaying, playing);
    QCOMPARE(f.control<QPushButton>("音乐控制按钮")->text(), QStringLiteral("关闭背景音乐"));
}

void MainWindowTest::shortcutsReturnToTheKeyword()
{
    AppFixture f(sampleRecords());
    f.main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.main.data()));
    auto* box = f.control<QLineEdit>("编辑框1");
    auto* list = f.control<gui::ListBox>("列表框1");
    type(box, QStringLiteral("Basket"));
    list->select(0);
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::CTRL | Qt::Key_L), QKeySequence(Qt::Key_F3)}) {
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        QTest::keySequence(list, keys);
        QTRY_VERIFY(box->hasFocus());
        QCOMPARE(box->selectedText(), QStringLiteral("Basket"));
    }
    // Typing now replaces the keyword.
    type(box, QStringLiteral("三秒"));
    QCOMPARE(box->text(), QStringLiteral("三秒"));
}

void MainWindowTest::listShowsWhenItHasTheKeys()
{
    AppFixture f(sampleRecords());
    f.main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.main.data()));
    auto* list = f.control<gui::ListBox>("列表框1");
    auto* box = f.control<QLineEdit>("编辑框1");
    // Under every skin, the list looks different with the keys than without.
    for (const QString& skin : look::builtInSkinNames()) {
        look::chooseSkin(skin);
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        const QImage without = list->grab().toImage();
        list->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(list->hasFocus());
        QVERIFY2(list->grab().toImage() != without, qPrintable(skin));
    }
}

void MainWindowTest::countFitsALongKeyword()
{
    AppFixture f(sampleRecords());
    auto* count = f.control<QLabel>("结果计数");
    const QString keyword = QStringLiteral("没有这样的一道题目") + QString(60, QChar(u'长'));
    f.control<QLineEdit>("编辑框1")->setText(keyword);
    QVERIFY(count->text().startsWith(QStringLiteral("没有找到含“没有")));
    QVERIFY(count->text().endsWith(QStringLiteral("”的题目")));
    QVERIFY(count->fontMetrics().horizontalAdvance(count->text()) <= count->contentsRect().width());
}

void MainWindowTest::menuTree()
{
    AppFixture f(sampleRecords());
    auto* bar = f.main->findChild<QMenuBar*>();
    QVERIFY(bar);
    // Caption as shown (with its access key), objectName, shortcut.
    struct Item {
        QString text;
        QString name;
        QKeySequence shortcut;
    };
    const auto item = [](const char* text, const char* name, QKeySequence keys = {}) {
        return Item{QString::fromUtf8(text), QString::fromUtf8(name), keys};
    };
    const QList<QPair<QString, QList<Item>>> expected{
        {QStringLiteral("文件(&F)"),
         {item("重置设置(&R)", "重置设置"), item("", ""), item("退出(&X)", "退出", QKeySequence(QStringLiteral("Ctrl+Q")))}},
        {QStringLiteral("编辑(&E)"),
         {item("扩展题库(&A)", "扩展题库", QKeySequence(QStringLiteral("Ctrl+N"))),
          item("扩展管理(&M)", "扩展管理", QKeySequence(QStringLiteral("Ctrl+M"))),
          item("导入题目…(&I)", "导入题目…"), item("导出我的题目…(&O)", "导出我的题目…")}},
        {QStringLiteral("功能(&T)"), {item("网络搜索(&W)", "网络搜索", QKeySequence(QStringLiteral("Ctrl+Shift+F")))}},
        {QStringLiteral("练习(&P)"),
         {item("开始练习(&S)", "开始练习"), item("模拟考试(&M)", "模拟考试"), item("错题本(&B)", "错题本"),
          item("学习统计(&T)", "学习统计")}},
        {QStringLiteral("换肤(&S)"),
         {item("imac风格(&1)", "imac风格"), item("iTunes风格(&2)", "iTunes风格"), item("黑色经典(&3)", "黑色经典"),
          item("典雅银色(&4)", "典雅银色")}},
        {QStringLiteral("关于(&H)"),
         {item("作者信息(&A)", "作者信息"), item("使用帮助(&H)", "使用帮助", QKeySequence(Qt::Key_F1)),
          item("声明(&S)", "声明")}},
    };
    const QList<QAction*> menus = bar->actions();
    QCOMPARE(menus.size(), expected.size());
    auto* box = f.control<QLineEdit>("编辑框1");
    for (int i = 0; i < menus.size(); ++i) {
        QCOMPARE(menus[i]->text(), expected[i].first);
        const QList<QAction*> items = menus[i]->menu()->actions();
        QCOMPARE(items.size(), expected[i].second.size());
        for (int k = 0; k < items.size(); ++k) {
            const Item& want = expected[i].second[k];
            QCOMPARE(items[k]->isSeparator(), want.name.isEmpty());
            QVERIFY(items[k]->isEnabled());
            // The skins carry a check mark on the one in use.
            QCOMPARE(items[k]->isCheckable(), menus[i]->menu()->objectName() == QStringLiteral("换肤"));
            QCOMPARE(items[k]->text(), want.text);
            QCOMPARE(items[k]->objectName(), want.name);
            QCOMPARE(items[k]->shortcut(), want.shortcut);
            if (want.shortcut.isEmpty())
                continue;
            // The keyword box does not keep the shortcut for itself.
            QKeyEvent override(QEvent::ShortcutOverride, want.shortcut[0].key(), want.shortcut[0].keyboardModifiers());
            QApplication::sendEvent(box, &override);
            QVERIFY2(!override.isAccepted(), qPrintable(want.name));
        }
    }
}

void MainWindowTest::exitDestroysTheWindow()
{
    AppFixture f(sampleRecords());
    auto* exit = f.main->findChild<QAction*>(QStringLiteral("退出"));
    QVERIFY(exit);
    exit->trigger();
    QTRY_VERIFY(f.main.isNull());
    QVERIFY(f.boxes.empty()); // destroyed, not asked to close
}

void MainWindowTest::exitByItsShortcut()
{
    AppFixture f(sampleRecords());
    f.main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.main.data()));
    auto* box = f.control<QLineEdit>("编辑框1");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Q, Qt::ControlModifier);
    QTRY_VERIFY(f.main.isNull());
    QVERIFY(f.boxes.empty());
}

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
