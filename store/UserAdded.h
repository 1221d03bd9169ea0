#pragma once
// The questions a user added to a store: those whose question carries the
// extension marker. A new built-in bank takes the place of everything else.
#include "QuestionRecord.h"

#include <string>
#include <vector>

namespace store {

class QuestionStore;

// In store order; moves the store's cursor. With `explanations`, their
// explanations too, one per record.
std::vector<QuestionRecord> userAddedRecords(QuestionStore& store, std::vector<std::string>* explanations = nullptr);

} // namespace store
