// The engine's project reads fed with arbitrary replies: region change
// batches, locate points, track names, and overview answers stored into
// the caches and read back. Every reply is as long as the command expects
// (a shorter one would only close the link), its bytes taken from the input.

#include "engine.h"
#include "wave_cache.h"
#include "device_link.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

class AFuzzLink : public ADeviceLink {
public:
    AFuzzLink(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    ~AFuzzLink() override { Close(); }

    bool IsOpen() override { return true; }
    bool Exchange(const uint8_t* request, uint32_t, uint8_t* reply, uint32_t replyLength) override
    {
        std::memset(reply, 0, replyLength);
        if (replyLength < 16)
            return true;
        reply[0] = 0xA5;
        uint16_t opcode = 0;
        std::memcpy(&opcode, request + 2, 2);
        opcode |= 0x8000;
        const uint16_t length = uint16_t(replyLength);
        std::memcpy(reply + 2, &opcode, 2);
        std::memcpy(reply + 4, &length, 2);
        for (uint32_t i = 16; i < replyLength && at_ < size_; ++i)
            reply[i] = data_[at_++];
        return true;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AFuzzLink link(data, size);
    {
        AEngine engine(link, 4);
        for (int i = 0; i < 3; ++i)
            engine.ReadRegionChanges();
        engine.ReadLocatePoints();
        engine.ReadTrackNames();

        // A coarse resolution keeps every cache small whatever the lengths.
        const uint32_t resolution = 1u << 20;
        std::vector<WavePoint> points(300);
        for (int round = 0; round < 3; ++round) {
            engine.Tracks().RequestWave(0, resolution, &link);
            for (int k = 0; k < 8; ++k)
                engine.Overviews().FetchAnswer(&link);
        }
        for (uint32_t t = 0; t < engine.Tracks().Count(); ++t) {
            ATrack& track = *engine.Tracks().Track(t);
            ALockGuard guard(track.Lock());
            for (uint32_t r = 0; r < track.RegionCount(); ++r) {
                ARegion& region = *track.Region(r);
                region.ReadWave(region.Start(), uint32_t(points.size()), points.data());
                region.ReadWave(0, uint32_t(points.size()), points.data());
            }
        }
        engine.Overviews().Progress();
        engine.Overviews().Complete();
        engine.Stop();
    }
    return 0;
}
