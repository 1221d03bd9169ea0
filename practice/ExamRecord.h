#pragma once
// A handed-in exam as the progress file keeps it: when, how it went, per
// topic, and copies of its questions with the student's answers, so it can
// be reviewed again whatever happens to the bank meanwhile.
#include "MockExam.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace practice {

struct ExamQuestion {
    Question question;
    std::optional<int> choice; // nothing: left open
};

struct ExamRecord {
    std::int64_t id = 0; // given by the progress file
    std::int64_t handedInAt = 0;
    int minutes = 0;
    int passMark = DefaultPassMark;
    int score = 0; // out of 100
    bool passed = false;
    std::int64_t secondsUsed = 0;
    int total = 0;
    int correct = 0;
    int wrong = 0;
    int unanswered = 0;
    std::map<int, TopicTally> perTopic; // answered questions only
    std::vector<ExamQuestion> questions; // empty in a history list
};

// The record of a handed-in exam.
ExamRecord makeExamRecord(const MockExam& exam, int passMark, std::int64_t now);

} // namespace practice
