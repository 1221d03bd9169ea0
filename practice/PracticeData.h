#pragma once
// What the practice window and the menu share for the life of the program:
// the bank as last read from the store and the progress file.
#include "Clock.h"
#include "Progress.h"
#include "Question.h"

#include <cstdint>
#include <optional>
#include <string>

namespace store {
class QuestionStore;
}

namespace practice {

struct Today {
    int due = 0;      // book reviews due now
    int answered = 0; // answers since midnight, local time
    int correct = 0;
};

class PracticeData {
public:
    PracticeData(store::QuestionStore& store, const Clock& clock, std::string directory);
    // A fixed bank instead of the store's, for tests.
    PracticeData(Bank bank, const Clock& clock, std::string directory);

    const Clock& clock() const { return clock_; }
    // Read again only when the store has changed since.
    const Bank& bank();
    // Opened on first use.
    Progress& progress();
    // The one message about the progress file (a damaged file moved
    // aside), handed out once.
    std::optional<std::string> takeNotice();
    // Why progress is not saved; empty while it is.
    const std::string& problem();

    // Questions of the bank whose review is due now.
    int dueCount();
    Today today();

    // The seed of the question order's random generator; a random one
    // unless set (tests replay a shuffle with it).
    std::uint64_t shuffleSeed() const;
    void setShuffleSeed(std::uint64_t seed) { seed_ = seed; }

private:
    store::QuestionStore* store_;
    const Clock& clock_;
    std::string directory_;
    Bank bank_;
    bool bankRead_ = false;
    bool storeWasOpen_ = false;
    std::uint64_t revision_ = 0;
    int recordCount_ = 0;
    Progress progress_;
    bool opened_ = false;
    ProgressOpened report_;
    bool noticeTaken_ = false;
    std::optional<std::uint64_t> seed_;
};

} // namespace practice
