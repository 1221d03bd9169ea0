#pragma once
// Eight bytes at a character start that are whole characters of one kind,
// so a walk over character starts can jump them at once. Questions are
// almost all such runs.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace search::runs {

inline constexpr std::uint64_t HighBits = 0x8080808080808080ULL;
inline constexpr std::uint64_t LowBits = 0x0101010101010101ULL;
inline constexpr std::uint64_t LaneHighBits = 0x8000800080008000ULL;
inline constexpr std::uint64_t LaneLowBits = 0x0001000100010001ULL;
// The byte of each 16-bit lane that comes first in memory.
inline constexpr std::uint64_t FirstOfLane =
    std::endian::native == std::endian::little ? 0x00FF00FF00FF00FFULL : 0xFF00FF00FF00FF00ULL;
inline constexpr int FirstOfLaneShift = std::endian::native == std::endian::little ? 0 : 8;

inline bool hasZeroByte(std::uint64_t word) { return ((word - LowBits) & ~word & HighBits) != 0; }
inline bool hasZeroLane(std::uint64_t word) { return ((word - LaneLowBits) & ~word & LaneHighBits) != 0; }

inline std::uint64_t load(std::string_view text, std::size_t at)
{
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, sizeof word);
    return word;
}

// Eight one-byte characters.
inline bool oneByteRun(std::uint64_t word) { return (word & HighBits) == 0; }

// Four two-byte characters: every byte has its high bit set, and no lead is
// 0x80 or 0xFF, which stand alone as one-byte characters and would put the
// characters after them out of step with the lanes. (A four-byte character
// would need a digit among the eight.)
inline bool twoByteRun(std::uint64_t word)
{
    if ((word & HighBits) != HighBits)
        return false;
    const std::uint64_t leads = word & FirstOfLane;
    return !hasZeroLane(leads ^ (LaneLowBits * (0x80U << FirstOfLaneShift)))
        && !hasZeroLane(leads ^ (LaneLowBits * (0xFFU << FirstOfLaneShift)));
}

// The two-byte character `lead trail` repeated in every lane.
inline std::uint64_t laneOf(unsigned lead, unsigned trail)
{
    const unsigned lane = std::endian::native == std::endian::little ? (lead | trail << 8) : (lead << 8 | trail);
    return LaneLowBits * lane;
}

} // namespace search::runs
