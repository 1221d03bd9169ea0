#include "Statistics.h"

#include "TopicNames.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace practice {

Statistics computeStatistics(const Bank& bank, const std::vector<AnswerTally>& tallies, const Book& book)
{
    Statistics s;
    s.topics.resize(TopicCount + 1);
    for (int t = 0; t < TopicCount; ++t)
        s.topics[static_cast<std::size_t>(t)].topic = t + 1;
    s.topics.back().topic = 0;
    auto slot = [&](int topic) -> TopicStatistics& {
        return topic >= 1 && topic <= TopicCount ? s.topics[static_cast<std::size_t>(topic - 1)] : s.topics.back();
    };

    // A question that stands in the bank twice counts once.
    std::unordered_set<std::string_view> seen;
    for (const Question& q : bank.questions())
        if (seen.insert(q.id).second)
            ++slot(q.topic).questions;
    for (const AnswerTally& t : tallies) {
        const Question* q = bank.byId(t.id);
        if (!q)
            continue;
        TopicStatistics& ts = slot(q->topic);
        ++ts.practised;
        ts.answered += t.answered;
        ts.correct += t.correct;
        s.answered += t.answered;
        s.correct += t.correct;
    }
    for (const auto& [id, entry] : book) {
        if (const Question* q = bank.byId(id)) {
            ++slot(q->topic).inBook;
            ++s.inBook;
        }
    }
    return s;
}

std::vector<BookRow> bookRows(const Bank& bank, const Book& book, const std::vector<AnswerTally>& tallies)
{
    std::unordered_map<std::string_view, int> wrong;
    for (const AnswerTally& t : tallies)
        wrong.emplace(t.id, t.answered - t.correct);
    std::vector<BookRow> rows;
    rows.reserve(book.size());
    for (const auto& [id, entry] : book)
        if (const Question* q = bank.byId(id)) {
            const auto w = wrong.find(id);
            rows.push_back({q, entry, w == wrong.end() ? 0 : w->second});
        }
    std::sort(rows.begin(), rows.end(), [](const BookRow& a, const BookRow& b) {
        return a.entry.dueAt != b.entry.dueAt ? a.entry.dueAt < b.entry.dueAt : a.question->record < b.question->record;
    });
    return rows;
}

} // namespace practice
