// Damage, downings, falls, parachutes and the score line.
#pragma once

namespace kaarto {

void energiat();       // smoke, downings, explosions, horizontal wrap
void energiapalkit();  // energy bars
void tuhoutuu(int pelaaja);  // fall and respawn of a shot-down plane, player 1..4
void laskuvarjo();     // bail-outs and parachutists
void pisteet();        // score line

}  // namespace kaarto
