#pragma once
// The battle's score: gold, the hero's lives, the wave counter and how the battle ended. Only
// its operations change them, and each tells the display what the player must see: the bar's
// counters, the hero, and (once) the ending.

class C_Battle_State {
  public:
    static constexpr int Full_Lives = 10;

    // What the player sees of the state; the battle draws it.
    class Display {
      public:
        virtual ~Display() = default;
        virtual void Gold_Shown(int gold) = 0;
        virtual void Lives_Shown(int lives) = 0;
        virtual void Wave_Shown(int wave) = 0;
        // The victory and the defeat sequences; each comes at most once a battle.
        virtual void Battle_Won() = 0;
        virtual void Battle_Lost() = 0;
    };

    explicit C_Battle_State(Display& display) : View(display) {}

    // A new battle: its starting gold and number of waves, full lives, no wave yet. Shows nothing
    // (the bar is not built yet): Show() does once it is.
    void Start(int gold, int allWaves);
    void Show() const;

    int Gold() const { return Gold_; }
    int Hero_Life() const { return Lives; }
    int The_BoCi() const { return Wave; }
    int All_BoCi() const { return All_Waves; }
    bool Is_Over() const { return Over; }
    bool Is_Defeated() const { return Defeated; }
    bool Can_Afford(int price) const { return price <= Gold_; }
    bool Last_Wave() const { return Wave >= All_Waves; }

    // Gold from a kill or a prop.
    void Earn(int gold);
    // False, and nothing spent, when the gold is short.
    bool Spend(int price);
    // A sold turret's gold.
    void Refund(int gold);
    // An escape; the last life loses the battle. Nothing once none is left.
    void Lose_Life();
    // The repair card: full lives again.
    void Restore_Lives();
    // The next wave is announced: the counter moves on. The bar shows it when it arrives.
    void Next_Wave();
    void Wave_Arrives() const;
    // The ending: the first of them counts, later ones do nothing.
    void Win();
    void Lose();

  private:
    void Change_Gold(int gold);
    // Gold is never negative, lives stay within 0..Full_Lives, a defeat is an ending.
    void Check_Rules() const;

    Display& View;
    int Gold_ = 0;
    int Lives = Full_Lives;
    int Wave = 0;
    int All_Waves = 0;
    bool Over = false;
    bool Defeated = false;
};
