/*
 * Turns the distance between two counter readings into seconds; a frequency of zero makes Elapsed
 * return 0.
 */
#include "stopwatch.h"

AStopwatch::AStopwatch()
    : frequency_(PlatformCounterFrequency()), start_(PlatformCounterNow()),
      secondsPerTick_(frequency_ != 0 ? 1.0 / static_cast<double>(frequency_) : 0.0)
{
}

double AStopwatch::Elapsed() const
{
    return static_cast<double>(PlatformCounterNow() - start_) * secondsPerTick_;
}
