#pragma once
// The forgiving form texts are also compared in, so a question pasted from
// an exam paper finds the stored one: full-width letters, digits and
// punctuation made half-width, curly quotes straight, 。 a full stop, every
// space and blank gone, and any answer blank ("（　）", "( )", "____") the
// same "()". Texts stay GB18030 bytes.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace search {

// A stretch of a normalised text and the bytes of the original it came
// from. A copied stretch is the original byte for byte; any other stands
// for its original as a whole.
struct Piece {
    std::uint32_t at = 0;        // first byte in the normalised text
    std::uint32_t origin = 0;    // first byte in the original
    std::uint32_t originEnd = 0; // one past the last byte there
    bool copied = false;
};

// Appends the normalised form of `text` to `out`; with `pieces`, also where
// its stretches came from (offsets from the start of `text` and from where
// the appending began). Dropped characters belong to no piece.
void appendNormalised(std::string_view text, std::string& out, std::vector<Piece>* pieces = nullptr);
std::string normalised(std::string_view text);

// The original range behind [begin, end) of a normalised text, widened to
// whole pieces where a piece is not a copy. `pieces` as appendNormalised
// gave them; begin < end.
struct OriginalRange {
    std::size_t begin;
    std::size_t end;
};
OriginalRange originalRange(std::span<const Piece> pieces, std::size_t begin, std::size_t end);

// What a keyword is compared with in normalised form.
struct KeywordForms {
    // The whole keyword normalised, without a leading question number
    // ("12.", "12、", "(12)", "第12题") or a trailing score mark ("(2分)").
    std::string whole;
    // Its words, each normalised, when blanks divide it into two or more.
    std::vector<std::string> words;
};
KeywordForms keywordForms(std::string_view keyword);

// The keyword's words as typed, split at blanks (a highlight finds them in
// the shown text); empty for a keyword of blanks only.
std::vector<std::string> typedWords(std::string_view keyword);

// Characters of GB18030 text.
std::size_t charCount(std::string_view text);

} // namespace search
