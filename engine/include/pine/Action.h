#pragma once
// A timed change to a node, stepped on game time. Actions hand the time they did not use on to
// the next action of a sequence, so a sequence of 0.5 s and 0.3 s ends at exactly 0.8 s.

#include <memory>

namespace pine {

class Node;

// Rounding slack when summed steps are compared with a length, in seconds. Lengths often come
// as floats (0.2f is 0.2000000030), so it must be wider than float rounding; a microsecond is
// far below one step.
inline constexpr double kTimeEpsilon = 1e-6;

class Action {
  public:
    virtual ~Action() = default;

    // Called once before the first step, and again each time a repeat restarts it.
    virtual void start(Node& target) = 0;
    // Advances by dt seconds. Returns the part of dt left over once the action has ended
    // (>= 0), or a negative value while it still runs.
    virtual double step(Node& target, double dt) = 0;
    // Total length in seconds (infinite for repeat-forever).
    virtual double duration() const = 0;

    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

    // Engine bookkeeping: a stopped action is dropped at the next safe point.
    bool isStopped() const { return stopped_; }
    void markStopped() { stopped_ = true; }

  private:
    int tag_ = -1;
    bool stopped_ = false;
};

}  // namespace pine
