// The one clock that drives frames, routines and animations. Time is kept in whole
// microseconds so that waits of whole milliseconds land exactly and never drift.
#pragma once

#include <cstdint>

namespace engine {

using Micros = std::int64_t;

constexpr Micros millis(std::int64_t ms) { return ms * 1000; }
constexpr Micros seconds(double s) { return static_cast<Micros>(s * 1e6 + (s >= 0 ? 0.5 : -0.5)); }

class Clock {
public:
    Micros now() const { return now_; }
    double nowMs() const { return static_cast<double>(now_) / 1000.0; }
    void advance(Micros dt) { now_ += dt; }

private:
    Micros now_ = 0;
};

}  // namespace engine
