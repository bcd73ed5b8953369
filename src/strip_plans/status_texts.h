#pragma once
// The texts of the status strip that are pure arithmetic on the recorder's
// values, kept apart from the window code so they can be checked alone.

#include <cstdint>
#include <string>

// 48000 -> "48 kHz", 44100 -> "44.1 kHz", 44056 -> "44.056 kHz".
std::string SampleRateText(uint32_t rateHz);
// "24 Bit, 25 fps"; "24 Bit, Unknown" for a rate with no name.
std::string FormatText(uint32_t bitDepth, const char* frameRateName);
// The Relative/Absolute switch; empty while positions show as bars.
const char* RelativeText(bool relativeDisplay, bool barsDisplay);

// The Auto Rec LED's picture.
enum class AAutoRecordLed { RedOn, GreenOn, GreenOff };
AAutoRecordLed AutoRecordLed(bool recording, bool armed, bool blinkPhase);

// The keyboard picture shows "keys go to the recorder" while Scroll Lock is
// on and Alt is not held.
bool KeyboardForwarding(bool scrollLockOn, bool altDown);

// The running average behind a traffic bar: each 100 ms step adds the bytes
// moved and halves the sum; a burst fills the bar (20480) at once.
inline constexpr uint32_t kTrafficFull = 20480;
inline constexpr uint64_t kTrafficStepMs = 100;

// When the 100 ms steps fall for a thread that looks every 40 ms: at the
// first look at or past each step's time, so that ten steps fall in every
// second on average. A thread held up for longer than a step takes one
// step and starts again from there, not the steps it missed at once.
class ATrafficSteps {
public:
    bool Due(uint64_t nowMs)
    {
        if (!started_) {
            started_ = true;
            next_ = nowMs + kTrafficStepMs;
            return false;
        }
        if (nowMs < next_)
            return false;
        next_ += kTrafficStepMs;
        if (nowMs >= next_)
            next_ = nowMs + kTrafficStepMs;
        return true;
    }

private:
    bool started_ = false;
    uint64_t next_ = 0;
};
inline uint32_t AddTraffic(uint32_t average, uint32_t bytes)
{
    const uint64_t sum = uint64_t{average} + bytes;
    return sum < 2 * kTrafficFull ? static_cast<uint32_t>(sum / 2) : kTrafficFull;
}
