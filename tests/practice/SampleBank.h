#pragma once
// Questions made by hand for the practice logic's tests: the shipped
// bank's shape without a store.
#include "TestStores.h"

#include "practice/Question.h"
#include "practice/Review.h"
#include "practice/TopicNames.h"

#include <string>
#include <vector>

namespace sample_bank {

using namespace practice;

inline constexpr std::int64_t Day = SecondsPerDay;
inline constexpr std::int64_t T0 = 1'800'000'000;

inline Question makeQuestion(int recordNumber, Kind kind = Kind::SingleChoice, int answer = 0)
{
    Question q;
    q.record = recordNumber;
    q.topic = topicOfRecord(recordNumber, store::BuiltInQuestionCount);
    q.id = "id" + std::to_string(recordNumber);
    q.kind = kind;
    q.optionCount = kind == Kind::TrueFalse ? 2 : 4;
    q.stem = "q" + std::to_string(recordNumber);
    q.answer = answer;
    return q;
}

// 2376 built-in questions, three in ten true/false, and three of the user's own.
inline Bank sampleBank()
{
    std::vector<Question> qs;
    for (int n = 1; n <= store::BuiltInQuestionCount + 3; ++n)
        qs.push_back(makeQuestion(n, n % 10 < 3 ? Kind::TrueFalse : Kind::SingleChoice));
    return Bank(std::move(qs));
}

} // namespace sample_bank
