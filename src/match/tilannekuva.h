// One snapshot of the whole match: every variable that a match frame reads or
// writes, as one plain value (no pointers, padding zeroed), so that it can be
// copied, compared with memcmp and hashed. Saving, stepping on and restoring
// gives back exactly the match that was saved: that is what playing frames
// again after a late input, and checking two machines against each other,
// stand on.
//
// Not in it: what the match only draws with (buffer2, whose picture every shown
// frame draws anew from the state, the cloud and bomb bitmaps, the
// translucency table), the screen size (fixed for a match), the switches of
// the frame (input, written before they are read), the computer pilots (they
// decide switches in the gathering and run on one machine only) and what is
// heard.
#pragma once

#include <cstdint>

#include "match/ottelun_asetukset.h"
#include "state/arpa.h"
#include "state/state.h"

namespace kaarto {

// Plain words only; tallenna() zeroes the padding inside the records.
struct tilannekuva {
    // the records and their companions
    pelaaja kone[PELAAJIA_MAX];
    int hyp[PELAAJIA_MAX], hv[PELAAJIA_MAX], hs[PELAAJIA_MAX], soit[PELAAJIA_MAX], ampuu[PELAAJIA_MAX];
    savutaulu savu[PELAAJIA_MAX];
    ammustaulu ammukset[PELAAJIA_MAX];
    // the settings the rules read (fixed during a match, part of it all the same)
    int pelaajia, gmoodi, aanet, loppupist, bonusko, pilvia, pilvlapi, lapimaara;
    // the bomb, the clouds, the counters and flags
    int o[8];
    int bonussuunta;
    pilvi pilv[PILVIA_MAX];
    int s;
    int kunpeliloppuu;
    int iloasoi;
    int voitti[PELAAJIA_MAX];  // sticky winners
    int loppu;                 // ottelu_ohi: the match ends after this frame
    // the rules' generator
    arpoja arpa;
};

// The match as it stands now into t / back from t.
void tallenna(tilannekuva &t);
void palauta(const tilannekuva &t);

// Whether t can be a state of the match that began as alku (the state before
// its first frame) on a leveys x korkeus field: every value that stays fixed
// during a match (the settings, the records' kept values, the clouds) equals
// alku's, every index, counter and flag lies where the rules keep it, and
// every position is a finite number near the field. A state from elsewhere
// (another machine) is checked with it before it is restored.
bool kelpaa(const tilannekuva &t, const tilannekuva &alku, int leveys, int korkeus);

// Whether t can be the state before the first frame of a recorded match of
// settings a on a leveys x korkeus field, launched here as laukaistu: the
// same index, counter, flag and field rules as kelpaa(). The settings in t and
// its records' settings values (taken with the state, at the same moment)
// equal a's; the kept values the launch's screen bonus and a match before
// have moved lie within the settings' bounds, as a fresh launch's need not;
// the clouds and the bomb's step equal the launch's, as their pictures and
// the rules were made from them.
bool kelpaa_alkuna(const tilannekuva &t, const tilannekuva &laukaistu, const ottelun_asetukset &a, int leveys,
                   int korkeus);

// 64-bit FNV-1a over the snapshot's bytes.
std::uint64_t tiiviste(const tilannekuva &t);
// The hash of the match as it stands now.
std::uint64_t tilan_tiiviste();

}  // namespace kaarto
