/*
 * Moves the simulated position by elapsed steady-clock time and derives disk use and meter levels
 * from it. Advance comes first, then SetMotion or Locate, so that time already run counts at the
 * old speed. ComputeMeters changes nothing and takes the position as the last Advance or Locate
 * left it.
 */
#include "transport.h"

#include <cmath>

namespace sim {

namespace {
constexpr double kFullScale = 8388607.0;
// Bytes per recorded sample of a 24-bit track.
constexpr uint64_t kBytesPerSample = 3;

int ArmedCount(uint32_t armed)
{
    int n = 0;
    // Each pass clears the lowest set bit, so 1011 in binary takes three passes.
    for (uint32_t bits = armed & 0x00FFFFFF; bits != 0; bits &= bits - 1)
        ++n;
    return n;
}
} // namespace

bool IsRecording(const AState& state)
{
    return state.transport.state == 'R';
}

void Advance(AState& state)
{
    ATransport& t = state.transport;
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - t.advancedAt).count();
    // Updated even when standing still, or a pause would count as motion once the transport starts
    // again.
    t.advancedAt = now;
    if (t.speed == 0 || state.behaviour.frozenClock)
        return;

    // The fraction is carried over: 1 ms at 44100 gives 44.1 samples, moves 44 and keeps 0.1.
    // Without it, frequent calls would lose time.
    t.pendingSamples += seconds * t.deviceRate * (double(t.speed) / kNormalSpeed);
    const double whole = std::trunc(t.pendingSamples);
    t.pendingSamples -= whole;
    const double moved = double(t.position) + whole;
    const uint32_t before = t.position;
    // Clamped before the cast, since converting a double outside the range of uint32_t is
    // undefined.
    t.position = moved <= 0 ? 0 : moved >= 4294967295.0 ? 0xFFFFFFFFu : uint32_t(moved);
    if (t.position == 0 && t.speed < 0)
        SetMotion(state, 'X', 0);  // rewound to the start

    if (IsRecording(state) && t.position > before) {
        // One second at 48000 with two tracks armed uses 48000 * 3 * 2 = 288000 bytes.
        const uint64_t used = uint64_t(t.position - before) * kBytesPerSample * ArmedCount(state.project.armed);
        state.project.freeSpace = used >= state.project.freeSpace ? 0 : state.project.freeSpace - used;
        if (used > 0)
            state.updateFlags |= kFlagDiskSpace;
    }
    // Tested again because the rewind above may have set the speed to 0.
    if (t.speed != 0)
        state.updateFlags |= kFlagMeters;
}

void SetMotion(AState& state, char letter, int32_t speed)
{
    // Called while the state still holds the old letter and speed.
    NoteMotion(state, letter);
    state.transport.state = letter;
    state.transport.speed = speed;
    state.transport.pendingSamples = 0;
}

void Locate(AState& state, uint32_t position)
{
    state.transport.position = position;
    state.transport.pendingSamples = 0;
}

void ComputeMeters(const AState& state, uint32_t levels[60], uint32_t peaks[60])
{
    const ATransport& t = state.transport;
    const double seconds = double(t.position) / (t.deviceRate != 0 ? t.deviceRate : 48000);
    for (int i = 0; i < 60; ++i) {
        if (state.behaviour.fixedMeterLevel != 0) {
            levels[i] = state.behaviour.fixedMeterLevel;
            peaks[i] = state.behaviour.fixedMeterPeak;
            continue;
        }
        if (t.speed == 0) {
            levels[i] = 0;
            peaks[i] = 0;
            continue;
        }
        // Each meter follows its own slow envelope over a tone, so levels
        // move like programme material and differ from meter to meter.
        const double envelope = 0.55 + 0.45 * std::sin(seconds * (0.7 + 0.13 * i) + i);
        // Meters 12 to 35 follow tracks 1 to 24: meter 14 tests bit 2, track 3, and is silent when
        // that track is inactive.
        const double gain = i >= 12 && i < 36 && ((state.project.active >> (i - 12)) & 1) == 0 ? 0.0 : 1.0;
        const double level = kFullScale * 0.8 * envelope * gain;
        levels[i] = uint32_t(level);
        peaks[i] = uint32_t(std::fmin(kFullScale, level * 1.12));
    }
}

} // namespace sim
