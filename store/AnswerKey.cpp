#include "AnswerKey.h"

#include "QuestionRecord.h"

namespace store {

std::optional<int> answerOption(std::string_view key)
{
    if (key.starts_with(AnswerPrefix))
        key.remove_prefix(AnswerPrefix.size());
    while (!key.empty() && (key.front() == ' ' || key.front() == '\t'))
        key.remove_prefix(1);
    if (key.empty())
        return std::nullopt;
    const auto first = static_cast<unsigned char>(key[0]);
    if (first >= 'A' && first <= 'D')
        return first - 'A';
    if (first >= 'a' && first <= 'd')
        return first - 'a';
    // Full width: Ａ–Ｄ are A3 C1–C4 in GB18030, ａ–ｄ A3 E1–E4.
    if (first == 0xA3 && key.size() >= 2) {
        const auto second = static_cast<unsigned char>(key[1]);
        if (second >= 0xC1 && second <= 0xC4)
            return second - 0xC1;
        if (second >= 0xE1 && second <= 0xE4)
            return second - 0xE1;
    }
    return std::nullopt;
}

} // namespace store
