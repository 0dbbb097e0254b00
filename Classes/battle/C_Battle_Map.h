#pragma once
// The battlefield's ground: background, tiled map, the logic grid of 13 x 7 cells and the
// start-of-battle hints, and what stands on the cells: props, preset turrets and the turrets the
// player builds.

#include <array>

#include "battle/C_Battery.h"
#include "data/C_XML_SceneLoad.h"
#include "pine/Sprite.h"

// Grid: 13 columns x 7 rows of 60 x 60 design units from (10, 0); the band above row 6 is the
// top bar's.
inline constexpr int Map_Columns = 13;
inline constexpr int Map_Rows = 7;
inline constexpr float Map_Cell = 60.0f;
inline constexpr float Map_Left = 10.0f;

struct _Map_ShuZu_Struct {
    int X = 0;             // column
    int Y = 0;             // row
    int Battery_ID = -1;   // kind of the turret standing here
    int Prop_ID = -1;      // kind of the prop covering the cell (0 once it is gone)
    int Battery_Num = -1;  // that turret's serial
    int Prop_Num = -1;     // that prop's serial (0 once it is gone)
    bool Map_True = true;  // the terrain allows building
    bool Empty_True = true;
    bool Prop_True = false;
    bool Battery_True = false;
};

// Indexed [column][row].
using _Map_ShuZu = std::array<std::array<_Map_ShuZu_Struct, Map_Rows>, Map_Columns>;

class C_Battle_State;
class C_Battle_World;
class C_MB_Target;
class C_NewUser_State;

class C_Battle_Map {
  public:
    // What the ground reaches: the world (its lists and serials), the forced target a new turret
    // takes, the score (a turret is paid when it stands), the lesson (which cells it frames), the
    // build prices, the level's two paths, the battle layer (the window's corner ornaments) and
    // the field layer on it, and the layer's scale and window size.
    struct Inputs {
        C_Battle_World& World;
        C_MB_Target& Target;
        C_Battle_State& State;
        const C_NewUser_State& Lesson;
        const std::array<int, Battery_Kinds + 1>& Price;
        const _Scene_Path& Path_1;
        const _Scene_Path& Path_2;
        pine::Node& Battle;
        const pine::Handle<pine::Node>& Field;
        const float& Scale;
        const pine::Size& Win_Size;
    };
    explicit C_Battle_Map(const Inputs& inputs) : In(inputs) {}
    C_Battle_Map(const C_Battle_Map&) = delete;
    C_Battle_Map& operator=(const C_Battle_Map&) = delete;

    // --- the ground, built once ------------------------------------------------------------
    // Background picture of the level and the corner ornaments on the window.
    void BackGround_ADD();
    // Every cell free and buildable, knowing its own column and row; Map_Show then blocks what the
    // level's map blocks.
    void Grid_Reset();
    // The tiled map, the blocked cells, the props and preset turrets, the free-cell hint and the
    // path-start markers.
    void Map_Show();
    // Every free buildable cell blinks three times.
    void Thouse_True_Psprite();
    // Three arrows along a path's first segment; direction 1 up, 2 right, 3 down, 4 left; path 1,
    // any other value path 2.
    void Path_Show(int direction, int path);
    void Path_DH_FadeOut(pine::Node& node);
    void Path_DH_HuiDiao(pine::Node& node);

    // --- the grid --------------------------------------------------------------------------
    // Design point to cell; writes column and row only when the point is not left of or below
    // the grid origin. Callers pass -1, -1 and accept 0..12 x 0..6.
    static void ShuZu_Count(pine::Vec2 point, int& column, int& row);
    // Centre of a cell in design units.
    static pine::Vec2 Cell_Centre(int column, int row);
    // Direction of a path's first segment: column up 2, down 4, else row down 3, up 1.
    static int Path_Direction(const _Scene_Path& path);

    // --- what stands on the cells ----------------------------------------------------------
    // Places a turret of `kind` at `position` (a cell centre); `level` is its table level;
    // `free` skips the payment. Returns the new turret.
    C_Battery* ADD_Battery(int kind, pine::Vec2 position, int level, bool free);
    // A forced monster (or else a forced prop) in the turret's range becomes its target.
    void Battery_MB_Set(C_Battery& battery);
    // A free turret of `kind` on the cell, raised to `level`.
    void Prop_Dead_AddBattery(int kind, int level, int column, int row);
    // The level's props on their cells.
    void ADD_Prop();
    // The level's preset turrets.
    void Init_Battery();
    // The cells of a prop of `kind` anchored at (column, row) are free again.
    void Remove_Prop(int kind, int column, int row);

    // --- the cells themselves --------------------------------------------------------------
    // Cells outside the grid are left alone by every operation.
    // A prop of `kind` with serial `serial` anchored at (column, row) covers its footprint.
    void Place_Prop(int kind, int column, int row, int serial);
    // A turret of `kind` with serial `serial` stands on the cell (built, or moved there).
    void Cell_Take(int column, int row, int kind, int serial);
    // The cell's turret was sold or lifted: the cell is free and buildable again.
    void Cell_Free(int column, int row);
    const _Map_ShuZu& Cells() const { return Map_ShuZu_; }
    const _Map_ShuZu_Struct& Cell(int column, int row) const {
        return Map_ShuZu_[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
    }

    pine::Handle<pine::Sprite> BackGround;
    pine::Handle<pine::Node> Tiled_Map;
    std::array<pine::Handle<pine::Sprite>, 2> Begin_Title;  // start markers of paths 1, 2

  private:
    _Map_ShuZu Map_ShuZu_;
    Inputs In;
};
