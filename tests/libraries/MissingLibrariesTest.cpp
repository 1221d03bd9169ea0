// The program without SQLCipher, libxlsxwriter or libcsv on the machine:
// every use that needs one fails cleanly instead of crashing. The libraries
// are bound once per process, so this program names missing files for all
// of them before anything asks.
#include "TestDir.h"

#include "maintenance/ExchangeLibraries.h"
#include "maintenance/QuestionExchange.h"
#include "base/LazyLibrary.h"
#include "store/QuestionStore.h"
#include "base/SqliteLibrary.h"
#include "store/StoreKey.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

namespace {

const bool librariesMissing = [] {
    base::sqlcipherLibraryFile = "libqv-missing-sqlcipher.so";
    maintenance::xlsxwriterLibraryFile = "libqv-missing-xlsxwriter.so";
    maintenance::csvLibraryFile = "libqv-missing-csv.so";
    return true;
}();

TEST(MissingLibraries, SqliteOpenFailsWithoutAHandle)
{
    ASSERT_TRUE(librariesMissing);
    const std::string path = (testing_stores::freshTestDir("nosqlcipher") / "new.db").string();
    sqlite3* db = reinterpret_cast<sqlite3*>(&db); // not null, to see it cleared
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_CANTOPEN);
    EXPECT_EQ(db, nullptr);
    db = reinterpret_cast<sqlite3*>(&db);
    EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_CANTOPEN);
    EXPECT_EQ(db, nullptr);
    // What callers do after a failed open.
    EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
    EXPECT_EQ(sqlite3_close_v2(db), SQLITE_OK);
    EXPECT_EQ(sqlite3_finalize(nullptr), SQLITE_OK);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(MissingLibraries, TheStoreReportsThatItCannotOpen)
{
    // The built store, which opens wherever SQLCipher is present.
    store::QuestionStore questions;
    EXPECT_FALSE(questions.open(QV_RUN_DIR "/Database/Database.edb", store::storePassword()));
    EXPECT_FALSE(questions.isOpen());
    EXPECT_EQ(questions.openFailure(), store::OpenFailure::NotAStore);
    EXPECT_EQ(questions.recordCount(), 0);
}

TEST(MissingLibraries, ExcelExportFailsWithTheReasonAndWritesNothing)
{
    const auto dir = testing_stores::freshTestDir("noxlsxwriter");
    const std::string path = (dir / "我的题目.xlsx").string();
    std::string error;
    EXPECT_FALSE(maintenance::writeXlsx(path, {{"题目", "甲", "乙", "", "", "A"}}, error));
    EXPECT_NE(error.find("libxlsxwriter"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST(MissingLibraries, CsvImportFailsWithTheReason)
{
    std::vector<maintenance::CsvRow> rows{{1, {"left over"}}};
    std::string error;
    EXPECT_FALSE(maintenance::parseCsv("题目,A,B,C,D,答案\r\n", rows, error));
    EXPECT_TRUE(rows.empty());
    EXPECT_NE(error.find("libcsv"), std::string::npos) << error;
}

// A library that is there but lacks one of the functions is not half used.
TEST(LazyLibrary, BindsAllFunctionsOrNone)
{
    struct Functions {
        int (*present)(void*) = nullptr;
        void (*absent)() = nullptr;
    };
    const auto bound = base::loadLibrary<Functions>("libcsv.so.3", [](auto& bind, Functions& f) {
        bind(f.present, "csv_error");
        bind(f.absent, "csv_no_such_function");
    });
    EXPECT_FALSE(bound.has_value());

    struct One {
        int (*present)(void*) = nullptr;
    };
    const auto one = base::loadLibrary<One>("libcsv.so.3", [](auto& bind, One& f) { bind(f.present, "csv_error"); });
    ASSERT_TRUE(one.has_value());
    EXPECT_NE(one->present, nullptr);
}

} // namespace
