// What the progress file holds, read back, and the changes that are one
// statement each (SQLite makes each its own transaction).
#include "Progress.h"

namespace practice {

Book Progress::book() const
{
    Book book;
    base::Statement read(db_, "SELECT question, step, due_at FROM book");
    while (read.step())
        book.emplace(std::string(read.columnText(0)),
                     BookEntry{static_cast<int>(read.columnInt(1)), read.columnInt(2)});
    return book;
}

std::vector<AnswerTally> Progress::tallies() const
{
    std::vector<AnswerTally> tallies;
    base::Statement read(db_, "SELECT question, answered, correct FROM tallies");
    while (read.step())
        tallies.push_back({std::string(read.columnText(0)), static_cast<int>(read.columnInt(1)),
                           static_cast<int>(read.columnInt(2))});
    return tallies;
}

std::int64_t Progress::answerCount() const
{
    base::Statement read(db_, "SELECT count(*) FROM answers");
    return read.step() ? read.columnInt(0) : 0;
}

DayTally Progress::answersSince(std::int64_t since) const
{
    base::Statement read(db_, "SELECT count(*), coalesce(sum(correct), 0) FROM answers WHERE answered_at >= ?1");
    read.bind(1, since);
    if (!read.step())
        return {};
    return {static_cast<int>(read.columnInt(0)), static_cast<int>(read.columnInt(1))};
}

bool Progress::change(const char* sql, const std::string& id, std::optional<std::int64_t> value)
{
    base::Statement st(db_, sql);
    st.bind(1, id);
    if (value)
        st.bind(2, *value);
    st.step();
    return st.done();
}

bool Progress::removeFromBook(const std::string& id)
{
    return change("DELETE FROM book WHERE question = ?1", id);
}

bool Progress::setFavourite(const std::string& id, bool on, std::int64_t now)
{
    return on ? change("INSERT OR IGNORE INTO favourites(question, added_at) VALUES(?1, ?2)", id, now)
              : change("DELETE FROM favourites WHERE question = ?1", id);
}

bool Progress::isFavourite(const std::string& id) const
{
    base::Statement read(db_, "SELECT 1 FROM favourites WHERE question = ?1");
    read.bind(1, id);
    return read.step();
}

Favourites Progress::favourites() const
{
    Favourites ids;
    base::Statement read(db_, "SELECT question FROM favourites");
    while (read.step())
        ids.emplace(read.columnText(0));
    return ids;
}

std::optional<ResumePoint> Progress::resumePoint(const std::string& scope) const
{
    base::Statement read(db_, "SELECT position, question FROM resume WHERE scope = ?1");
    read.bind(1, scope);
    if (!read.step())
        return std::nullopt;
    return ResumePoint{static_cast<int>(read.columnInt(0)), std::string(read.columnText(1))};
}

} // namespace practice
