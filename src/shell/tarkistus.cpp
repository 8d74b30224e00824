/*
 * Checks the datafile and the loading picture before Allegro's loaders get them, so that a damaged
 * file ends in a message. Both checks return true, or false with the reason in syy.
 * tarkista_datafile walks the objects in file order, unpacks each into memory and passes it to
 * sisalto_ehja, which reads the fields through lukija and leaves sprite rows to rle_ehja.
 * tarkista_pcx stands apart and looks only at the header, the file's length and the palette
 * marker, not at the picture data.
 */
#include "shell/tarkistus.h"

#include <allegro.h>

#include <cstdio>
#include <vector>

#include "state/catalogue.h"

namespace kaarto {

namespace {

// Reads 16- and 32-bit big-endian values from a chunk read into memory.
struct lukija {
    const std::vector<unsigned char> &m;
    size_t i = 0;
    // Once false it stays false: a read past the end gives 0 and does not move i, so a caller can
    // read a whole header and test ok once.
    bool ok = true;
    int w16() {
        if (i + 2 > m.size()) return ok = false, 0;
        // The cast to short keeps the sign: FF F0 reads as -16, which the sample header relies on
        // for stereo.
        int v = static_cast<short>((m[i] << 8) | m[i + 1]);
        i += 2;
        return v;
    }
    long l32() {
        if (i + 4 > m.size()) return ok = false, 0;
        // The top byte is shifted as unsigned to keep it out of int's sign bit. The cast to int
        // then restores the sign, so FF FF FF FF is -1 even where long has 64 bits.
        long v = static_cast<int>((unsigned(m[i]) << 24) | (m[i + 1] << 16) | (m[i + 2] << 8) | m[i + 3]);
        i += 4;
        return v;
    }
    // Cannot wrap as long as i never passes the size; code that moves i directly must check the
    // length first.
    size_t jaljella() const { return m.size() - i; }
};

// 8-bit RLE data: per row, positive counts followed by pixels, negative skips,
// and 0 ending the row; a row never runs past the width.
bool rle_ehja(lukija &l, int w, int h, long koko) {
    // The sign is tested before the cast, which would turn a negative size into a huge one. After
    // this line loppu lies within m, so the loops need to compare with loppu only.
    if (koko < 0 || static_cast<size_t>(koko) > l.jaljella()) return false;
    size_t loppu = l.i + koko;
    for (int rivi = 0; rivi < h; rivi++) {
        int x = 0;
        for (;;) {
            if (l.i >= loppu) return false;
            signed char n = static_cast<signed char>(l.m[l.i++]);
            if (n == 0) break;
            if (n > 0) {
                if (l.i + n > loppu) return false;
                l.i += n;
                x += n;
            } else {
                x += -n;
            }
            // With w = 5 the bytes 2 7 7 -3 0 bring x to 2, then to 5, and end the row. A row may
            // stop short of w, but one more pixel or skip would fail here.
            if (x > w) return false;
        }
    }
    return true;
}

bool sisalto_ehja(int tyyppi, const std::vector<unsigned char> &m, std::string &syy) {
    lukija l{m};
    switch (tyyppi) {
        case DAT_BITMAP: {
            int bits = l.w16(), w = l.w16(), h = l.w16();
            // The 4096 limits also bound the product below to 16777216 pixels, one byte each.
            if (!l.ok || bits != 8 || w <= 0 || h <= 0 || w > 4096 || h > 4096) return syy = "KUVAN OTSAKE ON VIALLINEN", false;
            if (l.jaljella() < static_cast<size_t>(w) * h) return syy = "KUVA ON KATKENNUT", false;
            return true;
        }
        case DAT_RLE_SPRITE: {
            int bits = l.w16(), w = l.w16(), h = l.w16();
            long koko = l.l32();
            if (!l.ok || bits != 8 || w <= 0 || h <= 0 || w > 4096 || h > 4096) return syy = "KUVAN OTSAKE ON VIALLINEN", false;
            if (!rle_ehja(l, w, h, koko)) return syy = "KUVA ON VIALLINEN", false;
            return true;
        }
        case DAT_SAMPLE: {
            int bits = l.w16();
            // A negative bit count marks stereo. The length counts sample frames, so -16 bits with
            // length 1000 needs 1000 * 2 * 2 = 4000 bytes.
            int kanavia = bits < 0 ? 2 : 1;
            if (bits < 0) bits = -bits;
            l.w16();  // frequency
            long pituus = l.l32();
            if (!l.ok || (bits != 8 && bits != 16) || pituus < 0) return syy = "\x8E\x8ENEN OTSAKE ON VIALLINEN", false;
            if (l.jaljella() < static_cast<size_t>(pituus) * kanavia * (bits / 8)) return syy = "\x8E\x8ENI ON KATKENNUT", false;
            return true;
        }
        case DAT_MIDI: {
            l.w16();
            // All 32 track slots are stored, unused ones with length 0. Each length is compared
            // with what is left before i skips the track's data.
            for (int r = 0; r < 32; r++) {
                long pituus = l.l32();
                if (!l.ok || pituus < 0 || static_cast<size_t>(pituus) > l.jaljella()) return syy = "MUSIIKKI ON VIALLINEN", false;
                l.i += pituus;
            }
            return true;
        }
        case DAT_PALETTE:
            if (m.size() < 256 * 4) return syy = "PALETTI ON KATKENNUT", false;
            return true;
        default:
            return true;
    }
}

}  // namespace

bool tarkista_datafile(const char *nimi, std::string &syy) {
    if (!exists(nimi)) return syy = "TIEDOSTOA EI L\x94YDY", false;
    PACKFILE *f = pack_fopen(nimi, F_READ_PACKED);
    // pack_fopen refuses a file without the packfile magic: empty or foreign.
    if (!f) {
        // The second, plain open only tells a file that is no packfile from one that cannot be
        // opened at all.
        FILE *t = std::fopen(nimi, "rb");
        if (t) std::fclose(t);
        return syy = t ? "EI OLE DATATIEDOSTO" : "TIEDOSTOA EI VOI AVATA", false;
    }
    bool ok = true;
    if (pack_mgetl(f) != DAT_MAGIC) {
        syy = "EI OLE DATATIEDOSTO";
        ok = false;
    }
    long maara = ok ? pack_mgetl(f) : 0;
    // More objects than the game's catalogue names are accepted; the upper limit keeps a corrupt
    // count from driving the loop.
    if (ok && (maara < OBJEKTEJA || maara > 100000)) {
        syy = "SIIN\x8E ON LIIAN V\x8EH\x8EN OSIA";
        ok = false;
    }
    for (long i = 0; ok && i < maara; i++) {
        long tyyppi = pack_mgetl(f);
        int ominaisuuksia = 0;
        // Properties stand before the object they belong to, each as a type, an id, a length and
        // its text. They are read only to be passed over, with limits on size and number so that
        // garbage cannot cause large allocations or a long loop.
        while (ok && tyyppi == DAT_PROPERTY) {
            pack_mgetl(f);
            long koko = pack_mgetl(f);
            if (koko < 0 || koko > 65536 || pack_feof(f) || ++ominaisuuksia > 64) {
                syy = "TIEDOSTO ON VIALLINEN";
                ok = false;
                break;
            }
            std::vector<char> ohi(koko);
            if (koko && pack_fread(ohi.data(), koko, f) != koko) {
                syy = "TIEDOSTO ON KATKENNUT";
                ok = false;
            }
            tyyppi = pack_mgetl(f);
        }
        if (!ok) break;
        if (pack_feof(f) || tyyppi == DAT_END || tyyppi == DAT_FILE) {
            syy = "TIEDOSTO ON KATKENNUT TAI VIALLINEN";
            ok = false;
            break;
        }
        // A catalogue entry of DAT_DATA takes an object of any type, and objects past the
        // catalogue's end are not compared.
        if (i < OBJEKTEJA && objektityyppi[i] != DAT_DATA && tyyppi != objektityyppi[i]) {
            char teksti[80];
            std::snprintf(teksti, sizeof teksti, "OSA %ld ON V\x8E\x8ER\x8EN TYYPPI\x8E", i);
            syy = teksti;
            ok = false;
            break;
        }
        // From here until pack_fclose_chunk returns the parent file, reading goes through osa and
        // f is left alone.
        PACKFILE *osa = pack_fopen_chunk(f, FALSE);
        if (!osa) {
            syy = "TIEDOSTO ON KATKENNUT TAI VIALLINEN";
            ok = false;
            break;
        }
        std::vector<unsigned char> sisalto;
        unsigned char puskuri[4096];
        long n;
        while ((n = pack_fread(puskuri, sizeof puskuri, osa)) > 0) {
            sisalto.insert(sisalto.end(), puskuri, puskuri + n);
            // Stops soon after 64 MiB, so an object that unpacks without end cannot fill the
            // memory.
            if (sisalto.size() > (64u << 20)) break;
        }
        f = pack_fclose_chunk(osa);
        // No parent came back, so there is nothing for the pack_fclose at the end to close, hence
        // the direct return.
        if (!f) {
            syy = "TIEDOSTO ON KATKENNUT TAI VIALLINEN";
            return false;
        }
        if (pack_ferror(f) || !sisalto_ehja(static_cast<int>(tyyppi), sisalto, syy)) {
            // sisalto_ehja gives a reason whenever it fails, so an empty syy here means a read
            // error. This needs the caller to pass syy in empty, as start-up does.
            if (syy.empty()) syy = "TIEDOSTO ON KATKENNUT TAI VIALLINEN";
            char teksti[120];
            std::snprintf(teksti, sizeof teksti, "OSA %ld: %s", i, syy.c_str());
            syy = teksti;
            ok = false;
        }
    }
    pack_fclose(f);
    return ok;
}

bool tarkista_pcx(const char *nimi, std::string &syy) {
    if (!exists(nimi)) return syy = "TIEDOSTOA EI L\x94YDY", false;
    FILE *t = std::fopen(nimi, "rb");
    if (!t) return syy = "TIEDOSTOA EI VOI AVATA", false;
    unsigned char h[128];
    size_t n = std::fread(h, 1, sizeof h, t);
    std::fseek(t, 0, SEEK_END);
    long koko = std::ftell(t);
    int merkki = -1;  // a 256-colour PCX ends with 12 and the palette
    // 769 is the marker byte and 256 colours of 3 bytes. A shorter file leaves merkki at -1, which
    // is refused below.
    if (koko >= 769 && std::fseek(t, koko - 769, SEEK_SET) == 0) merkki = std::fgetc(t);
    std::fclose(t);
    // n is tested first, because a short read leaves the rest of h unset. The bytes then ask for
    // the PCX signature, run-length coding, 8 bits a pixel and one colour plane.
    if (n != sizeof h || h[0] != 10 || h[2] != 1 || h[3] != 8 || h[65] != 1) return syy = "EI OLE 256-V\x8ERINEN PCX-KUVA", false;
    // The header holds the first and last column, low byte first and both inclusive: 0 and 639
    // give 640. Corners in the wrong order come out as 0 or less and fail the size test.
    int w = (h[8] | (h[9] << 8)) - (h[4] | (h[5] << 8)) + 1;
    int hh = (h[10] | (h[11] << 8)) - (h[6] | (h[7] << 8)) + 1;
    if (w <= 0 || hh <= 0 || w > 4096 || hh > 4096) return syy = "KUVAN KOKO ON VIALLINEN", false;
    // The palette takes the last 769 bytes; the picture data needs at least a byte a row.
    if (koko < 128 + hh + 769 || merkki != 12) return syy = "TIEDOSTO ON KATKENNUT", false;
    return true;
}

}  // namespace kaarto
