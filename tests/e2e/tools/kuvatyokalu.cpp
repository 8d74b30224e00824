// Picture and sound checks for the end-to-end scripts. Runs Allegro headless,
// so the expected pictures are drawn by the same library calls the game uses.
//
//   kuvatyokalu koko KUVA                      prints "w h" (PCX, BMP or binary PPM)
//   kuvatyokalu objektikoko SKDAT OBJ          prints "w h" of a bitmap or RLE sprite
//   kuvatyokalu paletti-sama KUVA SKDAT PAL    exit 0 when the picture's palette is object PAL
//   kuvatyokalu piirra SKDAT PAL W H TAUSTA ULOS.pcx [OBJ X Y | --laatikko X1 Y1 X2 Y2 VARI]...
//                                              W x H cleared to TAUSTA, objects and filled boxes
//                                              (rectfill, corners inclusive) drawn in order
//   kuvatyokalu vertaa SAATU ODOTETTU.pcx [--alue X Y W H] [--ohita X Y W H]... [--sallitaan N]
//                                              [--yksi-laatikko W H] [--paitsi-vari C] [--ero ULOS.ppm]
//                                              exit 0 when at most N pixels differ, or when all
//                                              differing pixels fit in one W x H box;
//                                              --paitsi-vari: pixels whose expected index is C
//                                              are not compared (objects drawn over colour C)
//   kuvatyokalu etsi-pysty SAATU SKDAT OBJ PAL TAUSTA Y0 Y1
//                                              finds the y at which OBJ drawn at (0, y) fits SAATU best
//   kuvatyokalu teksti KUVA.pcx X Y VARI TEKSTI
//                                              writes TEKSTI into the indexed picture in place, with
//                                              the built-in 8x8 font in colour VARI on colour-0 cells,
//                                              as the menus draw their help line
//   kuvatyokalu tunnista SAATU SKDAT PAL TAUSTA X Y W H EHDOKAS...
//                                              which picture area X,Y,W,H of SAATU shows: object TAUSTA
//                                              (-1: none) at (0, 0) on colour 0, then each EHDOKAS (an
//                                              object, or - for none) at (X, Y); prints the first that
//                                              matches every pixel (exit 0), else "ei" and the closest
//                                              with its count of differing pixels (exit 1)
//   kuvatyokalu tunnista-teksti SAATU SKDAT PAL Y VARI X1 TEKSTI1 [X2 TEKSTI2]...
//                                              which help line SAATU shows: each TEKSTI as "teksti"
//                                              draws it at (X, Y), compared over its own 8-row box;
//                                              prints the number (1, 2, ...) of the first that matches
//                                              (exit 0), else 0 (exit 1)
//   kuvatyokalu nakyy SAATU SKDAT PAL OBJ X Y [OSUUS]
//                                              is object OBJ drawn at (X, Y) in SAATU, whatever lies
//                                              behind it: prints "osuu N / M" of its opaque pixels,
//                                              exit 0 when N / M is at least OSUUS (default 1)
//   kuvatyokalu etsi SAATU SKDAT OBJ PAL X0 Y0 X1 Y1
//                                              finds the top-left corner in X0..X1 x Y0..Y1 at which
//                                              the opaque pixels of OBJ (drawn unturned) fit SAATU
//                                              best; prints "x y share" (share of opaque pixels that
//                                              match, 0 when OBJ does not fit in the range)
//   kuvatyokalu etsi-vari SAATU VARI [--alue X Y W H]
//                                              prints the number of pixels of palette index VARI,
//                                              then "x y" of each (row by row); indexed pictures only
//   kuvatyokalu crc KUVA                       prints the CRC-32 of an indexed picture's pixel
//                                              indices row by row (%08x), as kaarto_replay's crc=
//   kuvatyokalu aani WAV [--u16] [--alku B] [--loppu B]
//                                              prints "naytteita N huippu P rms R" of 16-bit PCM data
//                                              (from byte B to byte B of the file, when given);
//                                              --u16: the data are unsigned (silence 32768), as
//                                              Allegro's ALSA driver sends them, whatever the header says
//   kuvatyokalu aani-iskut WAV TAVUT_S [--u16] [--alku B] [--loppu B] [--kynnys L] [--lohko N]
//                          [--tauko MS]        peak level per block of N (128) sample frames:
//                                              prints "lohkoja N suurin L iskuja K vali_ms M
//                                              keski_ms A sekunteja S", L the highest block peak,
//                                              K the times the peak rose above the threshold (a rise
//                                              within MS (20) ms of the last is the same sound), M
//                                              the median and A the mean time between those rises;
//                                              TAVUT_S is how many bytes of the file one second of
//                                              play takes (the capture need not run at the sample
//                                              rate), S the seconds examined
//
// A 24-bit picture (a screenshot as PPM) is compared with an indexed one through
// the indexed one's palette: Allegro keeps 6 bits a channel and every 6-to-8 bit
// widening keeps those as the top bits, so a colour matches when the top 6 bits do.
#include <allegro.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct kuva {
    int w = 0, h = 0;
    bool rgb = false;               // true: pix holds 0xRRGGBB; false: palette indices
    std::vector<unsigned> pix;
    PALETTE pal;
    unsigned at(int x, int y) const { return pix[static_cast<size_t>(y) * w + x]; }
};

// One header number of a PPM file, skipping blanks and # comments.
int ppm_luku(FILE *f) {
    int c = std::fgetc(f);
    for (;;) {
        while (c == ' ' || c == '\t' || c == '\r' || c == '\n') c = std::fgetc(f);
        if (c != '#') break;
        while (c != '\n' && c != EOF) c = std::fgetc(f);
    }
    int v = -1;
    while (c >= '0' && c <= '9') {
        v = (v < 0 ? 0 : v * 10) + (c - '0');
        c = std::fgetc(f);
    }
    return v;  // the single blank after the last number is consumed here
}

bool lue_ppm(const char *nimi, kuva &k) {
    FILE *f = std::fopen(nimi, "rb");
    if (!f) return false;
    if (std::fgetc(f) != 'P' || std::fgetc(f) != '6') {
        std::fclose(f);
        return false;
    }
    k.w = ppm_luku(f);
    k.h = ppm_luku(f);
    int maxv = ppm_luku(f);
    if (k.w <= 0 || k.h <= 0 || maxv != 255) {
        std::fclose(f);
        return false;
    }
    k.rgb = true;
    k.pix.resize(static_cast<size_t>(k.w) * k.h);
    for (auto &p : k.pix) {
        int r = std::fgetc(f), g = std::fgetc(f), b = std::fgetc(f);
        if (b == EOF) {
            std::fclose(f);
            return false;
        }
        p = (r << 16) | (g << 8) | b;
    }
    std::fclose(f);
    return true;
}

bool lue(const char *nimi, kuva &k) {
    std::string n = nimi;
    if (n.size() > 4 && n.substr(n.size() - 4) == ".ppm") return lue_ppm(nimi, k);
    set_color_conversion(COLORCONV_NONE);
    BITMAP *b = load_bitmap(nimi, k.pal);
    if (!b) return false;
    k.w = b->w;
    k.h = b->h;
    k.rgb = bitmap_color_depth(b) != 8;
    k.pix.resize(static_cast<size_t>(k.w) * k.h);
    int syvyys = bitmap_color_depth(b);
    for (int y = 0; y < k.h; y++)
        for (int x = 0; x < k.w; x++) {
            int c = getpixel(b, x, y);
            k.pix[static_cast<size_t>(y) * k.w + x] =
                k.rgb ? (getr_depth(syvyys, c) << 16) | (getg_depth(syvyys, c) << 8) | getb_depth(syvyys, c)
                      : static_cast<unsigned>(c);
        }
    destroy_bitmap(b);
    return true;
}

DATAFILE *lataa_dat(const char *nimi) {
    DATAFILE *d = load_datafile(nimi);
    if (!d) std::fprintf(stderr, "cannot load datafile %s\n", nimi);
    return d;
}

int objekteja(DATAFILE *d) {
    int n = 0;
    while (d[n].type != DAT_END) n++;
    return n;
}

bool objekti_koko(DATAFILE *d, int i, int &w, int &h) {
    if (i < 0 || i >= objekteja(d)) return false;
    if (d[i].type == DAT_BITMAP) {
        BITMAP *b = static_cast<BITMAP *>(d[i].dat);
        w = b->w, h = b->h;
        return true;
    }
    if (d[i].type == DAT_RLE_SPRITE) {
        RLE_SPRITE *r = static_cast<RLE_SPRITE *>(d[i].dat);
        w = r->w, h = r->h;
        return true;
    }
    return false;
}

bool piirra_objekti(BITMAP *kohde, DATAFILE *d, int i, int x, int y) {
    if (i < 0 || i >= objekteja(d)) return false;
    if (d[i].type == DAT_BITMAP) {
        draw_sprite(kohde, static_cast<BITMAP *>(d[i].dat), x, y);
        return true;
    }
    if (d[i].type == DAT_RLE_SPRITE) {
        draw_rle_sprite(kohde, static_cast<RLE_SPRITE *>(d[i].dat), x, y);
        return true;
    }
    return false;
}

RGB *paletti_objekti(DATAFILE *d, int i) {
    if (i < 0 || i >= objekteja(d) || d[i].type != DAT_PALETTE) return nullptr;
    return static_cast<RGB *>(d[i].dat);
}

// The picture argv[2], the datafile argv[3] and its palette object argv[p];
// false, with a message, when one of them cannot be had.
bool kuva_ja_paletti(char **argv, int p, kuva &saatu, DATAFILE *&d, RGB *&pal) {
    if (!lue(argv[2], saatu)) return std::fprintf(stderr, "cannot read %s\n", argv[2]), false;
    d = lataa_dat(argv[3]);
    if (!d) return false;
    pal = paletti_objekti(d, std::atoi(argv[p]));
    if (!pal) return std::fprintf(stderr, "object %s is not a palette\n", argv[p]), false;
    return true;
}

// Does pixel (x, y) of the got picture show the expected picture's pixel?
bool sama(const kuva &saatu, const kuva &odotettu, int x, int y) {
    unsigned e = odotettu.at(x, y);
    unsigned s = saatu.at(x, y);
    if (!saatu.rgb && !odotettu.rgb) return s == e;
    if (odotettu.rgb) return s == e;  // both RGB
    const RGB &c = odotettu.pal[e];
    return ((s >> 18) & 63) == c.r && ((s >> 10) & 63) == c.g && ((s >> 2) & 63) == c.b;
}

struct laatikko {
    int x, y, w, h;
    bool sisalla(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

int vertaa(int argc, char **argv) {
    if (argc < 4) return 2;
    kuva saatu, odotettu;
    if (!lue(argv[2], saatu)) return std::fprintf(stderr, "cannot read %s\n", argv[2]), 2;
    if (!lue(argv[3], odotettu) || odotettu.rgb) return std::fprintf(stderr, "cannot read indexed %s\n", argv[3]), 2;
    laatikko alue{0, 0, odotettu.w, odotettu.h};
    std::vector<laatikko> ohita;
    long sallitaan = 0;
    int laatikko_w = -1, laatikko_h = -1;  // differences allowed when they all fit one such box
    const char *ero = nullptr;
    long paitsi = -1;  // expected index not compared
    for (int i = 4; i < argc; i++) {
        std::string a = argv[i];
        if ((a == "--alue" || a == "--ohita") && i + 4 < argc) {
            laatikko l{std::atoi(argv[i + 1]), std::atoi(argv[i + 2]), std::atoi(argv[i + 3]), std::atoi(argv[i + 4])};
            if (a == "--alue") alue = l;
            else ohita.push_back(l);
            i += 4;
        } else if (a == "--sallitaan" && i + 1 < argc) {
            sallitaan = std::atol(argv[++i]);
        } else if (a == "--yksi-laatikko" && i + 2 < argc) {
            laatikko_w = std::atoi(argv[i + 1]);
            laatikko_h = std::atoi(argv[i + 2]);
            i += 2;
        } else if (a == "--paitsi-vari" && i + 1 < argc) {
            paitsi = std::atol(argv[++i]);
        } else if (a == "--ero" && i + 1 < argc) {
            ero = argv[++i];
        } else {
            return std::fprintf(stderr, "unknown option %s\n", a.c_str()), 2;
        }
    }
    if (saatu.w != odotettu.w || saatu.h != odotettu.h) {
        std::printf("size differs: got %dx%d, expected %dx%d\n", saatu.w, saatu.h, odotettu.w, odotettu.h);
        return 1;
    }
    long verrattu = 0, eri = 0;
    int ensimmainen_x = -1, ensimmainen_y = -1;
    int minx = saatu.w, miny = saatu.h, maxx = -1, maxy = -1;
    std::vector<unsigned char> merkit(static_cast<size_t>(saatu.w) * saatu.h, 0);
    for (int y = alue.y; y < alue.y + alue.h && y < saatu.h; y++)
        for (int x = alue.x; x < alue.x + alue.w && x < saatu.w; x++) {
            if (x < 0 || y < 0) continue;
            bool ohi = false;
            for (const auto &l : ohita) ohi = ohi || l.sisalla(x, y);
            if (paitsi >= 0 && odotettu.at(x, y) == static_cast<unsigned>(paitsi)) ohi = true;
            if (ohi) {
                merkit[static_cast<size_t>(y) * saatu.w + x] = 2;
                continue;
            }
            verrattu++;
            if (!sama(saatu, odotettu, x, y)) {
                if (eri++ == 0) ensimmainen_x = x, ensimmainen_y = y;
                merkit[static_cast<size_t>(y) * saatu.w + x] = 1;
                if (x < minx) minx = x;
                if (y < miny) miny = y;
                if (x > maxx) maxx = x;
                if (y > maxy) maxy = y;
            }
        }
    std::printf("compared %ld pixels, %ld differ", verrattu, eri);
    if (eri)
        std::printf(" (first at %d,%d: got %06x, expected index %u; differences within %d,%d..%d,%d)", ensimmainen_x,
                    ensimmainen_y, saatu.at(ensimmainen_x, ensimmainen_y), odotettu.at(ensimmainen_x, ensimmainen_y),
                    minx, miny, maxx, maxy);
    std::printf("\n");
    if (ero) {
        // Grey: matching, red: differing, dark blue: not compared.
        FILE *f = std::fopen(ero, "wb");
        if (f) {
            std::fprintf(f, "P6\n%d %d\n255\n", saatu.w, saatu.h);
            for (size_t i = 0; i < merkit.size(); i++) {
                unsigned char c[3] = {128, 128, 128};
                if (merkit[i] == 1) c[0] = 255, c[1] = 0, c[2] = 0;
                if (merkit[i] == 2) c[0] = 0, c[1] = 0, c[2] = 80;
                std::fwrite(c, 1, 3, f);
            }
            std::fclose(f);
        }
    }
    if (verrattu == 0) return std::printf("nothing was compared\n"), 1;
    if (eri <= sallitaan) return 0;
    if (laatikko_w >= 0 && maxx - minx + 1 <= laatikko_w && maxy - miny + 1 <= laatikko_h) {
        std::printf("the differences fit one %dx%d box\n", laatikko_w, laatikko_h);
        return 0;
    }
    return 1;
}

int piirra(int argc, char **argv) {
    if (argc < 8) return 2;
    DATAFILE *d = lataa_dat(argv[2]);
    if (!d) return 2;
    RGB *pal = paletti_objekti(d, std::atoi(argv[3]));
    if (!pal) return std::fprintf(stderr, "object %s is not a palette\n", argv[3]), 2;
    BITMAP *b = create_bitmap(std::atoi(argv[4]), std::atoi(argv[5]));
    clear_to_color(b, std::atoi(argv[6]));
    for (int i = 8; i < argc;) {
        if (std::string(argv[i]) == "--laatikko" && i + 5 < argc) {
            rectfill(b, std::atoi(argv[i + 1]), std::atoi(argv[i + 2]), std::atoi(argv[i + 3]), std::atoi(argv[i + 4]),
                     std::atoi(argv[i + 5]));
            i += 6;
        } else if (i + 2 < argc) {
            if (!piirra_objekti(b, d, std::atoi(argv[i]), std::atoi(argv[i + 1]), std::atoi(argv[i + 2])))
                return std::fprintf(stderr, "object %s is not a picture\n", argv[i]), 2;
            i += 3;
        } else {
            return std::fprintf(stderr, "incomplete drawing step at %s\n", argv[i]), 2;
        }
    }
    if (save_pcx(argv[7], b, pal) != 0) return std::fprintf(stderr, "cannot write %s\n", argv[7]), 2;
    return 0;
}

int etsi_pysty(int argc, char **argv) {
    if (argc != 9) return 2;
    kuva saatu;
    DATAFILE *d;
    RGB *pal;
    if (!kuva_ja_paletti(argv, 5, saatu, d, pal)) return 2;
    int obj = std::atoi(argv[4]);
    int tausta = std::atoi(argv[6]), y0 = std::atoi(argv[7]), y1 = std::atoi(argv[8]);
    int w, h;
    if (!objekti_koko(d, obj, w, h)) return 2;
    // The object once, over the background; pixels outside it are background.
    BITMAP *b = create_bitmap(saatu.w, h);
    clear_to_color(b, tausta);
    piirra_objekti(b, d, obj, 0, 0);
    kuva odotettu;
    odotettu.w = saatu.w, odotettu.h = h;
    std::memcpy(odotettu.pal, pal, sizeof(PALETTE));
    odotettu.pix.resize(static_cast<size_t>(saatu.w) * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < saatu.w; x++) odotettu.pix[static_cast<size_t>(y) * saatu.w + x] = getpixel(b, x, y);
    auto osumat = [&](int yy, int askel) {
        long osuu = 0;
        for (int y = 0; y < saatu.h; y += askel)
            for (int x = 0; x < saatu.w; x += askel) {
                int oy = y - yy;
                unsigned e = (oy >= 0 && oy < h) ? odotettu.at(x, oy) : static_cast<unsigned>(tausta);
                unsigned s = saatu.at(x, y);
                const RGB &c = pal[e];
                bool ok = saatu.rgb ? (((s >> 18) & 63) == c.r && ((s >> 10) & 63) == c.g && ((s >> 2) & 63) == c.b)
                                    : s == e;
                if (ok) osuu++;
            }
        return osuu;
    };
    long paras = -1;
    int paras_y = 0;
    for (int yy = std::max(y0, y1); yy >= std::min(y0, y1); yy--) {
        long o = osumat(yy, 4);
        if (o > paras) paras = o, paras_y = yy;
    }
    long kaikki = osumat(paras_y, 1);
    std::printf("%d %.4f\n", paras_y, static_cast<double>(kaikki) / saatu.pix.size());
    return 0;
}

// An indexed picture of a bitmap drawn here, for comparisons.
kuva kuvaksi(BITMAP *b, const RGB *pal) {
    kuva k;
    k.w = b->w, k.h = b->h;
    std::memcpy(k.pal, pal, sizeof(PALETTE));
    k.pix.resize(static_cast<size_t>(k.w) * k.h);
    for (int y = 0; y < k.h; y++)
        for (int x = 0; x < k.w; x++) k.pix[static_cast<size_t>(y) * k.w + x] = getpixel(b, x, y);
    return k;
}

int teksti(int argc, char **argv) {
    if (argc != 7) return 2;
    PALETTE pal;
    set_color_conversion(COLORCONV_NONE);
    BITMAP *b = load_bitmap(argv[2], pal);
    if (!b || bitmap_color_depth(b) != 8) return std::fprintf(stderr, "cannot read indexed %s\n", argv[2]), 2;
    textout_ex(b, font, argv[6], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), 0);
    if (save_pcx(argv[2], b, pal) != 0) return std::fprintf(stderr, "cannot write %s\n", argv[2]), 2;
    return 0;
}

int tunnista(int argc, char **argv) {
    if (argc < 11) return 2;
    kuva saatu;
    DATAFILE *d;
    RGB *pal;
    if (!kuva_ja_paletti(argv, 4, saatu, d, pal)) return 2;
    int tausta = std::atoi(argv[5]);
    laatikko alue{std::atoi(argv[6]), std::atoi(argv[7]), std::atoi(argv[8]), std::atoi(argv[9])};
    if (alue.x < 0 || alue.y < 0 || alue.x + alue.w > saatu.w || alue.y + alue.h > saatu.h)
        return std::fprintf(stderr, "area outside the %dx%d picture\n", saatu.w, saatu.h), 2;
    BITMAP *b = create_bitmap(saatu.w, saatu.h);
    long paras_ero = -1;
    const char *paras = "";
    for (int i = 10; i < argc; i++) {
        clear_to_color(b, 0);
        if (tausta >= 0 && !piirra_objekti(b, d, tausta, 0, 0))
            return std::fprintf(stderr, "object %d is not a picture\n", tausta), 2;
        if (std::strcmp(argv[i], "-") != 0 && !piirra_objekti(b, d, std::atoi(argv[i]), alue.x, alue.y))
            return std::fprintf(stderr, "object %s is not a picture\n", argv[i]), 2;
        kuva odotettu = kuvaksi(b, pal);
        long eri = 0;
        for (int y = alue.y; y < alue.y + alue.h; y++)
            for (int x = alue.x; x < alue.x + alue.w; x++)
                if (!sama(saatu, odotettu, x, y)) eri++;
        if (eri == 0) {
            std::printf("%s\n", argv[i]);
            return 0;
        }
        if (paras_ero < 0 || eri < paras_ero) paras_ero = eri, paras = argv[i];
    }
    std::printf("ei (closest %s, %ld pixels differ)\n", paras, paras_ero);
    return 1;
}

int tunnista_teksti(int argc, char **argv) {
    if (argc < 9 || (argc - 7) % 2 != 0) return 2;
    kuva saatu;
    DATAFILE *d;
    RGB *pal;
    if (!kuva_ja_paletti(argv, 4, saatu, d, pal)) return 2;
    int yy = std::atoi(argv[5]), vari = std::atoi(argv[6]);
    BITMAP *b = create_bitmap(saatu.w, saatu.h);
    for (int i = 7, n = 1; i + 1 < argc; i += 2, n++) {
        int xx = std::atoi(argv[i]);
        const char *t = argv[i + 1];
        clear_to_color(b, 0);
        textout_ex(b, font, t, xx, yy, vari, 0);
        kuva odotettu = kuvaksi(b, pal);
        int x1 = std::min(saatu.w, xx + text_length(font, t)), y1 = std::min(saatu.h, yy + text_height(font));
        bool ok = xx < x1 && yy < y1;
        for (int y = std::max(0, yy); ok && y < y1; y++)
            for (int x = std::max(0, xx); ok && x < x1; x++) ok = sama(saatu, odotettu, x, y);
        if (ok) {
            std::printf("%d\n", n);
            return 0;
        }
    }
    std::printf("0\n");
    return 1;
}

int nakyy(int argc, char **argv) {
    if (argc != 8 && argc != 9) return 2;
    kuva saatu;
    DATAFILE *d;
    RGB *pal;
    if (!kuva_ja_paletti(argv, 4, saatu, d, pal)) return 2;
    int obj = std::atoi(argv[5]), ox = std::atoi(argv[6]), oy = std::atoi(argv[7]), w, h;
    double raja = argc == 9 ? std::atof(argv[8]) : 1.0;
    if (!objekti_koko(d, obj, w, h)) return std::fprintf(stderr, "object %d is not a picture\n", obj), 2;
    BITMAP *b = create_bitmap(w, h);
    clear_to_color(b, 0);
    piirra_objekti(b, d, obj, 0, 0);
    kuva odotettu = kuvaksi(b, pal);
    long n = 0, m = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            if (odotettu.at(x, y) == 0) continue;  // transparent
            m++;
            int sx = ox + x, sy = oy + y;
            if (sx < 0 || sy < 0 || sx >= saatu.w || sy >= saatu.h) continue;
            unsigned e = odotettu.at(x, y), s = saatu.at(sx, sy);
            const RGB &c = pal[e];
            if (saatu.rgb ? (((s >> 18) & 63) == c.r && ((s >> 10) & 63) == c.g && ((s >> 2) & 63) == c.b) : s == e) n++;
        }
    std::printf("osuu %ld / %ld\n", n, m);
    return m > 0 && n >= raja * m ? 0 : 1;
}

int aani(const char *nimi, bool etumerkiton, long alku, long loppu) {
    FILE *f = std::fopen(nimi, "rb");
    if (!f) return std::fprintf(stderr, "cannot read %s\n", nimi), 2;
    char otsake[44];
    if (std::fread(otsake, 1, 44, f) != 44 || std::memcmp(otsake, "RIFF", 4) != 0) {
        std::fclose(f);
        return std::fprintf(stderr, "%s is not a WAV file\n", nimi), 2;
    }
    int bitit = static_cast<unsigned char>(otsake[34]) | (static_cast<unsigned char>(otsake[35]) << 8);
    if (bitit != 16) {
        std::fclose(f);
        return std::fprintf(stderr, "%s: %d-bit data, 16 expected\n", nimi, bitit), 2;
    }
    long n = 0;
    int huippu = 0;
    double nelio = 0;
    unsigned char p[2];
    long kohta = 44;
    if (alku > kohta) {
        alku -= (alku - 44) % 2;
        std::fseek(f, alku, SEEK_SET);
        kohta = alku;
    }
    while ((loppu < 0 || kohta + 2 <= loppu) && std::fread(p, 1, 2, f) == 2) {
        kohta += 2;
        int v = etumerkiton ? (p[0] | (p[1] << 8)) - 32768 : static_cast<short>(p[0] | (p[1] << 8));
        n++;
        if (std::abs(v) > huippu) huippu = std::abs(v);
        nelio += static_cast<double>(v) * v;
    }
    std::fclose(f);
    std::printf("naytteita %ld huippu %d rms %.1f\n", n, huippu, n ? std::sqrt(nelio / n) : 0.0);
    return 0;
}


// The opaque pixels of an object drawn unturned at (0, 0), as palette indices (0 = transparent).
bool objekti_pikselit(DATAFILE *d, int obj, kuva &k) {
    int w, h;
    if (!objekti_koko(d, obj, w, h)) return false;
    BITMAP *b = create_bitmap(w, h);
    clear_to_color(b, 0);
    piirra_objekti(b, d, obj, 0, 0);
    k.w = w, k.h = h, k.rgb = false;
    k.pix.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) k.pix[static_cast<size_t>(y) * w + x] = getpixel(b, x, y);
    destroy_bitmap(b);
    return true;
}

// Does pixel (x, y) of the got picture show palette index e?
bool sama_indeksi(const kuva &saatu, int x, int y, unsigned e, const RGB *pal) {
    unsigned s = saatu.at(x, y);
    if (!saatu.rgb) return s == e;
    const RGB &c = pal[e];
    return ((s >> 18) & 63) == c.r && ((s >> 10) & 63) == c.g && ((s >> 2) & 63) == c.b;
}

int etsi(int argc, char **argv) {
    if (argc != 10) return 2;
    kuva saatu, o;
    DATAFILE *d;
    RGB *pal;
    if (!kuva_ja_paletti(argv, 5, saatu, d, pal) || !objekti_pikselit(d, std::atoi(argv[4]), o)) return 2;
    int x0 = std::max(0, std::atoi(argv[6])), y0 = std::max(0, std::atoi(argv[7]));
    int x1 = std::min(saatu.w - o.w, std::atoi(argv[8])), y1 = std::min(saatu.h - o.h, std::atoi(argv[9]));
    std::vector<std::pair<int, int>> peittavat;  // opaque pixels of the object
    for (int y = 0; y < o.h; y++)
        for (int x = 0; x < o.w; x++)
            if (o.at(x, y) != 0) peittavat.emplace_back(x, y);
    if (peittavat.empty()) return std::fprintf(stderr, "object %s has no opaque pixels\n", argv[4]), 2;
    long paras = -1;
    int px = x0, py = y0;
    const long n = static_cast<long>(peittavat.size());
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) {
            long osuu = 0, ohi = 0;
            for (const auto &p : peittavat) {
                if (sama_indeksi(saatu, x + p.first, y + p.second, o.at(p.first, p.second), pal)) osuu++;
                else if (++ohi > n - paras) break;  // cannot beat the best any more
            }
            if (osuu > paras) paras = osuu, px = x, py = y;
        }
    if (paras < 0) return std::printf("%d %d 0\n", x0, y0), 0;
    std::printf("%d %d %.4f\n", px, py, static_cast<double>(paras) / n);
    return 0;
}

int etsi_vari(int argc, char **argv) {
    if (argc != 4 && argc != 9) return 2;
    kuva k;
    if (!lue(argv[2], k) || k.rgb) return std::fprintf(stderr, "cannot read indexed %s\n", argv[2]), 2;
    unsigned vari = static_cast<unsigned>(std::atoi(argv[3]));
    laatikko alue{0, 0, k.w, k.h};
    if (argc == 9) {
        if (std::string(argv[4]) != "--alue") return 2;
        alue = {std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7]), std::atoi(argv[8])};
    }
    std::vector<std::pair<int, int>> osumat;
    for (int y = std::max(0, alue.y); y < alue.y + alue.h && y < k.h; y++)
        for (int x = std::max(0, alue.x); x < alue.x + alue.w && x < k.w; x++)
            if (k.at(x, y) == vari) osumat.emplace_back(x, y);
    std::printf("%zu\n", osumat.size());
    for (const auto &p : osumat) std::printf("%d %d\n", p.first, p.second);
    return 0;
}

int crc(int argc, char **argv) {
    if (argc != 3) return 2;
    kuva k;
    if (!lue(argv[2], k) || k.rgb) return std::fprintf(stderr, "cannot read indexed %s\n", argv[2]), 2;
    std::uint32_t taulu[256];
    for (std::uint32_t i = 0; i < 256; i++) {
        std::uint32_t c = i;
        for (int j = 0; j < 8; j++) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        taulu[i] = c;
    }
    std::uint32_t c = 0xFFFFFFFFu;
    for (int y = 0; y < k.h; y++)
        for (int x = 0; x < k.w; x++) c = taulu[(c ^ k.at(x, y)) & 0xFF] ^ (c >> 8);
    std::printf("%08x\n", static_cast<unsigned>(c ^ 0xFFFFFFFFu));
    return 0;
}

// Peak level per block of sample frames; a sharp sound over a steadier
// background shows as the peak rising through the threshold.
int aani_iskut(int argc, char **argv) {
    if (argc < 4) return 2;
    double tavut_s = std::atof(argv[3]);
    bool etumerkiton = false;
    long alku = 44, loppu = -1;
    double kynnys = -1;
    int lohko = 128;      // sample frames per peak value
    double tauko = 0.02;  // seconds of play: a rise sooner after the last one is the same sound
    for (int i = 4; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--u16") etumerkiton = true;
        else if (a == "--alku" && i + 1 < argc) alku = std::max(44L, std::atol(argv[++i]));
        else if (a == "--loppu" && i + 1 < argc) loppu = std::atol(argv[++i]);
        else if (a == "--kynnys" && i + 1 < argc) kynnys = std::atof(argv[++i]);
        else if (a == "--lohko" && i + 1 < argc) lohko = std::max(1, std::atoi(argv[++i]));
        else if (a == "--tauko" && i + 1 < argc) tauko = std::atof(argv[++i]) / 1000;
        else return std::fprintf(stderr, "unknown option %s\n", a.c_str()), 2;
    }
    if (tavut_s <= 0) return std::fprintf(stderr, "bytes per second must be positive\n"), 2;
    FILE *f = std::fopen(argv[2], "rb");
    if (!f) return std::fprintf(stderr, "cannot read %s\n", argv[2]), 2;
    unsigned char otsake[44];
    if (std::fread(otsake, 1, 44, f) != 44 || std::memcmp(otsake, "RIFF", 4) != 0 ||
        (otsake[34] | (otsake[35] << 8)) != 16) {
        std::fclose(f);
        return std::fprintf(stderr, "%s is not a 16-bit WAV file\n", argv[2]), 2;
    }
    const int kanavia = std::max(1, otsake[22] | (otsake[23] << 8));
    const int kehys = 2 * kanavia;  // bytes per sample frame
    alku -= (alku - 44) % kehys;
    std::fseek(f, alku, SEEK_SET);
    std::vector<double> voima;
    std::vector<unsigned char> puskuri(static_cast<size_t>(lohko) * kehys);
    long kohta = alku;
    while (loppu < 0 || kohta + static_cast<long>(puskuri.size()) <= loppu) {
        if (std::fread(puskuri.data(), 1, puskuri.size(), f) != puskuri.size()) break;
        kohta += static_cast<long>(puskuri.size());
        int huippu = 0;
        for (size_t j = 0; j + 1 < puskuri.size(); j += 2) {
            int v = etumerkiton ? (puskuri[j] | (puskuri[j + 1] << 8)) - 32768
                                : static_cast<short>(puskuri[j] | (puskuri[j + 1] << 8));
            huippu = std::max(huippu, std::abs(v));
        }
        voima.push_back(huippu);
    }
    std::fclose(f);
    double suurin = 0;
    for (double v : voima) suurin = std::max(suurin, v);
    std::vector<double> alut;  // seconds of play at which the loudness rose through the threshold
    if (kynnys > 0) {
        bool alla = true;
        for (size_t k = 0; k < voima.size(); k++) {
            const double t = k * lohko * kehys / tavut_s;
            if (alla && voima[k] > kynnys) {
                if (alut.empty() || t - alut.back() >= tauko) alut.push_back(t);
                alla = false;
            } else if (!alla && voima[k] < kynnys) {
                alla = true;
            }
        }
    }
    std::vector<double> valit;
    for (size_t k = 1; k < alut.size(); k++) valit.push_back(1000 * (alut[k] - alut[k - 1]));
    double mediaani = 0;
    if (!valit.empty()) {
        std::vector<double> j = valit;
        std::nth_element(j.begin(), j.begin() + j.size() / 2, j.end());
        mediaani = j[j.size() / 2];
    }
    const double keski = alut.size() > 1 ? 1000 * (alut.back() - alut.front()) / (alut.size() - 1) : 0.0;
    std::printf("lohkoja %zu suurin %.0f iskuja %zu vali_ms %.0f keski_ms %.1f sekunteja %.2f\n", voima.size(),
                suurin, alut.size(), mediaani, keski, voima.size() * lohko * kehys / tavut_s);
    return 0;
}
}  // namespace

int main(int argc, char **argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: see the comment at the top of kuvatyokalu.cpp\n");
        return 2;
    }
    install_allegro(SYSTEM_NONE, &errno, std::atexit);
    set_color_depth(8);
    std::string k = argv[1];
    if (k == "koko") {
        kuva a;
        if (!lue(argv[2], a)) return std::fprintf(stderr, "cannot read %s\n", argv[2]), 2;
        std::printf("%d %d\n", a.w, a.h);
        return 0;
    }
    if (k == "objektikoko" && argc == 4) {
        DATAFILE *d = lataa_dat(argv[2]);
        int w, h;
        if (!d || !objekti_koko(d, std::atoi(argv[3]), w, h)) return 2;
        std::printf("%d %d\n", w, h);
        return 0;
    }
    if (k == "paletti-sama" && argc == 5) {
        kuva a;
        if (!lue(argv[2], a) || a.rgb) return std::fprintf(stderr, "cannot read indexed %s\n", argv[2]), 2;
        DATAFILE *d = lataa_dat(argv[3]);
        RGB *pal = d ? paletti_objekti(d, std::atoi(argv[4])) : nullptr;
        if (!pal) return 2;
        for (int i = 0; i < 256; i++)
            if (a.pal[i].r != pal[i].r || a.pal[i].g != pal[i].g || a.pal[i].b != pal[i].b) {
                std::printf("colour %d differs: %d,%d,%d against %d,%d,%d\n", i, a.pal[i].r, a.pal[i].g, a.pal[i].b,
                            pal[i].r, pal[i].g, pal[i].b);
                return 1;
            }
        return 0;
    }
    if (k == "piirra") return piirra(argc, argv);
    if (k == "vertaa") return vertaa(argc, argv);
    if (k == "etsi-pysty") return etsi_pysty(argc, argv);
    if (k == "teksti") return teksti(argc, argv);
    if (k == "tunnista") return tunnista(argc, argv);
    if (k == "tunnista-teksti") return tunnista_teksti(argc, argv);
    if (k == "nakyy") return nakyy(argc, argv);
    if (k == "etsi") return etsi(argc, argv);
    if (k == "etsi-vari") return etsi_vari(argc, argv);
    if (k == "crc") return crc(argc, argv);
    if (k == "aani-iskut") return aani_iskut(argc, argv);
    if (k == "aani") {
        bool u16 = false;
        long alku = 0, loppu = -1;
        for (int i = 3; i < argc; i++) {
            std::string a = argv[i];
            if (a == "--u16") u16 = true;
            else if (a == "--alku" && i + 1 < argc) alku = std::atol(argv[++i]);
            else if (a == "--loppu" && i + 1 < argc) loppu = std::atol(argv[++i]);
            else return std::fprintf(stderr, "unknown option %s\n", a.c_str()), 2;
        }
        return aani(argv[2], u16, alku, loppu);
    }
    std::fprintf(stderr, "unknown command %s\n", argv[1]);
    return 2;
}
END_OF_MAIN()
