// Frames of real screens drawn both ways, through SDL's software renderer (the exact reference)
// and by our compositor, must look the same: the compositor resamples pictures once, turns them
// in fixed steps and composes the tiled map once, so single pixels may differ a little along edges.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include "battle/BattleSetup.h"
#include "battle/C_Fight.h"
#include "common/AllGlobals.h"
#include "common/C_SaveData.h"
#include "data/C_XML_HiddenOpenLoad.h"
#include "pine/Assets.h"
#include "pine/FrameCache.h"
#include "pine/Renderer.h"
#include "pine/Stage.h"
#include "pine/Store.h"
#include "pine/TextureCache.h"
#include "screens/HelloWorld.h"

namespace {

namespace fs = std::filesystem;
constexpr int kW = 1200, kH = 720;

struct SoftDrawing : ::testing::Test {
    void SetUp() override {
        dir = fs::temp_directory_path() / ("td-soft-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        pine::Store::openShared(dir / "progress.sqlite");
        oldRoot = pine::Assets::root();
        pine::Assets::setRoot(TD_ASSETS);
        exact = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        fast = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(exact);
        // Every picture both as an SDL texture and in main memory.
        auto& textures = pine::TextureCache::shared();
        textures.setRenderer(sdl);
        textures.setKeepPixels(true);
        textures.setDefaultDensity(2.0f);
        textures.setDeterministic(true);
        exactRenderer = std::make_unique<pine::Renderer>(sdl, pine::Size{kW, kH});
        fastRenderer = std::make_unique<pine::Renderer>(fast, pine::Size{kW, kH});
        pine::Stage::shared().reset();
        pine::Stage::shared().setWindowSize({kW, kH});
        ALL_w = ALL_h = 1.5f;
        C_SaveData::ALL_Init();
        ALL_Sound = false;
        ALL_Music = false;
        ALL_LS_Hiddens_XML.Hidden_XML_Load();
    }
    void TearDown() override {
        pine::Stage::shared().reset();
        pine::TextureCache::shared().pump();
        pine::FrameCache::shared().clear();
        exactRenderer.reset();
        fastRenderer.reset();
        auto& textures = pine::TextureCache::shared();
        textures.clear();
        textures.setRenderer(nullptr);
        textures.setKeepPixels(false);
        textures.setDefaultDensity(1.0f);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(exact);
        SDL_FreeSurface(fast);
        pine::Store::closeShared();
        pine::Assets::setRoot(oldRoot);
        fs::remove_all(dir);
    }

    struct Difference {
        double meanPerChannel = 0;  // mean absolute difference over all channels
        double share = 0;           // share of pixels farther than the tolerance from any neighbour
        int worst = 0;              // worst channel of a pixel against its nearest match
    };

    // Both ways differ by about 1.3-1.8 per channel on average and in 0.07-0.16 % of pixels
    // (soft edges); a missing turret or a wrong blend is several times that.
    static constexpr double kMean = 2.5, kShare = 0.003;

    // Draws the running scene both ways and compares the two pictures; on failure both are kept
    // with their difference (x4) under the test's working folder for a look (TD_KEEP_SHOTS=1 always).
    Difference compare(const std::string& name, int tolerance) {
        pine::Stage::shared().render(*exactRenderer);
        SDL_RenderFlush(sdl);
        pine::Stage::shared().render(*fastRenderer);
        Difference d;
        long long sum = 0, off = 0;
        const auto at = [](SDL_Surface* s, int x, int y) {
            return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
        };
        const auto apart = [](Uint32 p, Uint32 q) {
            int most = 0;
            for (int shift = 0; shift < 24; shift += 8)
                most = std::max(most, std::abs(static_cast<int>((p >> shift) & 0xffu) -
                                               static_cast<int>((q >> shift) & 0xffu)));
            return most;
        };
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const Uint32 b = at(fast, x, y);
                for (int shift = 0; shift < 24; shift += 8)
                    sum += std::abs(static_cast<int>((at(exact, x, y) >> shift) & 0xffu) -
                                    static_cast<int>((b >> shift) & 0xffu));
                // Edges may land a pixel apart (rounding of positions): the nearest match counts.
                int best = 255;
                for (int dy = -1; dy <= 1 && best > tolerance; ++dy)
                    for (int dx = -1; dx <= 1 && best > tolerance; ++dx) {
                        const int ex = x + dx, ey = y + dy;
                        if (ex < 0 || ey < 0 || ex >= kW || ey >= kH) continue;
                        best = std::min(best, apart(at(exact, ex, ey), b));
                    }
                d.worst = std::max(d.worst, best);
                if (best > tolerance) ++off;
            }
        }
        d.meanPerChannel = static_cast<double>(sum) / (3.0 * kW * kH);
        d.share = static_cast<double>(off) / (static_cast<double>(kW) * kH);
        if (d.meanPerChannel > kMean || d.share > kShare || std::getenv("TD_KEEP_SHOTS")) {
            std::printf("%s: mean %.3f, share %.5f, worst %d\n", name.c_str(), d.meanPerChannel, d.share,
                        d.worst);
            IMG_SavePNG(exact, (name + "-exact.png").c_str());
            IMG_SavePNG(fast, (name + "-fast.png").c_str());
            SDL_Surface* diff = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
            for (int y = 0; y < kH; ++y) {
                const auto* a = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(exact->pixels) +
                                                                y * exact->pitch);
                const auto* b = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(fast->pixels) +
                                                                y * fast->pitch);
                auto* o = reinterpret_cast<Uint32*>(static_cast<Uint8*>(diff->pixels) + y * diff->pitch);
                for (int x = 0; x < kW; ++x) {
                    Uint32 p = 0xff000000u;
                    for (int shift = 0; shift < 24; shift += 8) {
                        const int v = std::abs(static_cast<int>((a[x] >> shift) & 0xffu) -
                                               static_cast<int>((b[x] >> shift) & 0xffu));
                        p |= static_cast<Uint32>(std::min(255, v * 4)) << shift;
                    }
                    o[x] = p;
                }
            }
            IMG_SavePNG(diff, (name + "-diff.png").c_str());
            SDL_FreeSurface(diff);
        }
        return d;
    }

    // After compare(): the share of 4 x 4 blocks whose mean differs by more than 16 in a channel.
    // Here no edge may land a pixel apart: it tells where pictures are put, not how filtered.
    double blocksApart() const {
        constexpr int kBlock = 4, kTolerance = 16;
        int blocks = 0, apart = 0;
        for (int by = 0; by + kBlock <= kH; by += kBlock)
            for (int bx = 0; bx + kBlock <= kW; bx += kBlock) {
                int sum[3] = {};
                for (int y = by; y < by + kBlock; ++y) {
                    const auto* a = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(exact->pixels) +
                                                                    y * exact->pitch);
                    const auto* b = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(fast->pixels) +
                                                                    y * fast->pitch);
                    for (int x = bx; x < bx + kBlock; ++x)
                        for (int k = 0; k < 3; ++k)
                            sum[k] += static_cast<int>((a[x] >> (8 * k)) & 0xffu) -
                                      static_cast<int>((b[x] >> (8 * k)) & 0xffu);
                }
                ++blocks;
                if (std::any_of(std::begin(sum), std::end(sum),
                                [](int v) { return std::abs(v) > kTolerance * kBlock * kBlock; }))
                    ++apart;
            }
        return static_cast<double>(apart) / blocks;
    }

    fs::path dir, oldRoot;
    SDL_Surface* exact = nullptr;
    SDL_Surface* fast = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<pine::Renderer> exactRenderer, fastRenderer;
};

void steps(int n) {
    for (int i = 0; i < n; ++i) pine::Stage::shared().step();
}

}  // namespace

TEST_F(SoftDrawing, AFixedSeedBattleLooksTheSameBothWays) {
    srand48(7);
    ALL_MoShi = 2;
    ALL_ZhangJie_Num = 2;
    ALL_GuanQia_Num = 1;
    ALL_BatteryChouse_ID = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    ALL_TheScene = 5;
    pine::Stage::shared().runWithScene(C_Fight::scene());
    C_Fight& fight = *BattleSetup::Fight();
    for (int i = 0; i < 600 && !fight.Is_Begin(); ++i) steps(1);
    ASSERT_TRUE(fight.Is_Begin());
    // Turrets of several kinds, turned towards the monsters as they come.
    int built = 0;
    for (int r = 0; r < Map_Rows && built < 8; ++r)
        for (int c = 0; c < Map_Columns && built < 8; ++c) {
            const auto& cell = fight.Map().Cell(c, r);
            if (!cell.Map_True || !cell.Empty_True || cell.Prop_True || cell.Battery_True) continue;
            BattleSetup::Map(fight).ADD_Battery(built + 1, C_Battle_Map::Cell_Centre(c, r), built % 3 + 1,
                                                true);
            ++built;
        }
    for (int i = 0; i < 1200 && fight.World().Bullets().empty(); ++i) steps(1);
    steps(30);
    ASSERT_FALSE(fight.World().Monsters().empty());
    // Twice: the second frame is drawn from the pictures prepared for the first.
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        const Difference d = compare("battle", 24);
        EXPECT_LT(d.meanPerChannel, kMean);
        EXPECT_LT(d.share, kShare);
        steps(1);
    }
}

TEST_F(SoftDrawing, TheMainMenuLooksTheSameBothWays) {
    pine::Stage::shared().runWithScene(HelloWorld::scene());
    steps(120);
    const Difference d = compare("main-menu", 24);
    EXPECT_LT(d.meanPerChannel, kMean);
    EXPECT_LT(d.share, kShare);
    // Every picture of the menu is upright: both ways put its edges on the same whole pixels
    // (0.5 % of the blocks differ, by filtering; an edge a pixel off all over the menu is 5 %).
    EXPECT_LT(blocksApart(), 0.01);
}
