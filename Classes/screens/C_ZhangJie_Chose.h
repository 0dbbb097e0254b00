#pragma once
// Chapter select: the three adventure chapters and the challenge as a strip of four pages,
// browsed with two arrows or a swipe; a tap on the centred, unlocked page enters it.

#include <array>
#include <memory>

#include "common/ImageButton.h"
#include "pine/Layer.h"
#include "pine/Scene.h"
#include "pine/Sprite.h"

class C_ZhangJie_Chose : public pine::Layer {
  public:
    static constexpr int Page_Count = 4;

    static std::unique_ptr<pine::Scene> scene();
    // The live screen; null when it is not running.
    static C_ZhangJie_Chose* GetThis();

    C_ZhangJie_Chose();

    void Menu_Left();
    void Menu_Right();
    void Menu_Back();
    void ChoseEnd();
    void onBackKey() override { Menu_Back(); }
    void onEnter() override;

    bool onTouchBegan(const pine::Touch& touch) override;
    void onTouchMoved(const pine::Touch& touch) override;
    void onTouchEnded(const pine::Touch& touch) override;

    // For the driver and tests.
    int Page_Shown() const { return ZhangJie_Num; }
    bool Is_Touch_True() const { return Touch_True; }
    pine::Vec2 Strip_Position() const;
    pine::Vec2 Dot_Position() const;
    const ImageButton& Left_Button() const { return Left_Menu; }
    const ImageButton& Right_Button() const { return Right_Menu; }
    bool Page_Locked(int page) const;
    // Lock pictures on the page (0 or 1).
    int Page_Lock_Count(int page) const;
    float Page_Scale(int page) const;

  private:
    void MyInit();
    void BTN_Init();
    void ZhangJie_TU();
    void Page_Change(int delta);
    void MyTime(float dt);
    void Strip_Back();
    static pine::Vec2 Strip_At(int page);
    pine::Vec2 WinSizeToMySize(pine::Vec2 p) const;

    pine::Handle<pine::Node> Root_Node;
    pine::Handle<pine::Node> ZhangJie_Node;
    std::array<pine::Handle<pine::Sprite>, Page_Count> ZhangJie_Sprite;
    pine::Handle<pine::Sprite> XuanZhong_Sprite;
    ImageButton Left_Menu;
    ImageButton Right_Menu;
    int ZhangJie_Num = 1;
    bool Touch_True = true;
    bool Touch_Taken = false;  // the current touch began while touches were accepted
    bool Chose_True = false;   // the current touch is a candidate tap
    float Move_Len = 0.0f;
    pine::Vec2 Touch_Point;
    pine::Vec2 Node_Point;
    pine::Vec2 Chose_Point;
};
