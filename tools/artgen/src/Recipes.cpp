/*
 * Looks up drawing and particle recipes by name and builds the full set by calling one
 * registration function per family. Later registrations replace earlier ones of the same name, so
 * call order decides such a clash.
 */
#include "Recipes.h"

namespace artgen {

// Returns nullptr for an unknown name; otherwise the pointer is valid while this object lives.
const PictureRecipe* Recipes::picture(const std::string& name) const {
    auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : &it->second;
}

const ParticleRecipe* Recipes::particle(const std::string& name) const {
    auto it = particles_.find(name);
    return it == particles_.end() ? nullptr : &it->second;
}

Recipes Recipes::all() {
    Recipes r;
    addUiRecipes(r);
    addTextRecipes(r);
    addBackgroundRecipes(r);
    addTurretRecipes(r);
    addBulletRecipes(r);
    addMonsterRecipes(r);
    addHeroRecipes(r);
    addPropRecipes(r);
    addTileRecipes(r);
    addEffectRecipes(r);
    addSelectRecipes(r);
    addParticleRecipes(r);
    addMockupRecipes(r);
    return r;
}

}  // namespace artgen
