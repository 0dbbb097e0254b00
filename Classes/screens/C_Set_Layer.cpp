#include "screens/C_Set_Layer.h"

#include "common/AllGlobals.h"
#include "common/C_SaveData.h"
#include "common/DesignScale.h"
#include "common/GameSound.h"
#include "pine/FrameCache.h"
#include "pine/Stage.h"
#include "screens/HelloWorld.h"

namespace {
// The knob stands left for on and right for off; each switch has its own row.
constexpr float kOnX = 95, kOffX = 175, kMusicY = 150, kSoundY = 75;
}

C_Set_Layer::C_Set_Layer() {
    MyInit();
    BTN_Init();
}

void C_Set_Layer::MyInit() {
    pine::FrameCache::shared().addAtlas("Plist/Set.plist");
    auto root = std::make_unique<pine::Node>();
    if (ALL_TheScene == 5) {
        // Over the battle: its uniform fit and letterbox margin.
        const DesignFit fit = DesignScale::uniformFit(ALL_w, ALL_h, pine::Stage::shared().windowSize());
        root->setScale(fit.scale);
        root->setPosition(fit.marginOnX ? pine::Vec2{fit.margin, 0} : pine::Vec2{0, fit.margin});
    } else {
        // Outside the battle the two axes are scaled independently, so no margin is needed.
        root->setScale(ALL_w, ALL_h);
    }
    pine::Node* rootNode = add(std::move(root), 0);
    Set_Root = pine::Handle<pine::Node>(rootNode->handle());
    auto panel = std::make_unique<pine::Node>();
    panel->setPosition(265, 104.5f);
    Set_Panel = pine::Handle<pine::Node>(rootNode->add(std::move(panel), 0)->handle());
}

void C_Set_Layer::BTN_Init() {
    pine::Node& panel = *Set_Panel.get();
    const pine::NodeHandle self = handle();
    auto call = [self](void (C_Set_Layer::*fn)()) {
        return [self, fn](pine::MenuItem&) {
            if (auto* layer = static_cast<C_Set_Layer*>(self.get())) (layer->*fn)();
        };
    };
    ImageButton::add(panel, "Back.png", {45, 230}, 1, call(&C_Set_Layer::Menu_Back));
    Music_Item = ImageButton::add(panel, "BTN_Music.png", {ALL_Music ? kOnX : kOffX, kMusicY}, 2,
                                  call(&C_Set_Layer::Menu_Music));
    Sound_Item = ImageButton::add(panel, "BTN_Sound.png", {ALL_Sound ? kOnX : kOffX, kSoundY}, 2,
                                  call(&C_Set_Layer::Menu_Sound));
    // The whole switch takes the tap, not only its knob: the track is a button too, under it.
    auto track = [&](const char* frame, float y, bool visible, void (C_Set_Layer::*fn)()) {
        ImageButton b = ImageButton::add(panel, frame, {135, y}, 1, call(fn));
        b.setVisible(visible);
        return b;
    };
    Music_On = track("On.png", kMusicY, ALL_Music, &C_Set_Layer::Menu_Music);
    Music_Off = track("Off.png", kMusicY, !ALL_Music, &C_Set_Layer::Menu_Music);
    Sound_On = track("On.png", kSoundY, ALL_Sound, &C_Set_Layer::Menu_Sound);
    Sound_Off = track("Off.png", kSoundY, !ALL_Sound, &C_Set_Layer::Menu_Sound);
}

void C_Set_Layer::Switch_Show(bool on, const ImageButton& onTrack, const ImageButton& offTrack,
                              const ImageButton& knob, float y) {
    onTrack.setVisible(on);
    offTrack.setVisible(!on);
    if (auto* item = knob.item.get()) item->setPosition(on ? kOnX : kOffX, y);
}

void C_Set_Layer::Menu_Music() {
    GameSound::play(GameSound::kButton);
    ALL_Music = !ALL_Music;
    Switch_Show(ALL_Music, Music_On, Music_Off, Music_Item, kMusicY);
    if (!ALL_Music) {
        GameSound::stopMenuMusic();
    } else if (ALL_TheScene != 5) {
        GameSound::startMenuMusic();
    }
    C_SaveData::Bool_Save(ALL_Music, "ALL_Music");
    C_SaveData::Flush();
}

void C_Set_Layer::Menu_Sound() {
    // Before the change: switching sound on is silent, switching it off clicks.
    GameSound::play(GameSound::kButton);
    ALL_Sound = !ALL_Sound;
    Switch_Show(ALL_Sound, Sound_On, Sound_Off, Sound_Item, kSoundY);
    C_SaveData::Bool_Save(ALL_Sound, "ALL_Sound");
    C_SaveData::Flush();
}

// In any scene other than 1 or 5 the click sounds but the panel stays open.
void C_Set_Layer::Menu_Back() {
    GameSound::play(GameSound::kButton);
    if (ALL_TheScene == 1) {
        setVisible(false);
        if (auto* hello = HelloWorld::GetHelloThis()) hello->Overlay_Closed(true);
    } else if (ALL_TheScene == 5) {
        setVisible(false);
        // Calling an empty std::function throws, so an owner that set no hook is skipped.
        if (On_Battle_Back) On_Battle_Back();
    }
}

pine::Vec2 C_Set_Layer::Music_Knob_Position() const {
    auto* item = Music_Item.item.get();
    return item ? item->position() : pine::Vec2{};
}

pine::Vec2 C_Set_Layer::Sound_Knob_Position() const {
    auto* item = Sound_Item.item.get();
    return item ? item->position() : pine::Vec2{};
}
