#include "screens/GalleryLayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "common/AllGlobals.h"
#include "common/C_SaveData.h"
#include "common/DesignScale.h"
#include "common/FigureText.h"
#include "common/GameSound.h"
#include "data/C_XML_BatteryLoad.h"
#include "data/C_XML_BuffLoad.h"
#include "data/C_XML_MonsterLoad.h"
#include "data/C_XML_SceneLoad.h"
#include "data/TurretFigures.h"
#include "pine/Assets.h"
#include "pine/FrameCache.h"
#include "pine/MoveActions.h"
#include "pine/Stage.h"
#include "pine/TextureCache.h"
#include "screens/HelloWorld.h"

namespace {
constexpr pine::Vec2 kPanel{190, 57};
constexpr pine::Vec2 kPageCentre{210, 183};
constexpr float kPageWidth = 420;
constexpr float kPanelHeight = 366;
constexpr double kSlideTime = 0.2;
constexpr float kTabX[] = {120, 230, 340};
constexpr float kTileY = 280;
// The units digit is the head; the tens digit sits up-left of it, in its space.
constexpr DigitStyle kCounter{DigitStyles::kPlain, 99, 2, {192, 35}, {192, 35}, {-10, 10}, 0};

pine::Vec2 Section_Position(int page) {
    return {kPageCentre.x - kPageWidth * static_cast<float>(page - 1), kPageCentre.y};
}

// A page of figures (290 x 205): rows 16 units apart from the bottom, a column of labels and,
// on turret pages, one column of figures per level.
constexpr float kRowY[] = {108, 92, 76, 60, 44, 28, 12};  // level, damage, shots, range, chance, time, price
constexpr float kLabelX = 62;
constexpr float kLevelX[] = {160, 210, 260};
constexpr float kFigureScale = 0.62f;

std::string Decimal(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    std::string s = text;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s;
}

void Label(pine::Node& page, const char* name, pine::Vec2 at) {
    auto label = pine::Sprite::fromFile(std::string("Help_Num/Gal_") + name + ".png");
    label->setPosition(at);
    page.add(std::move(label), 1);
}

// Where each monster kind walks and what it pays, over every level file; met: in a level won.
struct Monster_Facts {
    std::array<int, ALL_MonsterKard_Count + 1> goldMin{}, goldMax{};
    std::array<bool, ALL_MonsterKard_Count + 1> met{};
};

Monster_Facts Read_Monster_Facts() {
    Monster_Facts facts;
    struct File {
        const char* name;
        int moShi, zhangJie, levels;
    };
    constexpr File files[] = {{"XML/Scene.xml", 2, 1, ALL_ChapterLevel_Count},
                              {"XML/Scene_2.xml", 2, 2, ALL_ChapterLevel_Count},
                              {"XML/Scene_3.xml", 2, 3, ALL_ChapterLevel_Count},
                              {"XML/Scene_4.xml", 1, 4, ALL_TiaoZhan_Count},
                              {"XML/Scene_Boss.xml", 3, 5, ALL_BOSS_Count}};
    for (const File& f : files) {
        const auto text = pine::Assets::readFile(f.name);
        C_XML_SceneLoad scene;  // of its own: the battle's table stays as it is
        if (!text || !scene.Scene_XML_Parse(*text, f.name)) continue;
        for (int level = 1; level <= f.levels; ++level) {
            const int* stars = C_SaveData::ChengJiu_Of(f.moShi, f.zhangJie, level);
            const bool won = stars && *stars > 0;
            for (int wave = 1; wave <= scene.Get_AllWave(level); ++wave) {
                std::map<int, _Scene_Monster_Struct> groups;
                scene.Get_Monster(level, groups, wave);
                for (const auto& [n, g] : groups) {
                    if (g.MonsterID < 1 || g.MonsterID > ALL_MonsterKard_Count) continue;
                    const auto id = static_cast<std::size_t>(g.MonsterID);
                    facts.goldMin[id] =
                        facts.goldMin[id] ? std::min(facts.goldMin[id], g.DeadGold) : g.DeadGold;
                    facts.goldMax[id] = std::max(facts.goldMax[id], g.DeadGold);
                    facts.met[id] = facts.met[id] || won;
                }
            }
        }
    }
    return facts;
}

}  // namespace

GalleryLayer::GalleryLayer() : YeShu_Digit(kCounter) {
    MyInit();
}

std::unique_ptr<GalleryLayer> GalleryLayer::create() {
    return std::make_unique<GalleryLayer>();
}

void GalleryLayer::MyInit() {
    auto root = std::make_unique<pine::Node>();
    if (ALL_TheScene == 5) {
        // Over the battle: its uniform fit and letterbox margin.
        const DesignFit fit = DesignScale::uniformFit(ALL_w, ALL_h, pine::Stage::shared().windowSize());
        Scale_W = Scale_H = fit.scale;
        Offset = fit.marginOnX ? pine::Vec2{fit.margin, 0} : pine::Vec2{0, fit.margin};
    } else {
        Scale_W = ALL_w;
        Scale_H = ALL_h;
    }
    root->setScale(Scale_W, Scale_H);
    root->setPosition(Offset);
    pine::Node* rootNode = add(std::move(root), 0);
    Root_Node = pine::Handle<pine::Node>(rootNode->handle());
    JieShuo_Type = Section_Work;

    pine::FrameCache::shared().addAtlas("Plist/Help.plist");
    auto panel = std::make_unique<pine::Node>();
    panel->setPosition(kPanel);
    pine::Node* panelNode = rootNode->add(std::move(panel), 0);
    Help_Panel = pine::Handle<pine::Node>(panelNode->handle());
    // Each section gets two nodes: one that slides with its pages and one that stays still with
    // its page total. Section_Work starts visible to agree with JieShuo_Type.
    for (int s = 0; s < Section_Count; ++s) {
        auto pages = std::make_unique<pine::Node>();
        pages->setPosition(kPageCentre);
        pages->setVisible(s == Section_Work);
        Section_Node[s] = pine::Handle<pine::Node>(panelNode->add(std::move(pages), 1)->handle());
        auto total = std::make_unique<pine::Node>();
        total->setPosition(kPageCentre);
        total->setVisible(s == Section_Work);
        Section_NumNode[s] = pine::Handle<pine::Node>(panelNode->add(std::move(total), 1)->handle());
    }
    auto tile = pine::Sprite::fromFrame("Tile.png");
    tile->setPosition(kTabX[Section_Work], kTileY);
    Tile_Sprite = pine::Handle<pine::Sprite>(panelNode->add(std::move(tile), 2)->handle());
    // Pages of the other positions slide under the panel's edges.
    setClipRect(Clip_Rect());

    // The buttons come first because LorR_vis sets the arrows that BTN_Init creates.
    BTN_Init();
    YeShu_JiSuan();
    LorR_vis();
}

// The clip is in window units, so the panel's corner is scaled and shifted just as the root is. At
// scale 1.5 with no offset it is 285, 85.5 with a size of 630 x 549.
pine::Rect GalleryLayer::Clip_Rect() const {
    return {kPanel.x * Scale_W + Offset.x, kPanel.y * Scale_H + Offset.y, kPageWidth * Scale_W,
            kPanelHeight * Scale_H};
}

void GalleryLayer::BTN_Init() {
    pine::Node& panel = *Help_Panel.get();
    const pine::NodeHandle self = handle();
    // Handlers hold the layer's node handle instead of a bare pointer; they look it up on each
    // press and do nothing when it yields null.
    auto call = [self](void (GalleryLayer::*fn)()) {
        return [self, fn](pine::MenuItem&) {
            if (auto* layer = static_cast<GalleryLayer*>(self.get())) (layer->*fn)();
        };
    };
    // Positions are in the panel's space: 190 + 43 and 57 + 330 put Back at design 233, 387.
    ImageButton::add(panel, "Back.png", {43, 330}, 2, call(&GalleryLayer::Menu_Back));
    ImageButton::add(panel, "Work.png", {kTabX[0], 332}, 2, call(&GalleryLayer::Menu_Work));
    ImageButton::add(panel, "Monster.png", {kTabX[1], 332}, 2, call(&GalleryLayer::Menu_Monster));
    ImageButton::add(panel, "Battery.png", {kTabX[2], 332}, 2, call(&GalleryLayer::Menu_Battery));
    Left_Menu = ImageButton::add(panel, "Left.png", {40, 160}, 2, call(&GalleryLayer::Menu_Left));
    Right_Menu = ImageButton::add(panel, "Left.png", {380, 160}, 2, call(&GalleryLayer::Menu_Right));
    // The right arrow is the left one mirrored; the item's pictures carry the flip.
    if (auto* item = Right_Menu.item.get())
        for (pine::Sprite* picture : {item->normalSprite(), item->pressedSprite()})
            if (picture) picture->setFlipX(true);
    auto slash = pine::Sprite::fromFrame("XieGang.png");
    slash->setPosition(210, 35);
    panel.add(std::move(slash), 2);

    Work_JieShuo_TU();
    Monster_JieShuo_TU();
    Battery_JieShuo_TU();
}

void GalleryLayer::Section_Pages(Section s, const std::string& prefix) {
    pine::Node& pages = *Section_Node[s].get();
    for (int k = 1; k <= kPages[s]; ++k) {
        // The figures sections: a plain page each, filled in by Figures_Build.
        auto page = prefix.empty()
                        ? pine::Sprite::fromFile("Help_Num/Gallery_Page.png")
                        : pine::Sprite::fromFrame(kPages[s] == 1 ? prefix + ".png"
                                                                 : prefix + "_" + std::to_string(k) + ".png");
        page->setPosition(kPageWidth * static_cast<float>(k - 1), -25);
        pages.add(std::move(page), 0);
    }
    // The section's page total, right of the slash.
    pine::Node& total = *Section_NumNode[s].get();
    const std::string digits = std::to_string(kPages[s]);
    float x = 18;
    for (const char d : digits) {
        auto digit = DigitNumber::makeDigit(DigitStyles::kPlain, d - '0');
        digit->setPosition(x, -148);
        total.add(std::move(digit), 0);
        x += 18;
    }
}

void GalleryLayer::Work_JieShuo_TU() {
    Section_Pages(Section_Work, "Help");
}

void GalleryLayer::Monster_JieShuo_TU() {
    Section_Pages(Section_Monster, "");
}

void GalleryLayer::Battery_JieShuo_TU() {
    Section_Pages(Section_Battery, "");
}

// The figures pages are laid out when their tab first opens: they read the tables and level
// files, which the menu does not need otherwise.
void GalleryLayer::Figures_Build(Section s) {
    if (Figures_Built[s]) return;
    Figures_Built[s] = true;
    pine::Node* pages = Section_Node[s].get();
    if (!pages) return;
    if (s == Section_Battery) {
        pine::FrameCache::shared().addAtlas("Plist/Battery.plist");
        ALL_LS_Battery_XML.Battery_XML_Load();
        ALL_LS_Buff_XML.Buff_XML_Load();
    } else {
        for (const char* atlas : {"Plist/Monster_1.plist", "Plist/Monster_2.plist", "Plist/Monster_3.plist"})
            pine::FrameCache::shared().addAtlas(atlas);
        ALL_LS_Monster_XML.Monster_XML_Load();
    }
    const Monster_Facts facts = s == Section_Monster ? Read_Monster_Facts() : Monster_Facts{};
    for (int k = 1; k <= kPages[s]; ++k) {
        pine::Node* page = pages->children()[static_cast<std::size_t>(k - 1)].get();
        if (s == Section_Battery)
            Turret_Page(*page, k);
        else
            Monster_Page(*page, k, facts.met[static_cast<std::size_t>(k)],
                         facts.goldMin[static_cast<std::size_t>(k)],
                         facts.goldMax[static_cast<std::size_t>(k)]);
    }
}

void GalleryLayer::Turret_Page(pine::Node& page, int kind) {
    auto portrait = pine::Sprite::fromFrame("Battery_" + std::to_string(kind) + ".png");
    portrait->setScale(0.48f);
    portrait->setPosition(40, 160);
    page.add(std::move(portrait), 1);
    // The effect its shots carry (the same at every level).
    const int buff = TurretFigures::of(kind, 1).effect;
    Label(page, ("Effect_" + std::to_string(buff)).c_str(), {180, 172});

    const char* rows[] = {"Level", "Damage", "Shots", "Range", "Chance", "Time", "Price"};
    for (std::size_t r = 0; r < std::size(rows); ++r) {
        if (buff == 0 && (r == 4 || r == 5)) continue;  // no effect: no chance, no time
        Label(page, rows[r], {kLabelX, kRowY[r]});
    }
    for (int level = 1; level <= 3; ++level) {
        const float x = kLevelX[level - 1];
        const TurretFigures f = TurretFigures::of(kind, level);
        std::string cells[] = {std::to_string(level),          std::to_string(f.damage),
                               Decimal(f.shotsPerSecond),      std::to_string(f.range),
                               std::to_string(f.chance) + "%", Decimal(f.effectTime) + "s",
                               std::to_string(f.price)};
        for (std::size_t r = 0; r < std::size(cells); ++r) {
            if (buff == 0 && (r == 4 || r == 5)) continue;
            FigureText::add(page, cells[r], {x, kRowY[r]}, kFigureScale, FigureText::Align::Centre);
            Shown[Section_Battery][kind].push_back(cells[r]);
        }
    }
}

void GalleryLayer::Monster_Page(pine::Node& page, int id, bool met, int goldMin, int goldMax) {
    auto picture = pine::Sprite::fromFrame("Monster_" + std::to_string(id) + "_1.png");
    const pine::Size size = picture->contentSize();
    const float fit =
        std::min(1.2f, std::min(100.0f / std::max(size.width, 1.0f), 110.0f / std::max(size.height, 1.0f)));
    picture->setScale(fit);
    picture->setPosition(60, 100);
    // Not met yet: its shape only, and nothing of its figures.
    if (!met) picture->setColor({0, 0, 0});
    page.add(std::move(picture), 1);
    if (!met) {
        Label(page, "Unmet", {145, 186});
        Shown[Section_Monster][id].push_back("not met yet");
        return;
    }
    Label(page, ("Monster_" + std::to_string(id)).c_str(), {145, 186});
    constexpr float labelX = 160, valueX = 213;
    const float rowY[] = {130, 100, 70};
    const char* rows[] = {"Life", "Speed", "Gold"};
    const std::string values[] = {
        std::to_string(static_cast<int>(std::lround(ALL_LS_Monster_XML.Get_Monster_Life(id)))),
        std::to_string(static_cast<int>(std::lround(ALL_LS_Monster_XML.Get_Monster_Speed(id)))),
        goldMin == goldMax ? std::to_string(goldMax)
                           : std::to_string(goldMin) + "-" + std::to_string(goldMax)};
    for (std::size_t r = 0; r < std::size(rows); ++r) {
        Label(page, rows[r], {labelX, rowY[r]});
        FigureText::add(page, values[r], {valueX, rowY[r]}, 0.7f);
        Shown[Section_Monster][id].push_back(values[r]);
    }
}

void GalleryLayer::Section_Show(Section s) {
    GameSound::play(GameSound::kButton);
    if (s != Section_Work) Figures_Build(s);
    for (int i = 0; i < Section_Count; ++i) {
        if (pine::Node* n = Section_Node[i].get()) n->setVisible(i == s);
        if (pine::Node* n = Section_NumNode[i].get()) n->setVisible(i == s);
    }
    if (pine::Sprite* tile = Tile_Sprite.get()) tile->setPosition(kTabX[s], kTileY);
    JieShuo_Type = s;
    YeShu_JiSuan();
    LorR_vis();
}

void GalleryLayer::Menu_Work() {
    Section_Show(Section_Work);
}
void GalleryLayer::Menu_Monster() {
    Section_Show(Section_Monster);
}
void GalleryLayer::Menu_Battery() {
    Section_Show(Section_Battery);
}

void GalleryLayer::Page_Slide(Section s) {
    if (pine::Node* pages = Section_Node[s].get()) {
        // A tap during a slide replaces the running move. The target is absolute, so the strip
        // still ends on the right page from wherever it was.
        pages->stopAllActions();
        pages->runAction(std::make_unique<pine::MoveTo>(kSlideTime, Section_Position(YeShu_Num[s])));
    }
}

void GalleryLayer::Work_Move(bool next) {
    int& page = YeShu_Num[Section_Work];
    if (next && page < kPages[Section_Work]) ++page;
    if (!next && page > 1) --page;
    Page_Slide(Section_Work);
}

void GalleryLayer::Monster_Move(bool next) {
    int& page = YeShu_Num[Section_Monster];
    if (next && page < kPages[Section_Monster]) ++page;
    if (!next && page > 1) --page;
    Page_Slide(Section_Monster);
}

void GalleryLayer::Battery_Move(bool next) {
    int& page = YeShu_Num[Section_Battery];
    // The arrows hide at the ends; the bound keeps a stray call on the pages too.
    if (next && page < kPages[Section_Battery]) ++page;
    if (!next && page > 1) --page;
    Page_Slide(Section_Battery);
}

void GalleryLayer::Menu_Right() {
    GameSound::play(GameSound::kButton);
    switch (JieShuo_Type) {
        case Section_Work:
            Work_Move(true);
            break;
        case Section_Monster:
            Monster_Move(true);
            break;
        default:
            Battery_Move(true);
            break;
    }
    // Both calls read the page number, so they come after the move that changes it.
    LorR_vis();
    YeShu_JiSuan();
}

void GalleryLayer::Menu_Left() {
    GameSound::play(GameSound::kButton);
    switch (JieShuo_Type) {
        case Section_Work:
            Work_Move(false);
            break;
        case Section_Monster:
            Monster_Move(false);
            break;
        default:
            Battery_Move(false);
            break;
    }
    LorR_vis();
    YeShu_JiSuan();
}

void GalleryLayer::LorR_vis() {
    const int page = YeShu_Num[JieShuo_Type];
    Left_Menu.setVisible(page > 1);
    Right_Menu.setVisible(page < kPages[JieShuo_Type]);
}

void GalleryLayer::YeShu_JiSuan() {
    YeShu_Digit.clear();
    Num_Show(YeShu_Num[JieShuo_Type]);
}

// Page 18 shows an 8 at the head position, then a 1 placed relative to it, which is why the units
// go first. A number below 10 gets no tens digit, and one outside 0 to 99 leaves the counter
// empty.
void GalleryLayer::Num_Show(int n) {
    YeShu_Digit.setParent(Help_Panel.get());
    if (n < 0 || n > 99) return;
    Num_Show_2(n % 10, false, kCounter.headOneDigit);
    if (n >= 10) Num_Show_2(n / 10, true, kCounter.firstChild);
}

void GalleryLayer::Num_Show_2(int digit, bool tens, pine::Vec2 position) {
    YeShu_Digit.showDigit(digit, !tens, position);
}

// Hides the layer without removing it, so its section and pages are kept for the next opening. The
// host then restores its own screen: the main menu through Overlay_Closed, the battle through
// On_Battle_Back if one is set.
void GalleryLayer::Menu_Back() {
    GameSound::play(GameSound::kButton);
    setVisible(false);
    if (ALL_TheScene == 1) {
        if (auto* hello = HelloWorld::GetHelloThis()) hello->Overlay_Closed(false);
    } else if (ALL_TheScene == 5 && On_Battle_Back) {
        On_Battle_Back();
    }
}

void GalleryLayer::onExit() {
    // Its pages are large; the next screen loads what it needs again.
    pine::TextureCache::shared().clear();
    pine::Layer::onExit();
}
