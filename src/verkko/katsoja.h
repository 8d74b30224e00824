// Watching a network match: the spectator's side. It says hello asking for
// no seats, hears the seat table and the settings, then a snapshot of a
// confirmed state and the confirmed frames after it, and plays them through
// the same peli_rajapinta as a player (with nothing of its own to send, it
// never rolls back). It sends nothing after its hello, so it can change
// nothing in the match.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "verkko/istunto.h"

namespace kaarto::verkko {

enum class katsojan_tila {
    ODOTTAA,    // hello sent, no answer yet
    VALMISTUU,  // accepted, waiting for the snapshot
    KATSOO,
    TORJUTTU,   // the host refused (torjunta())
    LOPPUI,     // the match ended or the host is gone (loppu())
};

// Confirmed frames a spectator holds unplayed, at most: the host sends no
// faster than the match goes, so only a stalled spectator gets here.
constexpr int KATSOJAN_JONO_MAX = 60 * 60;

class katsoja {
   public:
    struct koukut {
        std::function<void(const paikkataulu &)> paikat;
        std::function<void(const asetukset &)> asetukset;
        // Each frame played, with the host's hash where one came with it (0 none).
        std::function<void(int ruutu, const ruudun_kytkimet &k, std::uint64_t tiiviste_jalkeen)> pelattu;
    };

    // Sends the hello to the host (peer number `isanta`).
    katsoja(kuljetus &k, peli_rajapinta &p, int isanta, tervehdys h, koukut kk = {});

    // One tick: reads what came and plays one frame drawn, or when it lags
    // behind what has come (a late start), plays up without drawing.
    void ruutu();

    katsojan_tila tila() const { return tila_; }
    int nykyinen() const { return f_; }
    // Confirmed frames come and not yet played.
    int jonossa() const { return static_cast<int>(jono_.size()); }
    const torjunta &torjunnan_syy() const { return torjunta_; }
    const istunnon_loppu &loppu() const { return loppu_; }
    // Hashes of the host that differed from this one's own state.
    std::uint64_t epatahteja() const { return epatahteja_; }
    std::uint64_t hylattyja() const { return hylattyja_; }

   private:
    void kasittele(const tapahtuma &t);
    void pelaa(bool nayta);

    struct ruutu_t {
        std::uint16_t kytkimet;
        std::uint64_t tiiviste;  // 0: none with this frame
    };
    kuljetus &k_;
    peli_rajapinta &p_;
    int isanta_;
    koukut h_;
    katsojan_tila tila_ = katsojan_tila::ODOTTAA;
    int f_ = 0;
    std::deque<ruutu_t> jono_;  // frames f_.. as they came
    torjunta torjunta_;
    tavut tervehdys_;  // never shown nor logged: it holds the join word
    bool lahetetty_ = false;
    istunnon_loppu loppu_;
    std::uint64_t epatahteja_ = 0, hylattyja_ = 0;
};

}  // namespace kaarto::verkko
