#include "NearMatch.h"

#include "store/TextCodec.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace search {
namespace {

// Characters become small codes: one-byte and two-byte ones are their own
// bytes, four-byte ones share 4096 codes above those (a rare character
// taken for another only makes a near match a little nearer).
constexpr std::size_t CodeCount = 65536 + 4096;

std::uint32_t codeAt(std::string_view text, std::size_t at, std::size_t length)
{
    const auto b = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(text[at + k])); };
    if (length == 1)
        return b(0);
    if (length == 2)
        return b(0) << 8 | b(1);
    return 65536 + ((b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3)) * 2654435761U >> 20);
}

template <class OnChar>
void forEachChar(std::string_view text, OnChar&& onChar)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = std::min(store::gbCharLength(text, at), text.size() - at);
        onChar(codeAt(text, at, length), at, length);
        at += length;
    }
}

// Myers' bit-vector edit distance, one 64-bit block of the keyword per
// word, searching: the keyword may start anywhere in the text.
class Pattern {
public:
    explicit Pattern(std::string_view keyword) : ids_(idTable())
    {
        std::vector<std::uint32_t> codes;
        forEachChar(keyword, [&](std::uint32_t code, std::size_t, std::size_t) { codes.push_back(code); });
        chars_ = static_cast<int>(codes.size());
        blocks_ = (codes.size() + 63) / 64;
        for (std::uint32_t code : codes)
            if (ids_[code] == 0) {
                used_.push_back(code);
                ids_[code] = static_cast<std::uint16_t>(used_.size());
            }
        equal_.assign((used_.size() + 1) * blocks_, 0);
        for (std::size_t i = 0; i < codes.size(); ++i)
            equal_[ids_[codes[i]] * blocks_ + i / 64] |= std::uint64_t{1} << (i % 64);
        codes_ = std::move(codes);
    }
    ~Pattern()
    {
        for (std::uint32_t code : used_)
            ids_[code] = 0;
    }
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;

    int chars() const { return chars_; }
    const std::vector<std::uint32_t>& codes() const { return codes_; }

    // Fewest edits over all stretches of `text`, the end of the first
    // stretch that needs that few, and the text's length in characters.
    struct Best {
        int edits = INT_MAX;
        std::size_t end = 0;
        int textChars = 0;
    };
    Best nearest(std::string_view text) const
    {
        std::vector<std::uint64_t>& plus = scratch(0);
        std::vector<std::uint64_t>& minus = scratch(1);
        plus.assign(blocks_, ~std::uint64_t{0});
        minus.assign(blocks_, 0);
        const std::uint64_t lastBit = std::uint64_t{1} << ((chars_ - 1) % 64);
        int score = chars_;
        Best best;
        forEachChar(text, [&](std::uint32_t code, std::size_t at, std::size_t length) {
            const std::uint64_t* eq = &equal_[ids_[code] * blocks_];
            int carry = 0;
            for (std::size_t b = 0; b < blocks_; ++b)
                carry = advance(plus[b], minus[b], eq[b], carry, b + 1 == blocks_ ? lastBit : std::uint64_t{1} << 63);
            score += carry;
            ++best.textChars;
            if (score < best.edits) {
                best.edits = score;
                best.end = at + length;
            }
        });
        return best;
    }

private:
    // One column step of one block; returns the change of its last row.
    static int advance(std::uint64_t& pv, std::uint64_t& mv, std::uint64_t eq, int carryIn, std::uint64_t high)
    {
        const std::uint64_t xv = eq | mv;
        if (carryIn < 0)
            eq |= 1;
        const std::uint64_t xh = (((eq & pv) + pv) ^ pv) | eq;
        std::uint64_t ph = mv | ~(xh | pv);
        std::uint64_t mh = pv & xh;
        const int carryOut = (ph & high) ? 1 : (mh & high) ? -1 : 0;
        ph <<= 1;
        mh <<= 1;
        if (carryIn < 0)
            mh |= 1;
        else if (carryIn > 0)
            ph |= 1;
        pv = mh | ~(xv | ph);
        mv = ph & xv;
        return carryOut;
    }

    static std::vector<std::uint16_t>& idTable()
    {
        thread_local std::vector<std::uint16_t> table(CodeCount, 0);
        return table;
    }
    static std::vector<std::uint64_t>& scratch(int which)
    {
        thread_local std::vector<std::uint64_t> vectors[2];
        return vectors[which];
    }

    std::vector<std::uint16_t>& ids_;
    std::vector<std::uint32_t> used_;
    std::vector<std::uint32_t> codes_;
    std::vector<std::uint64_t> equal_;
    int chars_ = 0;
    std::size_t blocks_ = 0;
};

// Where the nearest stretch ending at `end` begins: the table of edit
// distances over the few characters before `end`, walked back.
std::size_t stretchBegin(const Pattern& pattern, std::string_view text, std::size_t end, int edits)
{
    // The last characters before `end`, kept in a ring so a huge question
    // costs one walk and no more memory.
    const std::size_t span = static_cast<std::size_t>(pattern.chars() + edits);
    std::vector<std::uint32_t> ringCodes(span);
    std::vector<std::size_t> ringStarts(span);
    std::size_t seen = 0;
    forEachChar(text.substr(0, end), [&](std::uint32_t code, std::size_t at, std::size_t) {
        ringCodes[seen % span] = code;
        ringStarts[seen % span] = at;
        ++seen;
    });
    const std::size_t window = std::min(seen, span);
    std::vector<std::uint32_t> codes(window);
    std::vector<std::size_t> starts(window);
    for (std::size_t k = 0; k < window; ++k) {
        codes[k] = ringCodes[(seen - window + k) % span];
        starts[k] = ringStarts[(seen - window + k) % span];
    }
    const std::vector<std::uint32_t>& keyword = pattern.codes();
    const std::size_t rows = keyword.size() + 1;
    const std::size_t columns = window + 1;
    std::vector<int> table(rows * columns);
    const auto cell = [&](std::size_t i, std::size_t j) -> int& { return table[i * columns + j]; };
    for (std::size_t i = 0; i < rows; ++i)
        cell(i, 0) = static_cast<int>(i);
    for (std::size_t i = 1; i < rows; ++i)
        for (std::size_t j = 1; j < columns; ++j)
            cell(i, j) = std::min({cell(i - 1, j - 1) + (keyword[i - 1] == codes[j - 1] ? 0 : 1),
                                   cell(i - 1, j) + 1, cell(i, j - 1) + 1});
    std::size_t i = rows - 1;
    std::size_t j = columns - 1;
    while (i > 0 && j > 0) {
        if (cell(i, j) == cell(i - 1, j - 1) + (keyword[i - 1] == codes[j - 1] ? 0 : 1)) {
            --i;
            --j;
        } else if (cell(i, j) == cell(i - 1, j) + 1) {
            --i;
        } else {
            --j;
        }
    }
    return j < window ? starts[j] : end;
}

} // namespace

int allowedEdits(int chars) { return std::max(1, chars / 4); }

std::vector<NearHit> nearestQuestions(const SearchIndex& index, std::string_view normalisedKeyword, int limit)
{
    std::vector<NearHit> hits;
    const int chars = static_cast<int>(charCount(normalisedKeyword));
    if (chars < NearMinChars || chars > NearMaxChars || limit <= 0)
        return hits;
    const Pattern pattern(normalisedKeyword);
    const int allowed = allowedEdits(chars);
    struct Candidate {
        NearHit hit;
        int lengthGap;
    };
    std::vector<Candidate> candidates;
    const TextColumn& texts = index.normalisedQuestions();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string_view text = texts.text(i);
        // Fewer bytes than the keyword needs characters: too far already.
        if (static_cast<int>(text.size()) < chars - allowed)
            continue;
        const Pattern::Best best = pattern.nearest(text);
        if (best.edits <= allowed)
            candidates.push_back({{static_cast<int>(i), best.edits, 0, best.end}, std::abs(best.textChars - chars)});
    }
    const auto nearer = [](const Candidate& a, const Candidate& b) {
        if (a.hit.edits != b.hit.edits)
            return a.hit.edits < b.hit.edits;
        if (a.lengthGap != b.lengthGap)
            return a.lengthGap < b.lengthGap;
        return a.hit.question < b.hit.question;
    };
    const std::size_t kept = std::min(candidates.size(), static_cast<std::size_t>(limit));
    std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(kept), candidates.end(), nearer);
    for (std::size_t k = 0; k < kept; ++k) {
        NearHit hit = candidates[k].hit;
        hit.begin = stretchBegin(pattern, texts.text(static_cast<std::size_t>(hit.question)), hit.end, hit.edits);
        hits.push_back(hit);
    }
    return hits;
}

} // namespace search
