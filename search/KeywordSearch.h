#pragma once
// Search-as-you-type over every record, and the detail text of one record.
#include "store/QuestionStore.h"

#include <string>
#include <string_view>

namespace search {

// Exactly empty, two spaces or three spaces: such a keyword matches nothing.
bool isBlankKeyword(std::string_view keyword);

// Case-sensitive contiguous match that keeps to character boundaries, so a
// one-letter keyword never matches the second byte of a Chinese character.
bool containsKeyword(std::string_view text, std::string_view keyword);
// Byte offset of the first such match, npos when there is none.
std::size_t findKeyword(std::string_view text, std::string_view keyword);

// One full pass from the first record: onMatch(questionText, recordNumber)
// for every record whose question holds the keyword, in record order. The
// cursor ends at the end position.
template <class OnMatch>
void keywordSearch(store::QuestionStore& store, std::string_view keyword, OnMatch&& onMatch)
{
    const bool blank = isBlankKeyword(keyword);
    store.goFirst();
    const int n = store.recordCount();
    for (int i = 0; i < n; ++i) {
        const std::string& question = store.readField(store::Field::Question);
        if (!blank && containsKeyword(question, keyword))
            onMatch(question, store.recordNumber());
        store.skip();
    }
}

// The six fields of the record, each followed by "\r\n". Leaves the cursor
// on that record.
std::string detailText(store::QuestionStore& store, int recordNumber);

} // namespace search
