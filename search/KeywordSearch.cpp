#include "KeywordSearch.h"

#include "CharRuns.h"

#include "store/TextCodec.h"

namespace search {

bool isBlankKeyword(std::string_view keyword)
{
    return keyword.empty() || keyword == "  " || keyword == "   ";
}

bool containsKeyword(std::string_view text, std::string_view keyword)
{
    return findKeyword(text, keyword) != std::string_view::npos;
}

std::size_t findKeyword(std::string_view text, std::string_view keyword)
{
    constexpr std::size_t none = std::string_view::npos;
    if (keyword.empty())
        return 0;
    if (keyword.size() > text.size())
        return none;
    // One walk over the character starts, comparing only there, so a match
    // never begins inside a character. A run of whole characters is jumped
    // at once when it cannot hold the keyword's first character.
    const auto first = static_cast<unsigned char>(keyword[0]);
    const bool wide = first >= 0x80 && keyword.size() >= 2;
    const std::uint64_t firstChar =
        wide ? runs::laneOf(first, static_cast<unsigned char>(keyword[1])) : runs::LowBits * first;
    const std::size_t lastStart = text.size() - keyword.size();
    std::size_t at = 0;
    while (at <= lastStart) {
        if (at + 8 <= text.size()) {
            const std::uint64_t word = runs::load(text, at);
            if ((runs::twoByteRun(word) && (!wide || !runs::hasZeroLane(word ^ firstChar)))
                || (runs::oneByteRun(word) && (first >= 0x80 || !runs::hasZeroByte(word ^ firstChar)))) {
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
