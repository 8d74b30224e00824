// Trees: seven at fixed places on the 640x480 field only, later ones in front.
#include "kuvat.h"

namespace kaarto::testi {
namespace {

struct puu {
    int kuva, x, y;
};
constexpr puu PUUT[7] = {
    {PUU1, 100, 455}, {PUU1, 50, 440},  {PUU1, 140, 446}, {PUU2, 300, 455},
    {PUU2, 330, 445}, {PUU2, 400, 440}, {PUU2, 378, 460},
};

// The 640 field's background, with the trees in their order.
kuva_ptr kentta640(bool puilla) {
    kuva_ptr k = uusi_kuva(640, 480, 125);
    draw_rle_sprite(k.get(), rle(MAA640), 0, 431);
    if (puilla)
        for (int n = 0; n < 7; n++) {
            const puu &p = PUUT[n];
            draw_rle_sprite(k.get(), rle(p.kuva), p.x, p.y);
        }
    return k;
}

using Puut = Maisema;

TEST_F(Puut, SeitsemanPuutaJarjestyksessa) {
    pelkka_taivas(640, 480);
    ruutuja(1);
    kuva_ptr odotettu = kentta640(true);
    EXPECT_EQ(eroja(odotettu.get(), 0, 431, 639, 479), 0);
    kuva_ptr ilman = kentta640(false);
    EXPECT_GT(eroja(ilman.get(), 0, 431, 639, 479), 0);
}

TEST_F(Puut, IsommillaKentillaEiPuita) {
    struct rivi {
        int w, h, taivas, tausta, tausta_y;
    };
    for (const rivi r : {rivi{800, 600, 125, MAA800, 568}, rivi{1024, 768, 0, TAUSTA1024, 0}}) {
        SCOPED_TRACE(r.w);
        pelkka_taivas(r.w, r.h);
        ruutuja(1);
        kuva_ptr odotettu = uusi_kuva(r.w, r.h, r.taivas);
        draw_rle_sprite(odotettu.get(), rle(r.tausta), 0, r.tausta_y);
        // Where the trees of the small field would stand.
        EXPECT_EQ(eroja(odotettu.get(), 0, 431, 639, 479), 0);
        lopeta_ottelu();
    }
}

// Whatever is drawn before the trees passes behind them: the plane low over
// the trees and the bonus bomb beside it.
TEST_F(Puut, PuuPeittaaTakanaanKulkevat) {
    pelkka_taivas(640, 480);
    bonusko = 1;
    // Above the ground band; the plane moves 3 px to (330, 445) before it is
    // drawn, right under the fifth tree. The bomb moves to (401, 446), under
    // the sixth.
    lentoon(0, 327.0, 445.0);
    o[1] = 400, o[2] = 445, o[3] = 7, o[4] = 400, o[5] = 1, o[6] = 1, o[7] = 1;
    ruutuja(1);
    kuva_ptr puut = kentta640(true), pelkka = kentta640(false);
    int puun_alla = 0, nakyvissa = 0;
    for (int y = 440; y < 480; y++)
        for (int x = 300; x < 440; x++) {
            const bool puuta = getpixel(puut.get(), x, y) != getpixel(pelkka.get(), x, y);
            const int nyt = getpixel(buffer2, x, y);
            if (puuta) {
                puun_alla++;
                EXPECT_EQ(nyt, getpixel(puut.get(), x, y)) << x << "," << y;
            } else if (nyt != getpixel(pelkka.get(), x, y)) {
                nakyvissa++;
            }
        }
    EXPECT_GT(puun_alla, 0);
    // The bomb shows where no tree covers it.
    EXPECT_GT(nakyvissa, 0);
}

}  // namespace
}  // namespace kaarto::testi
