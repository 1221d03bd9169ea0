// The import and export commands of the "编辑" menu, driven as a user would.
#include "AppFixture.h"

#include "gui/Controls.h"
#include "gui/FileDialog.h"
#include "gui/ListBox.h"
#include "maintenance/ImportExport.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace store;

namespace {

constexpr int BuiltIn = BuiltInQuestionCount;

QString utf8(const char* text) { return QString::fromUtf8(text); }

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList items(QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace

class ImportExportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { chosen.clear(); }
    void cleanup() { gui::setFileHandler({}); }
    void importShowsThePlanThenWritesEveryGoodRow();
    void cancelOrAFileThatCannotBeReadChangesNothing();
    void exportWritesTheUsersQuestionsOnly();

private:
    // The path, and the filter chosen (by default the first the dialog offers).
    void answerFileDialogsWith(const QString& path, const QString& filter = {})
    {
        gui::setFileHandler([this, path, filter](const gui::FileRequest& request) {
            chosen << request.title;
            return gui::FileChoice{path, filter.isEmpty() ? request.filter.section(QStringLiteral(";;"), 0, 0) : filter};
        });
    }
    void trigger(AppFixture& f, const char* item) { f.main->findChild<QAction*>(utf8(item))->trigger(); }

    QStringList chosen;
};

void ImportExportTest::importShowsThePlanThenWritesEveryGoodRow()
{
    AppFixture f(testing_stores::builtIn(BuiltIn));
    const QString csv = f.runDir.path() + QStringLiteral("/题目.csv");
    // Saved by Excel on a Chinese Windows: GB18030, CRLF, a header row.
    writeFile(csv, QByteArray::fromStdString(toGb18030("题目,A,B,C,D,答案\r\n"
                                                       "排球每局多少分,15,21,25,30,C\r\n"
                                                       "内置题目7,甲,乙,丙,丁,A\r\n"
                                                       "排球是团体项目,正确,错误,,,\r\n"
                                                       "排球场地长几米,9,18,20,24,B\r\n")));
    answerFileDialogsWith(csv);
    f.control<QLineEdit>("编辑框1")->setText(utf8("排球"));
    auto* results = f.control<gui::ListBox>("列表框1");
    QCOMPARE(results->count(), 0);

    QStringList summary, skipped;
    QTimer::singleShot(0, this, [&] {
        auto* preview = qobject_cast<maintenance::ImportPreviewWindow*>(QApplication::activeModalWidget());
        QVERIFY(preview);
        QCOMPARE(preview->windowTitle(), utf8("导入题目"));
        summary << preview->findChild<QLabel*>(utf8("编码"))->text()
                << preview->findChild<QLabel*>(utf8("导入摘要"))->text()
                << items(preview->findChild<QListWidget*>(utf8("导入列表")));
        skipped = items(preview->findChild<QListWidget*>(utf8("跳过列表")));
        QTest::mouseClick(preview->findChild<QPushButton*>(utf8("导入")), Qt::LeftButton);
    });
    trigger(f, "导入题目…");

    QCOMPARE(chosen, QStringList{utf8("导入题目")});
    QCOMPARE(summary, (QStringList{utf8("编码：GB18030"), utf8("将导入 2 题："), utf8("第 2 行：排球每局多少分"),
                                   utf8("第 5 行：排球场地长几米")}));
    QCOMPARE(skipped, (QStringList{utf8("第 3 行：与已有题目重复"), utf8("第 4 行：缺少正确答案")}));
    QCOMPARE(f.boxes.size(), std::size_t(1));
    QCOMPARE(f.boxes[0].text, utf8("已导入 2 题，跳过 2 题"));

    // Stored as the add window stores a question, after the built-in ones.
    QCOMPARE(f.store.recordCount(), BuiltIn + 2);
    f.store.goTo(BuiltIn + 1);
    QCOMPARE(toUtf8(f.store.readField(Field::Question)), std::string("【扩展题目】排球每局多少分"));
    QCOMPARE(toUtf8(f.store.readField(Field::OpinionC)), std::string("C.25"));
    QCOMPARE(toUtf8(f.store.readField(Field::Key)), std::string("答案：C"));
    // The keyword typed before was searched again.
    QCOMPARE(results->count(), 2);
    QVERIFY(f.main->stayOnTop());
}

void ImportExportTest::cancelOrAFileThatCannotBeReadChangesNothing()
{
    AppFixture f(testing_stores::builtIn(BuiltIn));
    const QString csv = f.runDir.path() + QStringLiteral("/题目.csv");
    writeFile(csv, "a,b,c,d,e,A\n");
    answerFileDialogsWith(csv);
    QTimer::singleShot(0, this, [] {
        auto* preview = QApplication::activeModalWidget();
        QVERIFY(preview);
        QTest::mouseClick(preview->findChild<QPushButton*>(utf8("取消")), Qt::LeftButton);
    });
    trigger(f, "导入题目…");
    QCOMPARE(f.store.recordCount(), BuiltIn);
    QVERIFY(f.boxes.empty());

    const struct {
        QString path;
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {f.runDir.path() + QStringLiteral("/没有这个文件.csv"), {}, "无法读取文件"},
        {f.runDir.path() + QStringLiteral("/坏.csv"), "a,b,c,d,e,A\n\"unclosed,b\n", "第 2 行"},
        {f.runDir.path() + QStringLiteral("/表.xlsx"), QByteArray("PK\x03\x04rest", 8), "另存为"},
        // UTF-8 with one bad pair of bytes: refused, not read as garbled GB18030.
        {f.runDir.path() + QStringLiteral("/坏字节.csv"), "题目,A,B,C,D,答案\n好题,甲,乙,丙,丁,A\n坏\xFF\xFE,甲,乙,丙,丁,A\n",
         "第 3 行：字节偏移 50 处的字节 0xFF"},
    };
    for (const auto& c : cases) {
        if (!c.bytes.isEmpty())
            writeFile(c.path, c.bytes);
        answerFileDialogsWith(c.path);
        f.boxes.clear();
        trigger(f, "导入题目…");
        QCOMPARE(f.boxes.size(), std::size_t(1));
        QVERIFY2(f.boxes[0].text.contains(c.path) && f.boxes[0].text.contains(utf8(c.says)), qPrintable(f.boxes[0].text));
        QCOMPARE(f.store.recordCount(), BuiltIn);
    }
}

void ImportExportTest::exportWritesTheUsersQuestionsOnly()
{
    auto records = testing_stores::builtIn(BuiltIn);
    AppFixture empty(records);
    answerFileDialogsWith(empty.runDir.path() + QStringLiteral("/x.csv"));
    trigger(empty, "导出我的题目…");
    QVERIFY(chosen.isEmpty()); // nothing to export: no dialog, just a word
    QCOMPARE(empty.boxes.size(), std::size_t(1));
    QVERIFY(!QFile::exists(empty.runDir.path() + QStringLiteral("/x.csv")));

    records.push_back(testing_stores::record("【扩展题目】我的题", "正确", "错误", "", "", "B"));
    AppFixture f(records);
    const QString path = f.runDir.path() + QStringLiteral("/导出");
    answerFileDialogsWith(path);
    trigger(f, "导出我的题目…");
    QFile file(path + QStringLiteral(".csv")); // no suffix given: CSV
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("\xEF\xBB\xBF\"题目\",\"A\",\"B\",\"C\",\"D\",\"答案\",\"解析\"\r\n"
                                        "\"我的题\",\"正确\",\"错误\",\"\",\"\",\"B\",\"\"\r\n"));
    QCOMPARE(f.boxes.size(), std::size_t(1));
    QVERIFY(f.boxes[0].text.startsWith(utf8("已导出 1 题")));

    // The type chosen in the dialog decides when the name has no suffix of its own.
    const struct {
        const char* name;
        const char* filter;
        const char* written;
        QByteArray starts;
    } types[] = {
        {"表格", "Excel 工作簿 (*.xlsx)", "表格.xlsx", "PK\x03\x04"},
        {"文本.csv", "Excel 工作簿 (*.xlsx)", "文本.csv", "\xEF\xBB\xBF\"题目\""},
        {"工作簿.XLSX", "CSV 文件 (*.csv)", "工作簿.XLSX", "PK\x03\x04"},
        {"第2版.v2", "CSV 文件 (*.csv)", "第2版.v2.csv", "\xEF\xBB\xBF\"题目\""},
    };
    for (const auto& t : types) {
        answerFileDialogsWith(f.runDir.path() + QLatin1Char('/') + utf8(t.name), utf8(t.filter));
        trigger(f, "导出我的题目…");
        QFile typed(f.runDir.path() + QLatin1Char('/') + utf8(t.written));
        QVERIFY2(typed.open(QIODevice::ReadOnly), t.written);
        QVERIFY2(typed.readAll().startsWith(t.starts), t.written);
    }

    // A folder that cannot be written: said, naming the file.
    f.boxes.clear();
    answerFileDialogsWith(f.runDir.path() + QStringLiteral("/没有的目录/题目.csv"));
    trigger(f, "导出我的题目…");
    QCOMPARE(f.boxes.size(), std::size_t(1));
    QVERIFY(f.boxes[0].text.contains(utf8("无法写入文件")));
    QVERIFY(f.boxes[0].text.contains(utf8("没有的目录/题目.csv")));
}

QTEST_MAIN(ImportExportTest)
#include "ImportExportTest.moc"
