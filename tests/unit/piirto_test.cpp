// The faster drawing of the background, the translucent clouds, the turned
// planes and the smoke gives the library's picture to the pixel: busy matches of
// computer pilots drawn both ways, compared frame by frame, and small and
// turned sprites drawn both ways across every edge of a clipped bitmap.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kiinnike.h"
#include "lentajat/lentajat.h"
#include "match/match.h"
#include "platform/kuviot.h"
#include "scenery/scenery.h"
#include "shell/shell.h"

namespace kaarto::testi {
namespace {

// FNV-1a over the picture's rows, eight pixels at a time (every width here
// is a multiple of eight).
std::uint64_t tiiviste(BITMAP *b) {
    std::uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x + 8 <= b->w; x += 8) {
            std::uint64_t w;
            std::memcpy(&w, b->line[y] + x, 8);
            h = (h ^ w) * 1099511628211ull;
        }
    return h;
}

class Piirto : public Peli {
   protected:
    void TearDown() override {
        platform::kirjaston_piirto = false;
        for (int i = 0; i < PELAAJIA_MAX; i++) lentajat::aseta(i, lentajat::IHMINEN);
        Peli::TearDown();
    }

    // A match of four level-3 pilots at this size with six translucent
    // clouds, from a fresh start: each frame's picture.
    std::vector<std::uint64_t> ottelu(int w, int h, int lapi, int ruutuja, bool kirjasto) {
        kaynnista_tyhjana();
        platform::kirjaston_piirto = kirjasto;
        pelaajia = 4;
        pilvia = 6;
        pilvlapi = 1;
        lapimaara = lapi;
        bonusko = 1;
        loppupist = 99;
        for (int i = 0; i < PELAAJIA_MAX; i++) lentajat::aseta(i, 3);
        lentajat::aseta_siemen(11);
        std::srand(5);
        aloita_ottelu(w, h);
        std::vector<std::uint64_t> kuvat;
        for (int n = 0; n < ruutuja; n++) {
            peli_ruutu();
            kuvat.push_back(tiiviste(buffer2));
        }
        lopeta_ottelu();
        return kuvat;
    }
};

struct koko {
    int w, h, lapi;
};

void PrintTo(const koko &k, std::ostream *os) { *os << k.w << "x" << k.h; }

class PiirtoKoolla : public Piirto, public ::testing::WithParamInterface<koko> {};

TEST_P(PiirtoKoolla, AMatchLooksTheSameDrawnWithTheLibrarysRoutines) {
    const koko r = GetParam();
    const auto omat = ottelu(r.w, r.h, r.lapi, 3000, false);
    const auto kirjaston = ottelu(r.w, r.h, r.lapi, 3000, true);
    ASSERT_EQ(omat.size(), kirjaston.size());
    int eri = 0;
    for (std::size_t n = 0; n < omat.size() && eri < 5; n++)
        if (omat[n] != kirjaston[n]) {
            ADD_FAILURE() << "frame " << n + 1 << " differs";
            eri++;
        }
}

INSTANTIATE_TEST_SUITE_P(Koot, PiirtoKoolla,
                         ::testing::Values(koko{640, 480, 204}, koko{800, 600, 96}, koko{1024, 768, 240}),
                         [](const ::testing::TestParamInfo<koko> &i) { return std::to_string(i.param.w); });

TEST_F(Piirto, TheTreesCoverADotDrawnOverThemAsTheLibrarysTreesDo) {
    // One dot at a time at every pixel of the rows the trees stand on, then
    // the trees: the rows as the library's background and trees leave them.
    aloita_ottelu(640, 480);
    BITMAP *kirjaston = create_bitmap(640, 480);
    int eri = 0;
    for (int y = 420; y < 480 && eri < 5; y++)
        for (int x = 0; x < 640 && eri < 5; x++) {
            for (bool kirjasto : {true, false}) {
                platform::kirjaston_piirto = kirjasto;
                ruudun_tausta();
                buffer2->line[y][x] = 1;
                puut();
                if (kirjasto) blit(buffer2, kirjaston, 0, 420, 0, 420, 640, 60);
            }
            platform::kirjaston_piirto = false;
            for (int r = 420; r < 480; r++)
                if (std::memcmp(buffer2->line[r], kirjaston->line[r], 640) != 0) {
                    ADD_FAILURE() << "a dot at " << x << "," << y << ": row " << r << " differs";
                    eri++;
                    break;
                }
        }
    destroy_bitmap(kirjaston);
}

TEST_F(Piirto, ASmallSpriteIsDrawnAsTheLibraryDrawsItAcrossEveryEdgeOfTheClip) {
    // A 21-pixel-wide sprite (two pieces of 16 and more) with holes, on a
    // 64x40 bitmap clipped to (5, 4)..(58, 33).
    BITMAP *kuva = create_bitmap(21, 9);
    for (int y = 0; y < kuva->h; y++)
        for (int x = 0; x < kuva->w; x++) putpixel(kuva, x, y, (x * 7 + y * 3) % 5 == 0 ? 0 : 1 + (x + 11 * y) % 250);
    BITMAP *omat = create_bitmap(64, 40), *kirjaston = create_bitmap(64, 40);
    for (BITMAP *b : {omat, kirjaston}) set_clip_rect(b, 5, 4, 57, 32);
    for (int y = -12; y <= 38; y += 5)
        for (int x = -24; x <= 62; x += 3) {
            SCOPED_TRACE(::testing::Message() << "at " << x << "," << y);
            for (BITMAP *b : {omat, kirjaston})
                for (int yy = 0; yy < b->h; yy++)
                    for (int xx = 0; xx < b->w; xx++) b->line[yy][xx] = static_cast<unsigned char>(xx + yy);
            platform::piirra_kuvio(omat, kuva, x, y);
            draw_sprite(kirjaston, kuva, x, y);
            int eri = 0;
            for (int yy = 0; yy < 40; yy++)
                for (int xx = 0; xx < 64; xx++) eri += omat->line[yy][xx] != kirjaston->line[yy][xx];
            ASSERT_EQ(eri, 0);
        }
    platform::unohda_kuviot();
    for (BITMAP *b : {kuva, omat, kirjaston}) destroy_bitmap(b);
}

TEST_F(Piirto, ATurnedSpriteIsDrawnAsTheLibraryTurnsItAtEveryAngleAndAcrossTheClip) {
    // An uneven 23x10 sprite with holes, turned by each of the 256 angles at
    // places inside, across every edge and beyond the clip of a 72x48
    // bitmap; and once more after the sprite's memory is forgotten.
    BITMAP *kuva = create_bitmap(23, 10);
    for (int y = 0; y < kuva->h; y++)
        for (int x = 0; x < kuva->w; x++) putpixel(kuva, x, y, (x * 5 + y * 7) % 6 == 0 ? 0 : 1 + (3 * x + 13 * y) % 250);
    BITMAP *omat = create_bitmap(72, 48), *kirjaston = create_bitmap(72, 48);
    for (BITMAP *b : {omat, kirjaston}) set_clip_rect(b, 6, 5, 64, 40);
    struct paikka {
        int x, y;
    };
    const paikka paikat[] = {{20, 15}, {-9, 14}, {-25, 10}, {55, 20}, {70, 30}, {30, -8}, {25, 36}, {-12, -10}, {60, 44}};
    int eri = 0;
    for (int kierros = 0; kierros < 2; kierros++) {
        for (int kulma = 0; kulma < 256; kulma++)
            for (const paikka &p : paikat) {
                for (BITMAP *b : {omat, kirjaston})
                    for (int yy = 0; yy < b->h; yy++)
                        for (int xx = 0; xx < b->w; xx++) b->line[yy][xx] = static_cast<unsigned char>(2 * xx + yy);
                platform::piirra_kaannetty(omat, kuva, p.x, p.y, kulma);
                rotate_sprite(kirjaston, kuva, p.x, p.y, itofix(kulma));
                for (int yy = 0; yy < 48; yy++)
                    if (std::memcmp(omat->line[yy], kirjaston->line[yy], 72) != 0 && ++eri <= 5)
                        ADD_FAILURE() << "angle " << kulma << " at " << p.x << "," << p.y << ": row " << yy << " differs";
            }
        platform::unohda_kuviot();
    }
    for (BITMAP *b : {kuva, omat, kirjaston}) destroy_bitmap(b);
}

}  // namespace
}  // namespace kaarto::testi
