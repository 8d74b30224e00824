// Setting up a network match over the transport, before its first frame.
//
// The host listens: each joining machine says hello (version, determinism
// fingerprint, name, join word, the seats it wants); the host turns it away
// with a reason, or gives it a machine number and free seats and sends the
// seat table to everyone. A hello asking for no seats is a spectator's: it
// waits, unanswered, for the match's session to take it. When the host starts, it sends the settings and the
// final seat table; every machine acknowledges them by their hash, and only
// then does the host send the start. Both sides end with the same ottelun_sopimus.
//
// Nothing here draws; the network screen shows tila(), paikat() and
// viestit(). Both sides are driven by paivita(), which reads the transport's
// events and stops at the start, so the match's first messages stay queued
// for the session.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "verkko/kuljetus.h"
#include "verkko/viestit.h"

namespace kaarto::verkko {

// What this machine is.
struct kone_tiedot {
    std::string versio;
    std::uint64_t sormenjalki = 0;
    std::string nimi;  // cleaned with puhdista_nimi before it is sent or shown
    std::string sana;  // the join word: the host's own, or the one a joiner gives
};

// What every machine agrees on before the first frame.
struct ottelun_sopimus {
    verkko::asetukset asetukset;
    paikkataulu paikat;
    int oma_kone = 0;
    int viive = 2;
    // Host: half the slowest round trip of the settings. The others start
    // when the word to start reaches them, so the host starts that much later.
    int alkuun_ms = 0;
    std::uint64_t tiiviste = 0;
    // The transport's peer number of each machine (-1: this machine or none);
    // on a joined machine only the host's, [0], is set.
    int vertainen[KONEITA_MAX] = {-1, -1, -1, -1};
};

enum class aulan_tila {
    ODOTTAA,   // host: taking machines; joiner: connecting or waiting for the start
    KUITATAAN, // host: settings sent, waiting for every acknowledgement
    ALKANUT,   // agreed and started: sopimus() holds it
    TORJUTTU,  // joiner: the host refused (viestit() says why)
    KATKESI,   // joiner: the link to the host is gone
};

// The checks every hello passes, to play or to watch: protocol, version,
// fingerprint, join word. False with the reason to refuse it.
bool tervehdys_kelpaa(const tavut &viesti, const kone_tiedot &oma, tervehdys &h, torjunnan_syy &syy);

// Whether the match of these settings flies seat 0..PAIKKOJA-1 (its player
// count): the lobby seats no one beyond it.
bool paikka_kaytossa(const asetukset &a, int paikka);

// A machine that has said nothing this long after connecting is let go.
constexpr int TERVEHDYS_AIKA_MS = 5000;

class aula_isanta {
   public:
    // suunnitelma: each seat is the host's person (IHMINEN 0), a computer
    // pilot, or TYHJA: free for joining machines, first come first seated.
    aula_isanta(kuljetus &k, const kone_tiedot &oma, const paikka suunnitelma[PAIKKOJA], const asetukset &a);

    void paivita(std::int64_t nyt_ms);
    // Sends the settings for acknowledgement. The input delay is viive, or
    // more when the round trips of the settings to their acknowledgements need
    // it (sopiva_viive); nyt_ms: the time now, as paivita has it (-1: the
    // next paivita's). False (with a message) when no machine has joined or it
    // is not waiting. Seats still free stay empty.
    bool aloita(int viive, std::int64_t nyt_ms = -1);

    aulan_tila tila() const { return tila_; }
    const paikkataulu &paikat() const { return taulu_; }
    const ottelun_sopimus &sopimus() const { return sopimus_v_; }
    // Finnish lines for the screen, oldest first; never the join word.
    const std::vector<std::string> &viestit() const { return viestit_; }
    // Spectators that said hello before the start (at most KATSOJIA_MAX):
    // they hear nothing until the match's session takes them (ota_katsoja).
    struct katsoja {
        int vertainen;
        std::string nimi;
    };
    const std::vector<katsoja> &katsojat() const { return katsojat_; }

   private:
    struct liittyja {
        int vertainen;
        std::int64_t yhdisti_ms;
        int kone = 0;  // 0: has not said hello yet
        std::string nimi;
        int paikkoja = 0;
        bool kuittasi = false;
        int kierto_ms = -1;  // from the settings sent to their acknowledgement
    };
    void tervehdys_tuli(int vertainen, const tapahtuma &t);
    void torju(int vertainen, torjunnan_syy syy, const std::string &nimi);
    void lahti(int vertainen);
    void muut_siirtyvat(const std::string &nimi);
    void jaa_paikat();
    void jaa_taulu();
    int vapaita() const;
    liittyja *etsi(int vertainen);

    kuljetus &k_;
    kone_tiedot oma_;
    paikka suunnitelma_[PAIKKOJA];
    asetukset asetukset_;
    paikkataulu taulu_;
    aulan_tila tila_ = aulan_tila::ODOTTAA;
    int viive_ = 2;
    std::int64_t kysytty_ms_ = -1;  // when the settings went
    std::uint64_t tiiviste_ = 0;
    std::vector<liittyja> liittyjat_;
    std::vector<katsoja> katsojat_;
    ottelun_sopimus sopimus_v_;
    std::vector<std::string> viestit_;
};

class aula_liittyja {
   public:
    // k: a transport connecting to the host (liity() or the twin's yhdista).
    aula_liittyja(kuljetus &k, const kone_tiedot &oma, int paikkoja);

    void paivita(std::int64_t nyt_ms);

    aulan_tila tila() const { return tila_; }
    const paikkataulu &paikat() const { return taulu_; }
    const ottelun_sopimus &sopimus() const { return sopimus_v_; }
    const std::vector<std::string> &viestit() const { return viestit_; }

   private:
    void viesti_tuli(const tapahtuma &t);
    void loppui(aulan_tila tila, const std::string &miksi);

    kuljetus &k_;
    kone_tiedot oma_;
    int paikkoja_;
    int isanta_ = -1;
    int oma_kone_ = 0;
    bool asetukset_tulleet_ = false;
    bool taulu_tullut_ = false;
    asetukset asetukset_;
    paikkataulu taulu_;
    aulan_tila tila_ = aulan_tila::ODOTTAA;
    ottelun_sopimus sopimus_v_;
    std::vector<std::string> viestit_;
};

}  // namespace kaarto::verkko
