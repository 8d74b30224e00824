// The rollback session of network play. Every machine runs the whole match;
// each frame it sends its own seats' switches for a frame a little ahead (the
// input delay), predicts a remote seat whose switches have not come as "the
// same as its last frame", and when the real ones come and differ, goes back
// to the first frame that was played on a wrong guess and plays up to now
// again without drawing. Guessing reaches at most ENNUSTE_MAX frames past the
// confirmed frame (the first whose switches are not all known); past that the
// machine waits. The machine that runs ahead of the others skips a frame now
// and then until they are in step. Confirmed frames' hashes are compared
// between the host and each other machine; when they part, both sides write a
// report and the match goes on from the host's snapshot.
//
// A machine whose link goes silent has its seats guessed, then after
// LENTAJAAN_MS flown by a computer pilot that the host runs: its switches go
// to the rest as that machine's would. When the machine is heard again the
// host sends it its confirmed state, the pilot's switches up to an agreed
// frame and everyone's since; it plays them without drawing and flies its
// seats again from that frame. When the host goes (or is silent for
// HILJAISUUS_MAX_MS) every other machine ends the match.
//
// A match ends at a frame every machine agrees on: Esc on a machine offers
// the first frame it has sent no switches for, the rules' end offers the
// frame after the one that ended it (every machine finds that one itself),
// and the earliest offer is the end. Every machine plays and confirms the
// frames before it and no more, tells the others when it has, and ends when
// they have told it too (or after LOPETUS_MAX_RUUTUJA ticks), so every
// machine's recording of one match is the same.
//
// Spectators (host only) get a snapshot of a confirmed state and then the
// confirmed frames' switches; the host never waits for them and takes
// nothing from them.
//
// The machines form a star: the host hears every other machine and passes
// each one's switches on to the rest. The session knows the match only
// through peli_rajapinta, so its tests run a toy game over the loopback twin.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "verkko/aula.h"
#include "verkko/kuljetus.h"
#include "verkko/viestit.h"

namespace kaarto::verkko {

// A frame's switches of every seat, 4 bits a seat (bit 0 miinus, 1 plus,
// 2 tuli_paalle, 3 tuli_pois), as the inputs message carries them.
using ruudun_kytkimet = std::array<std::uint8_t, PAIKKOJA>;

constexpr int ENNUSTE_MAX = 8;
// Snapshot slots: a repair from the host may land up to ENNUSTE_MAX frames
// behind the host's own frame while this machine is up to ENNUSTE_MAX plus
// the delay ahead of it.
constexpr int RENGAS = 32;
// Switches kept per seat, from well behind the confirmed frame to well past
// the newest that may come.
constexpr int SYOTERENGAS = 128;
// Confirmed frames the host keeps for spectators and for a machine coming
// back (it may have missed HILJAISUUS_MAX_MS of them and more).
constexpr int MENNEITA = 512;
// A confirmed hash is sent every TARKISTUSVALI frames.
constexpr int TARKISTUSVALI = 16;
// Silence after which a link counts as gone.
constexpr int HILJAISUUS_MAX_MS = 5000;
// Silence after which the host gives a machine's seats to the computer pilot
// (its seats are guessed until then).
constexpr int LENTAJAAN_MS = 1000;
// Ticks a machine waits at the end for the others to confirm the last frames.
constexpr int LOPETUS_MAX_RUUTUJA = 180;
// What one link may spend on inputs and hashes, UDP payload plus every header.
constexpr int TAVUJA_SEKUNNISSA = 3700;
// The level the host's computer pilot flies a gone machine's seats at.
constexpr int SIJAISEN_TASO = 2;
// Seat changes a match keeps (a machine gone and back every minute of a
// long match is far below it); past it, changes are no longer told.
constexpr int VAIHTOJA_MAX = 1024;

// The match as the session sees it. A saved state is named by its frame (the
// state before that frame is played); the session keeps the RENGAS newest,
// so a game may hold them in slots ruutu % RENGAS.
class peli_rajapinta {
   public:
    virtual ~peli_rajapinta() = default;
    virtual void tallenna(int ruutu) = 0;  // the current state, as the one before frame ruutu
    virtual void palauta(int ruutu) = 0;   // that state back into the current one
    // Frame ruutu of the rules, from the current state; draws and sounds only when nayta.
    virtual void askel(int ruutu, const ruudun_kytkimet &k, bool nayta) = 0;
    virtual std::uint64_t tiiviste() = 0;  // of the current state
    // A saved state as bytes, and bytes as a saved state (false when they
    // cannot be one: the session then ends the match, since only the host
    // sends states).
    virtual void vie(int ruutu, tavut &t) = 0;
    virtual bool tuo(int ruutu, const tavut &t) = 0;
    // Whether the rules end the match after frame ruutu as it was last played.
    virtual bool paattyy(int) const { return false; }
};

// The input delay for a match: the least that keeps guesses inside
// ENNUSTE_MAX frames on the slowest path between two players' machines
// (through the host, two links), with a margin for the sender's and the
// receiver's ticks and for each link's jitter and a lost packet;
// never below vahimmainen nor above VIIVE_MAX. kierrot_ms: the round trip of
// each other machine's link to the host.
int sopiva_viive(int vahimmainen, const std::vector<int> &kierrot_ms);

struct istunnon_asetukset {
    int kone = 0;                // this machine, 0 the host
    paikkataulu paikat;          // whose seats are whose
    int viive = 2;               // input delay in frames, 0..VIIVE_MAX
    int alkuun_ms = 0;           // the first frame waits this long (ottelun_sopimus)
    // On the host: the peer number of each machine 1..koneita-1 (index by
    // machine). On another machine: vertainen[0] is the host's peer number.
    int vertainen[KONEITA_MAX] = {-1, -1, -1, -1};
    // Host: a hello that asks to watch is checked against this (none: no
    // spectators), and a spectator taken hears these first (the seat table
    // and the settings).
    const kone_tiedot *katsojille = nullptr;
    std::vector<tavut> katsojan_alku;
};

// The settings of an agreed lobby (spectators none yet): this machine, the
// seats, the delay, the host's wait before its first frame and the peers.
istunnon_asetukset sovitut_asetukset(const ottelun_sopimus &s);

struct istunnon_tilastot {
    std::uint64_t ruutuja = 0;       // frames played forward
    std::uint64_t odotuksia = 0;     // ticks that waited for switches
    std::uint64_t tahdistuksia = 0;  // ticks skipped to get in step
    std::uint64_t kelauksia = 0;     // times it went back
    std::uint64_t uudelleen = 0;     // frames played again in all
    // How many times n frames were played again at once (n = index, the
    // last one holds every longer one).
    std::array<std::uint64_t, RENGAS + 1> kelauspituus{};
    std::uint64_t epatahteja = 0;    // differences of confirmed hashes found
    std::uint64_t korjauksia = 0;    // host snapshots taken
    std::uint64_t hylattyja = 0;     // messages refused (malformed, not the sender's)
    std::uint64_t paluita = 0;       // returns after a lost link (host: sent; else: taken)
    int kiertoaika_ms = 0;           // the worst round trip of the links heard now
    int uudelleen_mediaani() const;  // of the times it went back
    int uudelleen_pahin() const;
};

// Why the session has ended (lopetuksen_syy), or none.
struct istunnon_loppu {
    bool loppui = false;
    lopetuksen_syy syy = lopetuksen_syy::PELAAJA_LOPETTI;
    int kone = -1;  // the machine that ended it, when known
    int ruutu = -1; // the agreed end: frames before it were played and confirmed
};

class istunto {
   public:
    // Hooks: each confirmed frame's switches with the hash of the state after
    // it, in order (after the host's snapshot is taken at frame r, the frames
    // from r on come again with the mended hashes); a difference found (the
    // frame of the first hash that differs); the host's snapshot taken at a
    // frame (on the host: sent from that frame).
    struct koukut {
        std::function<void(int ruutu, const ruudun_kytkimet &k, std::uint64_t tiiviste_jalkeen)> vahvistettu;
        std::function<void(int ruutu)> epatahti;
        std::function<void(int ruutu)> korjattu;
        // Host: the computer pilot's switches for a seat whose machine is
        // gone, for frame ruutu, from the current state.
        std::function<std::uint8_t(int paikka, int ruutu)> lentaja;
        // From frame ruutu the seat is flown by the host's computer pilot
        // (tietokone) or by its machine again: on the host when it decides,
        // on the others when the host tells them (each change once).
        std::function<void(int ruutu, int paikka, bool tietokone)> lentaja_vaihtui;
    };

    istunto(kuljetus &k, peli_rajapinta &p, const istunnon_asetukset &a, koukut h = {});

    // One tick of the frame clock: reads what came, goes back when a guess
    // was wrong, then plays one frame forward (drawn) unless it must wait or
    // slow down. omat: this tick's switches of this machine's own seats
    // (others' entries are ignored). True when a frame was played forward.
    bool ruutu(const ruudun_kytkimet &omat);
    // Between ticks: reads what came; the host passes new switches on at once.
    void kuuntele();

    // Host: a spectator whose hello the lobby took before the start (at most
    // KATSOJIA_MAX in all); it hears the start of watching as one taken now.
    void ota_katsoja(int vertainen);
    // Host: the spectators watching now.
    int katsojia() const { return static_cast<int>(katsojat_.size()); }

    // Not the host, its link gone: goes on over another link to the host
    // (another address: a transport of its own, whose peer isannan_vertainen
    // is the host, connecting now; -1: the first peer that connects on it).
    // Once connected it says hello with `oma` (this machine's name and the
    // join word, asking for its seats); the host gives a machine that is gone
    // its seats back when the name and the word are the same, and it returns
    // as it would over its old link. The transport must outlive the session.
    void uusi_yhteys(kuljetus &k, int isannan_vertainen, const kone_tiedot &oma);

    // Ends the match for every machine (Esc here) at the first frame this
    // machine has not sent switches for, or earlier if another machine
    // offered that. The session then plays on to it; loppu() says when done.
    void lopeta(lopetuksen_syy syy = lopetuksen_syy::PELAAJA_LOPETTI);
    // The end is agreed and the last frames are being played (-1: not ending).
    int loppuruutu() const { return loppuruutu_; }

    int nykyinen() const { return f_; }        // the next frame to play
    int vahvistettu() const { return c_; }     // the first frame not all known
    const istunnon_tilastot &tilastot() const { return t_; }
    const istunnon_loppu &loppu() const { return loppu_; }
    // This machine's seats (bit s for seat s).
    std::uint8_t omat_paikat() const { return omat_; }
    // Host: the seats the computer pilot flies now (bit s for seat s).
    std::uint8_t lentajan_paikat() const { return lentajan_; }
    // Not the host: the host has not been heard for LENTAJAAN_MS, so this
    // machine's seats are flown by the host's computer pilot until it is back.
    bool yhteys_poissa() const;
    // Not the host: how long the host has been silent since it was last
    // heard in the match (-1: not heard yet, or its new link not connected).
    int isannan_hiljaisuus_ms() const;

   private:
    struct tarkistus {
        int ruutu = -1;
        std::uint64_t arvo = 0;
    };
    struct vertaistieto {
        int kone = -1;
        int vertainen = -1;
        std::uint32_t kuittaus = 0;      // they hold what we send up to this frame (exclusive)
        double luotto = 0;               // send budget, bytes
        std::int64_t korjaus_ruutu = -1; // host: repair sent; their hashes before it are ignored
        bool kuultu = false;
        std::vector<tarkistus> lahtevat; // confirmed hashes to send them
        // Host: its seats are the computer pilot's; the link is gone for good;
        // the frame it flies them from again (-1 until it is back).
        bool poissa = false;
        bool irti = false;
        int luovutus = -1;
        bool valmis = false;  // it has confirmed every frame before the end
    };

    void lue_viestit();
    void kasittele(int kone, const std::uint8_t *p, std::size_t n);
    void ota_lohko(const syotelohko &b);
    void ota_tiiviste(int kone, const tiiviste &h);
    void ota_tilannekuva(const tilannekuva &k);
    void kelaa();
    void vahvista();
    void vertaa(int kone, int ruutu, std::uint64_t arvo);
    bool tahdista();
    void pelaa(int ruutu, bool nayta);
    void laheta(std::uint8_t koneille);  // bit m: to machine m
    void laheta_katsojille(bool kaikki = false);  // kaikki: the last short batch too
    void laheta_lopetus(lopetuksen_syy syy, int ohita_kone);
    void paata(lopetuksen_syy syy, int kone);
    // An offer of the end: this machine's own (kone == a_.kone), or one that came.
    void tarjoa_loppu(int ruutu, lopetuksen_syy syy, int kone);
    void laheta_loppu(bool valmis);
    void lopettele();  // at the end of a tick while ending
    int omien_raja() const;  // frames below it have this machine's switches (and the pilot's)
    void hylkaa_tila();
    void seuraa_poissaoloja();           // host
    void lentajalle(vertaistieto &v);    // host
    void palauta_kone(vertaistieto &v);  // host
    void lenna();                        // host: the pilot's switches up to the frame being sent
    void ota_paluu(const paluu &p);      // not the host
    void kerro_vaihto(int ruutu, int paikka, bool tietokone);  // host: to everyone
    void ota_vaihto(const paikanvaihto &v);                    // not the host
    vertaistieto *palaava(const tervehdys &h);                 // host: a gone machine this hello is
    void kirjoita_omat(const ruudun_kytkimet &omat);

    std::uint8_t syote(int paikka, int ruutu) const;  // known or guessed
    int tunnettu_min() const;                         // frames below it are known for all seats
    vertaistieto *koneen(int kone);

    kuljetus *k_;
    peli_rajapinta &p_;
    istunnon_asetukset a_;
    koukut h_;
    std::uint8_t omat_ = 0;
    std::uint8_t kaytossa_ = 0;  // seats someone sends
    std::uint8_t lentajan_ = 0;  // host: seats the computer pilot flies
    std::array<int, PAIKKOJA> luovutus_{};  // host: frame a piloted seat goes back from, -1 not yet
    std::vector<paikanvaihto> vaihdot_;     // every seat change so far, as the host told it
    // Not the host, over a new link: the hello to say once it connects, and
    // the ticks since the link was taken (for a link that never connects).
    tavut paluutervehdys_;
    int uuden_tikit_ = -1;
    bool kiinni_ = false;        // after a return: playing known frames without drawing
    int f_ = 0;                  // the state held is the one before frame f_
    int c_ = 0;                  // every switch of frames below c_ is known
    int v_ = 0;                  // frames below it went to the confirmed hook
    int vaara_ = -1;             // the first frame played on a wrong guess, -1 none
    std::array<int, PAIKKOJA> tunnettu_{};  // per seat: frames below it are known
    std::array<std::array<std::uint8_t, SYOTERENGAS>, PAIKKOJA> syotteet_{};
    std::array<ruudun_kytkimet, RENGAS> kaytetty_{};  // what each frame was played with
    std::array<std::uint64_t, RENGAS> tiivisteet_{};  // of the state before frame (slot)
    // Own confirmed hashes at checkpoints, and others' that came first.
    std::array<tarkistus, 64> omat_tarkistukset_{};
    std::array<std::array<tarkistus, 64>, KONEITA_MAX> muiden_{};
    std::vector<vertaistieto> vertaiset_;
    struct katsojatieto {
        int vertainen = -1;
        int seuraava = -1;  // the next frame to send; -1: the snapshot waits
    };
    std::vector<katsojatieto> katsojat_;
    // Host: peers that connected during the match and have not said hello
    // (at most KATSOJIA_MAX), with the frame they came at.
    std::vector<std::pair<int, int>> tuntemattomat_;
    void tuntematon(const tapahtuma &t);
    // Host: the newest confirmed frames, packed for spectators and for a
    // machine coming back, and the hash after each.
    std::array<std::uint16_t, MENNEITA> katsottava_{};
    std::array<std::uint64_t, MENNEITA> katsottava_tiiviste_{};
    void ota_taydennys(const taydennys &q);  // not the host
    // A repair from the host waiting for its frame.
    bool korjaus_odottaa_ = false;
    int korjaus_ruutu_ = 0;
    tavut korjaus_;
    bool epatahti_auki_ = false;  // found, repair not yet taken (not the host)
    int korjattu_asti_ = 0;       // the host's hashes before it are from before our repair
    std::uint8_t uutta_ = 0;      // bit m: machine m's switches came since kuuntele began
    // Time sync: advantage samples and ticks since the last skip.
    std::array<double, 32> etu_{};
    int etuja_ = 0;
    int skipista_ = 0;
    istunnon_tilastot t_;
    istunnon_loppu loppu_;
    // The agreed end (-1 none), why and by whom, ticks spent ending, whether
    // this machine told it has confirmed all, and whether the host has.
    int loppuruutu_ = -1;
    lopetuksen_syy lopun_syy_ = lopetuksen_syy::PELAAJA_LOPETTI;
    int lopun_kone_ = -1;
    int lopputikkeja_ = 0;
    int alkuun_ = 0;  // ticks before the first frame
    bool valmis_kerrottu_ = false;
    bool isanta_valmis_ = false;
};

}  // namespace kaarto::verkko
