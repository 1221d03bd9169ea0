#pragma once
// The part of a long text worth laying out around one marked stretch, cut
// at character boundaries of the GB18030 bytes.
#include <cstddef>
#include <string_view>

namespace search {

// Offsets are bytes of the text, all on character starts; without a mark
// the part starts at the beginning and the mark is empty at `begin`.
struct Excerpt {
    std::size_t begin = 0;
    std::size_t markBegin = 0;
    std::size_t markEnd = 0;
    std::size_t end = 0;
    bool hasMark() const { return markEnd > markBegin; }
};

// At most maxChars characters, with up to leadChars of them before the mark
// [markBegin, markEnd) (character starts of `text`; an empty mark for none),
// and the mark itself cut if it is longer than what is left.
Excerpt excerptAt(std::string_view text, std::size_t markBegin, std::size_t markEnd, int maxChars, int leadChars);

// The character start reached after `count` characters from `at` (a start).
std::size_t advanceChars(std::string_view text, std::size_t at, int count);

} // namespace search
