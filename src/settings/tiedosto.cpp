// vuoka.rsc: 32 integers, one per line, in a fixed order.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <initializer_list>

#include "settings/rajat.h"
#include "settings/settings.h"
#include "state/state.h"

namespace kaarto {

namespace {

const char *const TIEDOSTO = "vuoka.rsc";
const char *const UUSI = "vuoka.rsc.uusi";

// What loading accepts (settings/rajat.h); a value beyond a bound becomes the bound.
using raja = asetusraja;

bool valilyonti(int ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\v' || ch == '\f'; }

int numero(int ch, int kanta) {
    int n = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : 99;
    return n < kanta ? n : -1;
}

// Reads the settings one value at a time, each as "%i" reads a number (sign,
// then decimal, 0x hexadecimal or 0 octal), but so that one bad value never
// moves the ones after it. A number followed by anything but a blank ("1.0",
// "7x") is that number, and the rest of its line a remark; so is all that
// follows a line's first value when it is not a number ("3 # pilvet"). A
// line that starts with no number keeps that value's default.
class lukija {
   public:
    explicit lukija(std::FILE *f) : f_(f) {}

    // False at the end of the file; otherwise the value's place is used up,
    // and kohde is set when a number stood there.
    bool lue(int &kohde, raja r) {
        for (;;) {
            int ch = seuraava_sana();
            if (ch == EOF) return false;
            bool ensimmainen = rivin_alussa_;
            rivin_alussa_ = false;
            long v;
            if (luku(ch, v)) {
                kohde = static_cast<int>(v < r.ala ? r.ala : v > r.yla ? r.yla : v);
                ch = roskaa_ ? 'x' : std::fgetc(f_);
                roskaa_ = false;
                if (ch == '\n' || ch == EOF) rivin_alussa_ = true;
                else if (!valilyonti(ch)) ohita_rivi();
                return true;
            }
            ohita_rivi();
            if (ensimmainen) return true;
        }
    }

   private:
    // Skips blanks and blank lines; returns the first character of the next word.
    int seuraava_sana() {
        int ch;
        while ((ch = std::fgetc(f_)) != EOF && (ch == '\n' || valilyonti(ch)))
            if (ch == '\n') rivin_alussa_ = true;
        return ch;
    }
    void ohita_rivi() {
        int ch;
        while ((ch = std::fgetc(f_)) != EOF && ch != '\n') {
        }
        rivin_alussa_ = true;
    }
    // The number that starts with ch; the character after it is left unread.
    // Values far outside ASETUSRAJA saturate instead of wrapping.
    bool luku(int ch, long &v) {
        bool miinus = ch == '-';
        if (ch == '+' || ch == '-') ch = std::fgetc(f_);
        int kanta = 10;
        bool numeroita = false;
        v = 0;
        if (ch == '0') {
            numeroita = true;
            kanta = 8;
            ch = std::fgetc(f_);
            if (ch == 'x' || ch == 'X') {
                int jalki = std::fgetc(f_);
                if (numero(jalki, 16) < 0) {
                    // "0x" with no hex digit: the 0, then a remark.
                    if (jalki != EOF) std::ungetc(jalki, f_);
                    roskaa_ = true;
                    return true;
                }
                kanta = 16;
                ch = jalki;
            }
        }
        for (int n; (n = numero(ch, kanta)) >= 0; ch = std::fgetc(f_)) {
            numeroita = true;
            if (v <= ASETUSRAJA) v = v * kanta + n;
        }
        if (ch != EOF) std::ungetc(ch, f_);
        if (miinus) v = -v;
        return numeroita;
    }

    std::FILE *f_;
    bool rivin_alussa_ = true;
    bool roskaa_ = false;  // the number ended in something that is no digit nor blank
};

// Puts a rename in the current folder on the disk.
void kansio_levylle() {
    int fd = open(".", O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

raja arvon_raja(int n) { return asetusarvon_raja(n); }

}  // namespace

void asetusarvot(int (&arvot)[ASETUSARVOJA]) {
    const int yleiset[] = {gmoodi, pelaajia, bonusko, aanet, loppupist, pilvlapi, lapimaara, pilvia};
    int n = 0;
    for (int v : yleiset) arvot[n++] = v;
    for (const pelaaja &k : kone)
        for (int v : {k.energia, k.konetyyppi, k.nopeusaset, k.kaantyvyys, k.kantomatka, k.jakopisteet})
            arvot[n++] = v;
}

void aseta_asetusarvo(int n, int arvo) {
    if (n < 0 || n >= ASETUSARVOJA) return;
    const raja r = arvon_raja(n);
    arvo = static_cast<int>(arvo < r.ala ? r.ala : arvo > r.yla ? r.yla : arvo);
    int *yleiset[] = {&gmoodi, &pelaajia, &bonusko, &aanet, &loppupist, &pilvlapi, &lapimaara, &pilvia};
    if (n < 8) {
        *yleiset[n] = arvo;
        return;
    }
    pelaaja &k = kone[(n - 8) / 6];
    switch ((n - 8) % 6) {
        case 0: k.energia = arvo; break;
        case 1: k.konetyyppi = arvo; break;
        // A setting and the kept and current values that follow from it.
        case 2: k.nopeusaset = k.perusnopeus = arvo; k.nopeus = arvo; break;
        case 3: k.kaantyvyys = k.peruskaantyvyys = arvo; break;
        case 4: k.kantomatka = k.peruskantomatka = arvo; break;
        case 5: k.jakopisteet = arvo; break;
    }
}

void lataa_asetukset() {
    fp = std::fopen(TIEDOSTO, "r");
    if (!fp) return;
    int arvot[ASETUSARVOJA];
    asetusarvot(arvot);
    lukija l(fp);
    // A value's companions follow it even when the file ends at its place.
    bool jatka = true;
    for (int n = 0; n < ASETUSARVOJA && jatka; n++) {
        jatka = l.lue(arvot[n], arvon_raja(n));
        aseta_asetusarvo(n, arvot[n]);
    }
    std::fclose(fp);
    fp = nullptr;
}

bool tallenna_asetukset() {
    // Written beside the old file and renamed over it, so a failed write never
    // destroys the settings that were there.
    fp = std::fopen(UUSI, "w");
    if (!fp) return false;
    int arvot[ASETUSARVOJA];
    asetusarvot(arvot);
    for (int v : arvot) std::fprintf(fp, "%i\n", v);
    // On the disk before the rename, and the folder after it: a power cut
    // then leaves the old settings or the new ones, never an empty file.
    bool ok = std::fflush(fp) == 0 && !std::ferror(fp) && fsync(fileno(fp)) == 0;
    ok = std::fclose(fp) == 0 && ok;
    fp = nullptr;
    if (ok) ok = std::rename(UUSI, TIEDOSTO) == 0;
    if (!ok) {
        const int syy = errno;  // why it failed, not why the clean-up did
        std::remove(UUSI);
        errno = syy;
    }
    if (ok) kansio_levylle();
    return ok;
}

}  // namespace kaarto
