#pragma once
// An action of fixed length. Elapsed time is kept in double and the action ends on the step
// where it reaches its duration (within kTimeEpsilon, so that 30 steps of 1/60 s end a 0.5 s
// action on step 30), applying its end state exactly and handing back the time it overran.

#include "pine/Action.h"

namespace pine {

class IntervalAction : public Action {
  public:
    // A negative duration counts as 0: the action ends on its first step, handing back all of dt.
    explicit IntervalAction(double duration);

    void start(Node& target) final;
    double step(Node& target, double dt) final;
    double duration() const final { return duration_; }
    double elapsed() const { return elapsed_; }

  protected:
    // Reads the state the action starts from; called by every start.
    virtual void onStart(Node& target);
    // Applies progress t in [0, 1). The final step calls it with exactly 1, and then the end state
    // must be set exactly (not start + delta * t, which float rounding may miss).
    virtual void update(Node& target, double t);

    // a + (b - a) * t, worked out in double.
    static float lerp(float a, float b, double t);

  private:
    double duration_;
    double elapsed_ = 0.0;
};

// Waits; does nothing else.
class Delay : public IntervalAction {
  public:
    using IntervalAction::IntervalAction;
};

}  // namespace pine
