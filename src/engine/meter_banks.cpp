/*
 * Keeps the latest meter levels with the largest since the last read, and gives them out as whole
 * dB. Apply stores a reading and raises the holds, Read converts the larger of the two through
 * LevelToCentiBel and restarts the holds, and Silence empties both. Read changes state too, so its
 * callers need the same lock as those of Apply.
 */
#include "meter_banks.h"

#include <algorithm>
#include <cstring>

// Written out rather than computed at start-up, so every platform's maths
// library gives the same steps.
const uint32_t kCentiBelTable[257] = {
    8, 8, 9, 9, 10, 11, 11, 12,
    13, 14, 14, 15, 16, 17, 18, 19,
    21, 22, 23, 25, 26, 28, 29, 31,
    33, 35, 37, 39, 42, 44, 47, 49,
    52, 56, 59, 62, 66, 70, 74, 79,
    83, 88, 94, 99, 105, 111, 118, 125,
    132, 140, 149, 158, 167, 177, 187, 198,
    210, 223, 236, 250, 265, 280, 297, 315,
    333, 353, 374, 396, 420, 445, 471, 499,
    529, 560, 593, 629, 666, 705, 747, 791,
    838, 888, 941, 996, 1056, 1118, 1184, 1255,
    1329, 1408, 1491, 1580, 1673, 1772, 1877, 1989,
    2107, 2231, 2364, 2504, 2652, 2809, 2976, 3152,
    3339, 3537, 3747, 3969, 4204, 4453, 4717, 4996,
    5292, 5606, 5938, 6290, 6663, 7058, 7476, 7919,
    8388, 8885, 9412, 9969, 10560, 11186, 11849, 12551,
    13295, 14082, 14917, 15801, 16737, 17729, 18779, 19892,
    21071, 22319, 23642, 25043, 26527, 28098, 29763, 31527,
    33395, 35374, 37470, 39690, 42042, 44533, 47172, 49967,
    52928, 56064, 59386, 62905, 66633, 70581, 74763, 79193,
    83886, 88856, 94121, 99698, 105606, 111863, 118492, 125513,
    132950, 140828, 149172, 158011, 167374, 177292, 187797, 198925,
    210712, 223197, 236423, 250432, 265271, 280989, 297639, 315275,
    333956, 353744, 374705, 396907, 420426, 445338, 471726, 499677,
    529285, 560647, 593867, 629056, 666330, 705813, 747635, 791935,
    838860, 888566, 941217, 996987, 1056063, 1118638, 1184922, 1255133,
    1329504, 1408282, 1491728, 1580119, 1673747, 1772922, 1877975, 1989252,
    2107122, 2231977, 2364230, 2504320, 2652710, 2809893, 2976390, 3152752,
    3339564, 3537446, 3747053, 3969079, 4204262, 4453380, 4717260, 4996775,
    5292853, 5606474, 5938678, 6290567, 6663307, 7058133, 7476353, 7919355,
    8388607, 8885663, 9412171, 9969878, 10560630, 11186387, 11849222, 12551332,
    13295046, 14082827, 14917287, 15801191, 16737471, 17729228, 18779751, 19892522,
    21071228,};

int16_t LevelToCentiBel(uint32_t level)
{
    const uint32_t* t = kCentiBelTable;
    if (level <= t[0])
        return -12000;
    if (level >= t[256])
        return 800;
    // The steps add up to at most 255, so t[c + 1] stays inside the table. c ends on the last
    // entry not above the level: for level 9 that is index 3, the second of the two 9s, and the
    // next entry is larger.
    uint32_t c = 0;
    for (uint32_t step = 128; step > 0; step /= 2)
        if (t[c + step] <= level)
            c += step;
    int32_t result = static_cast<int32_t>(c) * 50 - 12000;
    // Half the width is added so that the division rounds. Level 4194304 lies 225225 above entry
    // 227 (-650) in a step 235183 wide, which adds 48 and gives -602.
    const uint32_t width = t[c + 1] - t[c];
    if (width > 0)
        result += static_cast<int32_t>((uint64_t{level - t[c]} * 50 + width / 2) / width);
    return static_cast<int16_t>(result);
}

bool AMeterBanks::Apply(const uint32_t levels[kMeterCount], const uint32_t peaks[kMeterCount])
{
    const uint32_t* banks[2] = {levels, peaks};
    // An unchanged reading may skip the holds, because Read also looks at the stored level.
    if (std::memcmp(level_[0], levels, sizeof level_[0]) == 0 && std::memcmp(level_[1], peaks, sizeof level_[1]) == 0)
        return false;
    for (int bank = 0; bank < 2; ++bank) {
        for (uint32_t i = 0; i < kMeterCount; ++i) {
            level_[bank][i] = banks[bank][i];
            hold_[bank][i] = std::max(hold_[bank][i], banks[bank][i]);
        }
    }
    return true;
}

bool AMeterBanks::Silence()
{
    static constexpr uint32_t kNothing[2][kMeterCount] = {};
    // Compared before the clearing; a hold not yet read counts even when the levels are zero.
    const bool any = std::memcmp(level_, kNothing, sizeof level_) != 0 || std::memcmp(hold_, kNothing, sizeof hold_) != 0;
    std::memset(level_, 0, sizeof level_);
    std::memset(hold_, 0, sizeof hold_);
    return any;
}

void AMeterBanks::Read(int32_t levels[kMeterCount], int32_t peaks[kMeterCount])
{
    int32_t* out[2] = {levels, peaks};
    for (int bank = 0; bank < 2; ++bank) {
        for (uint32_t i = 0; i < kMeterCount; ++i) {
            const int32_t c = LevelToCentiBel(std::max(level_[bank][i], hold_[bank][i]));
            // The division truncates towards zero: -602 becomes -6 and -99 becomes 0, so 1 appears
            // only from 0 dB up.
            out[bank][i] = c >= 0 ? 1 : std::max(c / 100, -65);
            // The level itself stays, so the next read falls back to it once the peak was shown.
            hold_[bank][i] = 0;
        }
    }
}
