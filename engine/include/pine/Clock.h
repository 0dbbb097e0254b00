#pragma once
// A time scale shared by a subtree of the scene tree (Node::setClock). Every action, timer and
// per-step update under it advances by the step times the scale: 0 stops them all where they
// are (a pause), 2 runs them at double pace (a speed-up). The step itself stays one step.

#include <memory>

namespace pine {

class Clock {
  public:
    explicit Clock(double scale = 1.0) { setScale(scale); }

    double scale() const { return scale_; }
    // A negative scale is taken as 0.
    void setScale(double scale) { scale_ = scale > 0.0 ? scale : 0.0; }
    bool isStopped() const { return scale_ == 0.0; }

    // Scale 1 for ever: for a subtree that keeps the step's own pace under a scaled parent
    // (a window that runs while the game under it is paused).
    static std::shared_ptr<const Clock> plain();

  private:
    double scale_ = 1.0;
};

}  // namespace pine
