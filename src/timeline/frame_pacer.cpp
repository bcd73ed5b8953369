/*
 * Paces frames on a microsecond grid: the first call is due at once, later ones when the stored
 * next time is reached.
 */
#include "frame_pacer.h"

namespace {

constexpr int32_t kFallbackHz = 60;
constexpr int32_t kLowestHz = 24;

}  // namespace

AFramePacer::AFramePacer(int32_t refreshHz)
    : frameUs_(1000000 / (refreshHz >= kLowestHz ? refreshHz : kFallbackHz))
{
}

bool AFramePacer::Due(int64_t nowUs)
{
    if (started_ && nowUs < nextUs_)
        return false;
    nextUs_ = started_ ? nextUs_ + frameUs_ : nowUs + frameUs_;
    if (nextUs_ <= nowUs)
        nextUs_ = nowUs + frameUs_;
    started_ = true;
    return true;
}
