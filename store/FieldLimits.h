#pragma once
// Longest texts a user may store, in characters (code points) without the
// stored prefixes. Longer input is refused, never cut.
#include "QuestionRecord.h"

namespace store {

inline constexpr int MaxQuestionChars = 1000;
inline constexpr int MaxOptionChars = 300;
inline constexpr int MaxAnswerChars = 100;
// An explanation (解析) a user brings in by import: as long as an option.
inline constexpr int MaxExplanationChars = 300;

constexpr int maxChars(Field f)
{
    switch (f) {
    case Field::Question: return MaxQuestionChars;
    case Field::Key: return MaxAnswerChars;
    default: return MaxOptionChars;
    }
}

// A list entry lays out at most this many characters, a tooltip at most
// ListTooltipChars, so a record of any length cannot stall the list.
inline constexpr int ListEntryChars = 200;
inline constexpr int ListTooltipChars = 1000;

} // namespace store
