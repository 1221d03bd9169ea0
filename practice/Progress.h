#pragma once
// The user's practice history: a plain SQLite file, progress.sqlite, in the
// user's data directory. One transaction per answer, so a killed program
// loses at most the answer it was writing. When the file cannot be used,
// practice runs on an in-memory copy that is gone at the end.
#include "Drawing.h"
#include "Question.h"
#include "Review.h"
#include "Session.h"
#include "store/Sqlite.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace practice {

inline constexpr const char* ProgressFileName = "progress.sqlite";
inline constexpr int ProgressSchemaVersion = 1;

// QUORVEXA_DATA_DIR when set, the platform's application data directory otherwise.
std::string progressDirectory();

struct ProgressOpened {
    bool saving = false;      // false: nothing outlives the program
    std::string damagedAside; // where a damaged file was moved, if one was
    bool foundEmpty = false;  // the file was there but empty: a history lost
    std::string problem;      // why progress is not saved (UTF-8)
};

struct AnswerTally {
    std::string id;
    int answered = 0;
    int correct = 0;
};

class Progress {
public:
    Progress();
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Never fails: a damaged file is renamed aside ("<file>.damaged-<date>")
    // and a fresh one started; a directory or file that cannot be written,
    // or a file of a newer schema, leaves it running in memory.
    ProgressOpened open(const std::string& directory, std::int64_t now);
    bool saving() const { return saving_; }
    std::string path() const { return path_; }

    // Writes the answer, its tally and the book entry in one transaction.
    // Nothing when the write failed; then nothing of it was written.
    std::optional<ReviewResult> recordAnswer(const Question& q, bool correct, std::int64_t now, SessionMode mode);

    Book book() const;
    std::vector<AnswerTally> tallies() const;
    std::int64_t answerCount() const;

private:
    enum class Check { Ready, Damaged, Newer, Failed };
    Check prepare();
    void useMemory();
    bool prepareStatements();

    store::Database db_;
    bool saving_ = false;
    std::string path_;
    struct Statements;
    std::unique_ptr<Statements> st_;
};

} // namespace practice
