#pragma once
// The battle's game clock: the battle layer and everything under it run on it, save the windows
// and bars that must move while the battle stands still (they keep pine::Clock::plain()). Paused
// it stops; under speed-up it runs at twice the pace. Nothing else in the battle knows either:
// the logic step, actions, delays, animations and particles all take their time from here.

#include <memory>

#include "pine/Clock.h"

class C_Battle_Clock {
  public:
    static constexpr double Speed_Up_Scale = 2.0;

    void Pause() { Set(true, Speed_Up); }
    void Resume() { Set(false, Speed_Up); }
    void Set_Speed_Up(bool on) { Set(Paused, on); }
    bool Is_Paused() const { return Paused; }
    bool Is_Speed_Up() const { return Speed_Up; }
    // Game seconds a step of the plain pace holds now: 0 paused, 2 under speed-up.
    float Pace() const { return static_cast<float>(Game->scale()); }
    // Back to running at the plain pace (a new battle).
    void Reset() { Set(false, false); }

    // For Node::setClock on the battle layer.
    std::shared_ptr<const pine::Clock> Shared() const { return Game; }

  private:
    void Set(bool paused, bool speedUp) {
        Paused = paused;
        Speed_Up = speedUp;
        Game->setScale(paused ? 0.0 : speedUp ? Speed_Up_Scale : 1.0);
    }

    std::shared_ptr<pine::Clock> Game = std::make_shared<pine::Clock>(1.0);
    bool Paused = false;
    bool Speed_Up = false;
};
