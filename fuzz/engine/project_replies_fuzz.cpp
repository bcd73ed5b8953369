// The engine's project reads fed with arbitrary replies: region change
// batches, locate points, track names, and overview answers stored into
// the caches and read back. Every reply is as long as the command expects
// (a shorter one would only close the link), its bytes taken from the
// input; one input byte per exchange also decides whether the reply
// answers at all (another request's opcode, no reply bit) or the link is
// lost, and sessions end and begin again between the rounds, so the paths
// of a reply that does not answer and of answers still held after a loss
// are reached. Whatever comes, no overview request goes out while the
// outstanding ones are set aside, and the ring never holds more than six.

#include "engine.h"
#include "project_commands.h"
#include "wave_cache.h"
#include "device_link.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

class AFuzzLink : public ADeviceLink {
public:
    AFuzzLink(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    ~AFuzzLink() override { Close(); }

    bool OpenDevice() override
    {
        open_ = true;
        return true;
    }
    void CloseDevice() override { open_ = false; }
    bool IsOpen() override { return open_; }
    bool Exchange(const uint8_t* request, uint32_t, uint8_t* reply, uint32_t replyLength) override
    {
        std::memset(reply, 0, replyLength);
        uint16_t opcode = 0;
        std::memcpy(&opcode, request + 2, 2);
        if (opcode == kOpRequestWaveform)
            ++overviewRequests;
        if (!open_ || replyLength < 16)
            return false;
        // Mostly a sound reply; now and then one to another request, one
        // without the reply bit, or the link lost.
        const uint8_t how = Next();
        if (how == 0xFF) {
            open_ = false;
            return false;
        }
        uint16_t answered = opcode | 0x8000;
        if (how == 0xFE)
            answered = static_cast<uint16_t>((opcode + 1) | 0x8000);
        else if (how == 0xFD)
            answered = opcode;
        reply[0] = 0xA5;
        const uint16_t length = uint16_t(replyLength);
        std::memcpy(reply + 2, &answered, 2);
        std::memcpy(reply + 4, &length, 2);
        for (uint32_t i = 16; i < replyLength; ++i)
            reply[i] = Next();
        return true;
    }

    uint32_t overviewRequests = 0;

private:
    uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }

    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
    bool open_ = true;
};

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AFuzzLink link(data, size);
    {
        AEngine engine(link, 4);
        AOverviewState& overviews = engine.Overviews();
        overviews.giveUpMs = 0;
        // A coarse resolution keeps every cache small whatever the lengths.
        const uint32_t resolution = 1u << 20;
        std::vector<WavePoint> points(300);
        for (int session = 0; session < 2; ++session) {
            if (!link.IsOpen())
                link.Open();
            for (int i = 0; i < 3; ++i)
                engine.ReadRegionChanges();
            engine.ReadLocatePoints();
            engine.ReadTrackNames();

            for (int round = 0; round < 3; ++round) {
                const bool mayAsk = overviews.MayAsk();
                const uint32_t asked = link.overviewRequests;
                engine.Tracks().RequestWave(0, resolution, &link);
                Check(mayAsk || link.overviewRequests == asked);
                Check(overviews.Outstanding() <= kMaxWaveRequests);
                for (int k = 0; k < 8; ++k) {
                    overviews.FetchAnswer(&link);
                    overviews.AbandonStale(0);
                }
                Check(overviews.Outstanding() <= kMaxWaveRequests);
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
            Check(overviews.Progress() <= 1000);
            Check(overviews.blocksReceived.load() <= overviews.blocksWanted.load());
            overviews.Complete();
            // The session ends as a stop ends it: what is outstanding is set
            // aside for the next one.
            engine.Tracks().RemoveAllRegions();
            overviews.EndSession();
            link.Close();
        }
        engine.Stop();
    }
    return 0;
}
