// Clouds and trees.
#pragma once

namespace kaarto {

void teepilvet();      // makes the six clouds of a match launch (the old ones released first)
void arvo_pilvet(int leveys, int korkeus);  // only their places and sizes: the launch's draws
void vapautapilvet();  // releases the clouds that exist
void pilvet();         // draws the clouds
void puut();           // draws the trees of the 640x480 field

}  // namespace kaarto
