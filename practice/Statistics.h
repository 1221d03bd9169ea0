#pragma once
// Per-topic figures of the history, over the questions the bank holds now
// (history of a changed or deleted question no longer counts).
#include "Drawing.h"
#include "Progress.h"

#include <vector>

namespace practice {

struct TopicStatistics {
    int topic = 0;      // 1..24; 0 for the user's own questions
    int questions = 0;  // in the bank
    int practised = 0;  // of those, answered at least once
    int answered = 0;   // answers given
    int correct = 0;
    int inBook = 0;
    // 0..1; meaningless while answered is 0
    double accuracy() const { return answered ? static_cast<double>(correct) / answered : 0.0; }
};

struct Statistics {
    std::vector<TopicStatistics> topics; // topics 1..24, then the user's own (topic 0)
    int answered = 0;
    int correct = 0;
    int inBook = 0;
    bool empty() const { return answered == 0; }
};

Statistics computeStatistics(const Bank& bank, const std::vector<AnswerTally>& tallies, const Book& book);

// One question of the wrong-answer book, as its page lists it.
struct BookRow {
    const Question* question = nullptr; // in the bank
    BookEntry entry;
    int timesWrong = 0;
};

// The entries of questions the bank holds, soonest review first, then in
// record order.
std::vector<BookRow> bookRows(const Bank& bank, const Book& book, const std::vector<AnswerTally>& tallies);

} // namespace practice
