// The staging folder: one file per object, named so that the names sort in
// index order, and a manifest that the packing step turns into sk.dat.
#include <cstdio>
#include <cstring>

#include "gen.h"

namespace gen {
namespace {

// Collects the generated pictures, palette, samples and music as files in one folder and keeps a
// record of which object index each belongs to. The folder is set first, since every path is built
// from it. Each saving function then writes its file and registers the name and type through
// kirjaa, which ends the program if an index is claimed twice. The manifest comes last: it fills
// the unclaimed data slots and reports whether any object is still absent.
const char* const nimet[kaarto::OBJEKTEJA] = {
    "LAUKAUS1", "LAUKAUS2", "LAUKAUS3", "LAUKAUS4", "ASETUSTAUSTA", "PELIASETUSTAUSTA", "PAMPULA",
    "VARJO1", "VARJO2", "VARJO_AUKI", "TILA1024", "VARJO_RIKKI", "VOITTOAANI1", "VOITTOAANI2",
    "NUMERO_8", "NUMERO_18", "NUMERO_2", "NUMERO_12", "KONE4B", "KONE4B_HYLKY", "KONE4B_VASEN",
    "KONE4A_HYLKY", "KONE4A", "TYHJA_23", "KONE4A_VASEN", "KONE4A_HYLKY_LENTAJA", "NUMERO_3",
    "NUMERO_13", "VOITTAJA1", "VOITTAJA2", "VOITTAJA3", "VOITTAJA4", "HUUTO1", "HUUTO2", "HUUTO3",
    "NUMERO_6", "PUU1", "NUMERO_16", "NUMERO_10", "MUOTO2", "BONUSAANI2", "MUOTO2_TYHJA",
    "MUOTO2_VASEN", "TYHJA_43", "LOPPUTEKSTIT", "TILA640", "BONUSAANI3", "MUOTO3", "MUOTO3_VASEN",
    "TILA800", "TAUSTAAANI1", "TAUSTAAANI2", "MUSIIKKI", "NUMERO_4", "NUMERO_14", "NUMERO_0",
    "POIS", "PAALLA", "PISTE_0", "PISTE_1", "PISTE_2", "PISTE_3", "PISTE_4", "PISTE_5", "PISTE_6",
    "PISTE_7", "PISTE_8", "PISTE_9", "PALETTI", "KONE1B", "KONE1B_HYLKY", "KONE1B_VASEN", "NIMI1",
    "NIMI2", "NIMI3", "NIMI4", "RAJAHDYS", "KONE1A", "TYHJA_78", "KONE1A_VASEN", "KONE1A_HYLKY",
    "KONE1A_HYLKY_LENTAJA", "PUU2", "RAJAHDYSAANI1", "RAJAHDYSAANI2", "RAJAHDYSAANI3", "SAVU1",
    "SAVU2", "SAVU3", "SAVU4", "KONE3B", "KONE3B_HYLKY", "KONE3B_VASEN", "NUMERO_7", "NUMERO_17",
    "KONE3A", "TYHJA_96", "KONE3A_VASEN", "KONE3A_HYLKY", "KONE3A_HYLKY_LENTAJA", "MAA640",
    "MAA800", "TAUSTA1024", "ERIKOIS1", "ERIKOIS2", "ERIKOIS3", "ERIKOIS4", "LENTAJA",
    "LENTAJA_KUOLLUT", "ALKUVALIKKO", "OSOITIN_OIKEA", "OSOITIN_VASEN", "KONE2B", "KONE2B_HYLKY",
    "KONE2B_VASEN", "KONE2A", "TYHJA_116", "KONE2A_VASEN", "KONE2A_HYLKY", "KONE2A_HYLKY_LENTAJA",
    "NUMERO_5", "NUMERO_15", "VOITTO", "NUMERO_9", "NUMERO_19", "NUMERO_1", "NUMERO_11",
};

std::string kansio;
// An empty string means that nothing has been staged for that index; kirjaa and the manifest both
// rely on this.
std::string tiedosto[kaarto::OBJEKTEJA];
// Holds bare pointers, so the type names passed to kirjaa must outlive the run, as string literals
// do.
const char* tyyppi[kaarto::OBJEKTEJA];

// "O007_VARJO1.pcx": the index prefix keeps the name order equal to the index order.
std::string nimi(int i, const char* paate) {
    char s[64];
    std::snprintf(s, sizeof s, "O%03d_%s.%s", i, nimet[i], paate);
    return s;
}

void kirjaa(int i, const std::string& t, const char* ty) {
    // The range tests come first so that tiedosto is not read outside its bounds.
    if (i < 0 || i >= kaarto::OBJEKTEJA || tiedosto[i].size()) {
        std::fprintf(stderr, "object %d staged twice or out of range\n", i);
        std::exit(1);
    }
    tiedosto[i] = t;
    tyyppi[i] = ty;
}

void kirjoita(const std::string& t, const void* p, size_t n) {
    FILE* f = std::fopen((kansio + "/" + t).c_str(), "wb");
    // Closing is checked too, because buffered bytes may fail to reach the disk only then.
    if (!f || std::fwrite(p, 1, n, f) != n || std::fclose(f) != 0) {
        std::fprintf(stderr, "cannot write %s\n", t.c_str());
        std::exit(1);
    }
}

// Low byte first, bits above 16 dropped: 22050 (0x5622) becomes 22 56.
void le16(std::vector<uint8_t>& v, unsigned x) { v.push_back(x & 255); v.push_back(x >> 8 & 255); }
void le32(std::vector<uint8_t>& v, unsigned x) { le16(v, x & 0xffff); le16(v, x >> 16); }

}  // namespace

// Only stores the path; the folder must already exist, since fopen does not create directories.
void aloita_staging(const std::string& k) { kansio = k; }

std::string staging_polku(int i) { return kansio + "/" + tiedosto[i]; }

// The bitmap stays the caller's, so tee_koneet can flip it and save it again. The palette goes
// into the file, so tee_paletti must have run before.
void tallenna_kuva(int i, BITMAP* kuva) {
    int t = kaarto::objektityyppi[i];
    if (t != DAT_BITMAP && t != DAT_RLE_SPRITE) {
        std::fprintf(stderr, "object %d is not a picture\n", i);
        std::exit(1);
    }
    std::string n = nimi(i, "pcx");
    if (save_pcx((kansio + "/" + n).c_str(), kuva, paletti) != 0) {
        std::fprintf(stderr, "cannot write %s\n", n.c_str());
        std::exit(1);
    }
    kirjaa(i, n, t == DAT_BITMAP ? "BMP" : "RLE");
}

void tallenna_paletti(int i) {
    BITMAP* b = create_bitmap_ex(8, 16, 16);
    // Each colour gets one pixel: 35 lands at x 3, y 2.
    for (int c = 0; c < 256; c++) putpixel(b, c % 16, c / 16, c);
    std::string n = nimi(i, "pcx");
    save_pcx((kansio + "/" + n).c_str(), b, paletti);
    destroy_bitmap(b);
    kirjaa(i, n, "PAL");
}

// Takes ownership: the bitmap must not be used after this call.
void talleta(int i, BITMAP* kuva) {
    tallenna_kuva(i, kuva);
    destroy_bitmap(kuva);
}

void tallenna_aani(int i, const std::vector<int16_t>& s, int taajuus) {
    std::vector<uint8_t> v = {'R', 'I', 'F', 'F'};
    // Counts what follows this field: 36 header bytes plus two per sample, so 1654 samples give
    // 3344.
    le32(v, 36 + s.size() * 2);
    // Going through std::string leaves out the literal's terminating zero, which would shift the
    // header.
    for (char c : std::string("WAVEfmt ")) v.push_back(c);
    le32(v, 16);
    le16(v, 1);  // PCM
    le16(v, 1);  // mono
    le32(v, taajuus);
    // Bytes per second, at two bytes a sample: 22050 gives 44100.
    le32(v, taajuus * 2);
    le16(v, 2);
    le16(v, 16);
    for (char c : std::string("data")) v.push_back(c);
    le32(v, s.size() * 2);
    // The cast keeps the two's complement bits: -2 is stored as FE FF.
    for (int16_t x : s) le16(v, (uint16_t)x);
    std::string n = nimi(i, "wav");
    kirjoita(n, v.data(), v.size());
    kirjaa(i, n, "SAMP");
}

void tallenna_midi(int i, const std::vector<uint8_t>& tavut) {
    std::string n = nimi(i, "mid");
    kirjoita(n, tavut.data(), tavut.size());
    kirjaa(i, n, "MIDI");
}

// Call after all the saving functions, as a data slot filled here counts as staged.
bool kirjoita_manifesti() {
    for (int i = 0; i < kaarto::OBJEKTEJA; i++) {
        if (kaarto::objektityyppi[i] == DAT_DATA && tiedosto[i].empty()) {
            // Unused slot: a few bytes so the later objects keep their indices.
            std::string n = nimi(i, "bin");
            kirjoita(n, "tyhja", 5);
            kirjaa(i, n, "DATA");
        }
    }
    std::string m;
    bool ok = true;
    for (int i = 0; i < kaarto::OBJEKTEJA; i++) {
        if (tiedosto[i].empty()) {
            std::fprintf(stderr, "object %d (%s) was not made\n", i, nimet[i]);
            ok = false;
            // Carries on so that one run names every absent object; the manifest is still written
            // without them.
            continue;
        }
        // Gives lines such as "0 SAMP O000_LAUKAUS1.wav"; no field contains a space.
        m += std::to_string(i) + " " + tyyppi[i] + " " + tiedosto[i] + "\n";
    }
    kirjoita("manifest.txt", m.data(), m.size());
    return ok;
}

}  // namespace gen
