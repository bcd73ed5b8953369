#include "time_settings.h"

#include <atomic>

namespace {

// What a new state model holds, for conversions made before one is installed.
// Nothing writes it: the lock is not needed, and an empty tempo map is never
// searched, so its hint stays as it is.
class ADefaultTimeSettings final : public ATimeSettings {
public:
    void LockTimeSettings() override {}
    void UnlockTimeSettings() override {}
    uint32_t SampleRate() override { return 44100; }
    uint8_t SampleRateIndex() override { return 1; }
    uint8_t FrameRateCode() override { return 2; }
    bool BarsDisplay() override { return false; }
    bool RelativeDisplay() override { return false; }
    int64_t AbsoluteOrigin() override { return 0; }
    int64_t RelativeOffset() override { return 0; }
    uint64_t FreeSpaceBytes() override { return 0; }
    uint8_t BitDepth() override { return 16; }
    ATempoMap& TempoMap() override { return map_; }

private:
    ATempoMap map_;
};

ADefaultTimeSettings defaultSettings;
std::atomic<ATimeSettings*> installedSettings{nullptr};

}  // namespace

void SetTimeSettings(ATimeSettings* settings)
{
    installedSettings.store(settings, std::memory_order_release);
}

ATimeSettings& TimeSettings()
{
    ATimeSettings* settings = installedSettings.load(std::memory_order_acquire);
    return settings != nullptr ? *settings : defaultSettings;
}

int64_t ToDisplayPosition(int64_t position)
{
    ATimeSettings& settings = TimeSettings();
    ATimeSettingsGuard guard(settings);
    // Bar.beat.clock positions count from the tempo map's first beat instead.
    if (settings.BarsDisplay())
        return position;
    uint64_t shown = static_cast<uint64_t>(position) - static_cast<uint64_t>(settings.AbsoluteOrigin());
    if (settings.RelativeDisplay())
        shown += static_cast<uint64_t>(settings.RelativeOffset());
    return static_cast<int64_t>(shown);
}

int64_t FromDisplayPosition(int64_t shown)
{
    ATimeSettings& settings = TimeSettings();
    ATimeSettingsGuard guard(settings);
    if (settings.BarsDisplay())
        return shown;
    uint64_t position = static_cast<uint64_t>(shown) + static_cast<uint64_t>(settings.AbsoluteOrigin());
    if (settings.RelativeDisplay())
        position -= static_cast<uint64_t>(settings.RelativeOffset());
    return static_cast<int64_t>(position);
}
