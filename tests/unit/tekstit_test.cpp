// The rippling copy of the menus' help line.
#include <cmath>

#include "kiinnike.h"
#include "settings/settings.h"

namespace kaarto {
namespace {

class Aaltoteksti : public ::testing::Test {
   protected:
    void SetUp() override {
        testi::valmistele();
        tekstit_alusta();
        vanha = buffer;
        buffer = create_bitmap_ex(8, 640, 480);
        clear_bitmap(buffer);
    }
    void TearDown() override {
        destroy_bitmap(buffer);
        buffer = vanha;
    }
    // Rows of column c (in 431..465) that hold colour 215.
    std::vector<int> rivit(int c) {
        std::vector<int> r;
        for (int yy = 420; yy < 480; yy++)
            if (getpixel(buffer, c, yy) == 215) r.push_back(yy);
        return r;
    }
    BITMAP *vanha = nullptr;
};

// The phase as the game accumulates it: 0.05 added per step in double precision.
double vaihe(int askelia, double alku = 0.0) {
    double f = alku;
    for (int i = 0; i < askelia; i++) f += 0.05;
    return f;
}

TEST_F(Aaltoteksti, FirstCallCopiesEachColumnAlongTheWave) {
    for (int c : {0, 31, 100, 639}) {
        putpixel(buffer, c, 0, 255);
        putpixel(buffer, c, 10, 255);
    }
    tekstit();
    EXPECT_EQ(rivit(0), (std::vector<int>{443, 453}));    // 12 sin 0.05 is about 0.6
    EXPECT_EQ(rivit(31), (std::vector<int>{454, 464}));   // 12 sin 1.6 is about 11.99
    for (int c : {100, 639}) {
        int r0 = static_cast<int>(12.0 * std::sin(vaihe(c + 1)) + 443.0);
        EXPECT_EQ(rivit(c), (std::vector<int>{r0, r0 + 10})) << c;
    }
}

TEST_F(Aaltoteksti, SecondCallStartsANewSweepOneColumnEarlier) {
    tekstit();
    clear_bitmap(buffer);
    for (int c = 0; c < 640; c++) putpixel(buffer, c, 5, 255);
    tekstit();
    // The new sweep starts at phase 0.2: column 0 uses sin(0.25).
    EXPECT_EQ(rivit(0), (std::vector<int>{static_cast<int>(12.0 * std::sin(vaihe(1, 0.2)) + 448.0)}));
    EXPECT_EQ(rivit(638), (std::vector<int>{static_cast<int>(12.0 * std::sin(vaihe(639, 0.2)) + 448.0)}));
    // Column 639 belongs to the old sweep, which this call does not reach.
    EXPECT_TRUE(rivit(639).empty());
}

TEST_F(Aaltoteksti, OnlyColour255InTheTopElevenRowsIsCopied) {
    putpixel(buffer, 10, 11, 255);  // row 11: outside the band
    putpixel(buffer, 20, 3, 254);
    putpixel(buffer, 30, 3, 215);
    tekstit();
    for (int c : {10, 20, 30}) EXPECT_TRUE(rivit(c).empty()) << c;
}

TEST_F(Aaltoteksti, EmptyLineStillAdvancesTheWave) {
    tekstit();
    EXPECT_EQ(x, 640);
    EXPECT_EQ(e, 640);
    EXPECT_DOUBLE_EQ(f, vaihe(640));
    tekstit();
    EXPECT_EQ(x, 639);
    EXPECT_DOUBLE_EQ(fa, 0.2);
}

TEST_F(Aaltoteksti, HelpLineDrawnWithTheGameFontIsCopied) {
    textout_ex(buffer, font, "Tervetuloa", 210, 2, 255, 0);
    tekstit();
    int kopioita = 0;
    for (int yy = 431; yy <= 465; yy++)
        for (int c = 210; c < 290; c++) kopioita += getpixel(buffer, c, yy) == 215;
    int alkuperaisia = 0;
    for (int yy = 0; yy <= 10; yy++)
        for (int c = 210; c < 290; c++) alkuperaisia += getpixel(buffer, c, yy) == 255;
    EXPECT_GT(alkuperaisia, 50);
    EXPECT_EQ(kopioita, alkuperaisia);
}

}  // namespace
}  // namespace kaarto
