// The background, clouds and trees.
#pragma once

namespace kaarto {

void tausta();          // clears buffer2 and draws the background of the screen width
// A match frame's background: as tausta(), or with the trees already on it
// where puut() will draw them (the picture after puut() is the same).
void ruudun_tausta();
void vapauta_tausta();  // releases the ready copy of the background
void teepilvet();       // makes the six clouds of a match launch (the old ones released first)
void arvo_pilvet(int leveys, int korkeus);  // only their places and sizes: the launch's draws
void vapautapilvet();   // releases the clouds that exist
void pilvet();          // draws the clouds
void puut();            // draws the trees of the 640x480 field

}  // namespace kaarto
