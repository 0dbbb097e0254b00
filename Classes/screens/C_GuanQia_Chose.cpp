#include "screens/C_GuanQia_Chose.h"

#include <algorithm>

#include "battle/C_Fight.h"
#include "common/AllGlobals.h"
#include "common/C_SaveData.h"
#include "common/DigitNumber.h"
#include "common/GameSound.h"
#include "common/ImageButton.h"
#include "data/C_XML_HiddenOpenLoad.h"
#include "data/Level_Check.h"
#include "pine/Actions.h"
#include "pine/FrameCache.h"
#include "pine/MessageBox.h"
#include "pine/Stage.h"
#include "pine/TextureCache.h"
#include "screens/C_BatteryChouse.h"
#include "screens/C_ZhangJie_Chose.h"
#include "screens/HelloWorld.h"

namespace {

// Row key of the boss entries in ALL_LS_Hiddens_XML. Values 1 and 2 of a row are the chapter and
// the progress that open the boss, 3 is its life and 4 its time in seconds.
constexpr int kBossChapter = 5;
// Chapter levels above this are opened by collected cards instead of by progress.
constexpr int kNormalLevels = 12;
constexpr double kMoveSeconds = 0.2;
constexpr float kSwipe = 100.0f;    // window units
// A drag between this and kSwipe is neither a tap nor a step, and the strip slides back.
constexpr float kTapSlack = 10.0f;  // window units
constexpr float kSideScale = 0.5f;
constexpr pine::Color3 kMissingCard{142, 142, 142};

// Works in layout units, so a touch must go through WinSizeToMySize first. The area is 320 by 190
// around the middle picture.
bool inTapArea(pine::Vec2 p) {
    return p.x >= 240 && p.x <= 560 && p.y >= 146 && p.y <= 336;
}

// Fills each "%d" of a picture-name pattern in turn.
std::string format(const char* fmt, int a, int b = 0) {
    std::string out = fmt;
    for (int value : {a, b}) {
        const auto mark = out.find("%d");
        // With a single mark the second value is dropped: "lv%d.png" with 3 gives lv3.png, while
        // "Monster_%d_%d.png" with 2 and 1 gives Monster_2_1.png.
        if (mark == std::string::npos) break;
        out.replace(mark, 2, std::to_string(value));
    }
    return out;
}

std::size_t at(int oneBased) {
    return static_cast<std::size_t>(oneBased - 1);
}

// Card ids come from a file: anything outside the table counts as not collected.
bool cardCollected(int id) {
    return id >= 1 && id <= ALL_MonsterKard_Count && ALL_Monster_Open[at(id)];
}

int chapterProgress(int chapter) {
    switch (chapter) {
        case 1:
            return ALL_GuanQia_1;
        case 2:
            return ALL_GuanQia_2;
        case 3:
            return ALL_GuanQia_3;
        default:
            return 0;
    }
}

const char* levelFormat(int chapter) {
    switch (chapter) {
        case 1:
            return "lv%d.png";
        case 2:
            return "2_lv%d.png";
        case 3:
            return "3_lv%d.png";
        default:
            return "TiaoZhan_lv%d.png";
    }
}

// Has to stay in step with levelFormat, since the frame names made there are looked up in the
// atlas named here.
const char* levelAtlas(int chapter) {
    switch (chapter) {
        case 1:
            return "Plist/GaunQia_Chouse_1.plist";
        case 2:
            return "Plist/GaunQia_Chouse_2.plist";
        case 3:
            return "Plist/GaunQia_Chouse_3.plist";
        default:
            return "Plist/GaunQia_Chouse_tiaozhan.plist";
    }
}

// Stars and the props-cleared ribbon of one level, 0 / false for anything out of range.
int starsOf(int n) {
    // Boss mode is tested before the chapter, as ALL_ZhangJie_Num plays no part in it.
    if (ALL_MoShi == 3) return n >= 1 && n <= ALL_BOSS_Count ? ALL_BOSS_ChengJiu[at(n)] : 0;
    if (ALL_ZhangJie_Num == 4) return n >= 1 && n <= ALL_TiaoZhan_Count ? ALL_TiaoZhan_ChengJiu[at(n)] : 0;
    if (ALL_ZhangJie_Num < 1 || ALL_ZhangJie_Num > ALL_Chapter_Count || n < 1 || n > ALL_ChapterLevel_Count)
        return 0;
    return ALL_GuanQian_ChengJiu[at(ALL_ZhangJie_Num)][at(n)];
}

bool propsCleared(int n) {
    if (ALL_MoShi == 3) return n >= 1 && n <= ALL_BOSS_Count && ALL_BOSS_DaoJuClear[at(n)];
    if (ALL_ZhangJie_Num == 4) return n >= 1 && n <= ALL_TiaoZhan_Count && ALL_TiaoZhan_DaoJuClear[at(n)];
    if (ALL_ZhangJie_Num < 1 || ALL_ZhangJie_Num > ALL_Chapter_Count || n < 1 || n > ALL_ChapterLevel_Count)
        return false;
    return ALL_GaunQia_DaoJuClear[at(ALL_ZhangJie_Num)][at(n)];
}

// For levels, number p + 1 is still playable; in boss mode the value counts the bosses already
// open, with nothing beyond it.
int progressValue() {
    if (ALL_MoShi == 3) return ALL_BOSS;
    if (ALL_ZhangJie_Num == 4) return ALL_GuanQia_TiaoZhan;
    return chapterProgress(ALL_ZhangJie_Num);
}

void addStars(pine::Sprite& picture, int stars, const char* fmt, pine::Vec2 position) {
    if (stars < 1 || stars > 3) return;
    auto s = pine::Sprite::fromFrame(format(fmt, stars));
    s->setPosition(position);
    picture.add(std::move(s), 0);
}

void addCleared(pine::Sprite& picture, pine::Vec2 position) {
    auto s = pine::Sprite::fromFrame("DaoJu_Clear.png");
    s->setPosition(position);
    picture.add(std::move(s), 0);
}

}  // namespace

std::unique_ptr<pine::Scene> C_GuanQia_Chose::scene() {
    auto scene = std::make_unique<pine::Scene>();
    scene->add(std::make_unique<C_GuanQia_Chose>());
    return scene;
}

C_GuanQia_Chose* C_GuanQia_Chose::GetThis() {
    return pine::Stage::shared().runningLayer<C_GuanQia_Chose>();
}

C_GuanQia_Chose::C_GuanQia_Chose() {
    setBackKeyEnabled(true);
    setTouchEnabled(true);
    if (ALL_MoShi == 3) {
        MyInit_Boss();
    } else {
        MyInit();
    }
    GameSound::startMenuMusic();
}

void C_GuanQia_Chose::onEnter() {
    pine::Layer::onEnter();
    setTouchEnabled(true);
}

// Picture n lies at 400 * (n - 1) inside the strip, so this offset brings it to x = 400. For n = 3
// the strip goes to -400 and the picture at 800 lands on 400.
pine::Vec2 C_GuanQia_Chose::Strip_At(int n) const {
    return {800.0f - 400.0f * static_cast<float>(n), Boss_True ? 150.0f : 240.0f};
}

pine::Vec2 C_GuanQia_Chose::WinSizeToMySize(pine::Vec2 p) const {
    return {p.x / ALL_w, p.y / ALL_h};
}

pine::Vec2 C_GuanQia_Chose::Strip_Position() const {
    const auto* n = GuanQia_Node.get();
    return n ? n->position() : pine::Vec2{};
}

pine::Sprite* C_GuanQia_Chose::Level_Sprite(int n) const {
    // Null for a number outside the strip lets NodeMove ask for neighbours at either end.
    if (n < 1 || n > Levels) return nullptr;
    return GuanQia_Sprite[at(n)].get();
}

std::string C_GuanQia_Chose::Boss_Life_Shown() const {
    return Boss_LifeBar.get() ? Boss_Life_Text : std::string();
}

std::string C_GuanQia_Chose::Boss_Time_Shown() const {
    return Boss_TimeBar.get() ? Boss_Time_Text : std::string();
}

pine::Node* C_GuanQia_Chose::Base_Init() {
    auto root = std::make_unique<pine::Node>();
    root->setScale(ALL_w, ALL_h);
    pine::Node* rootNode = add(std::move(root), 0);
    Root_Node = pine::Handle<pine::Node>(rootNode->handle());
    auto strip = std::make_unique<pine::Node>();
    strip->setPosition(400, 240);
    GuanQia_Node = pine::Handle<pine::Node>(rootNode->add(std::move(strip), 1)->handle());
    auto back = pine::Sprite::fromFile("ZhangJie/Back.png");
    back->setPosition(400, 240);
    BackGround = pine::Handle<pine::Sprite>(rootNode->add(std::move(back), 0)->handle());
    return rootNode;
}

void C_GuanQia_Chose::MyInit() {
    Move_Len = 0;
    Touch_True = true;
    Boss_True = false;
    Levels = ALL_ZhangJie_Num == 4 ? ALL_TiaoZhan_Count : ALL_ChapterLevel_Count;
    GuanQia_Num = progressValue();
    Unavailable = Level_Check::Faults(ALL_MoShi, ALL_ZhangJie_Num, Levels);

    Base_Init();

    // Whatever earlier screens cached is not needed here; the pictures on the stage keep
    // their own textures alive.
    pine::FrameCache::shared().clear();
    pine::TextureCache::shared().clear();
    pine::FrameCache::shared().addAtlas("Plist/GaunQia_Chouse.plist");
    pine::FrameCache::shared().addAtlas("Plist/Kard.plist");
    pine::FrameCache::shared().addAtlas(levelAtlas(ALL_ZhangJie_Num));

    MoveInit();
    BTN_Init();
    NodeMove_Begin(GuanQia_Num);
}

void C_GuanQia_Chose::MoveInit() {
    const int p = progressValue();
    const bool adventure = ALL_ZhangJie_Num != 4;
    const int normal = adventure ? kNormalLevels : Levels;
    const char* fmt = levelFormat(ALL_ZhangJie_Num);
    for (int n = 1; n <= Levels; ++n) {
        auto picture = pine::Sprite::fromFrame(format(fmt, n));
        picture->setPosition(400.0f * static_cast<float>(n - 1), 0);
        picture->setScale(kSideScale);
        pine::Sprite* raw = GuanQia_Node->add(std::move(picture), 0);
        GuanQia_Sprite[at(n)] = pine::Handle<pine::Sprite>(raw->handle());
        if (Unavailable.count(n)) raw->setColor(kMissingCard);
        if (n <= normal) {
            if (n >= p + 2 || Unavailable.count(n)) {
                auto lock = pine::Sprite::fromFrame("Suo.png");
                lock->setPosition(260, 50);
                raw->add(std::move(lock), 0);
            }
            if (n <= p) {
                addStars(*raw, starsOf(n), "Star_%d.png", {270, 80});
                if (propsCleared(n)) addCleared(*raw, {65, 154.5f});
            }
        } else {
            if (starsOf(n) != 0) {
                addStars(*raw, starsOf(n), "Star_%d.png", {270, 80});
            } else {
                YC_XZ_Show(n);
            }
            if (propsCleared(n)) addCleared(*raw, {65, 154.5f});
        }
    }
}

void C_GuanQia_Chose::YC_XZ_Show(int level) {
    pine::Sprite* picture = Level_Sprite(level);
    if (!picture) return;
    // The layout has room for four cards.
    const int k = std::clamp(ALL_LS_Hiddens_XML.Get_OpenNum(ALL_ZhangJie_Num, level), 0, 4);
    for (int i = 1; i <= k; ++i) {
        pine::Vec2 place;
        if (k <= 3) {
            // Centres the row on 160 with a spacing of 90: one card at 160, two at 115 and 205,
            // three at 70, 160 and 250. With four, three go on top and the last one below the
            // middle.
            place = {160.0f - 45.0f * static_cast<float>(k - 1) + 90.0f * static_cast<float>(i - 1), 96};
        } else if (i <= 3) {
            place = {70.0f + 90.0f * static_cast<float>(i - 1), 140};
        } else {
            place = {160, 51};
        }
        const int id = ALL_LS_Hiddens_XML.Get_OpenNums(ALL_ZhangJie_Num, level, i);
        auto frame = pine::Sprite::fromFrame("Kard_DiKuang.png");
        frame->setPosition(place);
        auto card = pine::Sprite::fromFrame(format("Kard_%d.png", id));
        card->setPosition(place);
        // Missing cards are greyed together with their frame; Level_May_Start tests the ids by the
        // same rule.
        if (!cardCollected(id)) {
            frame->setColor(kMissingCard);
            card->setColor(kMissingCard);
        }
        picture->add(std::move(frame), 0);
        picture->add(std::move(card), 1);
    }
}

void C_GuanQia_Chose::BTN_Init() {
    const pine::NodeHandle self = handle();
    ImageButton::add(
        *Root_Node.get(), "OutSide/Back.png", {50, 420}, 2,
        [self](pine::MenuItem&) {
            if (auto* s = static_cast<C_GuanQia_Chose*>(self.get())) s->Menu_Back();
        },
        ImageButton::Source::PictureFile);
}

// k is the count of open bosses, so row k + 1 describes the next one. Values 2 and 6 there would
// open it once chapter 2 has reached progress 6. The first test ends the caller's loop when the
// last boss is open, and the range on b rejects chapters for which chapterProgress would just
// return 0.
bool C_GuanQia_Chose::BOSS_OpenNum_Count(int k) {
    if (k > ALL_BOSS_Count - 1) return false;
    const int b = ALL_LS_Hiddens_XML.Get_OpenNums(kBossChapter, k + 1, 1);
    const int c = ALL_LS_Hiddens_XML.Get_OpenNums(kBossChapter, k + 1, 2);
    return b >= 1 && b <= 3 && chapterProgress(b) >= c;
}

void C_GuanQia_Chose::MyInit_Boss() {
    Move_Len = 0;
    Touch_True = true;
    Boss_True = true;
    Levels = ALL_BOSS_Count;
    Unavailable = Level_Check::Faults(ALL_MoShi, kBossChapter, Levels);

    pine::Node* rootNode = Base_Init();

    const int before = ALL_BOSS;
    while (BOSS_OpenNum_Count(ALL_BOSS)) ++ALL_BOSS;
    if (ALL_BOSS != before) C_SaveData::Save_Now(ALL_BOSS);
    GuanQia_Num = ALL_BOSS;

    pine::FrameCache::shared().addAtlas("Plist/GaunQia_Chouse.plist");
    pine::FrameCache::shared().addAtlas("Plist/Monster_1.plist");
    pine::FrameCache::shared().addAtlas("Plist/Monster_2.plist");
    pine::FrameCache::shared().addAtlas("Plist/Monster_3.plist");
    MoveInit_Boss();
    BTN_Init_Boss();
    auto light = pine::Sprite::fromFrame("Light.png");
    light->setAnchorPoint({0.5f, 1.0f});
    light->setPosition(400, 480);
    rootNode->add(std::move(light), 2);
    NodeMove_Begin(GuanQia_Num);
}

void C_GuanQia_Chose::MoveInit_Boss() {
    for (int n = 1; n <= Levels; ++n) {
        auto picture = pine::Sprite::fromFrame(format("Monster_%d_1.png", n));
        picture->setAnchorPoint({0.5f, 0.0f});
        picture->setPosition(400.0f * static_cast<float>(n - 1), 0);
        pine::Sprite* raw = GuanQia_Node->add(std::move(picture), 0);
        GuanQia_Sprite[at(n)] = pine::Handle<pine::Sprite>(raw->handle());
        if (Unavailable.count(n)) raw->setColor(kMissingCard);
        const pine::Size size = raw->contentSize();
        if (n > ALL_BOSS || Unavailable.count(n)) {
            auto lock = pine::Sprite::fromFrame("Suo.png");
            lock->setPosition(size.width / 2, size.height / 2);
            raw->add(std::move(lock), 0);
        } else {
            addStars(*raw, starsOf(n), "Boss_Star_%d.png", {size.width + 40, 60});
            if (propsCleared(n)) addCleared(*raw, {-40, 60});
        }
    }
}

void C_GuanQia_Chose::BTN_Init_Boss() {
    const pine::NodeHandle self = handle();
    ImageButton::add(*Root_Node.get(), "Back.png", {50, 430}, 2, [self](pine::MenuItem&) {
        if (auto* s = static_cast<C_GuanQia_Chose*>(self.get())) s->Menu_Back();
    });
}

void C_GuanQia_Chose::Boss_Animate_Run(int n) {
    pine::Sprite* s = Level_Sprite(n);
    // The tag check keeps a second call from starting the animation twice.
    if (!s || s->actionByTag(Boss_AnimateTag)) return;
    std::vector<pine::SpriteFramePtr> frames;
    // Frame 2 comes again after 3, so the movement returns the way it came.
    for (int f : {1, 2, 3, 2})
        frames.push_back(pine::FrameCache::shared().frameOrPlaceholder(format("Monster_%d_%d.png", n, f)));
    s->runAction(pine::tagged(pine::animate(std::move(frames), 0.1, true), Boss_AnimateTag));
}

void C_GuanQia_Chose::Boss_Animate_Stop(int n) {
    if (pine::Sprite* s = Level_Sprite(n)) s->stopActionByTag(Boss_AnimateTag);
}

// Cuts off the first character and hands it back as a number, so a caller's loop walks "305" as 3,
// 0, 5 and stops on the empty text. It expects digits alone; both callers hold the value at 0 or
// above, so no minus sign gets in.
bool C_GuanQia_Chose::JieXi_1(std::string& text, int& digit) {
    if (text.empty()) return false;
    digit = text.front() - '0';
    text.erase(text.begin());
    return true;
}

void C_GuanQia_Chose::Add_Root(const char* plateFrame, pine::Vec2 where, pine::Handle<pine::Sprite>& slot) {
    // The digits are children of the plate, so removing the old plate clears the old number too.
    if (pine::Sprite* old = slot.get()) old->removeFromParent();
    auto plate = pine::Sprite::fromFrame(plateFrame);
    plate->setPosition(where);
    slot = pine::Handle<pine::Sprite>(Root_Node->add(std::move(plate), 1)->handle());
}

void C_GuanQia_Chose::Boss_LifeBar_Show(int life) {
    // A level the table lacks has no life to show.
    Boss_Life_Text = std::to_string(std::max(life, 0));
    Add_Root("Boss_Life_Bar.png", {400, 110}, Boss_LifeBar);
    const auto len = static_cast<float>(Boss_Life_Text.size());
    const int half = static_cast<int>(len) / 2;  // digits left of the middle one
    // Two digits start at 104 - 0.5 * 18 = 95 and end at 113, four run from 77 to 131; both are
    // centred on 104.
    float x = 104.0f - (static_cast<float>(half) - 0.5f) * 18.0f;
    std::string rest = Boss_Life_Text;
    int digit = 0;
    while (JieXi_1(rest, digit)) {
        if (auto d = DigitNumber::makeDigit(DigitStyles::kBoss, digit)) {
            d->setPosition(x, 13);
            Boss_LifeBar->add(std::move(d), 0);
        }
        x += 18;
    }
}

void C_GuanQia_Chose::Boss_TimeBar_Show(int seconds) {
    Boss_Time_Text = std::to_string(std::max(seconds, 0));
    Add_Root("Time_DiTu.png", {400, 50}, Boss_TimeBar);
    // Written from a fixed left edge: 45 puts its digits at 90 and 108, and the S follows at 126.
    float x = 90;
    std::string rest = Boss_Time_Text;
    int digit = 0;
    while (JieXi_1(rest, digit)) {
        if (auto d = DigitNumber::makeDigit(DigitStyles::kBoss, digit)) {
            d->setPosition(x, 23);
            Boss_TimeBar->add(std::move(d), 0);
        }
        x += 18;
    }
    auto s = pine::Sprite::fromFrame("S.png");
    s->setPosition(x, 23);
    Boss_TimeBar->add(std::move(s), 0);
}

void C_GuanQia_Chose::NodeMove_Begin(int p) {
    // p is the progress, so the focus goes to the level after it: 0 gives 1 and 4 gives 5. Above
    // 14 it stays on p, and the clamp keeps the result on the strip.
    GuanQia_Num = std::clamp(p <= 14 ? p + 1 : p, 1, Levels);
    GuanQia_Node->setPosition(Strip_At(GuanQia_Num));
    Level_Sprite(GuanQia_Num)->runAction(pine::scaleTo(kMoveSeconds, 1.0f));
    if (Boss_True) {
        // The focus can land on the first boss still locked, which stays motionless.
        if (GuanQia_Num <= ALL_BOSS) Boss_Animate_Run(GuanQia_Num);
        Boss_LifeBar_Show(ALL_LS_Hiddens_XML.Get_OpenNums(kBossChapter, GuanQia_Num, 3));
        Boss_TimeBar_Show(ALL_LS_Hiddens_XML.Get_OpenNums(kBossChapter, GuanQia_Num, 4));
    }
}

// GuanQia_Num must already hold n: the scaling, the animation and the boss bars read the member,
// while n alone steers the strip.
void C_GuanQia_Chose::NodeMove(int n) {
    GameSound::play(GameSound::kSlide);
    GuanQia_Node->stopAllActions();
    GuanQia_Node->runAction(pine::moveTo(kMoveSeconds, Strip_At(n)));
    // Touches stay locked for the length of the slide, until MyTime fires; otherwise a drag would
    // fight with the running move.
    Touch_True = false;
    schedule(
        "MyTime", [this](float dt) { MyTime(dt); }, static_cast<float>(kMoveSeconds));

    Level_Sprite(GuanQia_Num)->runAction(pine::scaleTo(kMoveSeconds, 1.0f));
    if (!Boss_True) {
        // The focus moves by at most one, so shrinking both neighbours covers the picture just
        // left.
        if (auto* next = Level_Sprite(GuanQia_Num + 1))
            next->runAction(pine::scaleTo(kMoveSeconds, kSideScale));
        if (auto* prev = Level_Sprite(GuanQia_Num - 1))
            prev->runAction(pine::scaleTo(kMoveSeconds, kSideScale));
        return;
    }
    for (int m : {GuanQia_Num, GuanQia_Num + 1, GuanQia_Num - 1}) Boss_Animate_Stop(m);
    if (GuanQia_Num <= ALL_BOSS) Boss_Animate_Run(GuanQia_Num);
    Boss_LifeBar_Show(ALL_LS_Hiddens_XML.Get_OpenNums(kBossChapter, GuanQia_Num, 3));
    Boss_TimeBar_Show(ALL_LS_Hiddens_XML.Get_OpenNums(kBossChapter, GuanQia_Num, 4));
}

void C_GuanQia_Chose::MyTime(float) {
    Touch_True = true;
    // Makes the timer fire once per slide.
    unschedule("MyTime");
}

bool C_GuanQia_Chose::onTouchBegan(const pine::Touch& touch) {
    // A touch begun while the strip slides is ignored to its end.
    Touch_Taken = Touch_True;
    if (!Touch_True) return true;
    Touch_Point = touch.location;
    Move_Len = 0;
    return true;
}

void C_GuanQia_Chose::onTouchMoved(const pine::Touch& touch) {
    if (!Touch_True || !Touch_Taken) return;
    const float dx = touch.location.x - Touch_Point.x;
    pine::Node* strip = GuanQia_Node.get();
    strip->setPosition(strip->position().x + dx, strip->position().y);
    // Sums signed steps, so the net shift counts at the end: 60 right and 55 left leave 5, which
    // is still a tap.
    Move_Len += dx;
    Touch_Point = touch.location;
}

void C_GuanQia_Chose::onTouchEnded(const pine::Touch& touch) {
    if (!Touch_True || !Touch_Taken) return;
    Touch_Taken = false;
    const pine::Vec2 p = WinSizeToMySize(touch.location);
    // Dragging left brings the next level. At -120 the focus goes on by one; at -50 it stays and
    // NodeMove slides the strip back.
    if (Move_Len <= -kSwipe) {
        if (GuanQia_Num < Levels) ++GuanQia_Num;
    } else if (Move_Len >= kSwipe) {
        if (GuanQia_Num > 1) --GuanQia_Num;
    }
    if (Move_Len >= -kTapSlack && Move_Len <= kTapSlack) {
        if (inTapArea(p)) {
            ALL_GuanQia_Num = GuanQia_Num;
            ChoseEnd();
        }
    } else {
        NodeMove(GuanQia_Num);
    }
    Move_Len = 0;
}

bool C_GuanQia_Chose::Level_May_Start(int n) {
    if (ALL_MoShi == 3) return n <= ALL_BOSS;
    if (ALL_ZhangJie_Num == 4) return ALL_TiaoZhan_Open && n <= ALL_GuanQia_TiaoZhan + 1;
    // Same limit as the lock drawn in MoveInit: one level past the progress.
    if (n <= kNormalLevels) return n <= chapterProgress(ALL_ZhangJie_Num) + 1;
    // A hidden level needs every listed card; with none listed it is open.
    const int k = ALL_LS_Hiddens_XML.Get_OpenNum(ALL_ZhangJie_Num, n);
    for (int i = 1; i <= k; ++i)
        if (!cardCollected(ALL_LS_Hiddens_XML.Get_OpenNums(ALL_ZhangJie_Num, n, i))) return false;
    return true;
}

void C_GuanQia_Chose::ChoseEnd() {
    if (!Level_May_Start(GuanQia_Num)) return;
    // A battle that could never end is not started; the player is told why.
    if (const auto fault = Unavailable.find(GuanQia_Num); fault != Unavailable.end()) {
        pine::showMessageBox("Level unavailable", "This level cannot be played: " + fault->second);
        return;
    }
    GameSound::play(GameSound::kButton);
    if (ALL_ZhangJie_Num == 1 && ALL_GuanQia_Num == 1 && ALL_GuanQia_1 == 0) {
        // The very first level: the first turret kind alone, nothing left of an earlier loadout.
        ALL_BatteryChouse_ID.fill(0);
        ALL_BatteryChouse_ID[0] = 1;
        ALL_TheScene = 5;
        if (ALL_Music && ALL_Music_Play) GameSound::stopMenuMusic();
        pine::Stage::shared().replaceScene(C_Fight::scene());
        return;
    }
    ALL_TheScene = 4;
    pine::Stage::shared().replaceScene(C_BatteryChouse::scene());
}

void C_GuanQia_Chose::Menu_Back() {
    GameSound::play(GameSound::kButton);
    if (ALL_MoShi == 3) {
        ALL_TheScene = 1;
        pine::Stage::shared().replaceScene(HelloWorld::scene());
    } else {
        ALL_TheScene = 2;
        pine::Stage::shared().replaceScene(C_ZhangJie_Chose::scene());
    }
}
