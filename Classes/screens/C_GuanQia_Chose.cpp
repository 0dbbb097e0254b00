#include "screens/C_GuanQia_Chose.h"

#include "common/AllGlobals.h"
#include "common/GameSound.h"
#include "common/ImageButton.h"
#include "pine/ColorLayer.h"
#include "pine/FrameCache.h"
#include "pine/Stage.h"
#include "screens/C_ZhangJie_Chose.h"
#include "screens/HelloWorld.h"

std::unique_ptr<pine::Scene> C_GuanQia_Chose::scene() {
    auto scene = std::make_unique<pine::Scene>();
    scene->add(std::make_unique<C_GuanQia_Chose>());
    return scene;
}

C_GuanQia_Chose::C_GuanQia_Chose() {
    setBackKeyEnabled(true);
    add(std::make_unique<pine::ColorLayer>(pine::Color4{70, 58, 96, 255}));
    auto root = std::make_unique<pine::Node>();
    root->setScale(ALL_w, ALL_h);
    pine::Node* rootNode = add(std::move(root));
    pine::FrameCache::shared().addAtlas("Plist/Help.plist");
    const pine::NodeHandle self = handle();
    ImageButton::add(*rootNode, "Back.png", {45, 430}, 1, [self](pine::MenuItem&) {
        if (auto* s = static_cast<C_GuanQia_Chose*>(self.get())) s->Menu_Back();
    });
    GameSound::startMenuMusic();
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
