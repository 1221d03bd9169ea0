#pragma once
// Every window of the program, opened over an AppFixture's main window, for
// tests that look at each in turn whatever it holds (names for screen
// readers, contrast under each skin). The practice window comes through its
// menu, as the user opens it.
#include "AppFixture.h"

#include "look/HelpWindow.h"
#include "look/InfoWindows.h"
#include "maintenance/AddQuestionWindow.h"
#include "maintenance/EditQuestionWindow.h"
#include "maintenance/ExtensionManagerWindow.h"
#include "maintenance/ImportExport.h"
#include "practice/PracticeWindow.h"
#include "websearch/WebSearchWindow.h"

#include <QAction>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

namespace every_window {

// Built-in questions and one of the user's own, so every list has entries.
inline std::vector<store::QuestionRecord> records()
{
    std::vector<store::QuestionRecord> all = testing_stores::builtIn(6);
    all.push_back(testing_stores::record("【扩展题目】自己加的题"));
    return all;
}

// An open window; `keep` holds what must live as long as it.
struct Opened {
    QWidget* window = nullptr;
    std::vector<std::shared_ptr<QWidget>> keep;
};

struct Case {
    const char* name;
    std::function<Opened(AppFixture&)> open;
};

template <class W>
std::shared_ptr<QWidget> shared(std::unique_ptr<W> window)
{
    return std::shared_ptr<QWidget>(std::move(window));
}

// A window of its own, opened as its command would.
template <class W, class... Args>
Opened openedAlone(Args&&... args)
{
    auto window = shared(opened<W>(std::forward<Args>(args)...));
    return Opened{window.get(), {window}};
}

inline const std::vector<Case>& cases()
{
    static const std::vector<Case> all = {
        {"MainWindow", [](AppFixture& f) { return Opened{f.main.data(), {}}; }},
        {"AddQuestionWindow",
         [](AppFixture& f) { return openedAlone<maintenance::AddQuestionWindow>(f.store, *f.main); }},
        {"ExtensionManagerWindow",
         [](AppFixture& f) { return openedAlone<maintenance::ExtensionManagerWindow>(f.store, f.main.data()); }},
        {"EditQuestionWindow",
         [](AppFixture& f) {
             auto manager = opened<maintenance::ExtensionManagerWindow>(f.store, f.main.data());
             const int number = static_cast<int>(records().size());
             auto w = shared(opened<maintenance::EditQuestionWindow>(f.store, *manager, number));
             return Opened{w.get(), {w, shared(std::move(manager))}};
         }},
        {"ImportPreviewWindow",
         [](AppFixture& f) {
             const auto plan = maintenance::planImport(
                 "题目,A,B,C,D,答案\n新题,甲,乙,,,A\n坏的一行\n", f.store);
             auto w = std::make_shared<maintenance::ImportPreviewWindow>(QStringLiteral("题目.csv"), plan, f.main.data());
             w->setAttribute(Qt::WA_DeleteOnClose, false);
             w->show();
             return Opened{w.get(), {w}};
         }},
        {"WebSearchWindow", [](AppFixture& f) { return openedAlone<websearch::WebSearchWindow>(f.main.data()); }},
        {"HelpWindow", [](AppFixture&) { return openedAlone<look::HelpWindow>(); }},
        {"AuthorInfoWindow", [](AppFixture& f) { return openedAlone<look::AuthorInfoWindow>(f.main.data()); }},
        {"StatementWindow", [](AppFixture& f) { return openedAlone<look::StatementWindow>(f.main.data()); }},
        {"PracticeWindow",
         [](AppFixture& f) {
             f.main->findChild<QAction*>(QStringLiteral("开始练习"))->trigger();
             return Opened{gui::findWindow(practice::PracticeWindowName), {}};
         }},
    };
    return all;
}

// One data row per window.
inline void addRows()
{
    QTest::addColumn<int>("window");
    for (std::size_t i = 0; i < cases().size(); ++i)
        QTest::newRow(cases()[i].name) << static_cast<int>(i);
}

} // namespace every_window
