/*
 * Looks up sample rates and frame rates in the header's constant tables. Values outside a table's
 * range get the unknown index, the unknown code, 0 or an empty name, so no row outside a table is
 * read. The last two functions fetch the project's current code from the time settings on each
 * call.
 */
#include "frame_rates.h"

#include "time_settings.h"

uint8_t SampleRateIndexOf(uint32_t rate)
{
    // Descending thresholds, so that a rate between two of them takes the
    // lower one.
    static constexpr uint8_t kDescending[kSampleRateCount] = {10, 9, 6, 0, 5, 4, 1, 3, 8, 2, 7};
    // 46000 passes over 47952 and stops at 44144, index 4.
    for (uint8_t index : kDescending) {
        if (kSampleRateThresholds[index] <= rate)
            return index;
    }
    return kUnknownSampleRateIndex;
}

bool IsRecorderSampleRate(uint32_t rate)
{
    return SampleRateIndexOf(rate) != kUnknownSampleRateIndex && rate <= kHighestSampleRate;
}

uint8_t KnownFrameRateCode(uint8_t code)
{
    return code >= kFirstFrameRateCode && code <= kLastFrameRateCode ? code : kUnknownFrameRateCode;
}

uint32_t SampleRateOf(uint8_t index)
{
    return index < kSampleRateCount ? kSampleRateThresholds[index] : 0;
}

const char* FrameRateNameOf(uint8_t code)
{
    // Codes start at 1 and rows at 0; the range test must come first, since code 0 would give row
    // -1.
    return code >= kFirstFrameRateCode && code <= kLastFrameRateCode ? kFrameRates[code - 1].name : "";
}

uint32_t NominalFramesPerSecondOf(uint8_t code)
{
    return code >= kFirstFrameRateCode && code <= kLastFrameRateCode ? kFrameRates[code - 1].nominalFramesPerSecond
                                                                     : 0;
}

const char* FrameRateName()
{
    return FrameRateNameOf(ReadTimeSetting(&ATimeSettings::FrameRateCode));
}

uint32_t NominalFramesPerSecond()
{
    return NominalFramesPerSecondOf(ReadTimeSetting(&ATimeSettings::FrameRateCode));
}
