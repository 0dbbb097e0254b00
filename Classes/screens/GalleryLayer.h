#pragma once
// The help pages: How-to, Monsters (one a kind: name, life, speed, gold; a silhouette until met)
// and Turrets (one a kind: each level's figures from the turret table), browsed with tabs and
// two arrows. One lives
// hidden over the main menu and one over the battle; ALL_TheScene tells it which host it has.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/DigitNumber.h"
#include "common/ImageButton.h"
#include "pine/Layer.h"
#include "pine/Sprite.h"

class GalleryLayer : public pine::Layer {
  public:
    enum Section { Section_Work, Section_Monster, Section_Battery, Section_Count };
    static constexpr int kPages[Section_Count] = {3, 21, 18};

    GalleryLayer();
    static std::unique_ptr<GalleryLayer> create();

    void Menu_Work();
    void Menu_Monster();
    void Menu_Battery();
    void Menu_Left();
    void Menu_Right();
    void Menu_Back();

    // The battle's Back: it shows its menu panel again and drops its backdrop.
    std::function<void()> On_Battle_Back;

    int JieShuo() const { return JieShuo_Type; }
    int YeShu(Section s) const { return YeShu_Num[s]; }
    pine::Node* Root() const { return Root_Node.get(); }
    pine::Node* Page_Node(Section s) const { return Section_Node[s].get(); }
    pine::Node* Total_Node(Section s) const { return Section_NumNode[s].get(); }
    pine::Sprite* Tile() const { return Tile_Sprite.get(); }
    // The units digit of the page counter; a tens digit hangs below it.
    pine::Sprite* Page_Digit() const { return YeShu_Digit.head(); }
    const ImageButton& Left_Button() const { return Left_Menu; }
    const ImageButton& Right_Button() const { return Right_Menu; }
    // The window rectangle the layer draws into.
    pine::Rect Clip_Rect() const;
    // What a figures page shows, in drawing order (a turret: each level's column top to bottom;
    // a monster: life, speed, gold, or "not met yet"); empty until its tab was opened.
    const std::vector<std::string>& Figures_Shown(Section s, int page) { return Shown[s][page]; }

    void onExit() override;

  private:
    void MyInit();
    void BTN_Init();
    void Work_JieShuo_TU();
    void Monster_JieShuo_TU();
    void Battery_JieShuo_TU();
    // One picture per page: prefix_k.png, or prefix.png for a one-page section.
    void Section_Pages(Section s, const std::string& prefix);
    void Section_Show(Section s);
    void Figures_Build(Section s);
    void Turret_Page(pine::Node& page, int kind);
    void Monster_Page(pine::Node& page, int id, bool met, int goldMin, int goldMax);
    void Work_Move(bool next);
    void Monster_Move(bool next);
    void Battery_Move(bool next);
    void Page_Slide(Section s);
    void YeShu_JiSuan();
    void Num_Show(int n);
    void Num_Show_2(int digit, bool tens, pine::Vec2 position);
    void LorR_vis();

    float Scale_W = 1.0f, Scale_H = 1.0f;
    pine::Vec2 Offset;  // the battle's letterbox margin, window units
    pine::Handle<pine::Node> Root_Node;
    pine::Handle<pine::Node> Help_Panel;
    pine::Handle<pine::Node> Section_Node[Section_Count];     // Work_Node, Monster_Node, Battery_Node
    pine::Handle<pine::Node> Section_NumNode[Section_Count];  // their page totals
    pine::Handle<pine::Sprite> Tile_Sprite;
    int JieShuo_Type = Section_Work;
    bool Figures_Built[Section_Count] = {};
    std::map<int, std::vector<std::string>> Shown[Section_Count];
    int YeShu_Num[Section_Count] = {1, 1, 1};  // Work_YeShu, Monster_YeShu, Battery_YeShu
    DigitNumber YeShu_Digit;
    ImageButton Left_Menu, Right_Menu;
};
