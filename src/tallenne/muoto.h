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
//   u8 x 4              who flew each seat at the start (0 person, 1..3 pilot level)
//   u16 n, n x (u32 ruutu, u8 paikka, u8 taso)   later changes of who flies a seat
//   u32 ruutuja         frames in the match
//   u32 n, n bytes      the frames' switches, compressed (below)
//   "LOPP"              end mark
//   i32 x 4             final score of each seat
//   u64 tiiviste        hash of the final match state
//   u32 crc             CRC-32 of every byte before it
//
// A frame is 17 bits: seat i's switches in bits 4i..4i+3 (heading -, heading
// +, fire on, fire off), bit 16 the end key. The frames are coded as varint
// tokens run * 32 + koodi: `run` frames repeat the one before (the one before
// the first frame is all zero), then comes one frame that differs from it by
// the one bit numbered koodi (0..16), or by a mask given by a varint after the
// token (koodi MONTA). The last token may be a run alone (koodi VAIN_TOISTO).
// Switches change a few times a second and a change of one switch costs one
// or two bytes, so a minute of a four-player match takes a few hundred bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kaarto::tallenne {

constexpr std::uint16_t MUOTO = 1;
constexpr int PAIKKOJA = 4;
constexpr int ASETUKSIA = 32;
constexpr int RUUDUN_BITIT = 17;
constexpr std::uint32_t LOPETA_BITTI = 1u << 16;
constexpr std::uint32_t MONTA = 17, VAIN_TOISTO = 18;
constexpr int TASO_MAX = 3;  // 0 = a person, 1..3 = a computer pilot's level

// Bounds a reader holds every file to, before anything is allocated.
constexpr std::size_t KOKO_MAX = 16u << 20;        // whole file
constexpr std::size_t VERSIO_MAX = 32;             // game version text
constexpr std::size_t MUUTOKSIA_MAX = 4096;        // seat changes
constexpr std::uint32_t RUUTUJA_MAX = 60u * 60 * 60 * 24;  // a day of frames
constexpr std::int32_t ARVO_MAX = 1000000;         // settings values are kept within +-this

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
    std::uint8_t lentajat[PAIKKOJA] = {};
    std::vector<vaihto> vaihdot;
};

struct loppu {
    std::int32_t pisteet[PAIKKOJA] = {};
    std::uint64_t tiiviste = 0;
};

struct tallenne {
    otsake o;
    std::uint32_t ruutuja = 0;
    std::vector<std::uint8_t> ruudut;  // the compressed frames
    loppu l;
};

// Codes frames as they come. Memory grows with the changes, not the frames;
// past RUUDUT_MAX bytes of changes it stops and says so (taynna()).
class pakkaaja {
   public:
    static constexpr std::size_t RUUDUT_MAX = 8u << 20;
    void lisaa(std::uint32_t ruutu);
    // The compressed bytes of every frame added so far.
    std::vector<std::uint8_t> valmis() const;
    std::uint32_t ruutuja() const { return ruutuja_; }
    bool taynna() const { return taynna_; }

   private:
    std::vector<std::uint8_t> tavut_;
    std::uint32_t edellinen_ = 0, toistoja_ = 0, ruutuja_ = 0;
    bool taynna_ = false;
};

// Gives the frames back one at a time, checking the bytes as it goes.
class purkaja {
   public:
    purkaja(const std::vector<std::uint8_t> &tavut, std::uint32_t ruutuja) : t_(tavut), jaljella_(ruutuja) {}
    // False after the last frame, or at bytes that are no frames (virhe()).
    bool seuraava(std::uint32_t &ruutu);
    bool virhe() const { return virhe_; }
    // True when the last frame has been given and every byte used.
    bool lopussa() const { return jaljella_ == 0 && kohta_ == t_.size(); }

   private:
    bool varint(std::uint32_t &v);
    const std::vector<std::uint8_t> &t_;
    std::size_t kohta_ = 0;
    std::uint32_t jaljella_, toistoja_ = 0, ero_ = 0, nyt_ = 0;
    bool toisto_luettu_ = false, virhe_ = false;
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
