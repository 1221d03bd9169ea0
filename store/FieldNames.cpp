// Field names as callers spell them: ASCII case does not matter.
#include "QuestionStore.h"

#include <algorithm>

namespace store {

std::optional<Field> fieldByName(std::string_view name)
{
    for (int i = 0; i < FieldCount; ++i) {
        const std::string_view candidate = FieldNames[i];
        if (candidate.size() == name.size()
            && std::equal(name.begin(), name.end(), candidate.begin(), [](char a, char b) {
                   auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
                   return lower(a) == lower(b);
               }))
            return static_cast<Field>(i);
    }
    return std::nullopt;
}

} // namespace store
