// The recorder's side of the overview points: a request is prepared at
// once from the track's synthetic audio and handed over a little later,
// answers strictly in the order they were asked for. Flag 0x400 tells the
// PC that answers are waiting.

#include "sim_command.h"

namespace sim {

namespace {
// More prepared answers than this and the recorder takes no more requests.
constexpr size_t kMaxPrepared = 32;
constexpr uint32_t kPoints = 256;

void RequestWaveform(AState& s, AExchange& x)
{
    const uint8_t track = x.in.U8();
    const uint32_t position = x.in.U32();
    const uint32_t step = x.in.U32();
    const uint32_t count = x.in.U32();
    x.Field("track", track);
    x.Field("position", position);
    x.Field("step", step);
    x.Field("count", count);
    AProjectBehaviour& behaviour = s.data.behaviour;
    if (behaviour.refuseWaves > 0 || track >= kTrackCount || step == 0 || count != kPoints ||
        s.data.waves.size() >= kMaxPrepared) {
        if (behaviour.refuseWaves > 0)
            --behaviour.refuseWaves;
        x.out.U8(0);
        return;
    }
    AWaveAnswerData answer;
    answer.readyAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(behaviour.waveDelayMs);
    if (behaviour.shortWaves > 0) {
        --behaviour.shortWaves;
        answer.validPoints = behaviour.shortPoints;
    }
    OverviewPoints(s, track, position, step, answer.validPoints < kPoints ? answer.validPoints : kPoints,
                   answer.points);
    s.data.waves.push_back(answer);
    s.updateFlags |= kFlagWaveAnswers;
    x.out.U8(1);
}

void GetWaveformAnswer(AState& s, AExchange& x)
{
    std::deque<AWaveAnswerData>& waves = s.data.waves;
    if (waves.empty() || waves.front().readyAt > std::chrono::steady_clock::now()) {
        x.out.Zeros(4 + 2 * kPoints);
        x.out.U8(0);
        if (!waves.empty())
            s.updateFlags |= kFlagWaveAnswers;
        return;
    }
    const AWaveAnswerData& answer = waves.front();
    x.out.U32(answer.validPoints);
    for (uint8_t byte : answer.points)
        x.out.U8(byte);
    x.out.U8(1);
    x.Field("points", answer.validPoints);
    waves.pop_front();
    if (!waves.empty())
        s.updateFlags |= kFlagWaveAnswers;
}

const ACommand kCommands[] = {
    {0x54, "RequestWaveform", 13, RequestWaveform},
    {0x55, "GetWaveformAnswer", 0, GetWaveformAnswer},
};
} // namespace

const AFamily kWaveformFamily = {"waveform", kCommands, sizeof kCommands / sizeof kCommands[0]};

} // namespace sim
