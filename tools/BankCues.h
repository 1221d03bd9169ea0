#pragma once
// Cues that give an answer away by the form of a question rather than by
// knowing the fact: the longest option, absolute words in true/false
// statements, a stem that already holds its answer.
#include "BankSource.h"

#include <array>
#include <string>
#include <vector>

namespace tools {

// Above this share of "the one longest option is the right one" the bank
// teaches guessing; the build refuses it.
inline constexpr double MaxUniqueLongestRightShare = 0.35;

struct CueFigures {
    int singleChoice = 0;
    int rightStrictlyLongest = 0; // the right option is longer than every other
    int uniqueLongest = 0;        // questions with one strictly longest option
    double longestStrategy = 0;   // points of always picking a longest option (ties shared)
    int trueFalse = 0;
    int trueFalseTrue = 0;
    int absolute = 0;      // true/false statements with an absolute word
    int absoluteFalse = 0; // of those, the false ones
    std::array<int, 4> letters{}; // single-choice answers A..D
    int absoluteOnlyWrong = 0; // single-choice: an absolute word in a wrong option, none in the right one

    double uniqueLongestRightShare() const
    {
        return uniqueLongest ? double(rightStrictlyLongest) / uniqueLongest : 0;
    }
};

CueFigures measureCues(const std::vector<SourceQuestion>& questions);

// Lines of figures for the bank's report.
std::string describeCues(const CueFigures& figures);

// A single-choice stem that holds its right option's full text (two or more
// characters) names its own answer.
std::vector<BankProblem> stemsHoldingTheirAnswer(const std::vector<SourceQuestion>& questions);

// Explanations whose words contradict or merely restate their key: a
// true/false explanation that calls a true statement wrong (or a false one
// right), or one that names an option letter instead of the fact.
std::vector<BankProblem> explanationsAgainstTheirKey(const std::vector<SourceQuestion>& questions);

} // namespace tools
