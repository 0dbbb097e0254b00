#pragma once
// Runs actions side by side, all stepped with the same time, in the order given. Ends when the
// longest has ended and hands back that one's leftover time.

#include <memory>
#include <vector>

#include "pine/CompositeAction.h"

namespace pine {

class Spawn : public CompositeAction {
  public:
    // Null entries are skipped. An empty spawn ends on its first step.
    explicit Spawn(std::vector<std::unique_ptr<Action>> actions);

    void start(Node& target) override;
    double step(Node& target, double dt) override;
    double duration() const override;

  private:
    std::vector<std::unique_ptr<Action>> actions_;
    std::vector<bool> done_;
};

}  // namespace pine
