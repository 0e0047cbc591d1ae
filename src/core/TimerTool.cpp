/*
 * Stamps a start time and counts whole seconds since it.
 */
#include "core/TimerTool.h"

TimerTool::State TimerTool::live_;

void TimerTool::SetLastDateTime() { LastDateTime = Now(); }

int TimerTool::GetSpawn() {
    // One clock reading serves both uses, so a first call returns exactly 0.
    const DateTime now = Now();
    if (!LastDateTime) LastDateTime = now;
    return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(now - *LastDateTime).count());
}
