// The menus driven by a gamepad: its directions are the arrow keys and any of
// its buttons is Enter, in the main menu, the settings and the player settings.
#include "ohjainapu.h"
#include "ohjaimet/peliohjaimet.h"
#include "settings/settings.h"
#include "settings/valikot.h"
#include "shell/shell.h"
#include "valikkoapu.h"

namespace kaarto::testi {
namespace {

using ValikkoOhjaimella = Ohjaimin;

// A pad held one way: stick s pushed (dx, dy) and button b (0: none).
platform::peliohjain pidetty(int s, int dx, int dy, int b = 0) {
    // Everything starts from the neutral pad, so axes and buttons not named in the call keep the
    // values tavallinen_ohjain gives them.
    platform::peliohjain p = tavallinen_ohjain();
    // A negative s leaves every stick alone, which is how a pad with just a button down is made:
    // pidetty(-1, 0, 0, 1). The index is not checked otherwise, so s must be a stick the pad has.
    if (s >= 0) {
        p.x[s] = dx;
        p.y[s] = dy;
    }
    // Buttons are counted from 1 here and from 0 in nappi, so b = 10 sets nappi[9] and b = 0 sets
    // none.
    if (b > 0) p.nappi[b - 1] = true;
    return p;
}

TEST_F(ValikkoOhjaimella, PadReadsAsTheArrowKeysAndEnter) {
    struct tapaus {
        const char *mita;
        platform::peliohjain p;
        bool ylos, alas, vasen, oikea, enter;
    };
    // The unplugged pad still holds the stick up and button 1 down. If kytketty were ignored, its
    // row would read as Up and Enter instead of nothing.
    platform::peliohjain irti = pidetty(0, 0, -128, 1);
    irti.kytketty = false;
    const tapaus tapaukset[] = {
        {"stick up", pidetty(0, 0, -128), true, false, false, false, false},
        {"stick down", pidetty(0, 0, 128), false, true, false, false, false},
        {"stick left", pidetty(0, -128, 0), false, false, true, false, false},
        {"stick right", pidetty(0, 128, 0), false, false, false, true, false},
        {"d-pad down", pidetty(2, 0, 128), false, true, false, false, false},
        {"right stick up is nothing", pidetty(1, 0, -128), false, false, false, false, false},
        {"stick slightly up", pidetty(0, 0, -40), false, false, false, false, false},
        {"button 1", pidetty(-1, 0, 0, 1), false, false, false, false, true},
        {"button 10", pidetty(-1, 0, 0, 10), false, false, false, false, true},
        {"diagonal", pidetty(0, 128, 128), false, true, false, true, false},
        {"unplugged", irti, false, false, false, false, false},
    };
    for (const tapaus &t : tapaukset) {
        SCOPED_TRACE(t.mita);
        // The second pad drives the menus as well as the first.
        aseta(0, tavallinen_ohjain());
        aseta(1, t.p);
        EXPECT_EQ(painettu(KEY_UP), t.ylos);
        EXPECT_EQ(painettu(KEY_DOWN), t.alas);
        EXPECT_EQ(painettu(KEY_LEFT), t.vasen);
        EXPECT_EQ(painettu(KEY_RIGHT), t.oikea);
        EXPECT_EQ(painettu(KEY_ENTER), t.enter);
        EXPECT_FALSE(painettu(KEY_SPACE)) << "Space is the keyboard's";
        EXPECT_FALSE(painettu(KEY_ESC)) << "Esc is the keyboard's";
    }
    // With no pad the keys count by themselves, as always.
    platform::paaton_ei_ohjaimia();
    // The held key must come through when there is no pad to read, and holding Up must not make
    // Down read as pressed.
    pida(KEY_UP);
    EXPECT_TRUE(painettu(KEY_UP));
    EXPECT_FALSE(painettu(KEY_DOWN));
}

// One menu frame with pad 1 held so, then the pad let go.
template <typename F>
auto padilla(const platform::peliohjain &p, F ruutu) {
    // The pad is set before the frame and replaced by a neutral one after it, so a push lasts
    // exactly one call. A bare valikkoruutu() that follows therefore runs with nothing held. The
    // frame function must return a value, because it is kept over the reset and handed back.
    platform::paaton_aseta_ohjain(0, p);
    auto tulos = ruutu();
    platform::paaton_aseta_ohjain(0, tavallinen_ohjain());
    return tulos;
}

// These are built once, during static initialisation, and copied into the platform by each use.
// The directions push stick 0; DPAD_ALAS pushes stick 2, which the table above reads as the d-pad.
const platform::peliohjain YLOS = pidetty(0, 0, -128), ALAS = pidetty(0, 0, 128), VASEN = pidetty(0, -128, 0),
                           OIKEA = pidetty(0, 128, 0), NAPPI = pidetty(-1, 0, 0, 1), DPAD_ALAS = pidetty(2, 0, 128);

TEST_F(ValikkoOhjaimella, MainMenu) {
    valikko_alusta();
    aseta(0, tavallinen_ohjain());
    valikkoruutu();
    // The row is asserted, not just expected, because each later step counts from it: 150, 190 and
    // 230 are the three items, 40 pixels apart.
    ASSERT_EQ(alkuvalikon_rivi(), 150);
    padilla(ALAS, valikkoruutu);
    ASSERT_EQ(alkuvalikon_rivi(), 190);
    padilla(DPAD_ALAS, valikkoruutu);
    ASSERT_EQ(alkuvalikon_rivi(), 230);
    padilla(YLOS, valikkoruutu);
    ASSERT_EQ(alkuvalikon_rivi(), 190);
    padilla(ALAS, valikkoruutu);
    ASSERT_EQ(alkuvalikon_rivi(), 230);
    // An idle frame on the quit row must return false, which shows that the true below comes from
    // the button and not from the row alone.
    EXPECT_FALSE(valikkoruutu());
    EXPECT_TRUE(padilla(NAPPI, valikkoruutu)) << "a button confirms the quit row";
}

TEST_F(ValikkoOhjaimella, SettingsMenu) {
    asetukset_alku();
    aseta(0, tavallinen_ohjain());
    // Known starting values make the steps below exact, whatever the settings held before.
    pelaajia = 2;
    loppupist = 9;
    pilvlapi = 1;
    padilla(OIKEA, asetukset_ruutu);
    EXPECT_EQ(pelaajia, 3);
    // The first left undoes the step above, 3 to 2, and the second goes past the low end to 4.
    padilla(VASEN, asetukset_ruutu);
    padilla(VASEN, asetukset_ruutu);
    EXPECT_EQ(pelaajia, 4) << "left from 2 wraps to 4, as the left arrow does";
    // Six pushes take the cursor from row 1 to row 7.
    for (int i = 1; i < 7; i++) padilla(ALAS, asetukset_ruutu);
    padilla(OIKEA, asetukset_ruutu);
    EXPECT_EQ(loppupist, 10) << "row 7 is the end score";
    // Two pushes up lead from row 7 to row 5.
    padilla(YLOS, asetukset_ruutu);
    padilla(YLOS, asetukset_ruutu);
    padilla(VASEN, asetukset_ruutu);
    EXPECT_EQ(pilvlapi, 0) << "row 5, the clouds' translucency";
    // The end score is checked again to show that the left push changed row 5 alone.
    EXPECT_EQ(loppupist, 10);
    // Five pushes down lead from row 5 to row 10.
    for (int i = 0; i < 5; i++) padilla(ALAS, asetukset_ruutu);
    EXPECT_FALSE(asetukset_ruutu());
    EXPECT_TRUE(padilla(NAPPI, asetukset_ruutu)) << "row 10 left with a button";
}

TEST_F(ValikkoOhjaimella, PlayerSettingsMenu) {
    peliaset_alku();
    aseta(0, tavallinen_ohjain());
    padilla(OIKEA, peliaset_ruutu);  // player 2
    // The button acts on the player chosen just before: b's plane type becomes 1 while a's stays
    // 0.
    padilla(NAPPI, peliaset_ruutu);
    EXPECT_EQ(b.konetyyppi, 1);
    EXPECT_EQ(a.konetyyppi, 0);
    padilla(ALAS, peliaset_ruutu);
    padilla(OIKEA, peliaset_ruutu);
    EXPECT_EQ(b.energia, 35) << "row 2, endurance";
    // Four pushes, for i = 2 to 5, lead from row 2 to row 6, the row a button leaves from.
    for (int i = 2; i < 6; i++) padilla(ALAS, peliaset_ruutu);
    EXPECT_FALSE(peliaset_ruutu());
    EXPECT_TRUE(padilla(NAPPI, peliaset_ruutu));
}

TEST_F(ValikkoOhjaimella, EveryMenuFramePollsOnce) {
    // The poll count is taken as a difference, so polls made before this test do not matter.
    const int alussa = platform::paaton_kyselyja();
    valikko_alusta();
    for (int i = 0; i < 3; i++) valikkoruutu();
    asetukset_alku();
    for (int i = 0; i < 4; i++) asetukset_ruutu();
    peliaset_alku();
    for (int i = 0; i < 5; i++) peliaset_ruutu();
    // 3 + 4 + 5 frames make 12 polls, which leaves none for the three calls that open the menus.
    EXPECT_EQ(platform::paaton_kyselyja() - alussa, 12);
}

}  // namespace
}  // namespace kaarto::testi
