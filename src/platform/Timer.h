#pragma once
#include <cstdint>
#include <functional>

namespace rt {

/// A one-shot or repeating timer on the runtime's clock. Its callbacks run between
/// ticks. Destroying a timer stops it.
class Timer {
  public:
    /// delayMs between firings; repeatCount 0 repeats for ever.
    Timer(double delayMs, int repeatCount = 0);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void start();
    void stop();
    void reset();  ///< stops and sets currentCount to 0
    bool running() const { return running_; }
    int currentCount() const { return count_; }
    double delay = 1000;
    int repeatCount = 0;
    std::function<void()> onTimer;
    std::function<void()> onComplete;  ///< after the last firing when repeatCount > 0

    /// Runtime-side: fire if due at clock time nowMs. Returns true when it fired.
    bool fireIfDue(int64_t nowMs);
    int64_t dueAt() const { return due_; }

  private:
    bool running_ = false;
    int count_ = 0;
    int64_t due_ = 0;
};

}  // namespace rt
