// The display ways: the scaled copy pixel by pixel, the choice of scale for
// desktop sizes, and the game through the seam in a window and on the
// desktop full screen, where it keeps its own size and only the copy scales.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "kiinnike.h"
#include "match/match.h"
#include "platform/skaalaus.h"
#include "shell/shell.h"

namespace kaarto {
namespace {

using platform::sijoitus;

// A picture whose every pixel differs from its neighbours: 10 * row + column + 1.
BITMAP *ruudukko(int w, int h) {
    BITMAP *b = create_bitmap_ex(8, w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) putpixel(b, x, y, 10 * y + x + 1);
    return b;
}

BITMAP *taytetty(int w, int h, int vari) {
    BITMAP *b = create_bitmap_ex(8, w, h);
    clear_to_color(b, vari);
    return b;
}

std::vector<std::string> rivit(BITMAP *b) {
    std::vector<std::string> r;
    for (int y = 0; y < b->h; y++) {
        std::string s;
        for (int x = 0; x < b->w; x++) s += std::to_string(getpixel(b, x, y)) + (x + 1 < b->w ? " " : "");
        r.push_back(s);
    }
    return r;
}

const int TAUSTA = 99;  // what the target held before the copy

// Memory bitmaps need Allegro started (headless).
class Skaalaus : public ::testing::Test {
   protected:
    void SetUp() override { testi::valmistele(); }
};

TEST_F(Skaalaus, TwoByTwoDoubledIntoALetterbox) {
    BITMAP *src = create_bitmap_ex(8, 2, 2);
    putpixel(src, 0, 0, 1);
    putpixel(src, 1, 0, 2);
    putpixel(src, 0, 1, 3);
    putpixel(src, 1, 1, 4);
    BITMAP *dst = taytetty(6, 6, TAUSTA);
    platform::skaalaa(src, 0, 0, 0, 0, 2, 2, 2, 2, sijoitus{1, 1, 4, 4}, dst);
    EXPECT_EQ(rivit(dst), (std::vector<std::string>{
                              "99 99 99 99 99 99",
                              "99 1 1 2 2 99",
                              "99 1 1 2 2 99",
                              "99 3 3 4 4 99",
                              "99 3 3 4 4 99",
                              "99 99 99 99 99 99",
                          }));
    destroy_bitmap(src);
    destroy_bitmap(dst);
}

struct kokonaisskaalaus {
    int k, kohde_w, kohde_h, x, y;
};

class Kokonaisskaala : public ::testing::TestWithParam<kokonaisskaalaus> {
   protected:
    void SetUp() override { testi::valmistele(); }
};

// Every pixel inside the placed rectangle is the source pixel (X - x) / k,
// (Y - y) / k; every pixel outside keeps what it had.
TEST_P(Kokonaisskaala, EveryPixelIsItsSourcePixelAndTheBordersStay) {
    const auto c = GetParam();
    BITMAP *src = ruudukko(5, 4);
    BITMAP *dst = taytetty(c.kohde_w, c.kohde_h, TAUSTA);
    platform::skaalaa(src, 0, 0, 0, 0, 5, 4, 5, 4, sijoitus{c.x, c.y, 5 * c.k, 4 * c.k}, dst);
    int vaarin = 0;
    for (int Y = 0; Y < c.kohde_h; Y++)
        for (int X = 0; X < c.kohde_w; X++) {
            const bool sisalla = X >= c.x && X < c.x + 5 * c.k && Y >= c.y && Y < c.y + 4 * c.k;
            const int odotettu = sisalla ? 10 * ((Y - c.y) / c.k) + (X - c.x) / c.k + 1 : TAUSTA;
            if (getpixel(dst, X, Y) != odotettu && vaarin++ < 5)
                ADD_FAILURE() << "(" << X << ", " << Y << ") is " << getpixel(dst, X, Y) << ", not "
                              << odotettu;
        }
    EXPECT_EQ(vaarin, 0);
    destroy_bitmap(src);
    destroy_bitmap(dst);
}

INSTANTIATE_TEST_SUITE_P(Skaalat, Kokonaisskaala,
                         ::testing::Values(kokonaisskaalaus{1, 5, 4, 0, 0},     // 1x, the same size
                                           kokonaisskaalaus{2, 10, 8, 0, 0},    // 2x, a window
                                           kokonaisskaalaus{3, 15, 12, 0, 0},   // 3x, a window
                                           kokonaisskaalaus{2, 17, 10, 3, 1},   // 2x letterboxed
                                           kokonaisskaalaus{3, 16, 16, 0, 2},   // 3x, bars above and below
                                           kokonaisskaalaus{4, 22, 17, 1, 1}),  // 4x, letterboxed
                         [](const auto &i) {
                             return std::to_string(i.param.k) + "x_into_" + std::to_string(i.param.kohde_w) +
                                    "x" + std::to_string(i.param.kohde_h);
                         });

// A part of the source shown at a place of the logical screen, cut where it
// leaves the source, the logical screen or the target: every physical pixel
// the logical screen puts over a pixel of the part takes that pixel (nearest
// neighbour), and every other pixel of the target keeps what it had.
struct leikattu {
    const char *nimi;
    int src_w, src_h;             // the source (the shadow)
    int sx, sy, dx, dy, w, h;     // the part and where it is shown
    int lw, lh;                   // the logical screen
    sijoitus s;                   // where the logical screen lies
    int kohde_w, kohde_h;         // the target
};

void PrintTo(const leikattu &c, std::ostream *os) { *os << c.nimi; }

class Leikattu : public ::testing::TestWithParam<leikattu> {
   protected:
    void SetUp() override { testi::valmistele(); }
};

TEST_P(Leikattu, EveryPhysicalPixelOverThePartTakesItsPixelAndNoOtherChanges) {
    const leikattu c = GetParam();
    // Every pixel of the source its own index.
    BITMAP *src = create_bitmap_ex(8, c.src_w, c.src_h);
    for (int y = 0; y < c.src_h; y++)
        for (int x = 0; x < c.src_w; x++) putpixel(src, x, y, 1 + y * c.src_w + x);
    for (const int syvyys : {8, 32}) {
        SCOPED_TRACE(syvyys);
        uint32_t varit[256];
        for (int i = 0; i < 256; i++) varit[i] = 0x01000000u * (i & 7) + 0x10101u * i;  // a pixel of its own per index
        BITMAP *dst = create_bitmap_ex(syvyys, c.kohde_w, c.kohde_h);
        clear_to_color(dst, TAUSTA);
        platform::skaalaa(src, c.sx, c.sy, c.dx, c.dy, c.w, c.h, c.lw, c.lh, c.s, dst, syvyys == 32 ? varit : nullptr);
        int vaarin = 0;
        for (int Y = 0; Y < c.kohde_h; Y++)
            for (int X = 0; X < c.kohde_w; X++) {
                int odotettu = TAUSTA;
                if (X >= c.s.x && X < c.s.x + c.s.w && Y >= c.s.y && Y < c.s.y + c.s.h) {
                    const int lx = (X - c.s.x) * c.lw / c.s.w, ly = (Y - c.s.y) * c.lh / c.s.h;
                    const int px = lx - c.dx + c.sx, py = ly - c.dy + c.sy;
                    if (lx >= c.dx && lx < c.dx + c.w && ly >= c.dy && ly < c.dy + c.h && px >= 0 &&
                        px < c.src_w && py >= 0 && py < c.src_h) {
                        odotettu = 1 + py * c.src_w + px;
                        if (syvyys == 32) odotettu = static_cast<int>(varit[odotettu]);
                    }
                }
                const int p = syvyys == 8 ? getpixel(dst, X, Y) : static_cast<int>(reinterpret_cast<uint32_t *>(dst->line[Y])[X]);
                if (p != odotettu && vaarin++ < 5)
                    ADD_FAILURE() << "(" << X << ", " << Y << ") is " << p << ", not " << odotettu;
            }
        EXPECT_EQ(vaarin, 0);
        destroy_bitmap(dst);
    }
    destroy_bitmap(src);
}

INSTANTIATE_TEST_SUITE_P(
    Osat, Leikattu,
    ::testing::Values(
        // The part starts inside the source: the shadow's band at (3, 2) shown where it lies.
        leikattu{"source_x", 12, 8, 3, 2, 3, 2, 5, 4, 12, 8, sijoitus{0, 0, 24, 16}, 24, 16},
        // The band of a part shown elsewhere, taken from (1, 1) of the source.
        leikattu{"part_elsewhere", 12, 8, 1, 1, 6, 3, 4, 3, 12, 8, sijoitus{2, 1, 24, 16}, 28, 18},
        // A target narrower and lower than the scaled screen.
        leikattu{"target_narrow", 12, 8, 0, 0, 0, 0, 12, 8, 12, 8, sijoitus{0, 0, 36, 24}, 29, 19},
        // The scaled screen placed left of and above the target.
        leikattu{"left_of_target", 12, 8, 0, 0, 0, 0, 12, 8, 12, 8, sijoitus{-7, -5, 36, 24}, 30, 20},
        // A part reaching past the shadow's last row and column.
        leikattu{"past_the_shadow", 9, 5, 4, 2, 4, 2, 8, 6, 12, 8, sijoitus{0, 0, 24, 16}, 24, 16},
        // 4x (every logical column four physical ones) with a part in the middle.
        leikattu{"4x", 12, 8, 2, 1, 2, 1, 7, 5, 12, 8, sijoitus{1, 1, 48, 32}, 50, 34},
        // 4x, cut on every side of the target.
        leikattu{"4x_cut", 12, 8, 0, 0, 0, 0, 12, 8, 12, 8, sijoitus{-9, -6, 48, 32}, 37, 25},
        // The 4:3 fit (9 columns for 4) cut at the target's left edge.
        leikattu{"4_to_3_cut", 8, 6, 1, 0, 1, 0, 7, 6, 8, 6, sijoitus{-4, 0, 18, 12}, 16, 12}),
    [](const auto &i) { return std::string(i.param.nimi); });

TEST_F(Skaalaus, AFourToThreeFitGivesEachPhysicalPixelTheLogicalPixelItFallsOn) {
    // 4x3 onto 9x6 (2.25 across, 2 down): columns 0,0,0,1,1,2,2,3,3.
    BITMAP *src = ruudukko(4, 3);
    BITMAP *dst = taytetty(9, 6, TAUSTA);
    platform::skaalaa(src, 0, 0, 0, 0, 4, 3, 4, 3, sijoitus{0, 0, 9, 6}, dst);
    const std::string r0 = "1 1 1 2 2 3 3 4 4", r1 = "11 11 11 12 12 13 13 14 14", r2 = "21 21 21 22 22 23 23 24 24";
    EXPECT_EQ(rivit(dst), (std::vector<std::string>{r0, r0, r1, r1, r2, r2}));
    destroy_bitmap(src);
    destroy_bitmap(dst);
}

TEST_F(Skaalaus, APartShownAtAPlaceCoversOnlyItsOwnPhysicalPixels) {
    // A 2x2 part from (1, 1) of the source shown at (2, 1) of a 5x4 logical
    // screen doubled at (1, 0): physical columns 5..8, rows 2..5.
    BITMAP *src = ruudukko(4, 4);
    BITMAP *dst = taytetty(12, 8, TAUSTA);
    platform::skaalaa(src, 1, 1, 2, 1, 2, 2, 5, 4, sijoitus{1, 0, 10, 8}, dst);
    const std::string tyhja = "99 99 99 99 99 99 99 99 99 99 99 99";
    const std::string a = "99 99 99 99 99 12 12 13 13 99 99 99", b = "99 99 99 99 99 22 22 23 23 99 99 99";
    EXPECT_EQ(rivit(dst), (std::vector<std::string>{tyhja, tyhja, a, a, b, b, tyhja, tyhja}));
    destroy_bitmap(src);
    destroy_bitmap(dst);
}

TEST_F(Skaalaus, WhatLiesOutsideTheLogicalScreenOrTheSourceIsNotDrawn) {
    // A source taller than the logical screen (the credits' 640x640 onto
    // 640x480): the bars below the placed picture stay as they were.
    BITMAP *src = ruudukko(3, 5);
    BITMAP *dst = taytetty(6, 10, TAUSTA);
    platform::skaalaa(src, 0, 0, 0, 0, 3, 5, 3, 3, sijoitus{0, 2, 6, 6}, dst);
    for (int X = 0; X < 6; X++) {
        EXPECT_EQ(getpixel(dst, X, 1), TAUSTA);
        EXPECT_EQ(getpixel(dst, X, 7), 10 * 2 + X / 2 + 1);
        EXPECT_EQ(getpixel(dst, X, 8), TAUSTA) << X;
    }
    // A part placed left of the screen and reaching past the source's edge.
    clear_to_color(dst, TAUSTA);
    platform::skaalaa(src, 0, 0, -2, 0, 6, 1, 3, 3, sijoitus{0, 2, 6, 6}, dst);
    EXPECT_EQ(rivit(dst)[2], "3 3 99 99 99 99");
    EXPECT_EQ(rivit(dst)[4], "99 99 99 99 99 99");
    destroy_bitmap(src);
    destroy_bitmap(dst);
}

// What differs from the shadow: the scaled ways send only these rectangles,
// so a pixel that differs and lies outside every one would stay stale on the
// screen, and a rectangle over unchanged rows is work for nothing.
TEST_F(Skaalaus, OnlyTheBandsOfRowsThatDifferFromTheShadowAreFound) {
    BITMAP *src = ruudukko(20, 12);
    BITMAP *varjo = create_bitmap_ex(8, 20, 12);
    blit(src, varjo, 0, 0, 0, 0, 20, 12);
    EXPECT_TRUE(platform::muuttuneet(src, 0, 0, varjo, 0, 0, 20, 12).empty()) << "the same picture";

    // Rows 2..3 differ at columns 5 and 9, row 4 at column 7 (one band);
    // row 5 equal; rows 6..7 at columns 0 and 19 (the edges); row 11 at 3.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{5, 2}, {9, 3}, {7, 4}, {0, 6}, {19, 7}, {3, 11}})
        putpixel(src, x, y, 0);
    const std::vector<sijoitus> k = platform::muuttuneet(src, 0, 0, varjo, 0, 0, 20, 12);
    ASSERT_EQ(k.size(), 3u);
    auto sama = [](const sijoitus &a, sijoitus b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; };
    EXPECT_TRUE(sama(k[0], {5, 2, 5, 3})) << k[0].x << "," << k[0].y << " " << k[0].w << "x" << k[0].h;
    EXPECT_TRUE(sama(k[1], {0, 6, 20, 2})) << k[1].x << "," << k[1].y << " " << k[1].w << "x" << k[1].h;
    EXPECT_TRUE(sama(k[2], {3, 11, 1, 1})) << k[2].x << "," << k[2].y << " " << k[2].w << "x" << k[2].h;

    // Copied over, the rectangles make the shadow the picture again.
    for (const sijoitus &r : k) blit(src, varjo, r.x, r.y, r.x, r.y, r.w, r.h);
    EXPECT_EQ(rivit(varjo), rivit(src));
    destroy_bitmap(src);
    destroy_bitmap(varjo);
}

TEST_F(Skaalaus, ABandIsAsWideAsItsFirstAndLastDifferingColumnWhereverTheyLie) {
    // Rows of several widths (whole pieces of 16 and not): two differing
    // pixels at every pair of columns, one row apart, and one alone.
    int eri = 0;
    for (int w : {1, 15, 16, 17, 47, 64, 100}) {
        BITMAP *src = ruudukko(w, 2);
        BITMAP *varjo = create_bitmap_ex(8, w, 2);
        for (int l = 0; l < w; l++)
            for (int r = l; r < w; r++) {
                blit(src, varjo, 0, 0, 0, 0, w, 2);
                varjo->line[0][l] ^= 1;
                varjo->line[1][r] ^= 2;
                const std::vector<sijoitus> k = platform::muuttuneet(src, 0, 0, varjo, 0, 0, w, 2);
                if ((k.size() != 1 || k[0].x != l || k[0].w != r - l + 1 || k[0].y != 0 || k[0].h != 2) && ++eri <= 5)
                    ADD_FAILURE() << "width " << w << ", columns " << l << " and " << r;
            }
        destroy_bitmap(src);
        destroy_bitmap(varjo);
    }
}

TEST_F(Skaalaus, APartShownElsewhereIsComparedWhereItLandsAndClipped) {
    // A 4x3 part of src from (1, 1) shown at (6, 0) of a 8x4 shadow: only
    // columns 6..7 of the shadow exist for it.
    BITMAP *src = ruudukko(6, 5);
    BITMAP *varjo = taytetty(8, 4, TAUSTA);
    blit(src, varjo, 1, 1, 6, 0, 4, 3);
    EXPECT_TRUE(platform::muuttuneet(src, 1, 1, varjo, 6, 0, 4, 3).empty());
    putpixel(src, 2, 2, 0);  // lands at (7, 1)
    putpixel(src, 4, 2, 0);  // lands at (9, 1): outside the shadow
    const std::vector<sijoitus> k = platform::muuttuneet(src, 1, 1, varjo, 6, 0, 4, 3);
    ASSERT_EQ(k.size(), 1u);
    EXPECT_EQ(k[0].x, 7);
    EXPECT_EQ(k[0].y, 1);
    EXPECT_EQ(k[0].w, 1);
    EXPECT_EQ(k[0].h, 1);
    destroy_bitmap(src);
    destroy_bitmap(varjo);
}

struct tyopoytatapaus {
    int lw, lh, dw, dh;
    bool kuvasuhde;
    sijoitus odotettu;
};

class TyopoydanSijoitus : public ::testing::TestWithParam<tyopoytatapaus> {};

TEST_P(TyopoydanSijoitus, LargestFitCentred) {
    const auto c = GetParam();
    const sijoitus s = platform::tyopoydan_sijoitus(c.lw, c.lh, c.dw, c.dh, c.kuvasuhde);
    EXPECT_EQ(s.x, c.odotettu.x);
    EXPECT_EQ(s.y, c.odotettu.y);
    EXPECT_EQ(s.w, c.odotettu.w);
    EXPECT_EQ(s.h, c.odotettu.h);
}

INSTANTIATE_TEST_SUITE_P(
    Tyopoydat, TyopoydanSijoitus,
    ::testing::Values(
        // Integer scales.
        tyopoytatapaus{640, 480, 1920, 1080, false, {320, 60, 1280, 960}},
        tyopoytatapaus{800, 600, 1920, 1080, false, {560, 240, 800, 600}},
        tyopoytatapaus{1024, 768, 1920, 1080, false, {448, 156, 1024, 768}},
        tyopoytatapaus{640, 480, 2560, 1440, false, {320, 0, 1920, 1440}},
        tyopoytatapaus{800, 600, 2560, 1440, false, {480, 120, 1600, 1200}},
        tyopoytatapaus{640, 480, 3840, 2160, false, {640, 120, 2560, 1920}},
        tyopoytatapaus{640, 480, 640, 480, false, {0, 0, 640, 480}},
        tyopoytatapaus{1024, 768, 1366, 768, false, {171, 0, 1024, 768}},
        tyopoytatapaus{1024, 768, 1280, 720, false, {0, 0, 0, 0}},  // does not fit
        // The largest exact 4:3 rectangle.
        tyopoytatapaus{640, 480, 1920, 1080, true, {240, 0, 1440, 1080}},
        tyopoytatapaus{800, 600, 1920, 1080, true, {240, 0, 1440, 1080}},
        tyopoytatapaus{640, 480, 1920, 1200, true, {160, 0, 1600, 1200}},
        tyopoytatapaus{800, 600, 1366, 768, true, {171, 0, 1024, 768}},
        tyopoytatapaus{640, 480, 1280, 1024, true, {0, 32, 1280, 960}},
        tyopoytatapaus{1024, 768, 1280, 720, true, {0, 0, 0, 0}}));  // smaller than the game

// ---- the game through the seam

class NayttoTapa : public testi::Peli {
   protected:
    void SetUp() override {
        platform::paaton_tyopoyta(1920, 1080, 1920, 1050);
        testi::Peli::SetUp();
        // The start-up took the display way of the (missing) extras file.
        platform::aseta_nayttoasetus(asetus());
        ASSERT_TRUE(aseta_gmoodi());
    }
    void TearDown() override {
        testi::Peli::TearDown();
        platform::aseta_nayttoasetus({});
        platform::paaton_tyopoyta(1920, 1080, 1920, 1080);
    }
    virtual platform::nayttoasetus asetus() const = 0;

    // The monitor picture holds buffer2 scaled k times at (x, y) and is black around it.
    void naytto_on_kuva(int k, int x, int y) {
        BITMAP *n = platform::paaton_naytto();
        int vaarin = 0;
        for (int Y = 0; Y < n->h; Y++)
            for (int X = 0; X < n->w; X++) {
                const bool sisalla = X >= x && X < x + k * buffer2->w && Y >= y && Y < y + k * buffer2->h;
                const int odotettu = sisalla ? getpixel(buffer2, (X - x) / k, (Y - y) / k) : 0;
                if (getpixel(n, X, Y) != odotettu && vaarin++ < 5)
                    ADD_FAILURE() << "(" << X << ", " << Y << ") is " << getpixel(n, X, Y) << ", not " << odotettu;
            }
        EXPECT_EQ(vaarin, 0);
    }
};

class Ikkuna : public NayttoTapa {
    platform::nayttoasetus asetus() const override { return {platform::nayttotapa::ikkuna, 0, false}; }
};

TEST_F(Ikkuna, TheGameKeepsItsSizeAndAMatchFrameFillsTheWindowDoubled) {
    EXPECT_EQ(platform::leveys(), 640);
    EXPECT_EQ(platform::korkeus(), 480);
    ASSERT_EQ(platform::paaton_naytto()->w, 1280);
    ASSERT_EQ(platform::paaton_naytto()->h, 960);
    aloita_ottelu();
    ruutuja(30);
    EXPECT_EQ(buffer2->w, 640);
    naytto_on_kuva(2, 0, 0);
    lopeta_ottelu();
}

TEST_F(Ikkuna, TheWindowTakesTheLargestScaleThatFitsTheFreeAreaForEachGameSize) {
    struct tapaus {
        int skaala, w, h, vapaa_w, vapaa_h, ikkuna_w, ikkuna_h;
    };
    const tapaus tapaukset[] = {
        {0, 640, 480, 1920, 1050, 1280, 960},    // 1050 free rows hold 2 x 480
        {0, 800, 600, 1920, 1050, 800, 600},     // but not 2 x 600
        {0, 1024, 768, 1920, 1050, 1024, 768},
        {0, 640, 480, 1920, 959, 640, 480},      // one row short of 2x
        {0, 640, 480, 2560, 1400, 1280, 960},
        {0, 800, 600, 2560, 1400, 1600, 1200},
        {0, 640, 480, 3840, 2100, 2560, 1920},
        {0, 1024, 768, 800, 600, 1024, 768},     // too small even for 1x: 1x all the same
        {1, 640, 480, 1920, 1050, 640, 480},     // a scale asked for
        {3, 640, 480, 2560, 1400, 1280, 960},    // one too large is cut down to what fits
        {3, 640, 480, 3840, 2100, 1920, 1440},
    };
    for (const tapaus &t : tapaukset) {
        platform::paaton_tyopoyta(t.vapaa_w, t.vapaa_h, t.vapaa_w, t.vapaa_h);
        platform::aseta_nayttoasetus({platform::nayttotapa::ikkuna, t.skaala, false});
        ASSERT_EQ(platform::aseta_tila(t.w, t.h), 0);
        EXPECT_EQ(platform::leveys(), t.w);
        EXPECT_EQ(platform::paaton_naytto()->w, t.ikkuna_w) << t.w << " in " << t.vapaa_w << "x" << t.vapaa_h;
        EXPECT_EQ(platform::paaton_naytto()->h, t.ikkuna_h) << t.w << " in " << t.vapaa_w << "x" << t.vapaa_h;
    }
}

TEST_F(Ikkuna, TheSettingsMenusModeChoiceResizesTheWindow) {
    gmoodi = 2;
    ASSERT_TRUE(aseta_gmoodi());
    EXPECT_EQ(platform::leveys(), 800);
    EXPECT_EQ(platform::paaton_naytto()->w, 800);  // 2 x 600 does not fit 1050 rows
    gmoodi = 1;
    ASSERT_TRUE(aseta_gmoodi());
    EXPECT_EQ(platform::paaton_naytto()->w, 1280);
    EXPECT_EQ(platform::paaton_naytto()->h, 960);
}

class Tyopoyta : public NayttoTapa {
    platform::nayttoasetus asetus() const override { return {platform::nayttotapa::tyopoyta, 0, false}; }
};

TEST_F(Tyopoyta, AMatchFrameIsScaledAndCentredOnBlackAtEveryGameSize) {
    struct tapaus {
        int w, h, k, x, y;
    } const tapaukset[] = {{640, 480, 2, 320, 60}, {800, 600, 1, 560, 240}, {1024, 768, 1, 448, 156}};
    for (const tapaus &t : tapaukset) {
        aloita_ottelu(t.w, t.h);
        ASSERT_EQ(platform::paaton_naytto()->w, 1920);  // the desktop's own size
        ASSERT_EQ(platform::paaton_naytto()->h, 1080);
        EXPECT_EQ(platform::leveys(), t.w);
        EXPECT_EQ(platform::korkeus(), t.h);
        ruutuja(20);
        ASSERT_EQ(buffer2->w, t.w);
        naytto_on_kuva(t.k, t.x, t.y);
        lopeta_ottelu();
    }
}

TEST_F(Tyopoyta, TheMainMenuIsCentredInTheGameScreenThenScaled) {
    // At 800x600 the 640x480 menu lies at (80, 60) of the game's screen,
    // which lies at (560, 240) of the desktop.
    gmoodi = 2;
    ASSERT_TRUE(aseta_gmoodi());
    valikkoruutu();
    BITMAP *n = platform::paaton_naytto();
    int vaarin = 0;
    for (int Y = 0; Y < n->h; Y += 3)
        for (int X = 0; X < n->w; X += 3) {
            const bool sisalla = X >= 640 && X < 1280 && Y >= 300 && Y < 780;
            const int odotettu = sisalla ? getpixel(buffer, X - 640, Y - 300) : 0;
            if (getpixel(n, X, Y) != odotettu) vaarin++;
        }
    EXPECT_EQ(vaarin, 0);
}

TEST(NayttoTapaValinta, NothingChosenIsTheModeSwitchExceptInAWaylandSession) {
    using platform::nayttotapa;
    EXPECT_EQ(platform::kaytettava_tapa({}, false), nayttotapa::vaihto);
    EXPECT_EQ(platform::kaytettava_tapa({}, true), nayttotapa::tyopoyta);
    for (nayttotapa t : {nayttotapa::vaihto, nayttotapa::ikkuna, nayttotapa::tyopoyta})
        for (bool wayland : {false, true}) EXPECT_EQ(platform::kaytettava_tapa({t, 0, false}, wayland), t);
}

TEST(NayttoTapaValinta, AWaylandSessionIsKnownByEitherVariable) {
    struct tapaus {
        const char *wayland_display, *istunto;
        bool wayland;
    } const tapaukset[] = {{nullptr, nullptr, false}, {"wayland-0", nullptr, true}, {nullptr, "wayland", true},
                           {nullptr, "x11", false},   {"", "x11", false},           {"wayland-1", "x11", true}};
    const char *ennen_wd = std::getenv("WAYLAND_DISPLAY"), *ennen_ist = std::getenv("XDG_SESSION_TYPE");
    const std::string tallessa_wd = ennen_wd ? ennen_wd : "", tallessa_ist = ennen_ist ? ennen_ist : "";
    for (const tapaus &t : tapaukset) {
        if (t.wayland_display) setenv("WAYLAND_DISPLAY", t.wayland_display, 1); else unsetenv("WAYLAND_DISPLAY");
        if (t.istunto) setenv("XDG_SESSION_TYPE", t.istunto, 1); else unsetenv("XDG_SESSION_TYPE");
        EXPECT_EQ(platform::wayland_istunto(), t.wayland)
            << (t.wayland_display ? t.wayland_display : "-") << " " << (t.istunto ? t.istunto : "-");
    }
    if (ennen_wd) setenv("WAYLAND_DISPLAY", tallessa_wd.c_str(), 1); else unsetenv("WAYLAND_DISPLAY");
    if (ennen_ist) setenv("XDG_SESSION_TYPE", tallessa_ist.c_str(), 1); else unsetenv("XDG_SESSION_TYPE");
}

}  // namespace
}  // namespace kaarto
