#pragma once
// Runs actions one after another. The time an action leaves over on its last step goes to the
// next one in the same step, so the whole lasts exactly the sum of the parts.

#include <cstddef>
#include <memory>
#include <vector>

#include "pine/CompositeAction.h"

namespace pine {

class Sequence : public CompositeAction {
  public:
    // Null entries are skipped. An empty sequence ends on its first step.
    explicit Sequence(std::vector<std::unique_ptr<Action>> actions);

    void start(Node& target) override;
    double step(Node& target, double dt) override;
    double duration() const override;

  private:
    std::vector<std::unique_ptr<Action>> actions_;
    std::size_t current_ = 0;
};

}  // namespace pine
