#include "UserAdded.h"

#include "QuestionStore.h"

namespace store {

std::vector<QuestionRecord> userAddedRecords(QuestionStore& store, std::vector<std::string>* explanations)
{
    std::vector<QuestionRecord> records;
    for (store.goFirst(); !store.atEnd(); store.skip()) {
        if (store.readField(Field::Question).find(ExtensionMarker) == std::string::npos)
            continue;
        QuestionRecord record;
        for (int f = 0; f < FieldCount; ++f)
            record.fields[f] = store.readField(static_cast<Field>(f));
        records.push_back(std::move(record));
        if (explanations)
            explanations->push_back(store.readExplanation());
    }
    return records;
}

} // namespace store
