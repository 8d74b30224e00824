// Every message of network play, with its encoding. All numbers are little
// endian; every message starts with its kind byte. pura() reads one message
// and is false on anything malformed: short, long, an unknown kind or enum,
// a value out of range, a string too long or with bytes it may not hold.
// Lengths are checked before anything is stored, so no packet makes a
// machine allocate more than its own bounds. An accepted message encodes
// back to the very bytes it came from.
//
// Machines are numbered 0 (the host) to 3; seats 0 to 3 are the players.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "lentajat/lentajat.h"
#include "match/ottelun_asetukset.h"

namespace kaarto::verkko {

using tavut = std::vector<std::uint8_t>;

constexpr std::uint8_t TUNNUS[4] = {'K', 'R', 'T', 'O'};
constexpr std::uint16_t PROTOKOLLA = 1;

constexpr int KONEITA_MAX = 4;
constexpr int PAIKKOJA = 4;
constexpr std::size_t VERSIO_MAX = 32;
constexpr std::size_t NIMI_MAX = 16;  // bytes, after cleaning
constexpr std::size_t SANA_MAX = 32;
constexpr int VIIVE_MAX = 6;
// Frames of one seat's switches one message may carry.
constexpr int SYOTE_RUUTUJA_MAX = 64;
// Frame numbers stay far below any overflow (about 200 days at 60 a second).
constexpr std::uint32_t RUUTU_MAX = 1u << 30;
constexpr std::size_t TILANNEKUVA_MAX = 448 * 1024;
constexpr int ASETUKSIA = 32;
// A computer pilot seat flies one of the pilots' own levels.
constexpr int TASO_MIN = lentajat::TASO_MIN, TASO_MAX = lentajat::TASO_MAX;

enum class laji : std::uint8_t {
    TERVEHDYS = 1,
    TERVETULOA,
    TORJUNTA,
    PAIKAT,
    ASETUKSET,
    KUITTAUS,
    ALKU,
    SYOTTEET,
    TIIVISTE,
    TILANNEKUVA,
    TAUKO,
    LOPETUS,
    PALUU,
    KATSOTTAVAT,
    KATSOJAKSI,
    PAIKANVAIHTO,
    TAYDENNYS,
};

// The kind of a message without reading the rest; false when empty or unknown.
bool viestin_laji(const std::uint8_t *p, std::size_t n, laji &l);

// A joining machine's first word.
struct tervehdys {
    std::uint16_t protokolla = PROTOKOLLA;
    std::string versio;           // the game's version, 1..VERSIO_MAX printable ASCII
    std::uint64_t sormenjalki = 0;
    std::string nimi;             // 1..NIMI_MAX bytes, as puhdista_nimi leaves it
    std::string sana;             // the join word, 0..SANA_MAX bytes; never shown nor logged
    std::uint8_t paikkoja = 1;    // seats asked for, 0..4 (0: to watch)
};

// The magic and the protocol of a hello, all that another protocol's hello
// is sure to share with this one's; false when it is no hello at all.
bool tervehdyksen_protokolla(const std::uint8_t *p, std::size_t n, std::uint16_t &protokolla);

struct tervetuloa {
    std::uint8_t kone = 1;  // the joiner's machine number, 1..3
};

enum class torjunnan_syy : std::uint8_t {
    TOINEN_PROTOKOLLA = 1,
    TOINEN_VERSIO,
    TOINEN_SORMENJALKI,
    VAARA_SANA,
    TAYNNA,
    EI_PAIKKOJA,
    JO_ALKANUT,
    VIALLINEN,
};
struct torjunta {
    torjunnan_syy syy = torjunnan_syy::TAYNNA;
    std::string versio;  // the host's version, as in tervehdys
};

enum class paikan_laji : std::uint8_t { TYHJA = 0, IHMINEN = 1, TIETOKONE = 2 };
struct paikka {
    paikan_laji laji = paikan_laji::TYHJA;
    std::uint8_t arvo = 0;  // IHMINEN: the machine 0..koneita-1; TIETOKONE: level 1..3 (run by the host); TYHJA: 0
};
struct paikkataulu {
    std::uint8_t koneita = 1;             // 1..4
    std::string nimi[KONEITA_MAX];        // machine i < koneita: its player's name; the rest empty
    paikka paikat[PAIKKOJA];
};
// Bit s set for each seat machine `kone` sends the switches of: its people,
// and on the host also the computer pilots.
std::uint8_t koneen_paikat(const paikkataulu &t, int kone);

// The match settings: the settings file's values in its order, the screen
// mode, the sound setting the match draws by, and the seed.
struct asetukset {
    std::int32_t arvot[ASETUKSIA] = {};  // each within the settings file loader's bounds (settings/rajat.h)
    std::int32_t gmoodi = 1;             // 1..3
    std::int32_t aanet = 1;              // 0..1
    std::uint32_t siemen = 0;
};

// The match's own settings and the message's, each way.
asetukset viestin_asetukset(const ottelun_asetukset &a);
ottelun_asetukset ottelun_asetukset_viestista(const asetukset &a);

// Whether a match can be played by these settings and seats: 2..4 players,
// the screen size and the sound setting the same as the values of the file
// they stand for, at least two machines. False with a Finnish line saying why.
bool sopimus_kelpaa(const asetukset &a, const paikkataulu &t, std::string &miksi);

// "I have the settings and the seats that hash to this."
struct kuittaus {
    std::uint64_t sopimus = 0;
};
std::uint64_t sopimuksen_tiiviste(const asetukset &a, const paikkataulu &t);

struct alku {
    std::uint64_t sopimus = 0;
    std::uint8_t viive = 2;  // input delay in frames, 0..VIIVE_MAX
};

// One machine's switches for a run of frames. Each switch set is 4 bits:
// bit 0 miinus, 1 plus, 2 tuli_paalle, 3 tuli_pois.
struct syotelohko {
    std::uint8_t kone = 0;     // whose seats
    std::uint8_t maski = 0;    // which seats (bits 0..3, not empty)
    std::uint32_t ensimmainen = 0;
    // kytkimet[f * seats + j]: frame ensimmainen+f, the j-th seat set in maski.
    std::vector<std::uint8_t> kytkimet;
    int ruutuja() const;
};
// Inputs repeat every frame the receiver has not acknowledged; a host's
// message carries a block for each machine it passes on. kuittaus: the
// sender holds every switch the receiver sends it up to frame kuittaus-1.
struct syotteet {
    std::uint32_t kuittaus = 0;
    std::vector<syotelohko> lohkot;  // 1..KONEITA_MAX, each machine once, seats disjoint
};

struct tiiviste {
    std::uint32_t ruutu = 0;
    std::uint64_t arvo = 0;
};

struct tilannekuva {
    std::uint32_t ruutu = 0;
    tavut data;  // 1..TILANNEKUVA_MAX bytes
};

struct tauko {
    bool paalla = true;
    std::uint32_t ruutu = 0;
};

// The host to a machine whose link came back after its seats went to the
// computer pilot: the host's confirmed state before frame `ruutu`, and the
// machine's own seats' switches from `ruutu` up to `luovutus`, the frame from
// which its own switches count again. The rest's switches follow as inputs.
// Bounded so that the frames from `ruutu` on that the host may have played
// before the machine is back all fit the machine's ring of switches.
constexpr int PALUU_RUUTUJA_MAX = 40;
struct paluu {
    std::uint32_t ruutu = 0;
    std::uint32_t luovutus = 0;  // ruutu..ruutu+PALUU_RUUTUJA_MAX
    std::uint8_t maski = 0;      // the machine's seats (bits 0..3, not empty)
    // kytkimet[f * seats + j]: frame ruutu+f, the j-th seat set in maski; 4 bits each.
    std::vector<std::uint8_t> kytkimet;
    tavut data;  // 1..TILANNEKUVA_MAX bytes
};

// The host's yes to a hello that asks to watch (0 seats): the seat table and
// the settings follow, then a snapshot and the confirmed frames.
struct katsojaksi {};

// The host to a spectator: confirmed frames' switches, 4 bits a seat in a
// 16-bit word a frame (seat s in bits 4s..4s+3), and the hash of the state
// after the last of them. The first such message follows a snapshot
// (tilannekuva) of the state before frame `ensimmainen`.
struct katsottavat {
    std::uint32_t ensimmainen = 0;
    std::vector<std::uint16_t> ruudut;  // 1..SYOTE_RUUTUJA_MAX
    std::uint64_t tiiviste_jalkeen = 0;
};

// The host to every other machine: from frame `ruutu` seat `paikka` is flown
// by the host's computer pilot at level `taso` (its machine is gone), or
// again by its own person (taso 0). So every machine's recording names who
// flew each seat when.
struct paikanvaihto {
    std::uint32_t ruutu = 0;
    std::uint8_t paikka = 0;  // 0..PAIKKOJA-1
    std::uint8_t taso = 0;    // 0, or TASO_MIN..TASO_MAX
};

// The host to a machine coming back after its link was gone, before the
// return itself: confirmed frames it missed, each frame's switches (as in
// katsottavat) and the hash of the state after it, so that its recording of
// the match has every frame.
struct taydennys {
    std::uint32_t ensimmainen = 0;
    std::vector<std::uint16_t> ruudut;      // 1..SYOTE_RUUTUJA_MAX
    std::vector<std::uint64_t> tiivisteet;  // as many
};

enum class lopetuksen_syy : std::uint8_t {
    PELAAJA_LOPETTI = 1,  // Esc on some machine
    OTTELU_PAATTYI,
    YHTEYS_KATKESI,
    ISANTA_LOPETTI,
    EPATAHTI,             // the machines' states parted and could not be mended
    VIALLINEN_TILA,       // the host sent a state the match cannot be in
};
// The match ends before frame `ruutu`: every machine plays and confirms the
// frames before it and no more, so every machine's recording is the same.
// valmis: the sender has confirmed every one of them (and needs nothing more).
struct lopetus {
    lopetuksen_syy syy = lopetuksen_syy::PELAAJA_LOPETTI;
    std::uint32_t ruutu = 0;
    bool valmis = false;
};

tavut koodaa(const tervehdys &v);
tavut koodaa(const tervetuloa &v);
tavut koodaa(const torjunta &v);
tavut koodaa(const paikkataulu &v);
tavut koodaa(const asetukset &v);
tavut koodaa(const kuittaus &v);
tavut koodaa(const alku &v);
tavut koodaa(const syotteet &v);
tavut koodaa(const tiiviste &v);
tavut koodaa(const tilannekuva &v);
tavut koodaa(const tauko &v);
tavut koodaa(const lopetus &v);
tavut koodaa(const paluu &v);
tavut koodaa(const katsojaksi &v);
tavut koodaa(const katsottavat &v);
tavut koodaa(const paikanvaihto &v);
tavut koodaa(const taydennys &v);

bool pura(const std::uint8_t *p, std::size_t n, tervehdys &v);
bool pura(const std::uint8_t *p, std::size_t n, tervetuloa &v);
bool pura(const std::uint8_t *p, std::size_t n, torjunta &v);
bool pura(const std::uint8_t *p, std::size_t n, paikkataulu &v);
bool pura(const std::uint8_t *p, std::size_t n, asetukset &v);
bool pura(const std::uint8_t *p, std::size_t n, kuittaus &v);
bool pura(const std::uint8_t *p, std::size_t n, alku &v);
bool pura(const std::uint8_t *p, std::size_t n, syotteet &v);
bool pura(const std::uint8_t *p, std::size_t n, tiiviste &v);
bool pura(const std::uint8_t *p, std::size_t n, tilannekuva &v);
bool pura(const std::uint8_t *p, std::size_t n, tauko &v);
bool pura(const std::uint8_t *p, std::size_t n, lopetus &v);
bool pura(const std::uint8_t *p, std::size_t n, paluu &v);
bool pura(const std::uint8_t *p, std::size_t n, katsojaksi &v);
bool pura(const std::uint8_t *p, std::size_t n, katsottavat &v);
bool pura(const std::uint8_t *p, std::size_t n, paikanvaihto &v);
bool pura(const std::uint8_t *p, std::size_t n, taydennys &v);

// Inputs are taken only for seats that are the sender's own: from a joined
// machine, one block of its own seats exactly; from the host, blocks of any
// machine but the receiver, each with exactly that machine's seats.
bool syotteet_sallittu(const syotteet &s, const paikkataulu &t, int lahettaja, int vastaanottaja);

// A name fit to send and show: control bytes, bytes outside ASCII and the
// Finnish letters (UTF-8 a, o and a-ring with their capitals) become '?',
// outer blanks go, and it is cut to NIMI_MAX bytes on a whole letter.
std::string puhdista_nimi(const std::string &nimi);

// Whether the join word given matches the host's, in time that does not
// depend on where they differ.
bool sana_kelpaa(const std::string &annettu, const std::string &oikea);

// Finnish messages for a refusal: what the joining machine shows, and what
// the host shows about the machine it turned away.
std::string torjunta_liittyjalle(const torjunta &t);
std::string torjunta_isannalle(torjunnan_syy s, const std::string &nimi);
std::string lopetuksen_teksti(lopetuksen_syy s);

}  // namespace kaarto::verkko
