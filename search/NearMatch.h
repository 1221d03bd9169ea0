#pragma once
// The questions closest to a keyword that matches none: the fewest
// characters changed, added or left out to find the keyword in a question.
#include "SearchIndex.h"

#include <string_view>
#include <vector>

namespace search {

// A keyword shorter than this (normalised) gets no near matches: a few
// characters are near far too many questions.
inline constexpr int NearMinChars = 4;
// Longer keywords are longer than any question; they are not compared.
inline constexpr int NearMaxChars = 256;
inline constexpr int NearLimit = 10;

// Most edits a question may be away from a keyword of `chars` characters:
// a quarter of them, so one or two slips in a pasted question pass and a
// keyword that shares a word or two with a question does not.
int allowedEdits(int chars);

struct NearHit {
    int question = 0; // 0-based position in the index
    int edits = 0;
    // The nearest stretch, in bytes of the normalised question.
    std::size_t begin = 0;
    std::size_t end = 0;
};

// At most `limit` questions within allowedEdits of the normalised keyword,
// nearest first; among equally near ones, those closest to the keyword's
// length, then in record order.
std::vector<NearHit> nearestQuestions(const SearchIndex& index, std::string_view normalisedKeyword, int limit = NearLimit);

} // namespace search
