#pragma once
// Which questions a session draws: the scope, the type, the order, the count.
#include "Question.h"
#include "Review.h"

#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace practice {

enum class ScopeKind { All, Topic, UserAdded, SearchResults, BookDue, BookAll, Favourites };

struct Scope {
    ScopeKind kind = ScopeKind::All;
    int topic = 0; // 1..24 for ScopeKind::Topic
};

enum class TypeFilter { All, SingleChoice, TrueFalse };
enum class Order { Sequential, Random };

using Book = std::unordered_map<std::string, BookEntry>;
using Favourites = std::unordered_set<std::string>;

// What scopes are drawn from besides the bank.
struct ScopeSources {
    std::vector<int> searchResults; // record numbers of the main window's list, in its order
    Book book;
    Favourites favourites;
    std::int64_t now = 0; // for the book's due reviews
};

// What the scope holds, in the order it has: record order, or the order of
// the search results (a record listed twice counts once).
std::vector<const Question*> scopeQuestions(const Bank& bank, const Scope& scope, TypeFilter type,
                                            const ScopeSources& sources);

// Copies of `count` questions of the pool (those there are), without
// repeats: in order from `start`, or a random choice in random order.
std::vector<Question> draw(const std::vector<const Question*>& pool, int count, Order order, std::mt19937_64& rng,
                           int start = 0);

inline constexpr int ExamQuestionCount = 50;

struct ExamMix {
    int singleChoice = 0;
    int trueFalse = 0;
};
// How many of each kind a paper of `total` questions holds: the bank's
// proportion, a kind the bank is short of filled up with the other.
ExamMix examMix(const Bank& bank, int total);

// An exam paper: `total` questions at random from the whole bank, single
// choice and true/false as examMix says, single choice first.
std::vector<Question> drawExam(const Bank& bank, std::mt19937_64& rng, int total = ExamQuestionCount);

} // namespace practice
