#pragma once
// Every question of the store twice, as stored and normalised, each with
// the places its characters start, built when the store is opened and kept
// in step with its changes, so a keystroke only searches.
#include "Normaliser.h"

#include "store/QuestionStore.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace search {

// Texts back to back in one buffer, with a bit for every byte on which a
// character starts (each text walked on its own, as findKeyword walks it).
class TextColumn {
public:
    std::size_t size() const { return ends_.size(); }
    std::size_t bytes() const { return bytes_->size(); }
    std::string_view text(std::size_t i) const
    {
        const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(*bytes_).substr(begin, ends_[i] - begin);
    }
    // The buffer all text() views lie in. Whoever keeps it keeps the views
    // valid: a change of the column then goes to a copy.
    std::shared_ptr<const std::string> buffer() const { return bytes_; }

    // Appending a text: write it to open(), then close().
    std::string& open() { return writable(); }
    void close();
    void append(std::string_view text);
    void truncate(std::size_t count);

    // First match of `needle` in text i that begins on a character start;
    // npos when there is none. `needle` is not empty.
    std::size_t find(std::size_t i, std::string_view needle) const;

    // onMatch(i, offset) for the first such match in every text that has
    // one, in order: one sweep over the whole buffer.
    template <class OnMatch>
    void forEachMatch(std::string_view needle, OnMatch&& onMatch) const
    {
        std::size_t from = 0;
        std::size_t i = 0;
        while (i < ends_.size()) {
            const std::size_t at = next(needle, from);
            if (at == std::string_view::npos)
                return;
            while (ends_[i] <= at)
                ++i;
            if (at + needle.size() <= ends_[i] && isStart(at)) {
                onMatch(i, at - (i == 0 ? 0 : ends_[i - 1]));
                from = ends_[i];
                ++i;
            } else {
                from = at + 1;
            }
        }
    }

private:
    bool isStart(std::size_t at) const { return (starts_[at >> 6] >> (at & 63)) & 1U; }
    // Byte offset of the next occurrence of `needle` at or after `from`.
    std::size_t next(std::string_view needle, std::size_t from, std::size_t until = std::string_view::npos) const;

    std::string& writable();

    std::shared_ptr<std::string> bytes_ = std::make_shared<std::string>();
    std::vector<std::uint64_t> starts_;
    std::vector<std::size_t> ends_;
};

class SearchIndex {
public:
    // Brings the index in step with the store. Costs nothing when the store
    // has not changed since the last call; otherwise it reads every question
    // (moving the store's cursor to the end position) and builds again only
    // from the first one that changed: user-added questions stand last.
    void update(store::QuestionStore& store);

    int size() const { return static_cast<int>(originals_.size()); }
    const TextColumn& questions() const { return originals_; }
    const TextColumn& normalisedQuestions() const { return normalised_; }
    // Where each stretch of normalised question i came from.
    std::span<const Piece> pieces(int i) const
    {
        const std::size_t begin = i == 0 ? 0 : pieceEnds_[static_cast<std::size_t>(i) - 1];
        return std::span<const Piece>(pieces_).subspan(begin, pieceEnds_[static_cast<std::size_t>(i)] - begin);
    }

private:
    void truncate(std::size_t count);
    void append(std::string_view question);

    TextColumn originals_;
    TextColumn normalised_;
    std::vector<Piece> pieces_;
    std::vector<std::size_t> pieceEnds_;
    bool built_ = false;
    bool storeOpen_ = false;
    std::uint64_t revision_ = 0;
};

} // namespace search
