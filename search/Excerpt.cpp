#include "Excerpt.h"

#include "CharRuns.h"

#include "store/TextCodec.h"

#include <algorithm>
#include <vector>

namespace search {

std::size_t advanceChars(std::string_view text, std::size_t at, int count)
{
    for (; count > 0 && at < text.size(); --count)
        at += store::gbCharLength(text, at);
    return std::min(at, text.size());
}

Excerpt excerptAt(std::string_view text, std::size_t markBegin, std::size_t markEnd, int maxChars, int leadChars)
{
    Excerpt part;
    if (markEnd <= markBegin || markEnd > text.size()) {
        part.end = advanceChars(text, 0, maxChars);
        return part;
    }
    // leadChars characters take at most four bytes each. The walk to the
    // mark keeps a character start at least that far behind it (and not
    // much further), so a mark deep in a huge text costs one walk.
    const std::size_t reach = static_cast<std::size_t>(leadChars) * 4;
    std::size_t older = 0;
    std::size_t newer = 0;
    std::size_t at = 0;
    while (at < markBegin) {
        if (at >= newer + reach) {
            older = newer;
            newer = at;
        }
        if (at + 8 <= markBegin) {
            const std::uint64_t word = runs::load(text, at);
            if (runs::oneByteRun(word) || runs::twoByteRun(word)) {
                at += 8;
                continue;
            }
        }
        at += store::gbCharLength(text, at);
    }
    at = markBegin >= newer + reach ? newer : older;
    std::vector<std::size_t> starts;
    while (at < markBegin) {
        starts.push_back(at);
        at += store::gbCharLength(text, at);
    }
    const std::size_t lead = std::min(starts.size(), static_cast<std::size_t>(leadChars));
    part.begin = lead == 0 ? markBegin : starts[starts.size() - lead];
    part.markBegin = markBegin;
    const int leftForMark = maxChars - static_cast<int>(lead);
    part.markEnd = std::min(markEnd, advanceChars(text, markBegin, leftForMark));
    int markChars = 0;
    for (std::size_t p = markBegin; p < part.markEnd; p += store::gbCharLength(text, p))
        ++markChars;
    part.end = advanceChars(text, part.markEnd, leftForMark - markChars);
    return part;
}

} // namespace search
