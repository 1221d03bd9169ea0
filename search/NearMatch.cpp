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

// Steps through the characters of a text as store::gbCharLength splits
// them, giving each as a code.
class CharCursor {
public:
    explicit CharCursor(std::string_view text)
        : begin_(reinterpret_cast<const unsigned char*>(text.data())), at_(begin_), end_(begin_ + text.size())
    {
    }
    // False at the end; otherwise the character's code and the offset just
    // after it.
    bool next(std::uint32_t& code, std::size_t& after)
    {
        if (at_ >= end_)
            return false;
        const unsigned char* c = at_;
        code = c[0];
        std::size_t length = 1;
        if (code >= 0x81 && code != 0xFF && c + 1 < end_) {
            if (c[1] < 0x30 || c[1] > 0x39) {
                code = code << 8 | c[1];
                length = 2;
            } else if (c + 3 < end_) {
                code = 65536 + ((code << 24 | std::uint32_t{c[1]} << 16 | std::uint32_t{c[2]} << 8 | c[3]) * 2654435761U >> 20);
                length = 4;
            }
        }
        at_ += length;
        after = static_cast<std::size_t>(at_ - begin_);
        return true;
    }

private:
    const unsigned char* begin_;
    const unsigned char* at_;
    const unsigned char* end_;
};

// onChar(code, offset, length) for each character.
template <class OnChar>
void forEachChar(std::string_view text, OnChar&& onChar)
{
    CharCursor cursor(text);
    std::uint32_t code = 0;
    std::size_t after = 0;
    for (std::size_t at = 0; cursor.next(code, after); at = after)
        onChar(code, at, after - at);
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
        side_ = used_.size() + 1;
        pairs_.assign((side_ * side_ + 63) / 64, 0);
        for (std::size_t i = 1; i < codes.size(); ++i) {
            const std::size_t pair = ids_[codes[i - 1]] * side_ + ids_[codes[i]];
            pairs_[pair / 64] |= std::uint64_t{1} << (pair % 64);
        }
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
    Best nearest(std::string_view text) const { return blocks_ == 1 ? nearestInOneBlock(text) : nearestInBlocks(text); }

    // A quick test that lets through every text within `edits` of the
    // keyword: such a text keeps at least chars - 1 - 2 * edits of the
    // keyword's pairs of neighbouring characters (each edit breaks at most
    // two), so fewer of its own pairs can be among them.
    bool mayBeWithin(std::string_view text, int edits) const
    {
        const int needed = chars_ - 1 - 2 * edits;
        if (needed <= 0)
            return true;
        int found = 0;
        std::size_t previous = 0;
        CharCursor cursor(text);
        std::uint32_t code = 0;
        std::size_t after = 0;
        while (cursor.next(code, after)) {
            const std::size_t id = ids_[code];
            const std::size_t pair = previous * side_ + id;
            found += static_cast<int>((pairs_[pair / 64] >> (pair % 64)) & 1U);
            previous = id;
        }
        return found >= needed;
    }

private:
    // The usual case, a keyword of at most 64 characters: the whole column
    // in two words that stay in registers.
    Best nearestInOneBlock(std::string_view text) const
    {
        std::uint64_t pv = ~std::uint64_t{0};
        std::uint64_t mv = 0;
        const std::uint64_t high = std::uint64_t{1} << (chars_ - 1);
        int score = chars_;
        Best best;
        CharCursor cursor(text);
        std::uint32_t code = 0;
        std::size_t after = 0;
        while (cursor.next(code, after)) {
            const std::uint64_t eq = equal_[ids_[code]];
            const std::uint64_t xv = eq | mv;
            const std::uint64_t xh = (((eq & pv) + pv) ^ pv) | eq;
            std::uint64_t ph = mv | ~(xh | pv);
            std::uint64_t mh = pv & xh;
            score += static_cast<int>((ph & high) != 0) - static_cast<int>((mh & high) != 0);
            ph <<= 1;
            mh <<= 1;
            pv = mh | ~(xv | ph);
            mv = ph & xv;
            ++best.textChars;
            if (score < best.edits) {
                best.edits = score;
                best.end = after;
            }
        }
        return best;
    }

    Best nearestInBlocks(std::string_view text) const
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
    // Which pairs of neighbouring keyword characters (by id) occur.
    std::vector<std::uint64_t> pairs_;
    std::size_t side_ = 0;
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
        if (static_cast<int>(text.size()) < chars - allowed || !pattern.mayBeWithin(text, allowed))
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
