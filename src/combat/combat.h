// Projectiles, their hits, the ground and ceiling, the bonus bomb.
#pragma once

namespace kaarto {

void piirtoammus();   // moves and draws the projectiles
void ammustormaus();  // ages projectiles and tests their hits
void lentormaus();    // ground band and top edge; ends finished bail-outs
void pampula();       // the bonus bomb

}  // namespace kaarto
