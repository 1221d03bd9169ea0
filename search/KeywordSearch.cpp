#include "KeywordSearch.h"

#include "store/TextCodec.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace search {

bool isBlankKeyword(std::string_view keyword)
{
    return keyword.empty() || keyword == "  " || keyword == "   ";
}

namespace {

constexpr std::uint64_t highBits = 0x8080808080808080ULL;
constexpr std::uint64_t lowBits = 0x0101010101010101ULL;
constexpr std::uint64_t laneHighBits = 0x8000800080008000ULL;
constexpr std::uint64_t laneLowBits = 0x0001000100010001ULL;

bool hasZeroByte(std::uint64_t word) { return ((word - lowBits) & ~word & highBits) != 0; }
bool hasZeroLane(std::uint64_t word) { return ((word - laneLowBits) & ~word & laneHighBits) != 0; }

} // namespace

bool containsKeyword(std::string_view text, std::string_view keyword)
{
    return findKeyword(text, keyword) != std::string_view::npos;
}

namespace {

// The walk of findKeyword; passed(at) hears of character starts on the way
// (not every one: whole runs are jumped).
template <class Passed>
std::size_t walkToKeyword(std::string_view text, std::string_view keyword, Passed&& passed)
{
    constexpr std::size_t none = std::string_view::npos;
    if (keyword.empty())
        return 0;
    if (keyword.size() > text.size())
        return none;
    // One walk over the character starts, comparing only there, so a match
    // never begins inside a character. From a character start, eight bytes
    // that all have the high bit set are four two-byte characters (a
    // four-byte one would need a digit among them) and eight without it are
    // eight one-byte characters. Such a run is jumped at once when it cannot
    // hold the keyword's first character; questions are almost all such runs.
    const auto first = static_cast<unsigned char>(keyword[0]);
    const bool wide = first >= 0x80 && keyword.size() >= 2;
    const unsigned second = static_cast<unsigned char>(keyword.size() >= 2 ? keyword[1] : 0);
    // Each 16-bit lane of an aligned word is one two-byte character.
    const unsigned lane = std::endian::native == std::endian::little ? (first | second << 8) : (first << 8 | second);
    const std::uint64_t firstChar = wide ? laneLowBits * lane : lowBits * first;
    const std::size_t lastStart = text.size() - keyword.size();
    std::size_t at = 0;
    while (at <= lastStart) {
        passed(at);
        if (at + 8 <= text.size()) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + at, sizeof word);
            const std::uint64_t high = word & highBits;
            if ((high == highBits && (!wide || !hasZeroLane(word ^ firstChar)))
                || (high == 0 && (first >= 0x80 || !hasZeroByte(word ^ firstChar)))) {
                at += 8;
                continue;
            }
        }
        if (static_cast<unsigned char>(text[at]) == first && text.substr(at, keyword.size()) == keyword)
            return at;
        at += store::gbCharLength(text, at);
    }
    return none;
}

} // namespace

std::size_t findKeyword(std::string_view text, std::string_view keyword)
{
    return walkToKeyword(text, keyword, [](std::size_t) {});
}

namespace {

// The character start reached after `count` characters from `at` (a start).
std::size_t advanceChars(std::string_view text, std::size_t at, int count)
{
    for (; count > 0 && at < text.size(); --count)
        at += store::gbCharLength(text, at);
    return std::min(at, text.size());
}

} // namespace

Excerpt excerptAround(std::string_view text, std::string_view keyword, int maxChars, int leadChars)
{
    Excerpt part;
    // leadChars characters take at most four bytes each. The walk to the
    // match keeps a character start at least that far behind it (and not
    // much further), so a match deep in a huge text costs one walk.
    const std::size_t reach = static_cast<std::size_t>(leadChars) * 4;
    std::size_t older = 0;
    std::size_t newer = 0;
    const std::size_t match = isBlankKeyword(keyword) ? std::string_view::npos
                                                      : walkToKeyword(text, keyword, [&](std::size_t at) {
                                                            if (at >= newer + reach) {
                                                                older = newer;
                                                                newer = at;
                                                            }
                                                        });
    if (match == std::string_view::npos) {
        part.end = advanceChars(text, 0, maxChars);
        return part;
    }
    std::size_t at = match >= newer + reach ? newer : older;
    std::vector<std::size_t> starts;
    while (at < match) {
        starts.push_back(at);
        at += store::gbCharLength(text, at);
    }
    const std::size_t lead = std::min(starts.size(), static_cast<std::size_t>(leadChars));
    part.begin = lead == 0 ? match : starts[starts.size() - lead];
    part.matchBegin = match;
    const int leftForMatch = maxChars - static_cast<int>(lead);
    part.matchEnd = std::min(match + keyword.size(), advanceChars(text, match, leftForMatch));
    const int matchChars = [&] {
        int n = 0;
        for (std::size_t p = match; p < part.matchEnd; p += store::gbCharLength(text, p))
            ++n;
        return n;
    }();
    part.end = advanceChars(text, part.matchEnd, leftForMatch - matchChars);
    return part;
}

std::string detailText(store::QuestionStore& store, int recordNumber)
{
    store.goTo(recordNumber);
    std::string text;
    for (int i = 0; i < store::FieldCount; ++i) {
        text += store.readField(static_cast<store::Field>(i));
        text += "\r\n";
    }
    // After the six lines, which stay as they always were.
    if (const std::string& explanation = store.readExplanation(); !explanation.empty())
        text += "\r\n" + store::toGb18030("解析：") + explanation + "\r\n";
    return text;
}

} // namespace search
