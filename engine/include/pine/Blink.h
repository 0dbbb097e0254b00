#pragma once
// Blinks a node: `times` equal rounds over the duration, each hidden for its first half and shown
// for its second. Ends with the visibility the node had when the action started.

#include "pine/IntervalAction.h"

namespace pine {

class Blink : public IntervalAction {
  public:
    Blink(double duration, unsigned times) : IntervalAction(duration), times_(times) {}

  protected:
    void onStart(Node& target) override;
    void update(Node& target, double t) override;

  private:
    unsigned times_;
    bool wasVisible_ = true;
};

}  // namespace pine
