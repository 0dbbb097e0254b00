/*
 * Checks how the shared stage routes touches, the back key and the mouse, and when it lets go of
 * nodes. Most tests build a scene, hand it to the stage with runWithScene, feed it input directly
 * and compare what the nodes wrote into the fixture's log, where order matters as much as content.
 * Others read item state or node handles, and the last renders to an offscreen target and reads
 * back a pixel. Since the stage is one object shared by the tests, it is reset around each of
 * them.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "OffscreenTarget.h"
#include "TempDir.h"
#include "pine/Assets.h"
#include "pine/ColorLayer.h"
#include "pine/Layer.h"
#include "pine/Menu.h"
#include "pine/Stage.h"
#include "pine/TextureCache.h"

using namespace pine;

namespace {

// Writes each callback it receives into a log shared with the other nodes, so one vector shows
// both who was called and in which order. `take` is the answer to onTouchBegan: true claims the
// touch, false lets it go on to the next layer.
struct TouchLayer : Layer {
    TouchLayer(std::string n, std::vector<std::string>& log, bool take)
        : name(std::move(n)), log_(log), take_(take) {
        setTouchEnabled(true);
    }
    bool onTouchBegan(const Touch&) override {
        log_.push_back("began " + name);
        return take_;
    }
    void onTouchMoved(const Touch&) override { log_.push_back("moved " + name); }
    void onTouchEnded(const Touch&) override { log_.push_back("ended " + name); }
    void onBackKey() override { log_.push_back("back " + name); }
    std::string name;
    // A reference, so the log has to outlive the layer.
    std::vector<std::string>& log_;
    bool take_;
};

// A 100 x 100 item centred at `at`, with no pictures (content size set by hand).
MenuItem* addItem(Node& parent, Vec2 at, std::vector<std::string>& log, const std::string& name) {
    auto menu = std::make_unique<Menu>();
    auto item = std::make_unique<MenuItem>(nullptr, nullptr, nullptr,
                                           [&log, name](MenuItem&) { log.push_back("item " + name); });
    item->setContentSize({100, 100});
    item->setPosition(at);
    // Taken before the move; the menu owns the item from then on, and the pointer is good only as
    // long as the tree holds it.
    MenuItem* raw = item.get();
    menu->addChild(std::move(item));
    parent.addChild(std::move(menu), 5);
    return raw;
}

// TearDown runs before `log` is destroyed, so a scene released by the reset can still write to it.
struct StageFixture : ::testing::Test {
    void SetUp() override { Stage::shared().reset(); }
    void TearDown() override { Stage::shared().reset(); }
    // Runs one step between press and release, so the stage is also exercised with a touch held
    // across a frame.
    void tap(Vec2 p) {
        Stage::shared().touchBegan(p);
        Stage::shared().step();
        Stage::shared().touchEnded(p);
    }
    std::vector<std::string> log;
};

}  // namespace

TEST_F(StageFixture, MenusTakeTouchesBeforeLayersAndSwallowThem) {
    auto scene = std::make_unique<Scene>();
    auto* back = scene->add(std::make_unique<TouchLayer>("back", log, true));
    scene->add(std::make_unique<TouchLayer>("front", log, false));
    // The item sits under "back", the rear layer, so its winning over "front" shows that menus
    // come before layers whatever the layer order.
    MenuItem* item = addItem(*back, {200, 200}, log, "ok");
    Stage::shared().runWithScene(std::move(scene));

    tap({200, 200});
    EXPECT_EQ(log, (std::vector<std::string>{"item ok"}));
    log.clear();

    // Off the item: layers front-most first; "front" declines, "back" takes it and gets the rest.
    Stage::shared().touchBegan({500, 500});
    // The move and the end go straight to the layer that claimed the touch; "front", having
    // declined, is not asked again.
    Stage::shared().touchMoved({510, 500});
    Stage::shared().touchEnded({520, 500});
    EXPECT_EQ(log, (std::vector<std::string>{"began front", "began back", "moved back", "ended back"}));
    log.clear();

    // Disabled item, disabled menu, hidden menu: the touch falls through to the layers.
    item->setEnabled(false);
    tap({200, 200});
    // Each obstacle is undone before the next is set, so every tap falls through for a single
    // reason.
    item->setEnabled(true);
    static_cast<Menu*>(item->parent())->setTouchEnabled(false);
    tap({200, 200});
    static_cast<Menu*>(item->parent())->setTouchEnabled(true);
    item->parent()->setVisible(false);
    tap({200, 200});
    const std::vector<std::string> fellThrough = {"began front", "began back", "ended back"};
    std::vector<std::string> expected;
    // Three taps of three entries each give nine in all; an "item ok" among them would mean that
    // one of the obstacles had not held.
    for (int i = 0; i < 3; ++i) expected.insert(expected.end(), fellThrough.begin(), fellThrough.end());
    EXPECT_EQ(log, expected);
}

TEST_F(StageFixture, HiddenAncestorAndDisabledLayersGetNothing) {
    auto scene = std::make_unique<Scene>();
    auto* holder = scene->add(std::make_unique<Node>());
    holder->add(std::make_unique<TouchLayer>("inner", log, true));
    auto* off = scene->add(std::make_unique<TouchLayer>("off", log, true));
    off->setTouchEnabled(false);
    // Touch and back key are separate switches: with touch off this layer still gets the key,
    // hence the lone "back off".
    off->setBackKeyEnabled(true);
    Stage::shared().runWithScene(std::move(scene));
    holder->setVisible(false);
    tap({10, 10});
    Stage::shared().backKey();
    EXPECT_EQ(log, (std::vector<std::string>{"back off"}));
}

TEST_F(StageFixture, PressedItemFollowsTheFinger) {
    auto scene = std::make_unique<Scene>();
    auto* layer = scene->add(std::make_unique<Layer>());
    MenuItem* a = addItem(*layer, {100, 100}, log, "a");
    Stage::shared().runWithScene(std::move(scene));
    Stage::shared().touchBegan({100, 100});
    EXPECT_TRUE(a->isPressed());
    // The item spans 50 to 150 on both axes, so this point is well outside it.
    Stage::shared().touchMoved({400, 400});
    EXPECT_FALSE(a->isPressed());
    Stage::shared().touchEnded({400, 400});
    EXPECT_TRUE(log.empty());  // released off the item: no action
}

TEST_F(StageFixture, ReplacedSceneIsReleasedAfterTheStep) {
    struct Watch : Layer {
        explicit Watch(std::vector<std::string>& l) : log_(l) {}
        void onExit() override { log_.push_back("exit old"); }
        ~Watch() override { log_.push_back("freed old"); }
        std::vector<std::string>& log_;
    };
    auto first = std::make_unique<Scene>();
    auto* old = first->add(std::make_unique<Watch>(log));
    // Once the scene is freed `old` dangles, but the handle can still be asked whether its node
    // lives.
    const NodeHandle oldHandle = old->handle();
    Stage::shared().runWithScene(std::move(first));

    // Replacing from inside a callback of the old scene: the callback finishes on a live object.
    bool ranAfterReplace = false;
    old->scheduleOnce(
        "swap",
        [&, old](float) {
            Stage::shared().replaceScene(std::make_unique<Scene>());
            // Reads the old layer after the replace call; true means the swap was only queued, as
            // onExit has not yet run.
            ranAfterReplace = old->isRunning();
        },
        0.0f);
    Stage::shared().step();
    EXPECT_TRUE(ranAfterReplace);
    // Both entries come from the single step above: the scene exits first, then is destroyed,
    // after the callback has returned.
    EXPECT_EQ(log, (std::vector<std::string>{"exit old", "freed old"}));
    EXPECT_FALSE(oldHandle.alive());
    ASSERT_NE(Stage::shared().runningScene(), nullptr);
    EXPECT_TRUE(Stage::shared().runningScene()->isRunning());
}

TEST_F(StageFixture, NodeRemovedDuringTouchStaysValidUntilStepEnds) {
    struct SelfRemover : Layer {
        SelfRemover() { setTouchEnabled(true); }
        bool onTouchBegan(const Touch&) override {
            // Detaches the layer while its own callback is on the stack, so destroying it at once
            // would leave the rest of the call on a dead object.
            removeFromParent();
            return true;
        }
    };
    auto scene = std::make_unique<Scene>();
    const NodeHandle h = scene->add(std::make_unique<SelfRemover>())->handle();
    Stage::shared().runWithScene(std::move(scene));
    Stage::shared().touchBegan({1, 1});
    Stage::shared().touchEnded({1, 1});  // owner detached: ignored, no crash
    EXPECT_TRUE(h.alive());
    Stage::shared().step();
    EXPECT_FALSE(h.alive());
}

TEST_F(StageFixture, TheMouseHighlightsWhatATapWouldPressAndChangesNothingElse) {
    auto scene = std::make_unique<Scene>();
    auto* layer = scene->add(std::make_unique<Layer>());
    MenuItem* a = addItem(*layer, {100, 100}, log, "a");
    MenuItem* b = addItem(*layer, {300, 100}, log, "b");
    MenuItem* over = addItem(*layer, {300, 100}, log, "front");  // on top of b
    Stage::shared().runWithScene(std::move(scene));
    Stage& stage = Stage::shared();
    // Joins the names of all hovered items, so two lit at once would read "bfront" and fail; each
    // comparison also proves the others are off.
    auto hovered = [&] {
        std::string s;
        for (auto [item, name] : {std::pair{a, "a"}, {b, "b"}, {over, "front"}})
            if (item->isHovered()) s += name;
        return s;
    };
    stage.pointerMoved({100, 100});
    EXPECT_EQ(hovered(), "a");
    stage.pointerMoved({300, 100});
    EXPECT_EQ(hovered(), "front");  // the front-most, as a tap would
    static_cast<Menu*>(over->parent())->setTouchEnabled(false);
    // Shifted by one unit to send a fresh pointer event after the menu was disabled; the point is
    // still inside both overlapping items.
    stage.pointerMoved({301, 100});
    EXPECT_EQ(hovered(), "b");
    stage.pointerMoved({600, 600});
    EXPECT_EQ(hovered(), "");
    a->setEnabled(false);
    stage.pointerMoved({100, 100});
    EXPECT_EQ(hovered(), "");
    a->setEnabled(true);
    // Puts the pointer back over the enabled item, so that pointerLeft has a highlight to remove.
    stage.pointerMoved({100, 101});
    stage.pointerLeft();
    EXPECT_EQ(hovered(), "");
    EXPECT_TRUE(log.empty());  // hovering presses nothing

    stage.pointerMoved({100, 100});
    tap({100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"item a"}));
    stage.touchBegan({100, 100});
    stage.pointerMoved({300, 100});  // a held button drags, it does not hover
    EXPECT_EQ(hovered(), "a");
    stage.touchEnded({100, 100});
}

TEST_F(StageFixture, AHoveredButtonIsDrawnSlightlyBrighterAndPressedDarker) {
    OffscreenTarget target(64, 64);
    TempDir dir;
    SDL_Surface* grey = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(grey, nullptr, SDL_MapRGBA(grey->format, 100, 100, 100, 255));
    IMG_SavePNG(grey, (dir / "grey.png").c_str());
    SDL_FreeSurface(grey);
    const std::filesystem::path oldRoot = Assets::root();
    Assets::setRoot(dir.path());
    const float oldDensity = TextureCache::shared().defaultDensity();
    // The default density is shared by the whole process, so it is fixed for this test and put
    // back at the end.
    TextureCache::shared().setDefaultDensity(1.0f);

    auto scene = std::make_unique<Scene>();
    auto item = MenuItem::fromFile("grey.png", [](MenuItem&) {});
    item->setPosition(32, 32);
    MenuItem* raw = item.get();
    scene->add(Menu::with(std::move(item)));
    Stage::shared().runWithScene(std::move(scene));
    // Renders anew on each call, so the pixel shows the item's state at that moment. The 32 x 32
    // picture is centred on the sampled point.
    auto centre = [&] {
        Stage::shared().render(target.renderer());
        return target.pixel(32, 32);
    };
    const SDL_Color plain = centre();
    EXPECT_EQ(plain.r, 100);
    Stage::shared().pointerMoved({32, 32});
    ASSERT_TRUE(raw->isHovered());
    const SDL_Color lit = centre();
    // With plain at 100, the lit value must fall between 111 and 159.
    EXPECT_GT(lit.r, plain.r + 10);
    EXPECT_LT(lit.r, 160);  // slight
    Stage::shared().touchBegan({32, 32});
    EXPECT_LT(centre().r, plain.r);  // pressed: the darker tint alone
    Stage::shared().touchEnded({32, 32});
    // The pointer still rests on the item after the release, so it has to leave before the plain
    // colour returns.
    Stage::shared().pointerLeft();
    EXPECT_EQ(centre().r, plain.r);
    // Done here as well as in TearDown, because the target and the temporary directory are locals
    // that are gone by then.
    Stage::shared().reset();
    TextureCache::shared().setDefaultDensity(oldDensity);
    Assets::setRoot(oldRoot);
}
