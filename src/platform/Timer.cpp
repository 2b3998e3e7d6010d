/*
 * Keeps a due time on the runtime's clock, registered there from start() until stop(), the last
 * firing or destruction.
 */
#include "platform/Timer.h"

#include "platform/Runtime.h"

namespace rt {

Timer::Timer(double delayMs, int repeat) : delay(delayMs), repeatCount(repeat) {}

Timer::~Timer() {
    if (running_ && Runtime::exists()) Runtime::get().removeTimer(this);
}

void Timer::start() {
    if (running_) return;
    if (repeatCount > 0 && count_ >= repeatCount) return;
    running_ = true;
    due_ = Runtime::get().getTimer() + static_cast<int64_t>(delay < 1 ? 1 : delay);
    Runtime::get().addTimer(this);
}

void Timer::stop() {
    if (!running_) return;
    running_ = false;
    if (Runtime::exists()) Runtime::get().removeTimer(this);
}

void Timer::reset() {
    stop();
    count_ = 0;
}

bool Timer::fireIfDue(int64_t nowMs) {
    if (!running_ || nowMs < due_) return false;
    ++count_;
    bool last = repeatCount > 0 && count_ >= repeatCount;
    // Stopped before the callbacks, so onComplete can reset() and start() it again. Otherwise the
    // next time builds on due_, not nowMs: due 100, delay 50, fired at 130 gives 150.
    if (last)
        stop();
    else
        due_ += static_cast<int64_t>(delay < 1 ? 1 : delay);
    if (onTimer) onTimer();
    if (last && onComplete) onComplete();
    return true;
}

}  // namespace rt
