#include "status_texts.h"

#include <cstdio>

std::string SampleRateText(uint32_t rateHz)
{
    const char* format = rateHz % 1000 == 0 ? "%.0f kHz" : rateHz % 100 == 0 ? "%.1f kHz" : "%.3f kHz";
    char text[32];
    std::snprintf(text, sizeof text, format, rateHz * 0.001);
    return text;
}

std::string FormatText(uint32_t bitDepth, const char* frameRateName)
{
    char text[64];
    // A frame rate the recorder named with a code outside the table has no
    // name: it is said to be unknown rather than left blank after the comma.
    const bool named = frameRateName != nullptr && frameRateName[0] != '\0';
    std::snprintf(text, sizeof text, "%d Bit, %s", static_cast<int>(bitDepth), named ? frameRateName : "Unknown");
    return text;
}

const char* RelativeText(bool relativeDisplay, bool barsDisplay)
{
    if (barsDisplay)
        return "";
    return relativeDisplay ? "Relative" : "Absolute";
}

AAutoRecordLed AutoRecordLed(bool recording, bool armed, bool blinkPhase)
{
    if (recording)
        return AAutoRecordLed::RedOn;
    if (!armed)
        return AAutoRecordLed::GreenOff;
    return blinkPhase ? AAutoRecordLed::RedOn : AAutoRecordLed::GreenOn;
}

bool KeyboardForwarding(bool scrollLockOn, bool altDown)
{
    return scrollLockOn && !altDown;
}
