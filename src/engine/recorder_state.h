#pragma once
// The engine's picture of the recorder: transport, position, project
// settings, track masks, disk space, tempo map and track names. Every field
// is read and written under the model's own lock; every write that changes
// a field raises that field's change bit, so readers redraw only what
// changed. The model also implements what the time layer reads.
//
// Lock order of the whole program (a thread may skip levels, never go back):
//   state model -> a track -> the overview lock -> a region -> the engine lock.
// The link's lock is taken inside each command. Change bits are raised while
// the model's lock may be held: the engine lock (the change table's) is the
// innermost.

#include "change_table.h"
#include "lock.h"
#include "name_table.h"
#include "stopwatch.h"
#include "track.h"
#include "device_link.h"
#include "frame_rates.h"
#include "poll_commands.h"
#include "tempo_map.h"
#include "time_settings.h"

#include <cstdint>
#include <string>

class ARecorderState : public ATimeSettings {
public:
    static constexpr uint32_t kProjectNameLength = 64;

    ARecorderState(AChangeTable& changes, ATrackTable& tracks);
    ARecorderState(const ARecorderState&) = delete;
    ARecorderState& operator=(const ARecorderState&) = delete;

    ALock& Lock() { return lock_; }
    const AStopwatch& Stopwatch() const { return stopwatch_; }

    // What the time layer reads.
    void LockTimeSettings() override { lock_.Lock(); }
    void UnlockTimeSettings() override { lock_.Unlock(); }
    uint32_t SampleRate() override { return Get(sampleRate_); }
    uint8_t SampleRateIndex() override { return Get(sampleRateIndex_); }
    uint8_t FrameRateCode() override { return Get(frameRateCode_); }
    bool BarsDisplay() override { return Get(barsDisplay_); }
    bool RelativeDisplay() override { return Get(relativeDisplay_); }
    int64_t AbsoluteOrigin() override { return Get(absoluteOrigin_); }
    int64_t RelativeOffset() override { return Get(relativeOffset_); }
    uint64_t FreeSpaceBytes() override { return Get(freeSpaceBytes_); }
    uint8_t BitDepth() override { return Get(bitDepth_); }
    // Only while the lock is held, for the whole use.
    ATempoMap& TempoMap() override { return tempoMap_; }

    uint32_t DeviceRate() { return Get(deviceRate_); }
    double Varispeed() { return Get(varispeed_); }
    double Speed() { return Get(speed_); }
    int16_t Direction() { return Get(direction_); }
    bool AutoRecordArmed() { return Get(autoRecordArmed_); }
    bool PrerollOn() { return Get(prerollOn_); }
    bool CycleOn() { return Get(cycleOn_); }
    bool ExtTimecode() { return Get(extTimecode_); }
    bool ExtWordClock() { return Get(extWordClock_); }
    uint8_t TransportState() { return Get(transportState_); }
    uint32_t ActiveTracks() { return Get(activeTracks_); }
    uint32_t ArmedTracks() { return Get(armedTracks_); }
    uint32_t SelectedTracks() { return Get(selectedTracks_); }
    bool Recording() { return Get(recording_); }
    uint32_t Position() { return Get(position_); }
    double PositionTime() { return Get(positionTime_); }
    uint32_t InPoint() { return Get(inPoint_); }
    uint32_t OutPoint() { return Get(outPoint_); }
    uint64_t DiskSizeBytes() { return Get(diskSizeBytes_); }
    uint32_t WaveResolution() { return Get(waveResolution_); }
    int64_t WaveHalfSpan() { return Get(waveHalfSpan_); }
    uint32_t WaveProgress() { return Get(waveProgress_); }
    std::string ProjectName() { return Get(projectName_); }
    bool IsTrackSelected(uint32_t track) { return track < 32 && (SelectedTracks() >> track & 1) != 0; }
    bool IsTrackActive(uint32_t track) { return track < 32 && (ActiveTracks() >> track & 1) != 0; }
    // A copy of the names, under the lock.
    std::string NameOfTrack(uint32_t track);
    ANameTable& Names() { return names_; }  // only while the lock is held

    // Setters store the value and report whether it differed; a change
    // raises the field's bit.
    bool SetBarsDisplay(bool v) { return Set(barsDisplay_, v, ChangeBarsDisplay); }
    // A rate the recorder does not run is unknown: one below every table
    // entry (a failed settings read gives 0) has no timecode arithmetic, and
    // one above the highest would size every view's picture by a rate
    // nothing plays at. The previous rate stays in force for either, so the
    // time layer always has a valid entry and the views a real rate. Also
    // stamps the tempo map's rate.
    bool SetSampleRate(uint32_t rate);
    bool SetDeviceRate(uint32_t v) { return Set(deviceRate_, v, kNoChangeBit); }
    bool SetVarispeed(double v) { return Set(varispeed_, v, ChangeVarispeed); }
    // A code outside 1 to 9 is kept as kUnknownFrameRateCode: it has no name
    // and no labels, and any unknown code is the same one.
    bool SetFrameRateCode(uint8_t v) { return Set(frameRateCode_, KnownFrameRateCode(v), ChangeFrameRate); }
    bool SetSpeed(double v) { return Set(speed_, v, ChangeSpeed); }
    // Without a change bit: the window's scrolling stops extrapolating a
    // stale position this way.
    void StopSpeedQuietly() { Set(speed_, 0.0, kNoChangeBit); }
    bool SetDirection(int16_t v) { return Set(direction_, v, ChangeDirection); }
    bool SetAutoRecordArmed(bool v) { return Set(autoRecordArmed_, v, ChangeAutoRecord); }
    bool SetPrerollOn(bool v) { return Set(prerollOn_, v, ChangePreroll); }
    bool SetCycleOn(bool v) { return Set(cycleOn_, v, ChangeCycle); }
    bool SetExtTimecode(bool v) { return Set(extTimecode_, v, ChangeExtTimecode); }
    bool SetExtWordClock(bool v) { return Set(extWordClock_, v, ChangeExtWordClock); }
    bool SetTransportState(uint8_t v) { return Set(transportState_, v, ChangeTransportState); }
    bool SetBitDepth(uint8_t v) { return Set(bitDepth_, v, ChangeBitDepth); }
    bool SetActiveTracks(uint32_t v) { return Set(activeTracks_, v, ChangeTrackMasks); }
    bool SetArmedTracks(uint32_t v) { return Set(armedTracks_, v, ChangeTrackMasks); }
    bool SetSelectedTracks(uint32_t v) { return Set(selectedTracks_, v, ChangeTrackMasks); }
    bool SetAbsoluteOrigin(int64_t v) { return Set(absoluteOrigin_, v, ChangeAbsoluteOrigin); }
    bool SetRelativeOffset(int64_t v) { return Set(relativeOffset_, v, ChangeRelativeOffset); }
    bool SetRelativeDisplay(bool v) { return Set(relativeDisplay_, v, ChangeRelativeDisplay); }
    bool SetInPoint(uint32_t v) { return Set(inPoint_, v, ChangeInPoint); }
    bool SetOutPoint(uint32_t v) { return Set(outPoint_, v, ChangeOutPoint); }
    bool SetFreeSpaceBytes(uint64_t v) { return Set(freeSpaceBytes_, v, ChangeDiskSpace); }
    bool SetDiskSizeBytes(uint64_t v) { return Set(diskSizeBytes_, v, ChangeDiskSpace); }
    bool SetWaveResolution(uint32_t v) { return Set(waveResolution_, v, kNoChangeBit); }
    bool SetWaveHalfSpan(int64_t v) { return Set(waveHalfSpan_, v, kNoChangeBit); }
    bool SetWaveProgress(uint32_t v) { return Set(waveProgress_, v, ChangeWaveProgress); }
    // Stores the text (cut at 64 characters) in every case; reports a change
    // only when it differs other than in letter case.
    bool SetProjectName(const std::string& name);

    // The readers that fill the model from the recorder.
    // The 40 ms status record (its result byte already checked).
    void ApplyStatus(const StatusRecord& record);
    void ApplySettings(const ASettingsRecord& record);
    void ApplyDiskSpace(const ADiskSpaceRecord& record);
    // A record whose result is not 0 is ignored.
    void ApplyTrackState(const ATrackStateRecord& record);
    // Replaces the whole map and raises the tempo-map bit.
    void ReplaceTempoMap(const ATempoMap& map);

    // Each sends its command(s) and applies the answer. A reply that did
    // not answer is no state of the recorder's: nothing is applied, and
    // false asks for the read again.
    bool ReadSettings(ADeviceLink* link);
    bool ReadDiskSpace(ADeviceLink* link);
    bool ReadTrackState(ADeviceLink* link);
    bool ReadTempoMap(ADeviceLink* link);

private:
    static constexpr uint32_t kNoChangeBit = 64;

    template <typename T>
    T Get(const T& field)
    {
        return LockedCopy(lock_, field);
    }

    template <typename T>
    bool Set(T& field, const T& value, uint32_t bit)
    {
        ALockGuard guard(lock_);
        if (field == value)
            return false;
        field = value;
        changes_.NotifyChange(bit, true);
        return true;
    }

    // Starts or ends the recorded span of the tracks in `tracks`.
    void MarkRecording(uint32_t tracks, bool starting, uint32_t position);

    AChangeTable& changes_;
    ATrackTable& tracks_;

    ALock lock_;
    AStopwatch stopwatch_;
    ANameTable names_;
    ATempoMap tempoMap_;
    bool barsDisplay_ = false;
    uint32_t sampleRate_ = 44100;
    uint32_t deviceRate_ = 44100;
    uint8_t sampleRateIndex_ = 1;
    double varispeed_ = 0;
    uint8_t frameRateCode_ = 2;
    double speed_ = 0;
    int16_t direction_ = 0;
    bool autoRecordArmed_ = false;
    bool prerollOn_ = false;
    bool cycleOn_ = false;
    bool extTimecode_ = false;
    bool extWordClock_ = false;
    uint8_t transportState_ = 'X';
    uint8_t bitDepth_ = 16;
    uint32_t activeTracks_ = 0;
    uint32_t armedTracks_ = 0;
    uint32_t selectedTracks_ = 0;
    bool recording_ = false;
    int64_t absoluteOrigin_ = 0;
    int64_t relativeOffset_ = 0;
    bool relativeDisplay_ = false;
    uint32_t position_ = 0;
    double positionTime_ = 0;
    uint32_t inPoint_ = 0;
    uint32_t outPoint_ = 0;
    uint64_t freeSpaceBytes_ = 0;
    uint64_t diskSizeBytes_ = 0;
    uint32_t waveResolution_ = 0;
    int64_t waveHalfSpan_ = 0;
    uint32_t waveProgress_ = 0;
    std::string projectName_;
};
