/*
 * Fills the model from the recorder's records. Each Read method fetches a record without the
 * model's lock, so a slow reply does not hold up readers, and hands it on to be stored under the
 * lock in one go. The setters take that lock again on the same thread, so it must allow re-entry.
 * Status and track state work together: the recorded spans of the tracks follow from both the
 * transport state and the armed mask.
 */
#include "recorder_state.h"

#include "tempo_commands.h"
#include "frame_rates.h"

#include <cstring>
#include <strings.h>

// Both are kept by reference and must outlive the model.
ARecorderState::ARecorderState(AChangeTable& changes, ATrackTable& tracks) : changes_(changes), tracks_(tracks) {}

std::string ARecorderState::NameOfTrack(uint32_t track)
{
    ALockGuard guard(lock_);
    // The table returns a reference; the copy is made before the guard lets go.
    return names_.NameOfTrack(track);
}

bool ARecorderState::SetSampleRate(uint32_t rate)
{
    if (!IsRecorderSampleRate(rate))
        return false;
    // Index, map rate and rate change under one lock, so that a thread holding it finds them in
    // step. False means either a refused rate or an unchanged one.
    const uint8_t index = SampleRateIndexOf(rate);
    ALockGuard guard(lock_);
    sampleRateIndex_ = index;
    tempoMap_.sampleRate = rate;
    return Set(sampleRate_, rate, ChangeSampleRate);
}

bool ARecorderState::SetProjectName(const std::string& name)
{
    const std::string cut = name.substr(0, kProjectNameLength);
    ALockGuard guard(lock_);
    // Compared with the cut text, since a longer name would otherwise count as changed each time
    // it arrives.
    const bool changed = strcasecmp(projectName_.c_str(), cut.c_str()) != 0;
    projectName_ = cut;
    changes_.NotifyChange(ChangeProjectName, changed);
    return changed;
}

// Called with the model's lock held. Bit i stands for track i, so a mask of 5 marks tracks 0 and
// 2.
void ARecorderState::MarkRecording(uint32_t trackMask, bool starting, uint32_t position)
{
    for (uint32_t i = 0; i < ATrackTable::kTrackCount; ++i) {
        ATrack* track = tracks_.Track(i);
        if (track == nullptr || (trackMask >> i & 1) == 0)
            continue;
        if (starting)
            track->StartRecording(position);
        else
            track->StopRecording(position);
    }
}

void ARecorderState::ApplyStatus(const StatusRecord& record)
{
    ALockGuard guard(lock_);
    // Stored first because MarkRecording below uses it as the edge of the span. Position and its
    // time raise no change bit.
    position_ = record.position;
    positionTime_ = stopwatch_.Elapsed();
    SetDirection(static_cast<int16_t>(record.speed > 0 ? 1 : record.speed < 0 ? -1 : 0));
    // Speed is in 65536ths, so 32768 gives 0.5; varispeed counts thousandths from 1.0, so 50 gives
    // 1.05.
    SetSpeed(record.speed / 65536.0);
    SetVarispeed(1.0 + record.varispeed * 0.001);
    SetTransportState(record.transportState);

    const bool recording = record.transportState == 'R';
    // Only the change into or out of 'R' acts; repeated records in the same state must not start
    // the spans again.
    if (recording != recording_) {
        recording_ = recording;
        MarkRecording(armedTracks_, recording, position_);
        changes_.NotifyChange(ChangeRecording, true);
    }
    SetAutoRecordArmed(record.autoRecordArmed != 0);
    SetDeviceRate(record.deviceRate);
}

void ARecorderState::ApplySettings(const ASettingsRecord& record)
{
    ALockGuard guard(lock_);
    SetSampleRate(record.sampleRate);
    SetCycleOn((record.options & kOptionCycle) != 0);
    SetPrerollOn((record.options & kOptionPreroll) != 0);
    SetBarsDisplay((record.options & kOptionBarsDisplay) != 0);
    SetExtTimecode((record.options & kOptionExtTimecode) != 0);
    SetExtWordClock((record.options & kOptionExtWordClock) != 0);
    SetRelativeDisplay((record.options & kOptionRelativeDisplay) != 0);
    SetRelativeOffset(record.Offset());
    SetAbsoluteOrigin(record.Origin());
    SetInPoint(record.inPoint);
    SetOutPoint(record.outPoint);
    SetFrameRateCode(record.frameRateCode);
    // The recorder pads the name with NULs but may fill all 65 bytes.
    SetProjectName(std::string(record.projectName, strnlen(record.projectName, kProjectNameSize)));
    // Any other code leaves the bit depth as it was.
    if (record.bitDepthCode == 0)
        SetBitDepth(16);
    else if (record.bitDepthCode == 3)
        SetBitDepth(24);
}

void ARecorderState::ApplyDiskSpace(const ADiskSpaceRecord& record)
{
    ALockGuard guard(lock_);
    SetDiskSizeBytes(record.diskSize);
    SetFreeSpaceBytes(record.freeSpace);
}

void ARecorderState::ApplyTrackState(const ATrackStateRecord& record)
{
    if (record.result != 0)
        return;
    ALockGuard guard(lock_);
    // While recording, arming a track starts its span and disarming ends it. With tracks 0 and 1
    // armed and a record naming 1 and 2, track 2 starts, track 0 stops and track 1 runs on.
    if (recording_) {
        uint32_t changedTracks = 0;
        for (uint32_t i = 0; i < ATrackTable::kTrackCount; ++i) {
            const uint32_t bit = uint32_t{1} << i;
            if ((record.armed & bit) != (armedTracks_ & bit)) {
                armedTracks_ ^= bit;
                changedTracks |= bit;
            }
        }
        // armedTracks_ already holds the new bits here, so this picks the newly armed tracks and
        // the next line the newly disarmed.
        MarkRecording(changedTracks & armedTracks_, true, position_);
        MarkRecording(changedTracks & ~armedTracks_, false, position_);
        changes_.NotifyChange(ChangeTrackMasks, changedTracks != 0);
        changes_.NotifyChange(ChangeRecording, changedTracks != 0);
    } else {
        // Spans are not touched when idle; ApplyStatus starts them from this mask once recording
        // begins.
        SetArmedTracks(record.armed);
    }
    SetSelectedTracks(record.selected);
    SetActiveTracks(record.active);
}

void ARecorderState::ReplaceTempoMap(const ATempoMap& map)
{
    ALockGuard guard(lock_);
    tempoMap_ = map;
    changes_.NotifyChange(ChangeTempoMap, true);  // always: the map was read
}

bool ARecorderState::ReadSettings(ADeviceLink* link)
{
    ASettingsRecord record;
    if (!GetSettings(record, link))
        return false;
    ApplySettings(record);
    return true;
}

bool ARecorderState::ReadDiskSpace(ADeviceLink* link)
{
    ADiskSpaceRecord record;
    if (!GetDiskSpace(record, link))
        return false;
    ApplyDiskSpace(record);
    return true;
}

bool ARecorderState::ReadTrackState(ADeviceLink* link)
{
    ATrackStateRecord record;
    if (!GetTrackState(record, link))
        return false;
    ApplyTrackState(record);
    return true;
}

bool ARecorderState::ReadTempoMap(ADeviceLink* link)
{
    // Read outside the lock into a work area, then replace the map whole;
    // a map missing a segment is not put in place.
    ATempoMap work;
    if (!GetTempoMapHeader(work, link))
        return false;
    // Cut before the loop, which would otherwise write past the segments; the stored map keeps the
    // cut count.
    if (work.count > ATempoMap::kMaxSegments)
        work.count = ATempoMap::kMaxSegments;
    for (uint16_t i = 0; i < work.count; ++i)
        if (!GetTempoMapEntry(i, work.segments[i], link))
            return false;
    ReplaceTempoMap(work);
    return true;
}
