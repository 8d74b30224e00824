// Clouds: made at every launch from the random sequence, drawn solid or
// translucent, as many as pilvia asks for, the old ones released.
#include <climits>
#include <cstdlib>
#include <cstring>

#include "state/arpa.h"
#include "kuvalaskuri.h"
#include "kuvat.h"
#include "scenery/scenery.h"
#include "shell/shell.h"

namespace kaarto::testi {
namespace {

class Pilvet : public Maisema {};

TEST_F(Pilvet, TehdaanKuusiSatunnaistaPilvea) {
    struct rivi {
        int w, h, vari;
    };
    for (const rivi r : {rivi{640, 480, 215}, rivi{800, 600, 215}, rivi{1024, 768, 2}}) {
        SCOPED_TRACE(r.w);
        pilvia = 0;  // all six are made whatever is drawn
        kylva(arpa, 77);
        aloita_ottelu(r.w, r.h);
        kylva(arpa, 77);
        for (int i = 0; i < 6; i++) {
            SCOPED_TRACE(i);
            const int y = arvo(arpa) % (r.h - 200);
            const int ry = 10 + arvo(arpa) % 50;
            const int x = arvo(arpa) % (r.w - 101);
            EXPECT_EQ(pilv[i].y, y);
            EXPECT_EQ(pilv[i].ry, ry);
            EXPECT_EQ(pilv[i].rx, 2 * ry);
            EXPECT_EQ(pilv[i].x, x);
            EXPECT_LE(pilv[i].y, r.h - 201);
            EXPECT_LE(pilv[i].x, r.w - 102);

            BITMAP *k = pilvkuva[i];
            ASSERT_NE(k, nullptr);
            ASSERT_NE(pilvkuva2[i], nullptr);
            EXPECT_EQ(k->w, 4 * ry);
            EXPECT_EQ(k->h, 2 * ry);
            EXPECT_EQ(pilvkuva2[i]->w, k->w);
            EXPECT_EQ(pilvkuva2[i]->h, k->h);
            EXPECT_EQ(getpixel(k, k->w / 2, k->h / 2), r.vari);
            EXPECT_EQ(getpixel(k, 0, 0), 0);
            EXPECT_EQ(getpixel(k, 0, k->h / 2), r.vari);  // the ellipse spans the width
            int muita = 0;
            for (int yy = 0; yy < k->h; yy++)
                for (int xx = 0; xx < k->w; xx++) {
                    int p = getpixel(k, xx, yy);
                    if (p != 0 && p != r.vari) muita++;
                }
            EXPECT_EQ(muita, 0);
            // The sprite is the bitmap's picture.
            kuva_ptr s = rle_kuvaksi(pilvkuva2[i]);
            int eri = 0;
            for (int yy = 0; yy < k->h; yy++)
                for (int xx = 0; xx < k->w; xx++) eri += getpixel(s.get(), xx, yy) != getpixel(k, xx, yy);
            EXPECT_EQ(eri, 0);
        }
        lopeta_ottelu();
    }
}

TEST_F(Pilvet, PiirretaanPilviaVerran) {
    aloita_ottelu(640, 480);
    bonusko = 0;
    pilvlapi = 0;
    // Six places that cannot overlap each other, the score line or the ground.
    const int paikat[6][2] = {{100, 30}, {380, 30}, {100, 160}, {380, 160}, {100, 290}, {380, 290}};
    for (int i = 0; i < 6; i++) {
        pilv[i].x = paikat[i][0];
        pilv[i].y = paikat[i][1];
    }
    struct rivi {
        int pilvia, piirretaan;
    };
    for (const rivi r : {rivi{0, 0}, rivi{2, 2}, rivi{6, 6}, rivi{9, 6}}) {
        SCOPED_TRACE(r.pilvia);
        pilvia = r.pilvia;
        ruutuja(1);
        for (int i = 0; i < 6; i++) {
            SCOPED_TRACE(i);
            vertailu v = vertaa_kuvio(pilvkuva[i], pilv[i].x, pilv[i].y);
            ASSERT_GT(v.verrattu, 0);
            if (i < r.piirretaan)
                EXPECT_EQ(v.eri, 0);
            else
                EXPECT_GT(v.eri, v.verrattu / 2);
        }
    }
}

// Lays cloud 1 over player 1's plane and the bonus bomb beside it, and
// returns the frame without clouds and the frame with it.
struct kaksi_ruutua {
    kuva_ptr ilman, kanssa;
};

class Lapinakyvat : public Maisema {
   protected:
    static void kone_ja_pommi() {
        // The plane moves to (280, 200) before it is drawn, 21 px left of
        // the bomb (out of its reach); the bomb moves to (301, 201).
        lentoon(0, 277.0, 200.0);
        o[1] = 300, o[2] = 200, o[3] = 7, o[4] = 400, o[5] = 1, o[6] = 1, o[7] = 1;
        bonussuunta = 0;
    }
    kaksi_ruutua pilvi_koneen_paalla(int maara) {
        pilvlapi = 1;
        lapimaara = maara;
        kylva(arpa, 5);  // the same clouds at every launch
        aloita_ottelu(640, 480);
        pilv[0].x = 301 - pilv[0].rx;
        pilv[0].y = 205 - pilv[0].ry;
        kaksi_ruutua r;
        pilvia = 0;
        kone_ja_pommi();
        ruutuja(1);
        r.ilman = kopio_buffer2();
        pilvia = 1;
        kone_ja_pommi();
        ruutuja(1);
        r.kanssa = kopio_buffer2();
        return r;
    }
};

TEST_F(Lapinakyvat, SekoitusTaulustaJaMaarastaRiippuen) {
    // The mixed colours of the cloud over what is not sky, per lapimaara.
    std::vector<int> sekoitus[2];
    const int maarat[2] = {132, 240};
    for (int m = 0; m < 2; m++) {
        SCOPED_TRACE(maarat[m]);
        kaksi_ruutua r = pilvi_koneen_paalla(maarat[m]);
        BITMAP *k = pilvkuva[0];
        int eri = 0, muun_paalla = 0, sekoittui = 0;
        for (int j = 0; j < k->h; j++)
            for (int i = 0; i < k->w; i++) {
                int c = getpixel(k, i, j);
                if (c == 0) continue;
                int x = pilv[0].x + i, y = pilv[0].y + j;
                int alla = getpixel(r.ilman.get(), x, y);
                int nyt = getpixel(r.kanssa.get(), x, y);
                if (nyt != lapinaky.data[c][alla]) eri++;
                if (nyt != c) sekoittui++;
                if (alla != 125) {
                    muun_paalla++;
                    sekoitus[m].push_back(nyt);
                }
            }
        EXPECT_EQ(eri, 0);
        EXPECT_GT(sekoittui, 0);
        EXPECT_GT(muun_paalla, 0);
        lopeta_ottelu();
    }
    ASSERT_EQ(sekoitus[0].size(), sekoitus[1].size());
    EXPECT_NE(sekoitus[0], sekoitus[1]);
}

// A solidity outside 0..255 from a hand-edited settings file builds the
// table of the nearer end; the rows alternate ends, so a table left over
// from the previous match cannot pass for a new one.
TEST_F(Lapinakyvat, MaaraRajojenUlkopuoleltaRakentaaReunanTaulun) {
    static COLOR_MAP reuna[2];
    create_trans_table(&reuna[0], paletti(), 0, 0, 0, nullptr);
    create_trans_table(&reuna[1], paletti(), 255, 255, 255, nullptr);
    ASSERT_NE(std::memcmp(&reuna[0], &reuna[1], sizeof(COLOR_MAP)), 0);
    struct rivi {
        int maara, reuna;
    };
    const rivi rivit[] = {{-1, 0}, {256, 1}, {-5000, 0}, {5000, 1}, {INT_MIN, 0}, {INT_MAX, 1}};
    for (const rivi &r : rivit) {
        SCOPED_TRACE(r.maara);
        pilvlapi = 1;
        lapimaara = r.maara;
        aloita_ottelu(640, 480);
        EXPECT_EQ(color_map, &lapinaky);
        EXPECT_EQ(std::memcmp(&lapinaky, &reuna[r.reuna], sizeof(COLOR_MAP)), 0);
        lopeta_ottelu();
    }
}

TEST_F(Pilvet, VanhatVapautetaanSeuraavassaLaukaisussa) {
    ASSERT_EQ(platform::aseta_tila(640, 480), 0);
    laukaisu();
    const std::size_t alussa = elossa_kuvia();
    for (int n = 0; n < 40; n++) {
        laukaisu();
        // Each launch released the six bitmaps and six sprites of the one before.
        ASSERT_EQ(elossa_kuvia(), alussa) << "launch " << n + 2;
    }
    for (int i = 0; i < 6; i++) {
        EXPECT_TRUE(elossa(pilvkuva[i])) << i;
        EXPECT_TRUE(elossa(pilvkuva2[i])) << i;
    }

    vapautapilvet();
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(pilvkuva[i], nullptr);
        EXPECT_EQ(pilvkuva2[i], nullptr);
    }
    EXPECT_EQ(elossa_kuvia(), alussa - 12);
}

}  // namespace
}  // namespace kaarto::testi
