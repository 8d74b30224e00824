// The developers' scripted players, for measuring the computer pilots: each
// holds player i's keys the way a kind of person flies. They read the match
// state freely (they are yardsticks, not opponents to be fair to) and draw
// from a generator of their own, never rand().
#pragma once

#include <cstdint>

namespace kaarto::koe {

// The kinds, by their letter in a pairing.
//   n  does nothing: no key at all
//   s  straight on: never turns, fire on held
//   k  one turn key held, fire on held
//   r  random keys, each set held 2 to 8 frames
//   y  hugs the top edge: climbs to it and flies along it, fire on held
//   u  a newcomer: turns toward the nearest plane, fires when roughly lined up
//   h  a newcomer with a person's hands: as u, but sees the others a reaction
//      time late, looks again only every few frames, holds its keys between
//      looks, and leads its aim only roughly
constexpr const char *LAJIT = "nskryuh";
bool on_laji(char c);

class koelentaja {
   public:
    koelentaja(char laji, int pelaaja, std::uint32_t siemen);
    // This frame's keys of the player, into Allegro's key array.
    void ohjaa();

   private:
    char laji;
    int i;
    std::uint32_t arpa;
    int vaihto = 0;
    bool pidetty[4] = {};
    int harkinta = 0;  // the newcomer's frames until it looks again
    int halu = 0;      // its heading wanted, heading units
    bool ampuu = false;
    // The person's: what it saw of each plane, frame by frame.
    struct nakyma {
        double x = 0, y = 0;
        bool maali = false;
    };
    static constexpr int MUISTI = 24;  // frames remembered, more than the longest reaction
    nakyma nahty[MUISTI][4];
    long ruutuja = 0;
    int kaanto = 0;      // the turn key it holds: -1 or 1
    int kaantoaika = 0;  // for this many frames more
    std::uint32_t seuraava();
    double tasan();  // 0 <= r < 1
    void ihminen(bool &miinus, bool &plus, bool &paalle, bool &pois);
};

}  // namespace kaarto::koe
