#pragma once
// How a stored answer names its option: one rule for practice, which asks
// the question, and for the import, which refuses what practice could not ask.
#include <optional>
#include <string_view>

namespace store {

// The option (0 for A … 3 for D) that the answer's first letter names:
// A–D in either case, half or full width ("A", "b", "Ａ", "B选项"), after
// the "答案：" prefix and any blanks. Nothing for any other answer. GB18030.
std::optional<int> answerOption(std::string_view key);

} // namespace store
