/*
 * Gives a battlefield prop its picture and life bar, works out the cells it covers, and runs its
 * burn and hit pictures. Prop_ID and Prop_Point have to be set before ADD_Prop, which reads both.
 * The life bar, burn effect, hit picture and marker are children of the prop's picture and are
 * reached through handles, so the methods skip the drawing when there is no picture. Prop_Buff is
 * the per-frame part: it takes life and refreshes the bar, but does not act on a life that has run
 * out.
 */
#include "battle/C_Prop.h"

#include "data/C_XML_BatteryLoad.h"
#include "data/C_XML_BuffLoad.h"
#include "pine/Actions.h"
#include "pine/FrameCache.h"
#include "pine/ProgressBar.h"

// The given cell is the corner with the lowest column and the highest row number; the others lie
// at higher columns and lower rows. Kind 6 at (4, 5) covers columns 4 and 5 and rows 5, 4 and 3,
// six cells in all. Kinds not listed cover one cell.
std::vector<std::pair<int, int>> C_Prop::FootPrint(int kind, int column, int row) {
    int width = 1;
    int height = 1;
    switch (kind) {
        case 20:
            width = 2;
            break;
        case 21:
            height = 2;
            break;
        case 4:
            width = height = 2;
            break;
        case 6:
            width = 2;
            height = 3;
            break;
        case 9:
            width = height = 3;
            break;
        default:
            break;
    }
    std::vector<std::pair<int, int>> cells;
    // Nothing is clipped to the map: a tall kind at row 0 yields negative rows, so callers have to
    // check the range before using a cell as an index.
    for (int dc = 0; dc < width; ++dc)
        for (int dr = 0; dr < height; ++dr) cells.emplace_back(column + dc, row - dr);
    return cells;
}

void C_Prop::ADD_Prop(pine::Node& parent, int z, std::unique_ptr<pine::Sprite> picture) {
    // Without a picture both handles stay empty. The prop still exists, and a burn still takes its
    // life.
    if (!picture) return;
    picture->setPosition(Prop_Point);
    const pine::Size size = picture->contentSize();
    auto bar = pine::ProgressBar::fromFile("Help_Num/Life_Bar.png");
    bar->setPercentage(100);
    bar->setPosition(size.width / 2, size.height);
    auto frame = pine::Sprite::fromFile("Help_Num/Life_Bar_DiTu.png");
    frame->setPosition(33, 6);
    bar->add(std::move(frame), -1);
    bar->setVisible(false);
    // The bar's background is its child and is meant to shrink with it, so the scale is set on the
    // bar alone.
    if (Prop_ID == 1 || Prop_ID == 21) bar->setScale(0.5f);
    // Has to come before the next line, which moves the picture into the parent and leaves
    // `picture` empty.
    Life_Bar = pine::Handle<pine::ProgressBar>(picture->add(std::move(bar), 2)->handle());
    Prop_Sprite = pine::Handle<pine::Sprite>(parent.add(std::move(picture), z)->handle());
}

void C_Prop::Life_Bar_Show() {
    // Expects Prop_LifeMax above zero. 30 of 120 gives 25.
    if (pine::ProgressBar* bar = Life_Bar.get()) bar->setPercentage(Prop_Life / Prop_LifeMax * 100.0f);
}

void C_Prop::Prop_Buff(float dt) {
    pine::Sprite* picture = Prop_Sprite.get();
    if (Buff_Time > 0) {
        Buff_Time -= dt;
        // The effect is built once, on the first burning frame that finds none, and then loops by
        // itself until the burn ends.
        if (!Buff_Sprite && picture) {
            auto& frames = pine::FrameCache::shared();
            const std::string names[] = {ALL_LS_Buff_XML.Get_Buff_PicName1(Buff_ID, Buff_Level),
                                         ALL_LS_Buff_XML.Get_Buff_PicName2(Buff_ID, Buff_Level),
                                         ALL_LS_Buff_XML.Get_Buff_PicName3(Buff_ID, Buff_Level),
                                         ALL_LS_Buff_XML.Get_Buff_PicName4(Buff_ID, Buff_Level),
                                         ALL_LS_Buff_XML.Get_Buff_PicName5(Buff_ID, Buff_Level),
                                         ALL_LS_Buff_XML.Get_Buff_PicName6(Buff_ID, Buff_Level)};
            std::vector<pine::SpriteFramePtr> loop;
            for (const std::string& n : names) loop.push_back(frames.frameOrPlaceholder(n));
            // Takes the first frame before the list is moved into the animation below. Six frames
            // at 0.05 s make a loop of 0.3 s.
            auto effect = std::make_unique<pine::Sprite>(loop.front());
            effect->setPosition(picture->contentSize().width / 2, 0.7f * picture->contentSize().height);
            effect->runAction(pine::animate(std::move(loop), 0.05, true));
            Buff_Sprite = pine::Handle<pine::Sprite>(picture->add(std::move(effect), 1)->handle());
        }
        // The table value is life per second: 10 at a dt of 0.02 takes 0.2. The last frame counts
        // its whole dt, even if the burn ran out part way through it.
        Prop_Life -= ALL_LS_Buff_XML.Get_Buff_Life(Buff_ID, Buff_Level) * dt;
        Life_Bar_Show();
        // Set again in each burning frame, so the full 2 are still left when the burn ends.
        Life_Bar_Time = 2;
    }
    // Tested apart from the block above, so the effect goes in the same frame that uses up the
    // time. Setting Buff_ID to 0 makes this run once for each burn.
    if (!(Buff_Time > 0) && Buff_ID == 1) {
        if (pine::Sprite* effect = Buff_Sprite.get()) effect->removeFromParent();
        Buff_Sprite.reset();
        Buff_ID = 0;
        Buff_Level = 0;
        Buff_Time = 0;
    }
}

void C_Prop::Prop_Editor_Pic(int batteryKind) {
    pine::Sprite* picture = Prop_Sprite.get();
    if (!picture) return;
    auto hit = pine::Sprite::fromFile(ALL_LS_Battery_XML.Get_Ediror_Name(batteryKind));
    hit->setPosition(picture->contentSize().width / 2, picture->contentSize().height / 2);
    hit->runAction(pine::sequence(pine::scaleTo(0.1, 1.2f), pine::removeSelf()));
    Editor_Pic = pine::Handle<pine::Sprite>(picture->add(std::move(hit), 1)->handle());
}

void C_Prop::Prop_Editor() {
    pine::Sprite* picture = Prop_Sprite.get();
    // The handle keeps repeated hits from stacking markers; Prop_Editor_Remove empties it for the
    // next one.
    if (!picture || Editor_Sprite) return;
    auto marker = pine::Sprite::fromFile("Editor/Editor.png");
    marker->setPosition(picture->contentSize().width / 2, picture->contentSize().height / 2);
    marker->runAction(pine::repeatForever(pine::rotateBy(1, 360)));
    Editor_Sprite = pine::Handle<pine::Sprite>(picture->add(std::move(marker), 2)->handle());
}

void C_Prop::Prop_Editor_Remove() {
    if (pine::Sprite* marker = Editor_Sprite.get()) marker->removeFromParent();
    Editor_Sprite.reset();
}

void C_Prop::Dump(pine::JsonWriter& json) const {
    const pine::Sprite* picture = Prop_Sprite.get();
    json.beginObject();
    json.key("Prop_Num").value(Prop_Num);
    json.key("Prop_ID").value(Prop_ID);
    json.key("Prop_Life").value(Prop_Life);
    json.key("Prop_LifeMax").value(Prop_LifeMax);
    json.key("Prop_X").value(Prop_X);
    json.key("Prop_Y").value(Prop_Y);
    json.key("Prop_Gold").value(Prop_Gold);
    json.key("Prop_Chouse").value(Prop_Chouse);
    json.key("Buff_ID").value(Buff_ID);
    json.key("Buff_Level").value(Buff_Level);
    json.key("Buff_Time").value(Buff_Time);
    json.key("Life_Bar_Time").value(Life_Bar_Time);
    json.key("Dead_Tag").value(Dead_Tag);
    json.key("Is_Shown").value(picture != nullptr);
    // Without a picture the position falls back to Prop_Point, the place ADD_Prop uses.
    json.key("x").value(picture ? picture->position().x : Prop_Point.x);
    json.key("y").value(picture ? picture->position().y : Prop_Point.y);
    json.endObject();
}
