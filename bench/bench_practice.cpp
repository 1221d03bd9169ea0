// Practice on the shipped bank: opening the window, starting a session of
// every question, answering one, recording an answer, and the statistics
// page over 100,000 recorded answers.
#include "practice/Clock.h"
#include "practice/PracticeData.h"
#include "practice/PracticeWindow.h"
#include "store/QuestionStore.h"
#include "store/StoreKey.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlite3.h>

using namespace practice;

namespace {

store::QuestionStore& shippedStore()
{
    static store::QuestionStore store;
    if (!store.isOpen())
        store.open(QV_RUN_DIR "/Database/Database.edb", store::storePassword());
    return store;
}

const SystemClock& clock()
{
    static const SystemClock c;
    return c;
}

void closeWindow(PracticeWindow* window)
{
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    delete window;
}

// 100,000 answers spread over the bank, written in one go.
void fillHistory(const std::string& file, const Bank& bank, int answers)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* answer = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO answers(question, topic, correct, answered_at, exam) VALUES(?1, ?2, ?3, ?4, 0)",
                       -1, &answer, nullptr);
    const auto& qs = bank.questions();
    std::vector<std::pair<int, int>> tally(qs.size());
    for (int i = 0; i < answers; ++i) {
        const std::size_t k = static_cast<std::size_t>(i * 7919) % qs.size();
        const bool correct = i % 4 != 0;
        sqlite3_bind_text(answer, 1, qs[k].id.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int(answer, 2, qs[k].topic);
        sqlite3_bind_int(answer, 3, correct);
        sqlite3_bind_int64(answer, 4, 1'700'000'000 + i);
        sqlite3_step(answer);
        sqlite3_reset(answer);
        ++tally[k].first;
        tally[k].second += correct;
    }
    sqlite3_finalize(answer);
    sqlite3_stmt* t = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO tallies VALUES(?1, ?2, ?3)", -1, &t, nullptr);
    sqlite3_stmt* b = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO book VALUES(?1, 1, 1700000000)", -1, &b, nullptr);
    for (std::size_t k = 0; k < qs.size(); ++k) {
        sqlite3_bind_text(t, 1, qs[k].id.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int(t, 2, tally[k].first);
        sqlite3_bind_int(t, 3, tally[k].second);
        sqlite3_step(t);
        sqlite3_reset(t);
        if (k % 5 == 0) {
            sqlite3_bind_text(b, 1, qs[k].id.c_str(), -1, SQLITE_STATIC);
            sqlite3_step(b);
            sqlite3_reset(b);
        }
    }
    sqlite3_finalize(t);
    sqlite3_finalize(b);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// A progress file in `dir` with 100,000 answers over the shipped bank;
// false (and the benchmark skipped) without the shipped store.
bool layOutHistory(benchmark::State& state, const QTemporaryDir& dir)
{
    PracticeData first(shippedStore(), clock(), dir.path().toStdString());
    if (first.bank().questions().empty()) {
        state.SkipWithError("no shipped store in the run directory");
        return false;
    }
    first.progress(); // lays out the schema
    fillHistory(first.progress().path(), first.bank(), 100'000);
    return true;
}

// Arg 0: the program's data already holds the bank (every opening but the
// first); arg 1: the first opening, which reads the bank and opens the file.
// Over a history of 100,000 answers, as late in a term.
void BM_OpenWindow(benchmark::State& state)
{
    QTemporaryDir dir;
    if (!layOutHistory(state, dir))
        return;
    auto warm = std::make_unique<PracticeData>(shippedStore(), clock(), dir.path().toStdString());
    warm->bank();
    warm->progress();
    for (auto _ : state) {
        std::unique_ptr<PracticeData> cold;
        if (state.range(0) == 1)
            cold = std::make_unique<PracticeData>(shippedStore(), clock(), dir.path().toStdString());
        PracticeWindow* window = openPractice(cold ? *cold : *warm, {}, nullptr, PracticePage::Start);
        QApplication::processEvents();
        state.PauseTiming();
        closeWindow(window);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The window on its start page with the count set to the whole shipped
// bank; nothing (and the benchmark skipped) without the shipped store.
PracticeWindow* openOnTheWholeBank(benchmark::State& state, PracticeData& data)
{
    const int all = static_cast<int>(data.bank().questions().size());
    if (all == 0) {
        state.SkipWithError("no shipped store in the run directory");
        return nullptr;
    }
    PracticeWindow* window = openPractice(data, {}, nullptr, PracticePage::Start);
    window->findChild<QSpinBox*>(QStringLiteral("题数"))->setValue(all);
    return window;
}

// A session of every question of the shipped bank, in order (arg 0) or
// shuffled (arg 1), from the start page to its first question.
void BM_StartAll(benchmark::State& state)
{
    QTemporaryDir dir;
    PracticeData data(shippedStore(), clock(), dir.path().toStdString());
    PracticeWindow* window = openOnTheWholeBank(state, data);
    if (!window)
        return;
    const int all = static_cast<int>(data.bank().questions().size());
    window->findChild<QComboBox*>(QStringLiteral("顺序"))->setCurrentIndex(static_cast<int>(state.range(0)));
    auto* start = window->findChild<QPushButton*>(QStringLiteral("开始"));
    auto* page = window->findChild<QWidget*>(QStringLiteral("答题页"));
    for (auto _ : state) {
        start->click();
        QApplication::processEvents();
        state.PauseTiming();
        if (!page->isVisible()) {
            state.ResumeTiming();
            state.SkipWithError("the click did not start a session");
            break;
        }
        page->findChild<QPushButton*>(QStringLiteral("结束练习"))->click();
        window->showPage(PracticePage::Start);
        state.ResumeTiming();
    }
    state.counters["questions"] = all;
    closeWindow(window);
}
BENCHMARK(BM_StartAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Choosing an option: the answer written to the file, the feedback shown.
void BM_Answer(benchmark::State& state)
{
    QTemporaryDir dir;
    PracticeData data(shippedStore(), clock(), dir.path().toStdString());
    PracticeWindow* window = openOnTheWholeBank(state, data);
    if (!window)
        return;
    const int all = static_cast<int>(data.bank().questions().size());
    window->findChild<QPushButton*>(QStringLiteral("开始"))->click();
    // The page's own buttons: the exam page has some of the same names.
    auto* page = window->findChild<QWidget*>(QStringLiteral("答题页"));
    auto* option = page->findChild<QPushButton*>(QStringLiteral("选项B"));
    auto* next = page->findChild<QPushButton*>(QStringLiteral("下一题"));
    int answered = 0;
    for (auto _ : state) {
        option->click();
        QApplication::processEvents();
        state.PauseTiming();
        if (++answered == all) {
            page->findChild<QPushButton*>(QStringLiteral("结束练习"))->click();
            window->showPage(PracticePage::Start);
            window->findChild<QPushButton*>(QStringLiteral("开始"))->click();
            answered = 0;
        } else {
            next->click();
        }
        QApplication::processEvents();
        state.ResumeTiming();
    }
    if (data.progress().answerCount() != static_cast<std::int64_t>(state.iterations()))
        state.SkipWithError("the clicks did not answer");
    closeWindow(window);
}
BENCHMARK(BM_Answer)->Unit(benchmark::kMillisecond);

// The part of the first opening that reads and hashes every question.
void BM_ReadBank(benchmark::State& state)
{
    auto& store = shippedStore();
    for (auto _ : state)
        benchmark::DoNotOptimize(Bank::read(store));
}
BENCHMARK(BM_ReadBank)->Unit(benchmark::kMillisecond);

void BM_RecordAnswer(benchmark::State& state)
{
    QTemporaryDir dir;
    auto& store = shippedStore();
    PracticeData data(store, clock(), dir.path().toStdString());
    const auto& questions = data.bank().questions();
    if (questions.empty()) {
        state.SkipWithError("no shipped store in the run directory");
        return;
    }
    Progress& progress = data.progress();
    std::size_t i = 0;
    std::int64_t now = clock().wallSeconds();
    for (auto _ : state) {
        const Question& q = questions[i++ % questions.size()];
        benchmark::DoNotOptimize(progress.recordAnswer(q, i % 3 == 0, now++, SessionMode::Practice));
    }
}
BENCHMARK(BM_RecordAnswer)->Unit(benchmark::kMicrosecond);

void BM_StatisticsPage(benchmark::State& state)
{
    QTemporaryDir dir;
    if (!layOutHistory(state, dir))
        return;
    PracticeData data(shippedStore(), clock(), dir.path().toStdString());
    if (data.progress().answerCount() != 100'000) {
        state.SkipWithError("history not written");
        return;
    }
    PracticeWindow* window = openPractice(data, {}, nullptr, PracticePage::Start);
    for (auto _ : state) {
        window->showPage(PracticePage::Statistics);
        QApplication::processEvents();
        state.PauseTiming();
        window->showPage(PracticePage::Start);
        state.ResumeTiming();
    }
    closeWindow(window);
}
BENCHMARK(BM_StatisticsPage)->Unit(benchmark::kMillisecond);

// Opening the progress file once a program run, with its check, over 100,000 answers.
void BM_OpenProgressWithHistory(benchmark::State& state)
{
    QTemporaryDir dir;
    if (!layOutHistory(state, dir))
        return;
    for (auto _ : state) {
        Progress p;
        benchmark::DoNotOptimize(p.open(dir.path().toStdString(), clock().wallSeconds()));
    }
}
BENCHMARK(BM_OpenProgressWithHistory)->Unit(benchmark::kMillisecond);

} // namespace
