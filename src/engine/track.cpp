#include "engine/track.h"

#include <cstdio>

void ATrack::SetNumber(uint8_t number)
{
    ALockGuard guard(lock_);
    number_ = number;
    if (name_.empty()) {
        char name[16];
        std::snprintf(name, sizeof name, "TRACK %2u", static_cast<unsigned>(number));
        name_ = name;
    }
}

uint8_t ATrack::Number()
{
    ALockGuard guard(lock_);
    return number_;
}

std::string ATrack::Name()
{
    ALockGuard guard(lock_);
    return name_;
}

void ATrack::SetName(const std::string& name)
{
    ALockGuard guard(lock_);
    name_ = name;
}

void ATrack::StartRecording(uint32_t position)
{
    ALockGuard guard(lock_);
    span_.start = position;
    span_.end = position;
    span_.recording = true;
}

void ATrack::StopRecording(uint32_t position)
{
    ALockGuard guard(lock_);
    span_.end = position;
    span_.recording = false;
}

ARecordingSpan ATrack::RecordingSpan()
{
    ALockGuard guard(lock_);
    return span_;
}

bool ATrackTable::Create(uint32_t n)
{
    if (count_ != 0 || n == 0)
        return false;
    tracks_ = std::make_unique<ATrack[]>(n);
    count_ = n;
    for (uint32_t i = 0; i < n; ++i)
        tracks_[i].SetNumber(static_cast<uint8_t>(i));
    return true;
}

void ATrackTable::DestroyAll()
{
    tracks_.reset();
    count_ = 0;
}
