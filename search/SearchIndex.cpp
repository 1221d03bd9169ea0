#include "SearchIndex.h"

#include "store/TextCodec.h"

#include <cstring>

namespace search {

void TextColumn::close()
{
    const std::size_t begin = ends_.empty() ? 0 : ends_.back();
    const std::string_view text = std::string_view(bytes_).substr(begin);
    starts_.resize((bytes_.size() + 63) / 64, 0);
    for (std::size_t at = 0; at < text.size(); at += store::gbCharLength(text, at)) {
        const std::size_t bit = begin + at;
        starts_[bit >> 6] |= std::uint64_t{1} << (bit & 63);
    }
    ends_.push_back(bytes_.size());
}

void TextColumn::append(std::string_view text)
{
    bytes_.append(text);
    close();
}

void TextColumn::truncate(std::size_t count)
{
    if (count >= ends_.size())
        return;
    ends_.resize(count);
    bytes_.resize(ends_.empty() ? 0 : ends_.back());
    starts_.resize((bytes_.size() + 63) / 64);
    if (bytes_.size() % 64 != 0)
        starts_.back() &= (std::uint64_t{1} << (bytes_.size() % 64)) - 1;
}

std::size_t TextColumn::next(std::string_view needle, std::size_t from, std::size_t until) const
{
    const std::size_t end = std::min(until, bytes_.size());
    if (from >= end || needle.size() > end - from)
        return std::string_view::npos;
    const void* found = ::memmem(bytes_.data() + from, end - from, needle.data(), needle.size());
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes_.data()) : std::string_view::npos;
}

std::size_t TextColumn::find(std::size_t i, std::string_view needle) const
{
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    for (std::size_t at = next(needle, begin, ends_[i]); at != std::string_view::npos;
         at = next(needle, at + 1, ends_[i]))
        if (isStart(at))
            return at - begin;
    return std::string_view::npos;
}

void SearchIndex::update(store::QuestionStore& store)
{
    if (built_ && storeOpen_ == store.isOpen() && revision_ == store.revision()
        && size() == store.recordCount())
        return;
    const int count = store.recordCount();
    bool changed = false;
    store.goFirst();
    for (int i = 0; i < count; ++i, store.skip()) {
        const std::string& question = store.readField(store::Field::Question);
        if (!changed) {
            if (i < size() && originals_.text(static_cast<std::size_t>(i)) == question)
                continue;
            truncate(static_cast<std::size_t>(i));
            changed = true;
        }
        append(question);
    }
    truncate(static_cast<std::size_t>(count));
    built_ = true;
    storeOpen_ = store.isOpen();
    revision_ = store.revision();
}

void SearchIndex::truncate(std::size_t count)
{
    if (count >= originals_.size())
        return;
    originals_.truncate(count);
    normalised_.truncate(count);
    pieceEnds_.resize(count);
    pieces_.resize(pieceEnds_.empty() ? 0 : pieceEnds_.back());
}

void SearchIndex::append(std::string_view question)
{
    originals_.append(question);
    appendNormalised(question, normalised_.open(), &pieces_);
    normalised_.close();
    pieceEnds_.push_back(pieces_.size());
}

} // namespace search
