#pragma once
// Level select: the levels of a chapter, of the challenge or of the boss mode as a strip of
// pictures with their locks, stars and requirements; a tap on the centred level starts it
// (through the loadout, except for the game's very first level).

#include <array>
#include <map>
#include <memory>
#include <string>

#include "pine/Layer.h"
#include "pine/Scene.h"
#include "pine/Sprite.h"

class C_GuanQia_Chose : public pine::Layer {
  public:
    static constexpr int Max_Levels = 30;
    static constexpr int Boss_AnimateTag = 10;

    static std::unique_ptr<pine::Scene> scene();
    // The live screen; null when it is not running.
    static C_GuanQia_Chose* GetThis();

    C_GuanQia_Chose();

    void Menu_Back();
    void ChoseEnd();
    void onBackKey() override { Menu_Back(); }
    void onEnter() override;

    bool onTouchBegan(const pine::Touch& touch) override;
    void onTouchMoved(const pine::Touch& touch) override;
    void onTouchEnded(const pine::Touch& touch) override;

    // Whether boss level k + 1 may open.
    static bool BOSS_OpenNum_Count(int k);
    // Pops the first decimal digit of `text` into `digit`; false once the text is empty.
    static bool JieXi_1(std::string& text, int& digit);
    // Whether level n of the mode and chapter being shown may start now.
    static bool Level_May_Start(int n);

    // For the driver and tests.
    int Level_Shown() const { return GuanQia_Num; }
    int Level_Count() const { return Levels; }
    bool Is_Touch_True() const { return Touch_True; }
    bool Is_Boss() const { return Boss_True; }
    pine::Vec2 Strip_Position() const;
    pine::Sprite* Level_Sprite(int n) const;
    // Digits shown on the life and time plates, as text ("" when no plate).
    std::string Boss_Life_Shown() const;
    std::string Boss_Time_Shown() const;
    // Levels that cannot be played (a broken or incomplete level file), with the reason.
    const std::map<int, std::string>& Unavailable_Levels() const { return Unavailable; }

  private:
    void MyInit();
    void MyInit_Boss();
    // The root, the page strip and the backdrop both variants stand on; returns the root.
    pine::Node* Base_Init();
    void MoveInit();
    void MoveInit_Boss();
    void BTN_Init();
    void BTN_Init_Boss();
    void YC_XZ_Show(int level);
    void Boss_LifeBar_Show(int life);
    void Boss_TimeBar_Show(int seconds);
    void NodeMove_Begin(int p);
    void NodeMove(int n);
    void MyTime(float dt);
    void Boss_Animate_Run(int n);
    void Boss_Animate_Stop(int n);
    pine::Vec2 Strip_At(int n) const;
    pine::Vec2 WinSizeToMySize(pine::Vec2 p) const;
    void Add_Root(const char* plateFrame, pine::Vec2 at, pine::Handle<pine::Sprite>& slot);

    pine::Handle<pine::Node> Root_Node;
    pine::Handle<pine::Sprite> BackGround;
    pine::Handle<pine::Node> GuanQia_Node;
    std::array<pine::Handle<pine::Sprite>, Max_Levels> GuanQia_Sprite;
    pine::Handle<pine::Sprite> Boss_LifeBar;
    pine::Handle<pine::Sprite> Boss_TimeBar;
    std::string Boss_Life_Text;
    std::string Boss_Time_Text;
    std::map<int, std::string> Unavailable;
    bool Boss_True = false;
    int Levels = 15;
    int GuanQia_Num = 1;
    bool Touch_True = true;
    bool Touch_Taken = false;  // the current touch began while touches were accepted
    float Move_Len = 0.0f;
    pine::Vec2 Touch_Point;
};
