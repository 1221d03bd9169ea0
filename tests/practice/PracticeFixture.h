#pragma once
// The practice window on a small store or a bank given by hand, a fake
// clock, its own progress directory and message boxes answered by the test.
#include "TestStores.h"

#include "gui/MessageBox.h"
#include "practice/Clock.h"
#include "practice/PracticeData.h"
#include "practice/PracticeWindow.h"
#include "store/QuestionStore.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace practice_fixture {

using namespace practice;
using testing_stores::record;

// n questions in topic 1: every third one true/false with answer B, the
// others single choice with answer A.
inline std::vector<store::QuestionRecord> bank(int n)
{
    std::vector<store::QuestionRecord> records;
    for (int i = 1; i <= n; ++i) {
        if (i % 3 == 0)
            records.push_back(record("判断题" + std::to_string(i), "正确", "错误", "", "", "B"));
        else
            records.push_back(record("单选题" + std::to_string(i), "甲" + std::to_string(i), "乙", "丙", "丁", "A"));
    }
    return records;
}

// A store (or a bank given by hand), a progress directory, a fake clock
// and the window on them.
struct WindowFixture {
    QTemporaryDir dir;
    store::QuestionStore store;
    std::optional<Bank> givenBank;
    QString dataDir;
    ManualClock clock;
    std::unique_ptr<PracticeData> data;
    QPointer<PracticeWindow> window;
    std::vector<gui::MessageRequest> boxes;
    gui::Answer answer = gui::Answer::Yes;
    // When set, answers the boxes in place of `answer`.
    std::function<gui::Answer(const gui::MessageRequest&)> onBox;
    SearchListing search;
    std::uint64_t seed = 7; // every window alike unless changed

    explicit WindowFixture(int questions, const QString& dataDirectory = {})
        : dataDir(dataDirectory.isEmpty() ? dir.filePath(QStringLiteral("data")) : dataDirectory)
    {
        const std::string path = dir.filePath(QStringLiteral("store.edb")).toStdString();
        testing_stores::makeStore(path, bank(questions));
        store.open(path, store::storePassword());
        start();
    }
    explicit WindowFixture(Bank given) : givenBank(std::move(given)), dataDir(dir.filePath(QStringLiteral("data")))
    {
        start();
    }
    ~WindowFixture()
    {
        gui::setMessageHandler({});
        delete window.data();
    }
    void start()
    {
        gui::setMessageHandler([this](const gui::MessageRequest& r) {
            boxes.push_back(r);
            if (onBox)
                return onBox(r);
            return r.buttons == gui::Buttons::YesNo ? answer : gui::Answer::Ok;
        });
        data = givenBank ? std::make_unique<PracticeData>(*givenBank, clock, dataDir.toStdString())
                         : std::make_unique<PracticeData>(store, clock, dataDir.toStdString());
        data->setShuffleSeed(seed);
        window = openPractice(*data, [this] { return search; }, nullptr, PracticePage::Start);
    }
    // As if the program were started again.
    void restart()
    {
        delete window.data();
        start();
    }
    // The control on the page shown; names repeat from page to page.
    template <class T>
    T* get(const char* name) const
    {
        const QString n = QString::fromUtf8(name);
        T* w = page()->findChild<T*>(n);
        if (!w)
            w = window->findChild<T*>(n);
        if (!w)
            qWarning("no control %s", name);
        return w;
    }
    QWidget* page() const { return window->findChild<QStackedWidget*>(QStringLiteral("页面"))->currentWidget(); }
    QString text(const char* name) const { return get<QLabel>(name)->text(); }
    QString pageName() const { return page()->objectName(); }
    void key(int k) { QTest::keyClick(page(), static_cast<Qt::Key>(k)); }
    void click(const char* name) { QTest::mouseClick(get<QPushButton>(name), Qt::LeftButton); }
    void setCombo(const char* name, const QString& item)
    {
        auto* box = get<QComboBox>(name);
        box->setCurrentIndex(box->findText(item));
    }
    void start(int count, const QString& scope = QStringLiteral("全部题目"), const QString& type = QStringLiteral("全部"))
    {
        setCombo("范围", scope);
        setCombo("题型", type);
        get<QSpinBox>("题数")->setValue(count);
        click("开始");
    }
    QString answerState(const char* option) const { return get<QPushButton>(option)->property("answer").toString(); }
    // The last box asked; fails the test when there was none.
    const gui::MessageRequest& lastBox() const
    {
        if (boxes.empty())
            qFatal("no message box");
        return boxes.back();
    }
};

// Questions of topic 1 given by hand, with and without an explanation.
inline Bank explainedBank()
{
    std::vector<Question> qs;
    for (int n = 1; n <= 3; ++n) {
        auto q = parseQuestion(record("题" + std::to_string(n)), n, store::BuiltInQuestionCount);
        qs.push_back(*q);
    }
    qs[0].explanation = store::toGb18030("广义的体育还包括群众体育。这一句写得很长，很长，很长，"
                                         "长到一行放不下，要折到下一行才能读完，而且一个字也不能少。");
    qs[2].explanation = store::toGb18030("第三题的解析");
    return Bank(std::move(qs));
}

} // namespace practice_fixture
