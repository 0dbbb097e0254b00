/*
 * Builds a layer with one Back button under a root scaled by ALL_w and ALL_h, which must be set
 * before it is constructed.
 */
#include "screens/MenuOverlay.h"

#include "common/AllGlobals.h"
#include "common/GameSound.h"
#include "pine/FrameCache.h"
#include "screens/HelloWorld.h"

MenuOverlay::MenuOverlay(bool settingsBackdrop) : settingsBackdrop_(settingsBackdrop) {
    auto root = std::make_unique<pine::Node>();
    root->setScale(ALL_w, ALL_h);
    pine::Node* rootNode = add(std::move(root));
    Overlay_Root = pine::Handle<pine::Node>(rootNode->handle());
    pine::FrameCache::shared().addAtlas("Plist/Help.plist");
    const pine::NodeHandle self = handle();
    ImageButton::add(*rootNode, "Back.png", {45, 430}, 1, [self](pine::MenuItem&) {
        if (auto* overlay = static_cast<MenuOverlay*>(self.get())) overlay->Menu_Back();
    });
}

// ALL_TheScene tells which host gets control back. The battle's callback is tested first because
// calling an empty std::function throws.
void MenuOverlay::Menu_Back() {
    GameSound::play(GameSound::kButton);
    setVisible(false);
    if (ALL_TheScene == 1)
        if (auto* hello = HelloWorld::GetHelloThis()) hello->Overlay_Closed(settingsBackdrop_);
    if (ALL_TheScene == 5 && On_Battle_Back) On_Battle_Back();
}
