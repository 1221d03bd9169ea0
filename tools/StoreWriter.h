#pragma once
#include "store/QuestionRecord.h"

#include <string>
#include <vector>

namespace tools {

// Writes a fresh store at `path`, which must not exist, in one transaction.
// `explanations` is empty or holds one text per record (empty for none).
bool writeStore(const std::string& path, const std::vector<store::QuestionRecord>& records, const std::string& key,
                const std::vector<std::string>& explanations = {});

// Writes beside `path` and renames over it, so a failure leaves the old file.
bool replaceStore(const std::string& path, const std::vector<store::QuestionRecord>& records, const std::string& key,
                const std::vector<std::string>& explanations = {});

// Writes beside `path` and moves it there only if no store has appeared
// meanwhile: an existing store is never replaced.
bool installStore(const std::string& path, const std::vector<store::QuestionRecord>& records, const std::string& key,
                const std::vector<std::string>& explanations = {});

} // namespace tools
