#include "SearchIndex.h"

#include "store/TextCodec.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace search {
namespace {

// Offset of the first occurrence of `needle` (two bytes or more) in
// [from, end) of `data`, npos for none. Sixteen or thirty-two places are
// tried at once against the needle's first and last bytes (glibc's memmem
// takes one byte at a time for needles this short, a keyword's one or two
// characters).
std::size_t findRest(const char* data, std::size_t from, std::size_t end, std::string_view needle)
{
    if (from >= end || needle.size() > end - from)
        return std::string_view::npos;
    const void* found = ::memmem(data + from, end - from, needle.data(), needle.size());
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - data) : std::string_view::npos;
}

#if defined(__x86_64__)
// The first of the places in `mask` (bits from `from`) where the whole
// needle stands.
inline std::size_t firstWhole(unsigned mask, const char* data, std::size_t from, std::string_view needle)
{
    for (; mask != 0; mask &= mask - 1) {
        const std::size_t at = from + static_cast<std::size_t>(__builtin_ctz(mask));
        if (needle.size() <= 2 || std::memcmp(data + at + 1, needle.data() + 1, needle.size() - 2) == 0)
            return at;
    }
    return std::string_view::npos;
}

std::size_t findBytesSse2(const char* data, std::size_t from, std::size_t end, std::string_view needle)
{
    const std::size_t n = needle.size();
    const __m128i first = _mm_set1_epi8(needle.front());
    const __m128i last = _mm_set1_epi8(needle.back());
    for (; from + n - 1 + 16 <= end; from += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from + n - 1));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
        if (mask != 0)
            if (const std::size_t at = firstWhole(mask, data, from, needle); at != std::string_view::npos)
                return at;
    }
    return findRest(data, from, end, needle);
}

__attribute__((target("avx2"))) std::size_t findBytesAvx2(const char* data, std::size_t from, std::size_t end,
                                                           std::string_view needle)
{
    const std::size_t n = needle.size();
    const __m256i first = _mm256_set1_epi8(needle.front());
    const __m256i last = _mm256_set1_epi8(needle.back());
    for (; from + n - 1 + 32 <= end; from += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + from));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + from + n - 1));
        auto mask = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(a, first), _mm256_cmpeq_epi8(b, last))));
        if (mask != 0)
            if (const std::size_t at = firstWhole(mask, data, from, needle); at != std::string_view::npos)
                return at;
    }
    return findBytesSse2(data, from, end, needle);
}

std::size_t findBytes(const char* data, std::size_t from, std::size_t end, std::string_view needle)
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2 ? findBytesAvx2(data, from, end, needle) : findBytesSse2(data, from, end, needle);
}
#else
std::size_t findBytes(const char* data, std::size_t from, std::size_t end, std::string_view needle)
{
    return findRest(data, from, end, needle);
}
#endif

} // namespace

std::string& TextColumn::writable()
{
    if (bytes_.use_count() > 1)
        bytes_ = std::make_shared<std::string>(*bytes_);
    return *bytes_;
}

void TextColumn::close()
{
    const std::size_t begin = ends_.empty() ? 0 : ends_.back();
    const std::string_view text = std::string_view(*bytes_).substr(begin);
    starts_.resize((bytes_->size() + 63) / 64, 0);
    for (std::size_t at = 0; at < text.size(); at += store::gbCharLength(text, at)) {
        const std::size_t bit = begin + at;
        starts_[bit >> 6] |= std::uint64_t{1} << (bit & 63);
    }
    ends_.push_back(bytes_->size());
}

void TextColumn::append(std::string_view text)
{
    writable().append(text);
    close();
}

void TextColumn::truncate(std::size_t count)
{
    if (count >= ends_.size())
        return;
    ends_.resize(count);
    const std::size_t size = ends_.empty() ? 0 : ends_.back();
    writable().resize(size);
    starts_.resize((size + 63) / 64);
    if (size % 64 != 0)
        starts_.back() &= (std::uint64_t{1} << (size % 64)) - 1;
}

std::size_t TextColumn::next(std::string_view needle, std::size_t from, std::size_t until) const
{
    const std::string& bytes = *bytes_;
    const std::size_t end = std::min(until, bytes.size());
    if (from >= end || needle.size() > end - from)
        return std::string_view::npos;
    if (needle.size() == 1) {
        const void* found = std::memchr(bytes.data() + from, needle.front(), end - from);
        return found ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data()) : std::string_view::npos;
    }
    return findBytes(bytes.data(), from, end, needle);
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
