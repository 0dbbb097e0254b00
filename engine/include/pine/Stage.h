#pragma once
// Runs the scene tree on a fixed game clock and routes input to it.
//
// One step (Stage::step) is 1/60 s of game time, in this order:
//   1. finished asynchronous picture loads are delivered;
//   2. actions of every node, in the order the nodes first started one;
//   3. per-step updates, in the order they were scheduled;
//   4. timers;
//   5. removed nodes are destroyed, and a requested scene change takes effect.
// Phases 2 to 4 advance each node by the step times its clock's scale (Node::setClock); a node
// on a stopped clock is passed over. Drawing is separate (Stage::render) and never changes the
// tree.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "pine/Geometry.h"
#include "pine/InputEvent.h"
#include "pine/Key.h"
#include "pine/NodeHandle.h"
#include "pine/Scene.h"
#include "pine/Touch.h"

namespace pine {

class Renderer;

inline constexpr double kStepSeconds = 1.0 / 60.0;
inline constexpr float kStepSecondsF = 1.0f / 60.0f;

class Stage {
  public:
    static Stage& shared();

    // The window size the game sees, in window units (fixed for the run).
    Size windowSize() const { return windowSize_; }
    void setWindowSize(Size s) { windowSize_ = s; }

    // Shows the first scene at once.
    void runWithScene(std::unique_ptr<Scene> scene);
    // Swaps scenes at the end of the current step; the old scene exits and is released then.
    void replaceScene(std::unique_ptr<Scene> scene);
    Scene* runningScene() const { return running_.get(); }
    // The running scene's layer of type T (a screen or one of its overlays: the scene's direct
    // children); null when that scene has none. Screens find themselves this way instead of
    // keeping a global of their own.
    template <class T>
    T* runningLayer() const {
        if (!running_) return nullptr;
        for (const auto& child : running_->children())
            if (T* layer = dynamic_cast<T*>(child.get())) return layer;
        return nullptr;
    }
    // Asks the application to end after the current step.
    void end() { endRequested_ = true; }
    bool isEndRequested() const { return endRequested_; }

    // The frame loop is stopped while the application is in the background (minimised).
    void setLoopPaused(bool paused);
    bool isLoopPaused() const { return loopPaused_; }

    void step();
    // Draws the running scene; `over` draws on top of it before the frame ends (the frame counter).
    void render(Renderer& renderer, Color4 clear = {0, 0, 0, 255},
                const std::function<void(Renderer&)>& over = nullptr);
    std::uint64_t stepCount() const { return steps_; }
    double gameTime() const { return static_cast<double>(steps_) * kStepSeconds; }

    // Input in window units (y up).
    void touchBegan(Vec2 location);
    void touchMoved(Vec2 location);
    void touchEnded(Vec2 location);
    void backKey();
    // The mouse moved with no button down: the item a tap would press there is highlighted.
    // pointerLeft: the pointer left the window.
    void pointerMoved(Vec2 location);
    void pointerLeft();
    // Escape is the Back key; any other key goes to the key-enabled layers (see Layer).
    // Returns true when a layer used it.
    bool keyPressed(Key key);
    // Tells every running layer of the running scene, back to front.
    void focusChanged(bool focused);

    // Told of every input at its entry above, before it acts, with stepCount() the step it comes
    // before (the recorder). A hover that lights no other item is not told: it does nothing.
    using InputObserver = std::function<void(const InputEvent&)>;
    void setInputObserver(InputObserver observer) { inputObserver_ = std::move(observer); }
    // Called at the end of every step.
    void setStepObserver(std::function<void()> observer) { stepObserver_ = std::move(observer); }

    // Ends the running scene and frees everything (tests and shutdown).
    void reset();

  private:
    Stage() = default;
    void applySceneChange();
    void tell(const InputEvent& e) const {
        if (inputObserver_) inputObserver_(e);
    }

    Size windowSize_{1200.0f, 720.0f};
    std::unique_ptr<Scene> running_;
    std::unique_ptr<Scene> pending_;
    bool endRequested_ = false;
    bool loopPaused_ = false;
    std::uint64_t steps_ = 0;

    // The current touch and who took it.
    bool touchDown_ = false;
    Touch touch_;
    NodeHandle touchOwner_;
    bool ownerIsMenu_ = false;
    NodeHandle hovered_;

    InputObserver inputObserver_;
    std::function<void()> stepObserver_;
};

}  // namespace pine
