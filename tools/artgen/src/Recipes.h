#pragma once
// Recipes by name: the drawing code behind every manifest line. Picture recipes draw on a canvas
// sized to the item; particle recipes give the emitter settings of a particle plist.

#include <functional>
#include <map>
#include <string>

#include "Canvas.h"
#include "Manifest.h"

namespace artgen {

using PictureRecipe = std::function<void(Canvas&, const Item&)>;

// Emitter settings, key -> value, written as a plist dict (numbers as <real>, flags as booleans).
struct ParticleSpec {
    std::map<std::string, double> numbers;
    std::map<std::string, bool> flags;
};
using ParticleRecipe = std::function<ParticleSpec(const Item&, const Palette&)>;

class Recipes {
  public:
    void add(const std::string& name, PictureRecipe r) { pictures_[name] = std::move(r); }
    void addParticle(const std::string& name, ParticleRecipe r) { particles_[name] = std::move(r); }
    const PictureRecipe* picture(const std::string& name) const;
    const ParticleRecipe* particle(const std::string& name) const;

    // Every recipe of every family.
    static Recipes all();

  private:
    std::map<std::string, PictureRecipe> pictures_;
    std::map<std::string, ParticleRecipe> particles_;
};

// One registration function per family file in draw/.
void addUiRecipes(Recipes& r);
void addTextRecipes(Recipes& r);
void addBackgroundRecipes(Recipes& r);
void addTurretRecipes(Recipes& r);
void addBulletRecipes(Recipes& r);
void addMonsterRecipes(Recipes& r);
void addHeroRecipes(Recipes& r);
void addPropRecipes(Recipes& r);
void addTileRecipes(Recipes& r);
void addEffectRecipes(Recipes& r);
void addSelectRecipes(Recipes& r);
void addParticleRecipes(Recipes& r);
void addMockupRecipes(Recipes& r);

}  // namespace artgen
