// The main menu and the launch of a match from it.
#include "kiinnike.h"
#include "shell/shell.h"
#include "valikkoapu.h"

namespace kaarto {
namespace {

using testi::soittoja;
using Tapahtuma = platform::aanitapahtuma;

// Fixture for the main menu. The selected row is read back from the picture in buffer, not from a
// variable of the menu, so a frame has to be drawn before valittu_rivi can tell anything.
class Alkuvalikko : public testi::Peli {
   protected:
    static int valittu_rivi() { return testi::alkuvalikon_rivi(); }
    bool ruutu_napilla(int nappi) {
        pida(nappi);
        // The key is down for this one call and released after it. True means the menu is to be
        // left. When Enter launches a match, the whole match runs inside this call.
        bool r = valikkoruutu();
        irti(nappi);
        return r;
    }
};

TEST_F(Alkuvalikko, ArrowsMoveTheCursorWithoutWrapping) {
    valikkoruutu();
    EXPECT_EQ(valittu_rivi(), 150);
    ruutu_napilla(KEY_UP);
    EXPECT_EQ(valittu_rivi(), 150);
    ruutu_napilla(KEY_DOWN);
    EXPECT_EQ(valittu_rivi(), 190);
    ruutu_napilla(KEY_DOWN);
    // From 190 the first Down reaches 230 and the second has nowhere to go, so the cursor stays
    // there.
    ruutu_napilla(KEY_DOWN);
    EXPECT_EQ(valittu_rivi(), 230);
    ruutu_napilla(KEY_UP);
    EXPECT_EQ(valittu_rivi(), 190);
}

TEST_F(Alkuvalikko, EscOrTheThirdItemLeaves) {
    EXPECT_FALSE(valikkoruutu());
    EXPECT_TRUE(ruutu_napilla(KEY_ESC));
    // The menu is opened afresh after Esc, so two Downs from the first row end on the third. The
    // idle frame then shows that standing on that row does not leave by itself.
    valikko_alusta();
    ruutu_napilla(KEY_DOWN);
    ruutu_napilla(KEY_DOWN);
    EXPECT_FALSE(valikkoruutu());
    EXPECT_TRUE(ruutu_napilla(KEY_ENTER));
}

TEST_F(Alkuvalikko, FrameWaitsFourRetracesAndTurnsTheCursorPlanes) {
    // The angle moves by 5 a frame: 250 becomes 255, and the next step, which would pass the end
    // of the range at 260, gives 0 and not 4.
    lsuunta = 250;
    valikkoruutu();
    EXPECT_EQ(platform::tilasto.paluita, 4);
    EXPECT_EQ(lsuunta, 255);
    valikkoruutu();
    EXPECT_EQ(lsuunta, 0);
}

TEST_F(Alkuvalikko, MenuIsCentredOnLargerScreens) {
    ASSERT_EQ(platform::aseta_tila(1024, 768), 0);
    valikkoruutu();
    // The 640x480 menu leaves (1024 - 640) / 2 = 192 pixels on the left and (768 - 480) / 2 = 144
    // above, the offsets used below. Every third pixel is compared in each direction.
    BITMAP *naytto = platform::paaton_naytto();
    int erot = 0;
    for (int yy = 0; yy < 480; yy += 3)
        for (int xx = 0; xx < 640; xx += 3) erot += getpixel(naytto, 192 + xx, 144 + yy) != getpixel(buffer, xx, yy);
    EXPECT_EQ(erot, 0);
    // The pixel diagonally outside the menu's top left corner must be blank.
    EXPECT_EQ(getpixel(naytto, 191, 143), 0);
}

TEST_F(Alkuvalikko, HelpLineAndItsWavyCopyAreDrawn) {
    valikkoruutu();
    int tekstia = 0, kopiota = 0;
    // The help text is counted by its colour, 255, in the top rows; its wavy copy is counted by
    // colour 215 in a band of 35 rows near the bottom.
    for (int yy = 0; yy <= 10; yy++)
        for (int xx = 200; xx < 460; xx++) tekstia += getpixel(buffer, xx, yy) == 255;
    for (int yy = 431; yy <= 465; yy++)
        for (int xx = 200; xx < 460; xx++) kopiota += getpixel(buffer, xx, yy) == 215;
    // Without this lower bound, a menu with no text at all would pass the next check as 0 >= 0.
    EXPECT_GT(tekstia, 50);
    EXPECT_GE(kopiota, tekstia);
}

// Each item's help line where it belongs: over the menu picture at y = 2,
// from td (210) for play and quit and from td - 10 for the settings.
TEST_F(Alkuvalikko, EachItemsHelpLineStandsAtItsOwnPlace) {
    struct rivi {
        const char *ohje;
        int x;
    };
    const rivi rivit[3] = {
        {"Tervetuloa Rezedezavirave!!!", 210},
        {"Tasta paasee ASETUKSET-VALIKKOON", 200},
        {"Tasta voit poistua pelista!!!", 210},
    };
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(rivit[i].ohje);
        // The first item is seen with an idle frame, and each later one is a single Down from the
        // item before, so the loop's order matters.
        if (i == 0)
            valikkoruutu();
        else
            ruutu_napilla(KEY_DOWN);
        ASSERT_EQ(valittu_rivi(), 150 + 40 * i);
        // The expected picture has no cursor planes in it, which is why just the top 14 rows are
        // compared.
        BITMAP *odotettu = testi::odotettu_kuva(ALKUVALIKKO, {});
        // Background 0 paints the cell behind each letter in colour 0; with -1 the menu picture
        // would show through and the rows would differ.
        textout_ex(odotettu, font, rivit[i].ohje, rivit[i].x, 2, 255, 0);
        // The text's rows and a margin around them, the whole width.
        EXPECT_EQ(testi::eroja(buffer, 0, 0, odotettu, 0, 0, 640, 14), 0);
        destroy_bitmap(odotettu);
    }
}

TEST_F(Alkuvalikko, MusicStartsOnceAndNotWithSoundOff) {
    aanet = 1;
    valikkoruutu();
    valikkoruutu();
    EXPECT_EQ(soittoja(Tapahtuma::MIDI_SOI, musiikki(MUSIIKKI)), 1);
    EXPECT_EQ(soiko, 1);
    // Both the sound record and soiko are cleared, so the silence that follows is due to aanet = 0
    // and not to a tune already marked as playing.
    platform::aanet_tallessa.clear();
    soiko = 0;
    aanet = 0;
    valikkoruutu();
    EXPECT_TRUE(platform::aanet_tallessa.empty());
}

TEST_F(Alkuvalikko, PlayLaunchesAMatchAndRestartsTheMusicAfterIt) {
    aanet = 1;
    // This frame starts the tune for the first time, the first of the two starts counted at the
    // end.
    valikkoruutu();
    // Score and position get values a new match does not start with, so the checks below show that
    // the launch reset them.
    a.pistemaara = 5;
    a.paikkax = 300;
    // Enter launches; 0 held ends the match after its first frame.
    pida(KEY_0);
    ruutu_napilla(KEY_ENTER);
    irti(KEY_0);
    EXPECT_EQ(soittoja(Tapahtuma::MIDI_SEIS, nullptr), 1);
    EXPECT_EQ(a.pistemaara, 0);
    EXPECT_DOUBLE_EQ(a.paikkax, 3.0);  // reset to 0, then one frame of flight
    EXPECT_EQ(kunpeliloppuu, 350);
    // The restore clears soiko; the next frame starts the tune from its beginning.
    EXPECT_EQ(soiko, 0);
    valikkoruutu();
    EXPECT_EQ(soittoja(Tapahtuma::MIDI_SOI, musiikki(MUSIIKKI)), 2);
}

TEST_F(Alkuvalikko, MatchAt800LeavesTheSettingsAsTheyWere) {
    gmoodi = 2;
    ASSERT_EQ(platform::aseta_tila(800, 600), 0);
    // The working values and their perus- counterparts are set alike, and both are checked after
    // the match, so a change made for the 800x600 screen and not undone would show in either.
    a.nopeusaset = a.perusnopeus = 6;
    a.nopeus = 6.0;
    a.kaantyvyys = a.peruskaantyvyys = 3;
    a.kantomatka = a.peruskantomatka = 4;
    pida(KEY_0);
    ruutu_napilla(KEY_ENTER);
    irti(KEY_0);
    EXPECT_EQ(a.nopeus, 6.0);
    EXPECT_EQ(a.perusnopeus, 6);
    EXPECT_EQ(a.kaantyvyys, 3);
    EXPECT_EQ(a.peruskaantyvyys, 3);
    EXPECT_EQ(a.kantomatka, 4);
    EXPECT_EQ(a.energia, 30);
}

}  // namespace
}  // namespace kaarto
