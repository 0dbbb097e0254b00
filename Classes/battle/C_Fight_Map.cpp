// The battlefield: background, tiled map, the logic grid and the start-of-battle hints.

#include <algorithm>

#include "battle/C_Fight.h"
#include "battle/C_Map_Table.h"
#include "common/AllGlobals.h"
#include "data/C_XML_SceneLoad.h"
#include "pine/Actions.h"
#include "pine/TileMap.h"

namespace {

// Column and row pairs in the bottom row: three cells at the left and three at the right. Columns
// 3..9 stay free.
constexpr std::pair<int, int> kFenceCells[] = {{0, 0}, {1, 0}, {2, 0}, {10, 0}, {11, 0}, {12, 0}};

// Has to be asked before indexing Map_ShuZu with cells that come from loaded data.
bool Inside(int column, int row) {
    return column >= 0 && column < Map_Columns && row >= 0 && row < Map_Rows;
}

}  // namespace

// Undoes the letterbox placement: the offset applies to the one axis that has bars, then the scale
// is divided out. With an offset of 120 on y and both scales at 2, window point 400, 520 becomes
// 200, 200.
pine::Vec2 C_Fight::WindowToLuoJi(pine::Vec2 point) const {
    if (Offset_X_True)
        point.x -= Offset_Len;
    else
        point.y -= Offset_Len;
    // The offset is in window pixels, so it has to be taken off before this division.
    return {point.x / Scale_W, point.y / Scale_H};
}

// Turns a battlefield point into a cell. A point left of or below the grid leaves column and row
// untouched, so callers must preset them. There is no upper check either: a point beyond the right
// or top edge gives indexes past the grid, which need a range test before use.
void C_Fight::ShuZu_Count(pine::Vec2 point, int& column, int& row) {
    const float x = point.x - Map_Left;
    if (x >= 0 && point.y >= 0) {
        // Far off the grid (a preset cell at the int limits) is just off the grid: no cast overflows.
        constexpr float kFar = 1.0e6f;
        column = static_cast<int>(std::min(x / Map_Cell, kFar));
        row = static_cast<int>(std::min(point.y / Map_Cell, kFar));
    }
}

pine::Vec2 C_Fight::Cell_Centre(int column, int row) {
    // The constants are the centre of cell 0, 0, which lies at 40, 30; other cells are whole steps
    // of Map_Cell from there.
    return {static_cast<float>(column) * Map_Cell + 40.0f, static_cast<float>(row) * Map_Cell + 30.0f};
}

void C_Fight::BackGround_ADD() {
    const int number = ALL_LS_Scene_XML.Get_BackGround(ALL_GuanQia_Num);
    pine::Node* game = Game_Layer.get();
    // Pictures exist for 1..3; with another number the battlefield simply gets no background, and
    // the corners are still added.
    if (game && number >= 1 && number <= 3) {
        auto back = pine::Sprite::fromFile("Back/" + std::to_string(number) + ".png");
        back->setPosition(400, 240);
        BackGround = pine::Handle<pine::Sprite>(game->add(std::move(back), 0)->handle());
    }
    // Corner ornaments sit on the window, outside the letterboxed battlefield.
    const float inset = 27.5f * Scale_H;
    struct Corner {
        float x, y;
        bool flipX, flipY;
    };
    // The picture is drawn for the top left corner. The others reuse it: flipped in x at top
    // right, in both at bottom right, in y at bottom left.
    const Corner corners[] = {{inset, Win_Size.height - inset, false, false},
                              {Win_Size.width - inset, Win_Size.height - inset, true, false},
                              {Win_Size.width - inset, inset, true, true},
                              {inset, inset, false, true}};
    for (const Corner& c : corners) {
        auto coner = pine::Sprite::fromFile("Back/Coner.png");
        // The same factor as the inset, so the ornament keeps its distance from the window edge in
        // proportion at each size.
        coner->setScale(Scale_H);
        coner->setPosition(c.x, c.y);
        coner->setFlipX(c.flipX);
        coner->setFlipY(c.flipY);
        add(std::move(coner), 10);
    }
}

// Builds the field in dependent steps: the tiled map, the closed cells, then props and batteries,
// and last the hints that depend on what is still free.
void C_Fight::Map_Show() {
    pine::Node* game = Game_Layer.get();
    if (!game) return;
    ALL_LS_Map_Table.Map_XML_Load();
    // Boss maps are filed under chapter 5 in the table, whatever chapter was played last.
    const int chapter = ALL_MoShi == 3 ? 5 : ALL_ZhangJie_Num;
    const _Map_Level_Struct* entry = ALL_LS_Map_Table.Find(chapter, ALL_GuanQia_Num);
    // Without a table entry the file and the fence come from the chapter and level alone, and no
    // blocked cells are applied.
    const std::string file = entry ? entry->Map_File : C_Map_Table::Map_File_Of(chapter, ALL_GuanQia_Num);
    const bool fence = entry ? entry->Fence : C_Map_Table::Fence_Of(chapter, ALL_GuanQia_Num);

    auto map = pine::TileMap::fromFile(file);
    map->setAnchorPoint({0.5f, 0.5f});
    map->setPosition(400, 240);
    Tiled_Map = pine::Handle<pine::Node>(game->add(std::move(map), 1)->handle());

    if (entry) {
        // Cells outside the grid are dropped. The rest lose Map_True, which also keeps the hint
        // frames off them.
        for (const auto& [c, r] : entry->Blocked)
            if (Inside(c, r))
                Map_ShuZu[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)].Map_True = false;
    }
    if (fence) {
        auto picture = pine::Sprite::fromFile("Help_Num/Map_Fence.png");
        picture->setPosition(400, 31);
        game->add(std::move(picture), 1);
        // Fixed cells, used without a range test: the grid needs at least 13 columns.
        for (const auto& [c, r] : kFenceCells)
            Map_ShuZu[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)].Map_True = false;
    }

    // Order matters: Thouse_True_Psprite skips cells that hold a prop or a battery, so both must
    // be placed before it looks.
    ADD_Prop();
    Init_Battery();
    Thouse_True_Psprite();

    if (ALL_MoShi == 3) return;
    Begin_Title[0].reset();
    Begin_Title[1].reset();
    const _Scene_Path* paths[] = {&Path_1, &Path_2};
    for (std::size_t i = 0; i < 2; ++i) {
        const _Scene_Point_Struct& start = (*paths[i])[0];
        // A negative X in the first point marks a path this level does not use, so it gets no
        // marker.
        if (start.X < 0) continue;
        auto marker = pine::Sprite::fromFile("Help_Num/Begin_Title.png");
        marker->setAnchorPoint({0.5f, 0});
        marker->setPosition(Cell_Centre(start.X, start.Y));
        Begin_Title[i] = pine::Handle<pine::Sprite>(game->add(std::move(marker), 12)->handle());
    }
}

// Blinks a frame on each free cell at the start. One blink is 0.5 s in and 0.5 s out, so after
// three of them, 3 s in all, the frame removes itself.
void C_Fight::Thouse_True_Psprite() {
    pine::Node* game = Game_Layer.get();
    if (!game) return;
    for (int c = 0; c < Map_Columns; ++c) {
        for (int r = 0; r < Map_Rows; ++r) {
            const _Map_ShuZu_Struct& cell =
                Map_ShuZu[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
            // A cell counts as free when it is open, empty and without prop or battery; one
            // failing flag is enough to leave it out.
            if (!cell.Map_True || !cell.Empty_True || cell.Prop_True || cell.Battery_True) continue;
            auto frame = pine::Sprite::fromFile("Help_Num/ChouseKuang.png");
            frame->setPosition(Cell_Centre(c, r));
            game->add(std::move(frame), 2)
                ->runAction(
                    pine::sequence(pine::repeat(pine::sequence(pine::fadeIn(0.5), pine::fadeOut(0.5)), 3),
                                   pine::callFunc([this](pine::Node& n) { Path_DH_HuiDiao(n); })));
        }
    }
}

// The three arrows light up one after another along the first segment. They hang from one
// unfaded holder turned to the direction: opacity passes down the tree, so the later arrows
// cannot be children of the first one without going dark whenever it fades out.
void C_Fight::Path_Show(int direction, int path) {
    pine::Node* game = Game_Layer.get();
    if (!game) return;
    // Path 1 picks the first path, and another value the second.
    const _Scene_Point_Struct& start = path == 1 ? Path_1[0] : Path_2[0];
    auto holder = std::make_unique<pine::Node>();
    holder->setPosition(Cell_Centre(start.X, start.Y));
    // The arrows are laid out to the right along x, and the holder's turn points the whole row. A
    // direction not listed keeps it unturned.
    switch (direction) {
        case 1:
            holder->setRotation(-90);
            break;
        case 3:
            holder->setRotation(90);
            break;
        case 4:
            holder->setRotation(180);
            break;
        default:
            break;
    }
    pine::Node* chain = game->add(std::move(holder), 2);

    auto first = pine::Sprite::fromFile("Help_Num/JT_1.png");
    // Where the first arrow's own origin (its bottom-left corner) lies in the holder.
    const pine::Vec2 corner{-first->contentSize().width / 2, -first->contentSize().height / 2};
    pine::Sprite* one = chain->add(std::move(first), 0);
    auto later = [&](const char* file, pine::Vec2 at) {
        auto s = pine::Sprite::fromFile(file);
        // The offsets are measured from the first arrow's corner, while the holder's origin is at
        // that arrow's centre; adding corner converts one to the other.
        s->setPosition(corner + at);
        // Hidden at first, since a new sprite would show at full strength during the delay that
        // precedes its first fade.
        s->setVisible(false);
        return chain->add(std::move(s), 1);
    };
    pine::Sprite* two = later("Help_Num/JT_2.png", {60, 29});
    pine::Sprite* three = later("Help_Num/JT_3.png", {98.5f, 29});

    // Removing the holder takes the three arrows with it. The handle lets the final step find out
    // whether the holder is still there.
    const pine::Handle<pine::Node> whole(chain->handle());
    // One round lasts 0.1 + 0.3 + 0.1 + 0.2 = 0.7 s, so the holder goes after 2.1 s.
    one->runAction(pine::sequence(
        pine::repeat(
            pine::sequence(pine::fadeIn(0.1), pine::delay(0.3), pine::fadeOut(0.1), pine::delay(0.2)), 3),
        pine::callFunc([this, whole](pine::Node&) {
            if (pine::Node* n = whole.get()) Path_DH_HuiDiao(*n);
        })));
    auto reveal = [this] { return pine::callFunc([this](pine::Node& n) { Path_DH_FadeOut(n); }); };
    // Also 0.7 s a round, as for the third arrow, with the waits moved to the front: the arrows
    // start 0.1 s apart and keep step through all three rounds. A changed time here must be
    // balanced in the other two.
    two->runAction(pine::repeat(pine::sequence(pine::delay(0.1), reveal(), pine::fadeIn(0.1),
                                               pine::delay(0.3), pine::fadeOut(0.1), pine::delay(0.1)),
                                3));
    three->runAction(pine::repeat(
        pine::sequence(pine::delay(0.2), reveal(), pine::fadeIn(0.1), pine::delay(0.3), pine::fadeOut(0.1)),
        3));
}

// Makes the arrow visible just ahead of its fade-in; the fading itself is left to the actions in
// Path_Show.
void C_Fight::Path_DH_FadeOut(pine::Node& node) {
    node.setVisible(true);
}

// Shared last step for the cell frames and for the arrow holder.
void C_Fight::Path_DH_HuiDiao(pine::Node& node) {
    node.removeFromParent();
}
