// The control lines that change the project's answers: track names not
// available yet, refused, short and discarded overview answers, the answer
// delay, the regions of a track, the memories, and a fresh report of
// everything.

#include "control_words.h"
#include "sim_control.h"
#include "transport.h"

#include "project_data.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace sim {

namespace {
// A decimal number of at most `max`.
bool Decimal(const std::string& text, uint32_t max, uint32_t& value)
{
    // Digits only, so the signs and spaces that strtoul would take are refused. Nine digits at
    // most keep the value within 999999999, which fits 32 bits.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long v = std::strtoul(text.c_str(), nullptr, 10);
    if (v > max)
        return false;
    value = uint32_t(v);
    return true;
}

// The words from `first` on, single spaces between them.
std::string Joined(const std::vector<std::string>& w, size_t first)
{
    std::string text = w[first];
    for (size_t i = first + 1; i < w.size(); ++i)
        text += " " + w[i];
    return text;
}

constexpr size_t kTrackNameLength = 16;
constexpr size_t kMemoryNameLength = 31;
constexpr uint32_t kMaxLargeRegions = 1000000;
constexpr uint32_t kMaxLargeSeconds = 86400;

// `count` regions dealt out to the 24 tracks in turn, each track's end to
// end over `samples` with a gap of a tenth of a region after each.
std::vector<ARegionData> LargeProjectRegions(uint32_t count, uint32_t samples, uint32_t& nextId)
{
    std::vector<ARegionData> regions;
    regions.reserve(count);
    for (uint32_t t = 0; t < kTrackCount; ++t) {
        // The remainder goes to the lowest tracks: 50 regions give tracks 0 and 1 three each and
        // the other 22 two each.
        const uint32_t onTrack = count / kTrackCount + (t < count % kTrackCount ? 1 : 0);
        if (onTrack == 0)
            continue;
        const uint32_t slot = samples / onTrack;
        for (uint32_t k = 0; k < onTrack; ++k) {
            ARegionData r;
            r.track = uint8_t(t);
            r.start = k * slot;
            // A slot of 16000 samples gives 14400 of region and 1600 of gap. Below 10 samples slot
            // / 10 is 0 and no gap is left; a slot of 0 still gives a length of 1.
            r.length = slot - slot / 10 > 0 ? slot - slot / 10 : 1;
            // The source offset follows the start, so the regions show different stretches of
            // audio in the overview rather than the same opening.
            r.offset = k * slot;
            // nextId is the project's own counter, so ids go on from those already given out.
            r.id = nextId++;
            regions.push_back(r);
        }
    }
    return regions;
}
constexpr uint32_t kMaxDenseRegions = 65536;  // a track's, for the dense project
} // namespace

// Finds the branch whose word, word count and numbers all fit; a line that fits none, even with a
// known word, gets the usage text at the end. Branches reach the state inside recorder.Change,
// mostly with functions that refer to locals here, so these must have run by the time Change
// returns. Where a branch raises an update flag, the next valid status poll hands it to the PC and
// clears it.
std::string ProjectControl(ARecorder& recorder, const std::vector<std::string>& w)
{
    const std::string what = w.size() > 1 ? w[1] : std::string();
    uint32_t n = 0, points = 200;
    // The setting is stored the other way round: off makes namesUnavailable true.
    if (what == "names" && w.size() == 3 && (w[2] == "on" || w[2] == "off")) {
        const bool unavailable = w[2] == "off";
        recorder.Change([&](AState& s) { s.data.behaviour.namesUnavailable = unavailable; });
        return "ok";
    }
    if (what == "refuse" && w.size() == 3 && Decimal(w[2], 1000000, n)) {
        recorder.Change([&](AState& s) { s.data.behaviour.refuseWaves = n; });
        return "ok";
    }
    // Without the fourth word points keeps its preset 200; 0 is accepted as a count.
    if (what == "short" && (w.size() == 3 || w.size() == 4) && Decimal(w[2], 1000000, n) &&
        (w.size() == 3 || Decimal(w[3], 256, points))) {
        recorder.Change([&](AState& s) {
            s.data.behaviour.shortWaves = n;
            s.data.behaviour.shortPoints = points;
        });
        return "ok";
    }
    if (what == "delay" && w.size() == 3 && Decimal(w[2], 60000, n)) {
        recorder.Change([&](AState& s) { s.data.behaviour.waveDelayMs = n; });
        return "ok";
    }
    if (what == "name" && w.size() >= 3) {
        const std::string name = Joined(w, 2);
        // The limit is one less than the kProjectNameSize field in which GetSettings sends the
        // name.
        if (name.size() >= kProjectNameSize)
            return "error project name takes at most " + std::to_string(kProjectNameSize - 1) + " characters";
        recorder.Change([&](AState& s) {
            s.project.name = name;
            s.updateFlags |= kFlagSettings;
        });
        return "ok";
    }
    // Tracks count from 1 in the control line and from 0 in the state; the n >= 1 test also keeps
    // n - 1 from wrapping.
    if (what == "trackname" && w.size() >= 4 && Decimal(w[2], kTrackCount, n) && n >= 1) {
        // Stored as the recorder keeps its names, filled up with spaces.
        const std::string name = Joined(w, 3);
        if (name.size() > kTrackNameLength)
            return "error project trackname takes at most " + std::to_string(kTrackNameLength) + " characters";
        recorder.Change([&](AState& s) {
            s.data.trackNames[n - 1] = name + std::string(kTrackNameLength - name.size(), ' ');
            s.updateFlags |= kFlagTrackNames;
        });
        return "ok";
    }
    uint32_t position = 0;
    if (what == "memory" && w.size() >= 4 && Decimal(w[2], 99, n) && Decimal(w[3], UINT32_MAX, position)) {
        // A memory stored (or, at 0 with no name, cleared) on the
        // recorder's own panel.
        const std::string name = w.size() > 4 ? Joined(w, 4) : std::string();
        if (name.size() > kMemoryNameLength)
            return "error project memory takes a name of at most " + std::to_string(kMemoryNameLength) + " characters";
        recorder.Change([&](AState& s) {
            // Position 0 with a name is still stored, as is any other position without one.
            if (position == 0 && name.empty())
                s.data.memories.erase(n);
            else
                s.data.memories[n] = {position, name};
            s.updateFlags |= kFlagLocatePoints;
        });
        return "ok";
    }
    if (what == "disk" && w.size() == 4) {
        uint64_t size = 0, free = 0;
        std::string error;
        // Both numbers are read before the state is touched, so a bad free size changes nothing;
        // the reason from Number is returned instead of the usage text.
        if (!Number(w, 2, UINT64_MAX, "size", size, error) || !Number(w, 3, UINT64_MAX, "free", free, error))
            return error;
        recorder.Change([&](AState& s) {
            s.project.diskSize = size;
            s.project.freeSpace = free;
            s.updateFlags |= kFlagDiskSpace;
        });
        return "ok";
    }
    if (what == "framerate" && w.size() == 3 && Decimal(w[2], 9, n) && n >= 1) {
        recorder.Change([&](AState& s) {
            s.project.frameRateCode = uint8_t(n);
            s.updateFlags |= kFlagSettings;
        });
        return "ok";
    }
    if (what == "regions" && w.size() == 3 && Decimal(w[2], kTrackCount, n) && n >= 1) {
        std::string answer = "ok";
        recorder.Change([&](AState& s) {
            std::vector<std::pair<uint32_t, uint32_t>> spans;
            for (const ARegionData& r : s.data.regions)
                if (r.track == n - 1)
                    spans.emplace_back(r.start, r.length);
            // Edits can leave the regions out of time order; sorting by start, then length, gives
            // an answer such as ok 0+500 48000+100.
            std::sort(spans.begin(), spans.end());
            for (const auto& [start, length] : spans) {
                char span[32];
                // Takes at most 23 bytes with the terminating zero: two numbers of up to 10
                // digits, a space and a plus.
                std::snprintf(span, sizeof span, " %u+%u", unsigned(start), unsigned(length));
                answer += span;
            }
        });
        return answer;
    }
    if (what == "memories" && w.size() == 2) {
        std::string answer = "ok";
        recorder.Change([&](AState& s) {
            for (const auto& [number, memory] : s.data.memories) {
                char head[32];
                // Only the numbers go through the fixed buffer, 25 bytes at most; the name is
                // appended by itself, giving for example ok 1:48000:"Intro".
                std::snprintf(head, sizeof head, " %u:%u:\"", unsigned(number), unsigned(memory.first));
                answer += head;
                answer += memory.second;
                answer += '"';
            }
        });
        return answer;
    }
    if (what == "discard" && w.size() == 2) {
        recorder.Change([](AState& s) { s.data.waves.clear(); });
        return "ok";
    }
    if (what == "large" && w.size() == 4 && Decimal(w[2], kMaxLargeRegions, n) && n >= 1 &&
        Decimal(w[3], kMaxLargeSeconds, points) && points >= 1) {
        const uint32_t regions = n, seconds = points;
        std::string answer = "ok";
        recorder.Change([&](AState& s) {
            // Counted in 64 bits: a full day at 48000 Hz is 4147200000 samples and fits, while at
            // 96000 Hz it is 8294400000 and is refused with the project unchanged.
            if (uint64_t(s.project.sampleRate) * seconds > UINT32_MAX) {
                answer = "error project large: the tracks would end past the last sample position";
                return;
            }
            s.data.regions = LargeProjectRegions(regions, s.project.sampleRate * seconds, s.data.nextRegionId);
            AnnounceProject(s);
        });
        return answer;
    }
    uint32_t length = 0, pitch = 0;
    // A pitch of at least the length keeps a track's regions from overlapping, and pitch * n
    // within 32 bits bounds the last end: dense 3 100 400 puts regions at 0, 400 and 800, the last
    // ending at 900, below 1200.
    if (what == "dense" && w.size() == 5 && Decimal(w[2], kMaxDenseRegions, n) && n >= 1 &&
        Decimal(w[3], UINT32_MAX, length) && length >= 1 && Decimal(w[4], UINT32_MAX, pitch) && pitch >= length &&
        uint64_t{pitch} * n <= UINT32_MAX) {
        recorder.Change([&](AState& s) {
            // Every track anew: N regions of LENGTH samples every PITCH
            // samples from 0, in place of what was there.
            s.data.regions.clear();
            for (uint32_t t = 0; t < kTrackCount; ++t)
                for (uint32_t k = 0; k < n; ++k)
                    s.data.regions.push_back(ARegionData{uint8_t(t), k * pitch, length, 0, s.data.nextRegionId++});
            AnnounceProject(s);
        });
        return "ok";
    }
    if (what == "changes" && w.size() == 2) {
        size_t pending = 0;
        // Counts the region reports still queued; AnnounceProject leaves one more than there are
        // regions, as it queues a report of kind 4 ahead of theirs.
        recorder.Change([&](AState& s) { pending = s.data.changes.size(); });
        return "ok " + std::to_string(pending);
    }
    if (what == "announce" && w.size() == 2) {
        recorder.Change([](AState& s) { AnnounceProject(s); });
        return "ok";
    }
    return "error project takes names on|off, refuse N, short N [POINTS 0..256], delay MS, discard, name TEXT, "
           "trackname TRACK TEXT, framerate 1..9, disk SIZE FREE, regions TRACK, memories, memory 0..99 POSITION [NAME], "
           "large REGIONS SECONDS, "
           "dense N LENGTH PITCH, changes or announce";
}

} // namespace sim
