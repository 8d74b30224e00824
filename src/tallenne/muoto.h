// The match recording file: what it holds and how its bytes are laid out.
// Pure code over plain values: no Allegro, no match state, no files.
//
// Layout (integers little-endian):
//   "KAARTOTL"          magic, 8 bytes
//   u16 muoto           format version (MUOTO)
//   u32 koko            length of the whole file in bytes
//   u8 n, n bytes       the game version that made it (printable ASCII)
//   u64 sormenjalki     determinism fingerprint of that build
//   i32 x 32            the settings values, in vuoka.rsc order
//   i32 gmoodi, aanet   the match's screen mode and sound setting
//   u32 siemen          the rules' seed
//   u16 leveys, korkeus the screen size
//   u64 alku            hash of the match state after its set-up
//   u32 m, u32 n, n bytes  that state itself, m bytes (a match may start with
//                       shots and smoke left from the one before), its runs of
//                       zero bytes coded as varint pairs (zeros, then that
//                       many bytes as they are) until the m bytes are given
//   u8 x 4              who flew each seat at the start (0 person, 1..3 pilot level)
//   u16 n, n x (u32 ruutu, u8 paikka, u8 taso)   later changes of who flies a seat
//   u32 ruutuja         frames in the match
//   u32 n, n bytes      the frames' switches, compressed (below)
//   u32 n, n x u16      checkpoints: the low 16 bits of the state's hash after
//                       every TARKISTUSVALI-th frame before the last (a match
//                       that goes otherwise is caught within a second or two)
//   "LOPP"              end mark
//   i32 x 4             final score of each seat
//   u64 tiiviste        hash of the final match state
//   u8 koneita          (format 2 on) machines of a network match, 0 for one
//   4 x (u8 kone, u8 n, n bytes)  (format 2 on) who sat each seat: the machine
//                       its person played at and that person's name (UTF-8,
//                       no control bytes, at most NIMI_MAX bytes; empty for a
//                       seat of the computer and at one machine)
//   u32 crc             CRC-32 of every byte before it
//
// A seat's person is who the seat changes with taso 0 give it back to: in a
// network match the host's computer pilot flies a seat whose machine is gone
// (taso 2 from the frame it takes over) until that machine is back.
//
// A frame is 17 bits: seat i's switches in bits 4i..4i+3 (heading -, heading
// +, fire on, fire off), bit 16 the end key. The frames are coded with a
// binary range coder (the one of the LZMA format: 11-bit probabilities, the
// low end carried through a cache byte; the coded bytes start with a zero)
// whose probabilities adapt as the match goes: for each frame one bit says
// whether it differs from the frame before (the one before the first is all
// zero), then, when it does, the 17 bits of the difference, each with a
// context of what that switch and its seat did in the last frames. A held
// switch costs next to nothing and a pilot's quick changes a few bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "lentajat/lentajat.h"

namespace kaarto::tallenne {

constexpr std::uint16_t MUOTO = 2;
constexpr std::uint16_t MUOTO_MIN = 1;  // format 1 files (no one named at the seats) are still read
constexpr int PAIKKOJA = 4;
constexpr int ASETUKSIA = 32;
constexpr int RUUDUN_BITIT = 17;
constexpr std::uint32_t LOPETA_BITTI = 1u << 16;
// 0 = a person, else a computer pilot's level (the adaptive one included)
constexpr int TASO_MAX = lentajat::TASO_MAX;

// Bounds a reader holds every file to, before anything is allocated.
constexpr std::size_t KOKO_MAX = 16u << 20;        // whole file
constexpr std::size_t VERSIO_MAX = 32;             // game version text
constexpr std::size_t MUUTOKSIA_MAX = 4096;        // seat changes
constexpr std::uint32_t RUUTUJA_MAX = 60u * 60 * 60 * 24;  // a day of frames
constexpr std::int32_t ARVO_MAX = 1000000;         // settings values are kept within +-this
constexpr std::uint32_t TARKISTUSVALI = 60;         // frames between checkpoints
constexpr std::size_t ALKUTILA_MAX = 1u << 16;      // bytes of the state at the start
constexpr std::size_t NIMI_MAX = 16;                // bytes of a name at a seat
constexpr int KONEITA_MAX = 4;

// Checkpoints a match of `ruutuja` frames has.
constexpr std::uint32_t tarkistuksia(std::uint32_t ruutuja) {
    return ruutuja == 0 ? 0 : (ruutuja - 1) / TARKISTUSVALI;
}

// From frame `ruutu` on (0-based), seat `paikka` is flown by `taso`.
struct vaihto {
    std::uint32_t ruutu;
    std::uint8_t paikka;
    std::uint8_t taso;
};

struct otsake {
    std::string pelin_versio;
    std::uint64_t sormenjalki = 0;
    std::int32_t arvot[ASETUKSIA] = {};
    std::int32_t gmoodi = 1;
    std::int32_t aanet = 0;
    std::uint32_t siemen = 0;
    std::uint16_t leveys = 640, korkeus = 480;
    std::uint64_t alku = 0;  // the state's hash before the first frame
    std::vector<std::uint8_t> alkutila;  // the state before the first frame
    std::uint8_t lentajat[PAIKKOJA] = {};
    std::vector<vaihto> vaihdot;
    // Who sat the seats (stored after the end mark); koneita 0: one machine.
    struct istuja {
        std::uint8_t kone = 0;
        std::string nimi;
    };
    std::uint8_t koneita = 0;
    istuja istujat[PAIKKOJA];
};

struct loppu {
    std::int32_t pisteet[PAIKKOJA] = {};
    std::uint64_t tiiviste = 0;
};

struct tallenne {
    otsake o;
    std::uint32_t ruutuja = 0;
    std::vector<std::uint8_t> ruudut;  // the compressed frames
    std::vector<std::uint16_t> tarkistukset;  // tarkistuksia(ruutuja) of them
    loppu l;
};

// What the coder of the frames learns as it goes; the same in both directions.
struct ruutumalli {
    std::uint16_t erilainen[4];          // the frame differs from the one before
    std::uint16_t bitti[RUUDUN_BITIT][32];  // bit j of the difference
    std::uint32_t edellinen = 0, ero1 = 0, ero2 = 0;  // last frame, its and the one before's difference
    ruutumalli();
    int erilaisen_yhteys() const { return (ero1 != 0) | (ero2 != 0) << 1; }
    int bitin_yhteys(int j, std::uint32_t ero_tahan) const;
    void seuraava(std::uint32_t ruutu);  // after a frame
};

// Codes frames as they come. Memory grows with what the frames tell, not with
// their count; past RUUDUT_MAX bytes it stops and says so (taynna()).
class pakkaaja {
   public:
    static constexpr std::size_t RUUDUT_MAX = 8u << 20;
    void lisaa(std::uint32_t ruutu);
    // The coded bytes of every frame added so far (more may be added after).
    std::vector<std::uint8_t> valmis() const;
    std::uint32_t ruutuja() const { return ruutuja_; }
    bool taynna() const { return taynna_; }

   private:
    struct koodari {
        std::uint64_t ala = 0;
        std::uint32_t vali = 0xFFFFFFFFu;
        std::uint8_t valimuisti = 0;
        std::uint64_t odottavia = 1;
        void siirra(std::vector<std::uint8_t> &t);
        void bitti(std::vector<std::uint8_t> &t, std::uint16_t &p, bool b);
    };
    ruutumalli m_;
    koodari k_;
    std::vector<std::uint8_t> tavut_;
    std::uint32_t ruutuja_ = 0;
    bool taynna_ = false;
};

// Gives the frames back one at a time, checking the bytes as it goes.
class purkaja {
   public:
    purkaja(const std::vector<std::uint8_t> &tavut, std::uint32_t ruutuja);
    // False after the last frame, or at bytes that are no frames (virhe()).
    bool seuraava(std::uint32_t &ruutu);
    bool virhe() const { return virhe_; }
    // True when the last frame has been given and every byte used.
    bool lopussa() const { return jaljella_ == 0 && !virhe_ && kohta_ == t_.size(); }

   private:
    bool bitti(std::uint16_t &p);
    const std::vector<std::uint8_t> &t_;
    std::size_t kohta_ = 0;
    std::uint32_t jaljella_, vali_ = 0xFFFFFFFFu, koodi_ = 0;
    ruutumalli m_;
    bool virhe_ = false;
};

// The bytes of a whole file.
std::vector<std::uint8_t> kirjoita(const tallenne &t);

// Reads and checks a whole file. Empty string: t holds it; otherwise a
// Finnish sentence saying what is wrong, and t is unspecified. A file made by
// a build whose fingerprint differs from `sormenjalki` is refused.
std::string lue(const std::uint8_t *p, std::size_t n, std::uint64_t sormenjalki, tallenne &t);

// Who flies seat `paikka` at frame `ruutu` (0-based).
int lentaja(const otsake &o, int paikka, std::uint32_t ruutu);

std::uint32_t crc32(const std::uint8_t *p, std::size_t n, std::uint32_t jatka = 0);

}  // namespace kaarto::tallenne
