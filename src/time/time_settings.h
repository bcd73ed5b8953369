#pragma once
// What the time layer reads of the project: the time settings and the tempo
// map, which belong to the engine's state model. The state model implements
// ATimeSettings and installs itself with SetTimeSettings; the time layer reads
// through TimeSettings() and never writes a setting (the tempo map's
// searchHint apart, which its searches keep up to date).
//
// Locking: the time layer calls every getter with the settings' lock held
// (ATimeSettingsGuard), so a getter may simply return its field; one that takes
// the lock again, as the state model's own getters do, works as well, the lock
// being re-entrant. Values read under one hold belong together (a display
// mode and the conversions it picks, a frame rate and a sample rate). The
// tempo map may be touched only while the lock is held, because the engine
// replaces the whole map under it and the searches write its hint. The time
// layer calls nothing else while holding the lock.

#include "tempo_map.h"

#include <cstdint>

class ATimeSettings {
public:
    virtual ~ATimeSettings() = default;

    // The state model's lock (re-entrant).
    virtual void LockTimeSettings() = 0;
    virtual void UnlockTimeSettings() = 0;

    // Project sample rate in Hz as the recorder reports it.
    virtual uint32_t SampleRate() = 0;
    // SampleRateIndexOf(SampleRate()), 0 to 10, or 11 when the rate is unknown.
    virtual uint8_t SampleRateIndex() = 0;
    // Frame-rate code of the project, 1 to 9 (others have no frame rate).
    virtual uint8_t FrameRateCode() = 0;
    // Positions are shown and typed as bar.beat.clock instead of timecode.
    virtual bool BarsDisplay() = 0;
    // Shown positions include relativeOffset ("Relative") or not ("Absolute").
    virtual bool RelativeDisplay() = 0;
    // Samples subtracted from every position before it is shown.
    virtual int64_t AbsoluteOrigin() = 0;
    // Samples added before showing while RelativeDisplay() is on.
    virtual int64_t RelativeOffset() = 0;
    // Free recording space and word length, for the remaining recording time.
    virtual uint64_t FreeSpaceBytes() = 0;
    virtual uint8_t BitDepth() = 0;

    // The project's tempo map. Only while the lock is held, for the whole use.
    virtual ATempoMap& TempoMap() = 0;
};

// Holds the settings' lock for a scope.
class ATimeSettingsGuard {
public:
    explicit ATimeSettingsGuard(ATimeSettings& settings) : settings_(settings) { settings_.LockTimeSettings(); }
    ~ATimeSettingsGuard() { settings_.UnlockTimeSettings(); }
    ATimeSettingsGuard(const ATimeSettingsGuard&) = delete;
    ATimeSettingsGuard& operator=(const ATimeSettingsGuard&) = delete;

private:
    ATimeSettings& settings_;
};

// One getter's value read under the lock.
template <typename T>
T ReadTimeSetting(T (ATimeSettings::*getter)());

// Installs the process-wide settings (the state model); nullptr goes back to
// the defaults. Install before any thread converts times and uninstall only
// after they have stopped: the reference itself is not guarded by the lock.
void SetTimeSettings(ATimeSettings* settings);

// The installed settings, or, while none is, constant defaults: 44100 Hz
// (index 1), 25 fps (code 2), timecode display, Absolute, no origin or offset,
// no free space, 16 bits, an empty tempo map.
ATimeSettings& TimeSettings();

// The shown position of an absolute one, and back. Both read barsDisplay,
// relativeDisplay, absoluteOrigin and relativeOffset together under the lock.
// The arithmetic wraps at 2^64 instead of overflowing, so each is the exact
// inverse of the other for every input.
int64_t ToDisplayPosition(int64_t position);
int64_t FromDisplayPosition(int64_t shown);

template <typename T>
T ReadTimeSetting(T (ATimeSettings::*getter)())
{
    ATimeSettings& settings = TimeSettings();
    ATimeSettingsGuard guard(settings);
    return (settings.*getter)();
}
