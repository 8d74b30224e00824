// Bail-outs and parachutists: the descent through real match frames, and the
// pictures of each stage from one call on a clean buffer.
#include <vector>

#include "vaurio_apu.h"

namespace kaarto::testi {
namespace {

using Laskuvarjo = Vaurio;

// Player 1 shot down in mid-air at (x, y), standing still so that its pilot
// jumps from exactly there in the next frame.
void alas(double x, double y) {
    a.energia = 0;
    a.lentaa = 0;
    kone[0].paikkax = x;
    kone[0].paikkay = y;
    a.suunta = 64;
    a.nopeus = 0.0;
}

TEST_F(Laskuvarjo, DescentFrameByFrame) {
    struct {
        int tapetaan;             // frame after which a shot kills the pilot, 0 = never
        std::vector<int> py;      // py - py0 after frames 1, 2, ...
        std::vector<int> askel;   // step after each frame
    } tapaukset[] = {
        {0, {9, 12, 15, 18, 21, 24, 27, 31, 32, 33}, {3, 3, 3, 3, 3, 3, 3, 1, 1, 1}},
        {3, {9, 12, 15, 18, 21, 24, 27, 33, 36, 39}, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
        {9, {9, 12, 15, 18, 21, 24, 27, 31, 32, 35, 38}, {3, 3, 3, 3, 3, 3, 3, 1, 1, 3, 3}},
    };
    const int vaihe[] = {3, 4, 5, 6, 7, 8, 9, 10, 10, 10, 10};
    for (const auto &t : tapaukset) {
        SCOPED_TRACE(t.tapetaan);
        kaynnista_tyhjana();
        ottelu();
        alas(300.8, 200.6);
        for (size_t k = 0; k < t.py.size(); k++) {
            SCOPED_TRACE(::testing::Message() << "frame " << k + 1);
            ruutuja(1);
            EXPECT_EQ(hypa, 1);
            EXPECT_EQ(a.hyppyx, 300);
            EXPECT_EQ(a.hyppyy - 200, t.py[k]);
            EXPECT_EQ(hsa, vaihe[k]);
            EXPECT_EQ(hva, t.askel[k]);
            if (static_cast<int>(k) + 1 == t.tapetaan) a.lentajaelossa = 0;
        }
        lopeta_ottelu();
    }
}

TEST_F(Laskuvarjo, EachStageDrawsItsPictures) {
    struct Piirto {
        int kuva, x, y;  // relative to (px, py) before the call
    };
    struct {
        const char *nimi;
        int vaihe, askel, elossa;
        std::vector<Piirto> piirrot;
        int dy, vaihe_jalkeen, askel_jalkeen;
    } tapaukset[] = {
        {"bail-out", 0, 0, 1,
         {{VARJO1, 0, 0}, {LENTAJA, 5, 10}, {VARJO2, 0, 5}, {LENTAJA, 5, 15}}, 9, 3, 3},
        {"bail-out, killed", 0, 0, 0,
         {{VARJO1, 0, 0}, {LENTAJA_KUOLLUT, 5, 10}, {VARJO2, 0, 5}, {LENTAJA_KUOLLUT, 5, 15}}, 9, 3, 3},
        {"opening", 5, 3, 1, {{VARJO2, 0, 0}, {LENTAJA, 5, 10}}, 3, 6, 3},
        {"opening, killed", 5, 3, 0, {{VARJO2, 0, 0}, {LENTAJA_KUOLLUT, 5, 10}}, 3, 6, 3},
        {"opens", 9, 3, 1,
         {{VARJO2, 0, 0}, {LENTAJA, 5, 10}, {VARJO_AUKI, 0, 3}, {LENTAJA, 6, 23}}, 4, 10, 1},
        {"opens, killed", 9, 3, 0,
         {{VARJO2, 0, 0}, {LENTAJA_KUOLLUT, 5, 10}, {VARJO_RIKKI, 0, 3}, {LENTAJA_KUOLLUT, 6, 23}}, 6, 10, 3},
        {"open", 10, 1, 1, {{VARJO_AUKI, 0, 0}, {LENTAJA, 6, 20}}, 1, 10, 1},
        {"open, killed", 10, 1, 0, {{VARJO_RIKKI, 0, 0}, {LENTAJA_KUOLLUT, 6, 20}}, 3, 10, 3},
    };
    ottelu();
    BITMAP *ref = create_bitmap(W(), H());
    const int px = 250, py = 180;
    for (const auto &t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        a.lentajaelossa = t.elossa;
        if (t.vaihe == 0) {
            a.lentaa = 0;
            hypa = 0;
            kone[0].paikkax = px + 0.9;
            kone[0].paikkay = py + 0.9;
        } else {
            a.lentaa = 0;
            hypa = 1;
            hsa = t.vaihe;
            hva = t.askel;
            a.hyppyx = px;
            a.hyppyy = py;
        }
        clear_to_color(buffer2, 125);
        laskuvarjo();
        clear_to_color(ref, 125);
        for (const Piirto &p : t.piirrot) draw_sprite(ref, kuva(p.kuva), px + p.x, py + p.y);
        EXPECT_TRUE(sama_alue(ref, 0, 0, W() - 1, H() - 1));
        EXPECT_EQ(a.hyppyx, px);
        EXPECT_EQ(a.hyppyy, py + t.dy);
        EXPECT_EQ(hsa, t.vaihe_jalkeen);
        EXPECT_EQ(hva, t.askel_jalkeen);
    }
    destroy_bitmap(ref);
}

TEST_F(Laskuvarjo, PilotBelowTheScreenComesBackAliveAndCreditable) {
    struct {
        int dy, elossa;  // pilot y relative to the buffer height before the frame
        bool nollataan;
    } tapaukset[] = {
        {-1, 1, false},  // reaches H exactly
        {0, 1, true},
        {-3, 0, false},  // killed: 3 px, to H
        {-2, 0, true},
        {50, 1, true},
    };
    ottelu();
    for (const auto &t : tapaukset) {
        SCOPED_TRACE(::testing::Message() << "dy " << t.dy << " alive " << t.elossa);
        // the wreck is still falling on screen, so the bail-out goes on
        a.energia = 0;
        a.lentaa = 0;
        soita = 1;
        paikalle(0, 300, 200, 64, 0.0);
        hypa = 1;
        hsa = 10;
        a.hyppyy = H() + t.dy;
        a.lentajaelossa = t.elossa;
        a.pudotettu = 1;
        ruutuja(1);
        EXPECT_EQ(a.lentajaelossa, t.nollataan ? 1 : t.elossa);
        EXPECT_EQ(a.pudotettu, t.nollataan ? 0 : 1);
        EXPECT_EQ(hypa, 1);
    }
}

TEST_F(Laskuvarjo, NoBailOutWhileFlying) {
    pelaajia = 4;
    ottelu(800, 600);
    ruutuja(30);
    for (int i = 0; i < 4; i++) EXPECT_EQ(hyp[i], 0) << i;
}

}  // namespace
}  // namespace kaarto::testi
