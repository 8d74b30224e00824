// The match as the rollback session sees it: the match's snapshot in a ring
// of RENGAS slots, the rules' step from the seats' switches, and the hash of
// the state. Everything the match holds lives in one process-wide state, so
// one ottelupeli plays at a time (the headless runner swaps machines in and
// out with the snapshot).
#pragma once

#include <array>
#include <memory>

#include "match/match.h"
#include "match/tilannekuva.h"
#include "verkko/istunto.h"

namespace kaarto::verkko {

// A frame's switches of every seat as the session carries them, and back.
ruudun_kytkimet syotteen_kytkimet(const ruudun_syote &s);
void kytkimet_syotteeksi(const ruudun_kytkimet &k, ruudun_syote &s);

class ottelupeli : public peli_rajapinta {
   public:
    // Made once the match is launched: the state then, before its first
    // frame, is what a state from another machine is checked against.
    ottelupeli();
    void tallenna(int ruutu) override;
    void palauta(int ruutu) override;
    void askel(int ruutu, const ruudun_kytkimet &k, bool nayta) override;
    std::uint64_t tiiviste() override;
    void vie(int ruutu, tavut &t) override;
    bool tuo(int ruutu, const tavut &t) override;

    // Whether the rules end the match after frame ruutu, as it was last played.
    bool paattyy(int ruutu) const override { return ohi_[static_cast<std::size_t>(ruutu % RENGAS)]; }
    // Never draw, whatever the session asks (the headless runner).
    bool piirra = true;
    // A planted fault: one bit of the rules' generator flips after this
    // frame, each time it is played.
    int vika_ruutu = -1;

   private:
    std::unique_ptr<std::array<::kaarto::tilannekuva, RENGAS>> paikat_;
    std::unique_ptr<::kaarto::tilannekuva> alku_;
    std::array<bool, RENGAS> ohi_{};
};

}  // namespace kaarto::verkko
