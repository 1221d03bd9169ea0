#include "Normaliser.h"

#include "store/TextCodec.h"

#include <algorithm>
#include <array>
#include <utility>

namespace search {
namespace {

// What becomes of a character: kept as it is, dropped, or any other value:
// the ASCII byte it turns into.
constexpr std::uint8_t Keep = 0;
constexpr std::uint8_t Drop = 0xFF;

std::string utf8Of(char32_t c)
{
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::uint32_t codeOf(std::string_view bytes)
{
    std::uint32_t code = 0;
    for (const char b : bytes)
        code = code << 8 | static_cast<unsigned char>(b);
    return code;
}

// Built once from the encoder, so no GB18030 code is written down by hand.
class FoldTable {
public:
    FoldTable() : twoByte_(65536, Keep)
    {
        for (const char c : {' ', '\t', '\n', '\r', '\v', '\f'})
            oneByte_[static_cast<unsigned char>(c)] = Drop;
        for (char32_t c = 0xFF01; c <= 0xFF5E; ++c) // full-width ASCII
            set(c, static_cast<std::uint8_t>(c - 0xFEE0));
        const std::pair<char32_t, std::uint8_t> others[] = {
            {0x3000, Drop}, {0x00A0, Drop}, {0x202F, Drop}, {0x205F, Drop}, {0xFEFF, Drop},
            {0x3002, '.'},  {0xFF61, '.'},  {0x201C, '"'},  {0x201D, '"'},  {0x2018, '\''},
            {0x2019, '\''}, {0x3010, '['},  {0x3011, ']'},  {0x3014, '['},  {0x3015, ']'},
        };
        for (const auto& [c, action] : others)
            set(c, action);
        for (char32_t c = 0x2002; c <= 0x200B; ++c) // the typographic spaces
            set(c, Drop);
        std::sort(fourByte_.begin(), fourByte_.end());
    }

    std::uint8_t action(std::string_view text, std::size_t at, std::size_t length) const
    {
        const auto lead = static_cast<unsigned char>(text[at]);
        if (length == 1)
            return lead < 0x80 ? oneByte_[lead] : Keep;
        if (length == 2)
            return twoByte_[lead << 8 | static_cast<unsigned char>(text[at + 1])];
        if (length == 4) {
            const std::uint32_t code = codeOf(text.substr(at, 4));
            const auto found = std::lower_bound(fourByte_.begin(), fourByte_.end(), std::pair{code, std::uint8_t{0}});
            if (found != fourByte_.end() && found->first == code)
                return found->second;
        }
        return Keep;
    }

private:
    void set(char32_t c, std::uint8_t action)
    {
        const std::string gb = store::toGb18030(utf8Of(c));
        if (gb.size() == 2)
            twoByte_[codeOf(gb)] = action;
        else if (gb.size() == 4)
            fourByte_.emplace_back(codeOf(gb), action);
    }

    std::array<std::uint8_t, 128> oneByte_{};
    std::vector<std::uint8_t> twoByte_;
    std::vector<std::pair<std::uint32_t, std::uint8_t>> fourByte_;
};

const FoldTable& foldTable()
{
    static const FoldTable table;
    return table;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t digitsAt(std::string_view s, std::size_t at)
{
    std::size_t end = at;
    while (end < s.size() && isDigit(s[end]))
        ++end;
    return end - at;
}

struct Marks {
    std::string di = store::toGb18030("第");
    std::string ti = store::toGb18030("题");
    std::string dun = store::toGb18030("、");
    std::string fen = store::toGb18030("分");
};

const Marks& marks()
{
    static const Marks m;
    return m;
}

// Length of a leading question number in a normalised keyword, 0 for none.
std::size_t questionNumberLength(std::string_view s)
{
    const Marks& m = marks();
    const auto separator = [&](std::size_t at) -> std::size_t {
        if (at < s.size() && (s[at] == '.' || s[at] == ':' || s[at] == ',' || s[at] == ')'))
            return 1;
        return s.substr(at).starts_with(m.dun) ? m.dun.size() : 0;
    };
    if (s.starts_with(m.di)) {
        const std::size_t n = digitsAt(s, m.di.size());
        const std::size_t after = m.di.size() + n;
        if (n == 0 || !s.substr(after).starts_with(m.ti))
            return 0;
        return after + m.ti.size() + separator(after + m.ti.size());
    }
    if (s.starts_with('(')) {
        const std::size_t n = digitsAt(s, 1);
        return n > 0 && 1 + n < s.size() && s[1 + n] == ')' ? n + 2 : 0;
    }
    const std::size_t n = digitsAt(s, 0);
    if (n == 0 || n == s.size())
        return 0;
    if (s[n] == '.') // "12.5" is a number in the question, not its number
        return n + 1 < s.size() && isDigit(s[n + 1]) ? 0 : n + 1;
    return s[n] == ')' ? n + 1 : (s.substr(n).starts_with(m.dun) ? n + m.dun.size() : 0);
}

// Length of a trailing score mark ("(2分)", "[1.5分]"), 0 for none.
std::size_t scoreMarkLength(std::string_view s)
{
    const std::string& fen = marks().fen;
    if (s.size() < fen.size() + 3)
        return 0;
    const char close = s.back();
    const char open = close == ')' ? '(' : close == ']' ? '[' : 0;
    if (open == 0 || s.substr(s.size() - 1 - fen.size(), fen.size()) != fen)
        return 0;
    std::size_t at = s.size() - 1 - fen.size();
    const std::size_t numberEnd = at;
    while (at > 0 && (isDigit(s[at - 1]) || s[at - 1] == '.'))
        --at;
    if (at == numberEnd || at == 0 || s[at - 1] != open || !isDigit(s[at]))
        return 0;
    // "[" and "]" can be the second byte of a two-byte character.
    if (!store::isCharBoundary(s, at - 1) || !store::isCharBoundary(s, s.size() - 1))
        return 0;
    return s.size() - (at - 1);
}

// The keyword cut at blanks, as typed.
template <class OnWord>
void forEachWord(std::string_view keyword, OnWord&& onWord)
{
    const FoldTable& fold = foldTable();
    std::size_t wordStart = 0;
    std::size_t at = 0;
    while (at < keyword.size()) {
        const std::size_t length = std::min(store::gbCharLength(keyword, at), keyword.size() - at);
        if (fold.action(keyword, at, length) == Drop) {
            if (at > wordStart)
                onWord(keyword.substr(wordStart, at - wordStart));
            wordStart = at + length;
        }
        at += length;
    }
    if (at > wordStart)
        onWord(keyword.substr(wordStart));
}

// Blanks in a keyword divide its words: they become this, where they stand
// between two words rather than inside an answer blank.
constexpr char WordBreak = '\x1F';

// appendNormalised, which drops blanks, or for a keyword puts WordBreak.
void normaliseInto(std::string_view text, std::string& out, std::vector<Piece>* pieces, bool breakWords)
{
    const FoldTable& fold = foldTable();
    const std::size_t base = out.size();
    const std::size_t firstPiece = pieces ? pieces->size() : 0;
    const auto here = [&] { return static_cast<std::uint32_t>(out.size() - base); };
    const auto add = [&](std::size_t origin, std::size_t originEnd, bool copied) {
        if (!pieces)
            return;
        if (copied && pieces->size() > firstPiece && pieces->back().copied && pieces->back().originEnd == origin) {
            pieces->back().originEnd = static_cast<std::uint32_t>(originEnd);
            return;
        }
        pieces->push_back({here(), static_cast<std::uint32_t>(origin), static_cast<std::uint32_t>(originEnd), copied});
    };
    // The output ends with the ")" of an answer blank, which a following
    // underscore or ")" joins.
    bool blankEnds = false;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = std::min(store::gbCharLength(text, at), text.size() - at);
        const std::uint8_t action = fold.action(text, at, length);
        const std::size_t next = at + length;
        if (action == Drop) {
            if (breakWords && !blankEnds && out.size() > base && out.back() != '(' && out.back() != WordBreak)
                out += WordBreak;
            at = next;
            continue;
        }
        const auto lead = static_cast<unsigned char>(text[at]);
        const char ascii = action != Keep ? static_cast<char>(action) : (length == 1 && lead < 0x80 ? static_cast<char>(lead) : 0);
        // A blank just inside an answer blank divides no words.
        if (breakWords && (ascii == ')' || ascii == '_') && out.size() > base && out.back() == WordBreak)
            out.pop_back();
        if ((ascii == '_' || ascii == ')') && blankEnds) {
            if (pieces)
                pieces->back().originEnd = static_cast<std::uint32_t>(next);
            blankEnds = ascii == '_';
        } else if (ascii == '_') {
            const bool opened = out.size() > base && out.back() == '(';
            add(at, next, false);
            out += opened ? ")" : "()";
            blankEnds = true;
        } else {
            add(at, next, action == Keep);
            if (action == Keep)
                out.append(text.substr(at, length));
            else
                out += ascii;
            blankEnds = false;
        }
        at = next;
    }
}

} // namespace

void appendNormalised(std::string_view text, std::string& out, std::vector<Piece>* pieces)
{
    normaliseInto(text, out, pieces, false);
}

std::string normalised(std::string_view text)
{
    std::string out;
    appendNormalised(text, out);
    return out;
}

OriginalRange originalRange(std::span<const Piece> pieces, std::size_t begin, std::size_t end)
{
    const auto pieceOf = [&](std::size_t at) {
        const auto after = std::upper_bound(pieces.begin(), pieces.end(), at,
                                            [](std::size_t pos, const Piece& p) { return pos < p.at; });
        return after == pieces.begin() ? pieces.begin() : after - 1;
    };
    if (pieces.empty())
        return {begin, end};
    const Piece& first = *pieceOf(begin);
    const Piece& last = *pieceOf(end - 1);
    return {first.copied ? first.origin + (begin - first.at) : first.origin,
            last.copied ? last.origin + (end - last.at) : last.originEnd};
}

KeywordForms keywordForms(std::string_view keyword)
{
    std::string broken;
    normaliseInto(keyword, broken, nullptr, true);
    // A blank after the number tells "3. 100米" from "3.100米".
    broken.erase(0, questionNumberLength(broken));
    KeywordForms forms;
    forms.whole = broken;
    std::erase(forms.whole, WordBreak);
    // The score mark may have blanks in it ("(2 分)"): found without them.
    std::size_t score = scoreMarkLength(forms.whole);
    forms.whole.resize(forms.whole.size() - score);
    std::size_t end = broken.size();
    for (; score > 0; --end)
        if (broken[end - 1] != WordBreak)
            --score;
    broken.resize(end);
    for (std::size_t from = 0; from <= broken.size();) {
        const std::size_t to = std::min(broken.find(WordBreak, from), broken.size());
        if (to > from)
            forms.words.push_back(broken.substr(from, to - from));
        from = to + 1;
    }
    if (forms.words.size() < 2)
        forms.words.clear();
    return forms;
}

std::vector<std::string> typedWords(std::string_view keyword)
{
    std::vector<std::string> words;
    forEachWord(keyword, [&](std::string_view word) { words.emplace_back(word); });
    return words;
}

std::size_t charCount(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += store::gbCharLength(text, at))
        ++count;
    return count;
}

} // namespace search
