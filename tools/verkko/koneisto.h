// Machines of a network match inside one process, joined by the transport's
// loopback twin on its simulated clock: the session's unit tests and the
// headless network runner (kaarto_verkkoajo) both play on it. Each machine's
// game is a peli_rajapinta; a toy game lives here too, a handful of numbers
// that every seat's switches stir differently each frame, so a wrong or late
// switch changes every later hash.
#pragma once

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "verkko/istunto.h"
#include "verkko/silmukka.h"

namespace kaarto::verkko::koe {

struct lelu_tila {
    std::uint32_t x[PAIKKOJA];
    std::uint32_t arpa;
    std::uint32_t ruutu;
};

class lelupeli : public peli_rajapinta {
   public:
    lelu_tila t{};
    lelu_tila paikat[RENGAS]{};
    int piirtoja = 0;
    int askelia = 0;
    // A planted fault: the state's lowest bit flips after frame vika_ruutu
    // each time that frame is played (again too), as a rule that differs on
    // one machine would.
    int vika_ruutu = -1;
    // The rules end the match after this frame (-1: never).
    int viimeinen = -1;
    // Every state from another machine is one this game cannot be in.
    bool torju_tuodut = false;

    void tallenna(int r) override { paikat[r % RENGAS] = t; }
    void palauta(int r) override { t = paikat[r % RENGAS]; }
    void askel(int, const ruudun_kytkimet &k, bool nayta) override {
        for (int s = 0; s < PAIKKOJA; s++) {
            t.arpa = t.arpa * 1103515245u + 12345u;
            t.x[s] = (t.x[s] ^ (k[static_cast<std::size_t>(s)] * 0x9e3779b9u)) * 31u + (t.arpa >> 16) +
                     static_cast<std::uint32_t>(s);
        }
        if (static_cast<int>(t.ruutu) == vika_ruutu) t.x[0] ^= 1u;
        t.ruutu++;
        askelia++;
        if (nayta) piirtoja++;
    }
    std::uint64_t tiiviste() override {
        std::uint64_t h = 1469598103934665603ULL;
        const auto *b = reinterpret_cast<const std::uint8_t *>(&t);
        for (std::size_t i = 0; i < sizeof t; i++) h = (h ^ b[i]) * 1099511628211ULL;
        return h;
    }
    void vie(int r, tavut &d) override {
        d.resize(sizeof(lelu_tila));
        std::memcpy(d.data(), &paikat[r % RENGAS], sizeof(lelu_tila));
    }
    bool paattyy(int r) const override { return r == viimeinen; }
    bool tuo(int r, const tavut &d) override {
        if (torju_tuodut || d.size() != sizeof(lelu_tila)) return false;
        std::memcpy(&paikat[r % RENGAS], d.data(), sizeof(lelu_tila));
        return true;
    }
};

// A seat's switches at a frame, the same on every run: they change every few
// frames as a person's do.
inline std::uint8_t kaavan_kytkimet(int paikka, int ruutu, unsigned siemen) {
    unsigned h = static_cast<unsigned>(ruutu / (5 + paikka)) * 2654435761u ^ (siemen + static_cast<unsigned>(paikka) * 40503u);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return static_cast<std::uint8_t>((h >> 7) & 0x0f);
}

// The toy's frames on one machine with nothing in between: the truth. The
// hash after each frame.
inline std::map<int, std::uint64_t> yksin(int ruutuja, int viive, unsigned siemen, int paikkoja) {
    lelupeli p;
    std::map<int, std::uint64_t> h;
    for (int r = 0; r < ruutuja; r++) {
        ruudun_kytkimet k{};
        // Seat s's switches given at frame r - viive come into play at r.
        for (int s = 0; s < paikkoja; s++)
            k[static_cast<std::size_t>(s)] = r < viive ? 0 : kaavan_kytkimet(s, r - viive, siemen);
        p.askel(r, k, false);
        h[r] = p.tiiviste();
    }
    return h;
}

// What the machines play and who feeds it. peli(i) is machine i's game;
// omat(i, ruutu) its own seats' switches at the tick it plays `ruutu` forward;
// sisaan/ulos are called around each of its ticks (a game whose state is the
// process's one match swaps it in and out there).
struct pelit {
    std::function<peli_rajapinta &(int kone)> peli;
    std::function<ruudun_kytkimet(int kone, int ruutu)> omat;
    std::function<void(int kone)> sisaan, ulos;
};

// Machines 0..n-1 (0 the host, one seat each unless a seat table is given).
class koneisto {
   public:
    silmukka_verkko verkko;
    std::vector<int> kone;               // the twin's machine numbers
    std::vector<int> isannan_vertainen;  // the host's peer number on each machine
    std::vector<std::unique_ptr<istunto>> istunnot;
    // Every confirmed frame's hash, per machine (when kirjaa).
    std::vector<std::map<int, std::uint64_t>> vahvistetut;
    std::vector<std::vector<int>> epatahdit, korjaukset;
    std::vector<std::vector<int>> epatahtien_ruudut;  // the finder's own frame then
    std::vector<int> alkaa;                           // the tick each machine starts at
    int tikki = 0;
    bool kirjaa = true;
    bool yhdistetty = true;  // every machine joined the host
    std::function<void(int kone, int ruutu, const ruudun_kytkimet &k, std::uint64_t h)> vahvistettu;
    std::function<void(int kone, int ruutu)> epatahti_kuulija;
    // The host's computer pilot for a seat whose machine is gone (none: no switches).
    std::function<std::uint8_t(int paikka, int ruutu)> lentaja;
    // Who flew each seat when, as the host tells it: from frame ruutu, the
    // computer pilot or not, at that time of the twin's clock.
    // What the host checks a spectator's hello against.
    kone_tiedot isannan_tiedot{"koe", 1, "isanta", "sana"};
    // Called after each tick (spectators tick here).
    std::function<void()> tikin_jalkeen;
    struct vaihto {
        int ruutu, paikka;
        bool tietokone;
        std::int64_t ms;
    };
    std::vector<vaihto> vaihdot;
    // The seat changes each machine heard of (the host: made), in order.
    struct kuultu_vaihto {
        int ruutu, paikka;
        bool tietokone;
        bool operator==(const kuultu_vaihto &o) const {
            return ruutu == o.ruutu && paikka == o.paikka && tietokone == o.tietokone;
        }
    };
    std::vector<std::vector<kuultu_vaihto>> kuullut;

    koneisto(int n, std::uint64_t verkon_siemen, const linkin_ehdot &e, int viive, const paikkataulu *taulu, pelit p)
        : verkko(verkon_siemen), vahvistetut(static_cast<std::size_t>(n)), epatahdit(static_cast<std::size_t>(n)),
          korjaukset(static_cast<std::size_t>(n)), epatahtien_ruudut(static_cast<std::size_t>(n)),
          alkaa(static_cast<std::size_t>(n), 0), kuullut(static_cast<std::size_t>(n)), p_(std::move(p)) {
        paikkataulu t;
        if (taulu) {
            t = *taulu;
        } else {
            t.koneita = static_cast<std::uint8_t>(n);
            for (int s = 0; s < n; s++) t.paikat[s] = {paikan_laji::IHMINEN, static_cast<std::uint8_t>(s)};
        }
        for (int i = 0; i < n; i++) kone.push_back(verkko.kone());
        for (int i = 1; i < n; i++) {
            verkko.aseta(kone[static_cast<std::size_t>(i)], kone[0], e);
            verkko.aseta(kone[0], kone[static_cast<std::size_t>(i)], e);
        }
        istunnon_asetukset a0;
        a0.kone = 0;
        a0.paikat = t;
        a0.viive = viive;
        a0.katsojille = &isannan_tiedot;
        std::vector<istunnon_asetukset> as(static_cast<std::size_t>(n), a0);
        for (int i = 1; i < n; i++) {
            as[static_cast<std::size_t>(i)].kone = i;
            as[static_cast<std::size_t>(i)].vertainen[0] = verkko.yhdista(kone[static_cast<std::size_t>(i)], kone[0]);
            verkko.eteenpain(4 * (e.viive_ms + e.heilunta_ms + SEKOITUS_MS) + 200);
            tapahtuma ta;
            while (verkko.paate(kone[0]).kysele(ta))
                if (ta.laji == tapahtuma::YHDISTYI) as[0].vertainen[i] = ta.vertainen;
            while (verkko.paate(kone[static_cast<std::size_t>(i)]).kysele(ta)) {
            }
            yhdistetty = yhdistetty && as[0].vertainen[i] >= 0;
        }
        for (int i = 0; i < n; i++) isannan_vertainen.push_back(as[static_cast<std::size_t>(i)].vertainen[0]);
        for (int i = 0; i < n; i++) {
            std::size_t j = static_cast<std::size_t>(i);
            istunto::koukut h;
            h.vahvistettu = [this, j](int r, const ruudun_kytkimet &k, std::uint64_t hash) {
                if (kirjaa) vahvistetut[j][r] = hash;
                if (vahvistettu) vahvistettu(static_cast<int>(j), r, k, hash);
            };
            h.epatahti = [this, j](int r) {
                epatahdit[j].push_back(r);
                epatahtien_ruudut[j].push_back(istunnot[j]->nykyinen());
                if (epatahti_kuulija) epatahti_kuulija(static_cast<int>(j), r);
            };
            h.korjattu = [this, j](int r) { korjaukset[j].push_back(r); };
            if (i == 0) h.lentaja = [this](int s, int r) -> std::uint8_t { return lentaja ? lentaja(s, r) : 0; };
            h.lentaja_vaihtui = [this, j](int r, int s, bool tk) {
                if (j == 0) vaihdot.push_back({r, s, tk, verkko.nyt_ms()});
                kuullut[j].push_back({r, s, tk});
            };
            if (p_.sisaan) p_.sisaan(i);
            istunnot.push_back(std::make_unique<istunto>(verkko.paate(kone[j]), p_.peli(i), as[j], h));
            if (p_.ulos) p_.ulos(i);
        }
    }

    // Ticks of the frame clock: 16 or 17 ms apart, each machine at its own
    // phase inside the tick (machine i a few ms after machine i-1), the host
    // passing switches on as they come.
    void aja(int tikkeja) {
        for (int k = 0; k < tikkeja; k++, tikki++) {
            int kesto = (tikki % 3 == 2) ? 16 : 17;
            int kulunut = 0;
            for (std::size_t i = 0; i < istunnot.size(); i++) {
                int vaihe = static_cast<int>(i) * 3;
                if (vaihe > kulunut) {
                    verkko.eteenpain(vaihe - kulunut);
                    kulunut = vaihe;
                }
                kuuntele_isanta();
                if (tikki < alkaa[i]) continue;
                istunto &s = *istunnot[i];
                int ki = static_cast<int>(i);
                if (p_.sisaan) p_.sisaan(ki);
                s.ruutu(p_.omat(ki, s.nykyinen()));
                if (p_.ulos) p_.ulos(ki);
            }
            if (tikin_jalkeen) tikin_jalkeen();
            for (; kulunut < kesto; kulunut++) {
                verkko.eteenpain(1);
                kuuntele_isanta();
            }
        }
    }

   private:
    // Hearing and passing on touch no game state, only the session's own.
    void kuuntele_isanta() { istunnot[0]->kuuntele(); }
    pelit p_;
};

// Toy games on every machine, fed by kaavan_kytkimet.
struct lelukoneet {
    std::vector<lelupeli> peli;
    unsigned siemen = 1;
    explicit lelukoneet(int n) : peli(static_cast<std::size_t>(n)) {}
    pelit pelit_() {
        pelit p;
        p.peli = [this](int i) -> peli_rajapinta & { return peli[static_cast<std::size_t>(i)]; };
        p.omat = [this](int, int ruutu) {
            ruudun_kytkimet k{};
            for (int s = 0; s < PAIKKOJA; s++) k[static_cast<std::size_t>(s)] = kaavan_kytkimet(s, ruutu, siemen);
            return k;
        };
        return p;
    }
};

}  // namespace kaarto::verkko::koe
