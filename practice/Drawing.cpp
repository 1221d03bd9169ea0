#include "Drawing.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace practice {
namespace {

bool typeMatches(const Question& q, TypeFilter type)
{
    switch (type) {
    case TypeFilter::All:
        return true;
    case TypeFilter::SingleChoice:
        return q.kind == Kind::SingleChoice;
    case TypeFilter::TrueFalse:
        return q.kind == Kind::TrueFalse;
    }
    return false;
}

bool scopeMatches(const Question& q, const Scope& scope, const ScopeSources& sources)
{
    const Book& book = sources.book;
    switch (scope.kind) {
    case ScopeKind::All:
        return true;
    case ScopeKind::Topic:
        return q.topic == scope.topic;
    case ScopeKind::UserAdded:
        return q.topic == 0;
    case ScopeKind::BookDue: {
        const auto it = book.find(q.id);
        return it != book.end() && it->second.isDue(sources.now);
    }
    case ScopeKind::BookAll:
        return book.contains(q.id);
    case ScopeKind::Favourites:
        return sources.favourites.contains(q.id);
    case ScopeKind::SearchResults:
        break;
    }
    return false;
}

} // namespace

std::vector<const Question*> scopeQuestions(const Bank& bank, const Scope& scope, TypeFilter type,
                                            const ScopeSources& sources)
{
    std::vector<const Question*> pool;
    if (scope.kind == ScopeKind::SearchResults) {
        std::unordered_set<int> seen;
        for (int record : sources.searchResults) {
            const Question* q = bank.byRecord(record);
            if (q && typeMatches(*q, type) && seen.insert(record).second)
                pool.push_back(q);
        }
        return pool;
    }
    // The same question twice in the bank is one entry of the book or the favourites.
    std::unordered_set<std::string_view> seenIds;
    const bool byId = scope.kind == ScopeKind::BookDue || scope.kind == ScopeKind::BookAll
        || scope.kind == ScopeKind::Favourites;
    for (const Question& q : bank.questions())
        if (typeMatches(q, type) && scopeMatches(q, scope, sources) && (!byId || seenIds.insert(q.id).second))
            pool.push_back(&q);
    return pool;
}

std::vector<Question> draw(const std::vector<const Question*>& pool, int count, Order order, std::mt19937_64& rng,
                           int start)
{
    const std::size_t from = order == Order::Sequential ? std::min(pool.size(), static_cast<std::size_t>(std::max(start, 0))) : 0;
    const std::size_t n = std::min(pool.size() - from, static_cast<std::size_t>(std::max(count, 0)));
    std::vector<const Question*> chosen;
    chosen.reserve(n);
    if (order == Order::Sequential) {
        chosen.assign(pool.begin() + static_cast<std::ptrdiff_t>(from), pool.begin() + static_cast<std::ptrdiff_t>(from + n));
    } else {
        std::sample(pool.begin(), pool.end(), std::back_inserter(chosen), n, rng);
        std::shuffle(chosen.begin(), chosen.end(), rng);
    }
    std::vector<Question> copies;
    copies.reserve(n);
    for (const Question* q : chosen)
        copies.push_back(*q);
    return copies;
}

namespace {

struct Kinds {
    std::vector<const Question*> singles;
    std::vector<const Question*> trueFalse;
};

Kinds kindsOf(const Bank& bank)
{
    const ScopeSources none;
    return {scopeQuestions(bank, {}, TypeFilter::SingleChoice, none), scopeQuestions(bank, {}, TypeFilter::TrueFalse, none)};
}

ExamMix mixOf(const Kinds& kinds, int total)
{
    const std::size_t all = kinds.singles.size() + kinds.trueFalse.size();
    if (all == 0 || total <= 0)
        return {};
    total = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(total), all));
    int trueFalse = static_cast<int>(std::lround(static_cast<double>(total)
                                                 * static_cast<double>(kinds.trueFalse.size()) / static_cast<double>(all)));
    trueFalse = std::min(trueFalse, static_cast<int>(kinds.trueFalse.size()));
    trueFalse = std::max(trueFalse, total - static_cast<int>(kinds.singles.size()));
    return {total - trueFalse, trueFalse};
}

} // namespace

ExamMix examMix(const Bank& bank, int total) { return mixOf(kindsOf(bank), total); }

std::vector<Question> drawExam(const Bank& bank, std::mt19937_64& rng, int total)
{
    const Kinds kinds = kindsOf(bank);
    const ExamMix mix = mixOf(kinds, total);
    auto paper = draw(kinds.singles, mix.singleChoice, Order::Random, rng);
    auto tf = draw(kinds.trueFalse, mix.trueFalse, Order::Random, rng);
    paper.insert(paper.end(), std::make_move_iterator(tf.begin()), std::make_move_iterator(tf.end()));
    return paper;
}

} // namespace practice
