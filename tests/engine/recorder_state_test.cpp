/*
 * Checks how records from the recorder turn into engine state, and which change bits each step
 * raises. The record tests follow one path: fill in a record by hand, apply it to the state, then
 * read the result through the getters and through the mask taken from the change table. Taking the
 * mask empties it, so a test fetches once before the step it measures, to drop what its own
 * preparation raised. The state also works on the track table it is given, where the start and end
 * of a recording leave a span on each armed track. The closing tests use a track table and a name
 * table on their own, without the state.
 */
#include "recorder_state.h"

#include "frame_rates.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class RecorderState : public ::testing::Test {
protected:
    RecorderState() { tracks.Create(ATrackTable::kTrackCount); }

    // Asks with all 64 bits set, so no change can be left pending unseen. The bits returned are
    // cleared by the call: a second fetch with nothing changed in between gives 0.
    uint64_t Fetch() { return changes.FetchChanges(~uint64_t{0}); }

    // Sets the fields these tests read and leaves the others at the record's defaults. The device
    // rate of 48000 differs from the state's default sample rate of 44100, so the two cannot be
    // mistaken for each other.
    StatusRecord Status(uint8_t state, uint32_t position, int32_t speed = 0)
    {
        StatusRecord r;
        r.transportState = state;
        r.position = position;
        r.speed = speed;
        r.deviceRate = 48000;
        return r;
    }

    ALock engineLock;
    // The order of these members matters: the change table takes the lock, and the state takes the
    // change table and the tracks, so each is built before its user and destroyed after it. The
    // fixture's constructor body runs last, which means the state is built while the track table
    // is still empty.
    AChangeTable changes{engineLock, nullptr, 4};
    ATrackTable tracks;
    ARecorderState state{changes, tracks};
};

TEST_F(RecorderState, StartsWithItsDefaults)
{
    EXPECT_EQ(state.SampleRate(), 44100u);
    EXPECT_EQ(state.SampleRateIndex(), 1);
    EXPECT_EQ(state.FrameRateCode(), 2);
    EXPECT_EQ(state.TransportState(), 'X');
    EXPECT_EQ(state.BitDepth(), 16);
    EXPECT_EQ(state.ProjectName(), "");
    EXPECT_EQ(Fetch(), 0u);
}

TEST_F(RecorderState, SettersReportAndRaiseOnlyRealChanges)
{
    Fetch();
    EXPECT_TRUE(state.SetInPoint(480));
    // The same value again is no change: the setter returns false. The single fetch below covers
    // both calls.
    EXPECT_FALSE(state.SetInPoint(480));
    EXPECT_EQ(Fetch(), ChangeMask(ChangeInPoint));
    EXPECT_TRUE(state.SetWaveResolution(64));
    EXPECT_EQ(Fetch(), 0u) << "the overview fields raise nothing";
}

TEST_F(RecorderState, ProjectNameDifferingOnlyInCaseReplacesWithoutABit)
{
    EXPECT_TRUE(state.SetProjectName("Session One"));
    Fetch();
    // False means that no change was reported, not that nothing was stored. Names are compared
    // without regard to case, yet the new spelling still replaces the old one.
    EXPECT_FALSE(state.SetProjectName("SESSION one"));
    EXPECT_EQ(state.ProjectName(), "SESSION one");
    EXPECT_EQ(Fetch(), 0u);
    EXPECT_TRUE(state.SetProjectName(std::string(70, 'n')));
    EXPECT_EQ(state.ProjectName(), std::string(64, 'n')) << "cut at 64";
}

// One row of input and expected motion. The speed is fixed point with 65536 as normal speed, so
// 32768 * 5 = 163840 gives 2.5, and its sign alone gives the direction. The varispeed counts
// thousandths away from 1: 40 gives 1.04 and -25 gives 0.975.
struct MotionCase {
    int32_t speed;
    int16_t varispeed;
    double expectedSpeed;
    int16_t direction;
    double expectedVarispeed;
};

// RecorderState is already a Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class StatusMotion : public RecorderState, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(StatusMotion, MapsSpeedDirectionAndVarispeed)
{
    StatusRecord r = Status('P', 1000, GetParam().speed);
    r.varispeed = GetParam().varispeed;
    state.ApplyStatus(r);
    EXPECT_DOUBLE_EQ(state.Speed(), GetParam().expectedSpeed);
    EXPECT_EQ(state.Direction(), GetParam().direction);
    EXPECT_DOUBLE_EQ(state.Varispeed(), GetParam().expectedVarispeed);
    EXPECT_EQ(state.Position(), 1000u);
    EXPECT_EQ(state.DeviceRate(), 48000u);
}

// The row with speed 0 still has a varispeed of -25, which shows that the varispeed is taken over
// while nothing moves.
INSTANTIATE_TEST_SUITE_P(Model, StatusMotion,
                         ::testing::Values(MotionCase{-65536, 0, -1.0, -1, 1.0}, MotionCase{0, -25, 0.0, 0, 0.975},
                                           MotionCase{65536, 40, 1.0, 1, 1.04},
                                           MotionCase{32768 * 5, 0, 2.5, 1, 1.0}));

TEST_F(RecorderState, RecordingStartAndEndMarkTheArmedTracks)
{
    ATrackStateRecord masks;
    masks.armed = 0b101;  // tracks 1 and 3
    state.ApplyTrackState(masks);
    state.ApplyStatus(Status('X', 100));
    Fetch();

    // Going from 'X' to 'R' opens the spans at the position in this same record, 2000, and not at
    // the 100 known before it. Start and end are equal until more is known.
    state.ApplyStatus(Status('R', 2000, 65536));
    EXPECT_TRUE(state.Recording());
    const uint64_t raised = Fetch();
    EXPECT_NE(raised & ChangeMask(ChangeRecording), 0u);
    EXPECT_NE(raised & ChangeMask(ChangeTransportState), 0u);
    // Track() counts from 0 as the mask's bits do: bit 2 is Track(2), the track numbered 3 in the
    // mask's comment. Bit 1 is clear, so Track(1) must stay without a span.
    ARecordingSpan span = tracks.Track(2)->RecordingSpan();
    EXPECT_TRUE(span.recording);
    EXPECT_EQ(span.start, 2000u);
    EXPECT_EQ(span.end, 2000u);
    EXPECT_FALSE(tracks.Track(1)->RecordingSpan().recording);

    // Leaving 'R' closes the span at the position of the record that reports it. The start must
    // survive, as the finished span is 2000 to 9000.
    state.ApplyStatus(Status('X', 9000));
    span = tracks.Track(0)->RecordingSpan();
    EXPECT_FALSE(span.recording);
    EXPECT_EQ(span.start, 2000u);
    EXPECT_EQ(span.end, 9000u);
    EXPECT_NE(Fetch() & ChangeMask(ChangeRecording), 0u);
}

TEST_F(RecorderState, ArmingWhileRecordingStartsThatTrackOnly)
{
    // Recording runs here with no track armed, so no span is open yet. A track state record brings
    // no position of its own: the span opened below takes the 5000 of this last status.
    state.ApplyStatus(Status('R', 5000, 65536));
    Fetch();
    ATrackStateRecord masks;
    masks.armed = 1u << 2;  // track 3
    state.ApplyTrackState(masks);
    EXPECT_EQ(Fetch(), ChangeMask(ChangeRecording) | ChangeMask(ChangeTrackMasks));
    const ARecordingSpan span = tracks.Track(2)->RecordingSpan();
    EXPECT_TRUE(span.recording);
    EXPECT_EQ(span.start, 5000u);
    EXPECT_EQ(span.end, 5000u);

    state.ApplyStatus(Status('R', 7000, 65536));
    // An empty record disarms all tracks while the recording goes on. That closes the span of
    // track 3 at the last reported position, 7000.
    state.ApplyTrackState(ATrackStateRecord{});
    EXPECT_FALSE(tracks.Track(2)->RecordingSpan().recording);
    EXPECT_EQ(tracks.Track(2)->RecordingSpan().end, 7000u);
}

TEST_F(RecorderState, ArmingWhileStoppedChangesOnlyTheMask)
{
    Fetch();
    ATrackStateRecord masks;
    masks.armed = 1u << 2;
    state.ApplyTrackState(masks);
    // An exact comparison: with the transport stopped, arming must not raise the recording bit as
    // well.
    EXPECT_EQ(Fetch(), ChangeMask(ChangeTrackMasks));
    EXPECT_EQ(state.ArmedTracks(), 1u << 2);
    EXPECT_FALSE(tracks.Track(2)->RecordingSpan().recording);
}

TEST_F(RecorderState, TrackStateWithAResultIsIgnored)
{
    ATrackStateRecord masks;
    masks.armed = 7;
    masks.selected = 7;
    // A result other than 0 marks a reply whose masks must not be used, even though they are
    // filled in here.
    masks.result = 1;
    state.ApplyTrackState(masks);
    EXPECT_EQ(state.ArmedTracks(), 0u);
    EXPECT_EQ(state.SelectedTracks(), 0u);
}

// A baseline whose rate, bit depth, frame rate code and name all differ from the state's defaults,
// so that applying it is visible in each of them. Tests copy it and alter one field, which makes
// any bit raised afterwards the work of that field.
ASettingsRecord Settings48k()
{
    ASettingsRecord r;
    r.bitDepthCode = 3;
    r.options = kOptionCycle | kOptionBarsDisplay;
    r.frameRateCode = 5;
    r.sampleRate = 48000;
    r.inPoint = 100;
    r.outPoint = 200;
    r.originMagnitude = 5;
    r.originNegative = 1;
    r.offsetMagnitude = 0;
    r.offsetNegative = 1;
    // Four letters without a terminator: the name ends correctly because the rest of the field
    // starts out as zeros.
    std::memcpy(r.projectName, "Demo", 4);
    return r;
}

TEST_F(RecorderState, SettingsAreAppliedWithTheirSignedOrigin)
{
    state.ApplySettings(Settings48k());
    EXPECT_EQ(state.SampleRate(), 48000u);
    EXPECT_NE(state.SampleRateIndex(), 1);
    // The tempo map holds its own copy of the rate, which has to follow the state's.
    EXPECT_EQ(state.TempoMap().sampleRate, 48000u);
    EXPECT_TRUE(state.CycleOn());
    EXPECT_TRUE(state.BarsDisplay());
    EXPECT_FALSE(state.PrerollOn());
    EXPECT_EQ(state.AbsoluteOrigin(), -5);
    EXPECT_EQ(state.RelativeOffset(), 0) << "magnitude 0 with the negative flag is 0";
    EXPECT_EQ(state.FrameRateCode(), 5);
    EXPECT_EQ(state.BitDepth(), 24);
    EXPECT_EQ(state.ProjectName(), "Demo");
}

TEST_F(RecorderState, AnUnknownBitDepthCodeLeavesTheDepth)
{
    state.ApplySettings(Settings48k());
    ASettingsRecord r = Settings48k();
    r.bitDepthCode = 1;
    Fetch();
    // All other fields equal those already applied, so the refused depth code is the one
    // difference, and no bit at all may be raised.
    state.ApplySettings(r);
    EXPECT_EQ(state.BitDepth(), 24);
    EXPECT_EQ(Fetch(), 0u);
}

TEST_F(RecorderState, AFailedSettingsReadKeepsTheLastUsableSampleRate)
{
    state.ApplySettings(Settings48k());
    const uint8_t index = state.SampleRateIndex();
    Fetch();
    // The zeros are judged field by field. Rate 0 is refused and the old rate and index stay,
    // while depth code 0 is a known one and sets 16 bits, and the empty name replaces "Demo".
    state.ApplySettings(ASettingsRecord{});  // what a failed exchange reads as
    EXPECT_EQ(state.SampleRate(), 48000u);
    EXPECT_EQ(state.SampleRateIndex(), index);
    const uint64_t raised = Fetch();
    EXPECT_EQ(raised & ChangeMask(ChangeSampleRate), 0u);
    EXPECT_EQ(state.BitDepth(), 16) << "the rest of the zeros is applied";
    EXPECT_EQ(state.ProjectName(), "");
}

// A rate the recorder does not run, above its highest as below its lowest,
// is unknown and leaves the last usable rate in force: nothing sized by the
// rate (the ruler, the spans, the remaining time) ever sees it.
TEST_F(RecorderState, OnlyRatesTheRecorderRunsReplaceTheSampleRate)
{
    // Both limits are inclusive: 31968 and 96096 are taken, one below and one above are not.
    // Taking 50000 shows that a range is tested and not a list of the usual rates.
    const struct {
        uint32_t rate;
        bool taken;
    } cases[] = {{0, false},          {31967, false},        {31968, true},       {50000, true},
                 {96000, true},       {96096, true},         {96097, false},      {384000, false},
                 {10000000, false},   {100000000, false},    {0x7FFFFFFF, false}, {0xFFFFFFFF, false}};
    for (const auto& c : cases) {
        // Applied anew for each case, since a rate taken in the round before would otherwise be
        // the one that a refused rate leaves in force.
        state.ApplySettings(Settings48k());
        const uint8_t index = state.SampleRateIndex();
        Fetch();
        ASettingsRecord r = Settings48k();
        r.sampleRate = c.rate;
        state.ApplySettings(r);
        const uint32_t expected = c.taken ? c.rate : 48000;
        EXPECT_EQ(state.SampleRate(), expected) << c.rate;
        EXPECT_EQ(state.TempoMap().sampleRate, expected) << c.rate;
        EXPECT_EQ(state.SampleRateIndex(), c.taken ? SampleRateIndexOf(c.rate) : index) << c.rate;
        // No rate in the table is 48000, so each one taken is a real change and must raise the
        // bit.
        EXPECT_EQ((Fetch() & ChangeMask(ChangeSampleRate)) != 0, c.taken) << c.rate;
    }
}

// Any code outside 1 to 9 is the one unknown code: no name, no timecode, and
// no change reported between two unknown codes.
TEST_F(RecorderState, AFrameRateCodeOutsideTheTableIsKeptAsUnknown)
{
    state.ApplySettings(Settings48k());
    Fetch();
    bool first = true;
    for (uint8_t code : {uint8_t{10}, uint8_t{0}, uint8_t{255}}) {
        ASettingsRecord r = Settings48k();
        r.frameRateCode = code;
        state.ApplySettings(r);
        EXPECT_EQ(state.FrameRateCode(), kUnknownFrameRateCode) << int(code);
        EXPECT_STREQ(FrameRateNameOf(state.FrameRateCode()), "") << int(code);
        EXPECT_EQ(NominalFramesPerSecondOf(state.FrameRateCode()), 0u) << int(code);
        // Codes 10, 0 and 255 are all stored as the same value. The first one moves the state away
        // from code 5 and raises the bit; the next two change nothing.
        EXPECT_EQ((Fetch() & ChangeMask(ChangeFrameRate)) != 0, first) << "raised only leaving code 5; " << int(code);
        first = false;
    }
    state.ApplySettings(Settings48k());
    EXPECT_EQ(state.FrameRateCode(), 5);
    EXPECT_NE(Fetch() & ChangeMask(ChangeFrameRate), 0u);
}

TEST_F(RecorderState, AFullProjectNameWithoutTerminatorIsCut)
{
    ASettingsRecord r = Settings48k();
    // With the whole field filled there is no zero to stop at, so the length must be bounded by
    // the field and not by a search for the end.
    std::memset(r.projectName, 'p', sizeof r.projectName);
    state.ApplySettings(r);
    EXPECT_EQ(state.ProjectName(), std::string(64, 'p'));
}

TEST_F(RecorderState, DiskSpaceRaisesOnceForEitherValue)
{
    Fetch();
    // Size and free space both change, yet they share one bit. Sending the same pair again raises
    // nothing.
    state.ApplyDiskSpace(ADiskSpaceRecord{1000, 400});
    EXPECT_EQ(Fetch(), ChangeMask(ChangeDiskSpace));
    EXPECT_EQ(state.DiskSizeBytes(), 1000u);
    EXPECT_EQ(state.FreeSpaceBytes(), 400u);
    state.ApplyDiskSpace(ADiskSpaceRecord{1000, 400});
    EXPECT_EQ(Fetch(), 0u);
}

TEST_F(RecorderState, ReplacingTheTempoMapAlwaysRaisesItsBit)
{
    Fetch();
    ATempoMap map;
    state.ReplaceTempoMap(map);
    EXPECT_EQ(Fetch(), ChangeMask(ChangeTempoMap));
}

}  // namespace

namespace {

TEST(Tracks, AreNumberedAndNamedAfterTheirNumber)
{
    ATrackTable table;
    // A refused Create leaves the table empty, so the real one can still follow. After that a
    // second Create is refused, even with the same count.
    EXPECT_FALSE(table.Create(0));
    ASSERT_TRUE(table.Create(24));
    EXPECT_FALSE(table.Create(24)) << "tracks exist";
    EXPECT_EQ(table.Count(), 24u);
    EXPECT_EQ(table.Track(3)->Name(), "TRACK  3");
    EXPECT_EQ(table.Track(23)->Name(), "TRACK 23");
    EXPECT_EQ(table.Track(24), nullptr);
    table.Track(5)->SetName("Kick");
    // Setting the number would give a default name such as "TRACK  5", padded to two places. It
    // must not overwrite a name that was set.
    table.Track(5)->SetNumber(5);
    EXPECT_EQ(table.Track(5)->Name(), "Kick") << "a name is kept";
}

TEST(NameTable, ShowsASlotOnlyOnceItsNameArrived)
{
    ANameTable names;
    uint16_t mapping[24] = {};
    // The mapping leads from a track to a name slot: track 0 shows slot 7. Slots end at 255, so
    // both the mapping to 300 and the name for 256 must be harmless, and a track past the
    // mapping's 24 entries reads as an empty name.
    mapping[0] = 7;
    mapping[1] = 300;  // past the slots
    names.SetMapping(mapping);
    EXPECT_EQ(names.NameOfTrack(0), "");
    names.SetName(7, "Bass");
    names.SetName(256, "ignored");
    EXPECT_EQ(names.NameOfTrack(0), "Bass");
    EXPECT_EQ(names.NameOfTrack(1), "");
    EXPECT_EQ(names.NameOfTrack(24), "");
    EXPECT_EQ(names.NameOfSlot(7), "Bass");
}

}  // namespace
