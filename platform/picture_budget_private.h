// The budget of the build under way, as the picture loader draws on it.
// Every decoder's result, in this process or out of it, passes through
// ChargePicture before it is shown.
#pragma once
#include <chrono>
#include <string>

namespace vcl::budget {

using Clock = std::chrono::steady_clock;

bool InBuild();
// When the build's time is up (far off outside a build).
Clock::time_point Deadline();
// The bytes of pixels the build may still make.
long long BytesLeft();
void ChargeTime(Clock::duration spent);
// Counts a decoded picture (`key` names its bytes: the same picture loaded
// again is not counted again); false, counting nothing, when it does not fit.
bool ChargePicture(const std::string& key, long long bytes);
// The rest of the build is refused: true the first time, when that is to be
// told.
bool Refuse();
bool Refused();

}  // namespace vcl::budget
