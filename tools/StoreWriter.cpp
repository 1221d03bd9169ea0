#include "StoreWriter.h"

#include "store/QuestionStore.h"
#include "base/Sqlite.h"
#include "store/StoreKey.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace tools {
namespace fs = std::filesystem;

// Writes a fresh store at `path` (which must not exist) in one transaction.
bool writeStore(const std::string& path, const std::vector<store::QuestionRecord>& records, const std::string& key,
                const std::vector<std::string>& explanations)
{
    base::Database db;
    if (!db.open(path, key, base::Database::Mode::Create))
        return false;
    if (!db.exec("CREATE TABLE Questions (Question TEXT NOT NULL DEFAULT '', OpinionA TEXT NOT NULL DEFAULT '', "
                 "OpinionB TEXT NOT NULL DEFAULT '', OpinionC TEXT NOT NULL DEFAULT '', "
                 "OpinionD TEXT NOT NULL DEFAULT '', Key TEXT NOT NULL DEFAULT '')")
        || !db.exec("BEGIN"))
        return false;
    {
        base::Statement insert(db, "INSERT INTO Questions (Question, OpinionA, OpinionB, OpinionC, OpinionD, Key) "
                                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        std::vector<std::int64_t> rowIds;
        for (const auto& record : records) {
            insert.reset();
            for (int i = 0; i < store::FieldCount; ++i)
                insert.bind(i + 1, record.fields[i]);
            insert.step();
            if (!insert.done())
                return false;
            rowIds.push_back(db.lastInsertRowId());
        }
        if (!store::insertExplanations(db, rowIds, records, explanations))
            return false;
    }
    return db.exec("COMMIT");
}

namespace {

// A name beside the target that no other writer uses at the same time.
std::string temporaryBeside(const std::string& path)
{
    return path + ".new-" + std::to_string(::getpid());
}

// Makes a rename in the directory survive a power cut.
void syncDirectory(const std::string& path)
{
    const std::string dir = fs::path(path).parent_path().empty() ? "." : fs::path(path).parent_path().string();
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes the whole store under a temporary name and hands it to `place`;
// the temporary file never outlives a failure.
bool writeThenPlace(const std::string& path, const std::vector<store::QuestionRecord>& records,
                    const std::string& key, const std::vector<std::string>& explanations,
                    bool (*place)(const std::string& from, const std::string& to))
{
    const std::string temporary = temporaryBeside(path);
    std::error_code ignored;
    fs::remove(temporary, ignored);
    fs::create_directories(fs::path(path).parent_path(), ignored);
    const bool ok = writeStore(temporary, records, key, explanations) && place(temporary, path);
    fs::remove(temporary, ignored);
    if (ok)
        syncDirectory(path);
    return ok;
}

} // namespace

bool replaceStore(const std::string& path, const std::vector<store::QuestionRecord>& records,
                  const std::string& key, const std::vector<std::string>& explanations)
{
    return writeThenPlace(path, records, key, explanations, [](const std::string& from, const std::string& to) {
        return ::rename(from.c_str(), to.c_str()) == 0;
    });
}

bool installStore(const std::string& path, const std::vector<store::QuestionRecord>& records,
                  const std::string& key, const std::vector<std::string>& explanations)
{
    // link() fails when the target exists, where rename() would replace it.
    return writeThenPlace(path, records, key, explanations, [](const std::string& from, const std::string& to) {
        return ::link(from.c_str(), to.c_str()) == 0;
    });
}

} // namespace tools
