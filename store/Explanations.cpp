// The explanations table beside the questions: made where missing, written
// with the questions it belongs to.
#include "QuestionStore.h"

namespace store {

bool insertExplanations(base::Database& db, const std::vector<std::int64_t>& rowIds,
                        const std::vector<QuestionRecord>& records, const std::vector<std::string>& explanations)
{
    if (!db.exec(ExplanationTableSql))
        return false;
    base::Statement insert(db, "INSERT OR REPLACE INTO Explanations (Question, Stem, Text) VALUES (?1, ?2, ?3)");
    for (std::size_t i = 0; i < rowIds.size() && i < explanations.size(); ++i) {
        if (explanations[i].empty())
            continue;
        insert.reset();
        insert.bind(1, rowIds[i]);
        insert.bind(2, records[i][Field::Question]);
        insert.bind(3, explanations[i]);
        insert.step();
        if (!insert.done())
            return false;
    }
    return true;
}

bool QuestionStore::hasExplanationTable()
{
    base::Statement table(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'Explanations'");
    return table.ok() && table.step();
}

} // namespace store
