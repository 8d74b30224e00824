// Recording a match as the game plays it, and playing the file back: the
// switches of a frame bit by bit, a busy match played again from its file to
// the same state at every checkpoint, and a recording that cannot be written.
#include "tallenne/tallennin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <fstream>

#include "kiinnike.h"
#include "lentajat/lentajat.h"
#include "lisat/komentorivi.h"
#include "lisat/lisat.h"
#include "match/tilannekuva.h"
#include "settings/rajat.h"
#include "shell/shell.h"
#include "state/pelaajat.h"
#include "match/sormenjalki.h"
#include "tallenne/levy.h"
#include "tallenne/lisarivit.h"

namespace kaarto {
namespace {

namespace fs = std::filesystem;

// These tests pack the switches of a frame into one 32-bit word and back, then record whole
// matches and check what the file holds. The fixture plays a scripted match in a fixed order:
// gather the input, record it, step the game. The later tests read that file back and replay it
// from its start state, spoil the start state, or change where the recording goes. The matches
// work on the game's global state and on files in the working directory, so each fixture test has
// to leave both as it found them for the next.
TEST(TallenneSyote, EverySwitchHasABitOfItsOwn) {
    bool kytkimet::*const kentat[4] = {&kytkimet::miinus, &kytkimet::plus, &kytkimet::tuli_paalle,
                                       &kytkimet::tuli_pois};
    for (int paikka = 0; paikka < 4; paikka++)
        for (int k = 0; k < 4; k++) {
            // One switch is set at a time in a fresh frame. Seat 2 with switch 1, for example,
            // must give bit 4 * 2 + 1 = 9, the word 512.
            ruudun_syote s{};
            s.kytkin[paikka].*kentat[k] = true;
            const std::uint32_t r = tallenne::ruuduksi(s);
            EXPECT_EQ(r, 1u << (4 * paikka + k)) << "seat " << paikka << " switch " << k;
            const ruudun_syote t = tallenne::syotteeksi(r);
            // All sixteen switches are read back, so a bit that also sets a switch of another seat
            // fails here.
            for (int q = 0; q < 4; q++)
                for (int j = 0; j < 4; j++) EXPECT_EQ(t.kytkin[q].*kentat[j], q == paikka && j == k);
            EXPECT_FALSE(t.lopeta);
        }
    // The quit flag is tried with no switch held, so the word must be LOPETA_BITTI and nothing
    // else.
    ruudun_syote s{};
    s.lopeta = true;
    EXPECT_EQ(tallenne::ruuduksi(s), tallenne::LOPETA_BITTI);
    EXPECT_TRUE(tallenne::syotteeksi(tallenne::LOPETA_BITTI).lopeta);
}

class Tallennin : public testi::Peli {
   protected:
    // Undoes what pelaa_tallentaen and the tests change outside themselves. All seats go back to
    // human because the match puts another flyer in seat 1. remove_all also deletes a plain file,
    // which is what stands under the folder's name after the test of a failed recording.
    void TearDown() override {
        for (int i = 0; i < PELAAJIA_MAX; i++) lentajat::aseta(i, lentajat::IHMINEN);
        tallenne::unohda_tallennus();
        tallenne::unohda_valinnat();
        lisat::unohda();
        fs::remove_all(tallenne::KANSIO);
        fs::remove("nimetty.ktl");
        Peli::TearDown();
    }

    // A busy match: four players, player 2 flown by the computer, the bomb and
    // clouds, the other players' keys held from a table; recorded as the game
    // records it. Returns the state's hash at its end.
    std::uint64_t pelaa_tallentaen(int ruutuja_) {
        // Left from a match before: a shot in flight and a puff of smoke.
        ammukset[2][4] = {40, 300.0, 200.0, 1, 3};
        // Set before aloita_ottelu so that they belong to the state the match starts from. The
        // replay test looks for the shot in slot [2][4] again after restoring that state.
        savu[1][0] = {100.0, 150.0, 6};
        pelaajia = 4;
        bonusko = 1;
        pilvia = 3;
        lentajat::aseta(1, 3);
        aloita_ottelu(800, 600);
        // Comes after the match is set up and before its first step, so that replaying every
        // recorded frame from the recorded start ends in the same state.
        tallenne::ottelu_alkaa();
        for (int n = 0; n < ruutuja_; n++) {
            // Keys are let go at the top of each frame, so a key is down just in the frames whose
            // condition holds. With n % 90 < 50 the first player turns in frames 0 to 49 and flies
            // straight in 50 to 89.
            testi::irrota_napit();
            if (n % 90 < 50) pida(pelaajat[0].kaanna_plus);
            if (n % 200 == 10) pida(pelaajat[0].tuli_paalle);
            if (n % 200 == 120) pida(pelaajat[0].tuli_pois);
            if (n % 70 < 20) pida(pelaajat[2].kaanna_miinus);
            if (n % 150 == 5) pida(pelaajat[3].tuli_paalle);
            ruudun_syote s;
            keraa(s);
            // The same s is recorded and then stepped. Gathering the input a second time for
            // either call could make the file differ from what was played.
            tallenne::ottelun_ruutu(s);
            askel(s, true);
        }
        testi::irrota_napit();
        // Taken while the match still stands, before the two calls that end it. The replay test
        // compares it with the closing hash in the file.
        const std::uint64_t loppu = tilan_tiiviste();
        tallenne::ottelu_paattyy();
        lopeta_ottelu();
        return loppu;
    }

    // A missing folder gives an empty list, since directory_iterator would throw on it. The order
    // of the entries is unspecified, so callers check that there is one before they use the first.
    static std::vector<fs::path> kansiossa() {
        std::vector<fs::path> p;
        if (fs::exists(tallenne::KANSIO))
            for (const auto &e : fs::directory_iterator(tallenne::KANSIO)) p.push_back(e.path());
        return p;
    }
};

// From a fresh start of the game, as --toista plays it.
TEST_F(Tallennin, AMatchPlayedAgainFromItsFileGoesAsItWent) {
    const std::uint64_t loppu = pelaa_tallentaen(1500);
    const auto tiedostot = kansiossa();
    ASSERT_EQ(tiedostot.size(), 1u);
    tallenne::tallenne t;
    // An empty string means the file was read; otherwise the string tells what was wrong. The rest
    // of the test uses t, so it stops here on an error.
    ASSERT_EQ(tallenne::lue_tiedosto(tiedostot[0], sormenjalki(), t), "");
    EXPECT_EQ(t.ruutuja, 1500u);
    EXPECT_EQ(t.o.lentajat[1], 3);
    EXPECT_EQ(t.o.leveys, 800);
    EXPECT_EQ(t.l.tiiviste, loppu);

    // Another start of the game, the settings of the file's own.
    testi::kaynnista_tyhjana();
    // Undoes the flyer type 3 that the recorded match left in seat 1, so the replay cannot lean on
    // it.
    lentajat::aseta(1, lentajat::IHMINEN);
    // The order matters from here on: the header's settings first, then the screen size and the
    // launch that use them, and last the recorded start state laid over the freshly launched one.
    tallenne::ota_otsake(t.o);
    ASSERT_EQ(platform::aseta_tila(t.o.leveys, t.o.korkeus), 0);
    laukaisu();
    peli_alku();
    ASSERT_EQ(tallenne::palauta_alkutila(t.o), "");
    EXPECT_EQ(ammukset[2][4].kaytossa, 1) << "the shot left from the match before";
    tallenne::purkaja p(t.ruudut, t.ruutuja);
    std::uint32_t n = 0;
    for (std::uint32_t r; p.seuraava(r);) {
        askel(tallenne::syotteeksi(r), true);
        // Checkpoint i belongs to the state after (i + 1) * TARKISTUSVALI frames, hence the - 1 in
        // the index. The last frame is left out even when it falls on a multiple, because the
        // closing state is compared after the loop.
        if (++n % tallenne::TARKISTUSVALI == 0 && n < t.ruutuja)
        {
            ASSERT_EQ(tallenne::tarkistus_nyt(), t.tarkistukset[n / tallenne::TARKISTUSVALI - 1]) << "frame " << n;
        }
    }
    EXPECT_TRUE(tallenne::sama_loppu(tallenne::loppu_nyt(), t.l));
    lopeta_ottelu();
}

// A file may carry a right hash over any bytes of its start state: each of
// these is made so and refused before any of it is restored.
TEST_F(Tallennin, AStartStateThatNoMatchCanHaveIsRefusedBeforeItIsRestored) {
    pelaa_tallentaen(30);
    const auto tiedostot = kansiossa();
    ASSERT_EQ(tiedostot.size(), 1u);
    tallenne::tallenne alkuperainen;
    ASSERT_EQ(tallenne::lue_tiedosto(tiedostot[0], sormenjalki(), alkuperainen), "");
    // The start state is the raw bytes of one tilannekuva. The memcpy in the loop below reads that
    // many bytes, so the size has to hold first.
    ASSERT_EQ(alkuperainen.o.alkutila.size(), sizeof(tilannekuva));

    const std::string EI_VOI = "alkutila ei voi olla tallenteen asetusten ottelun alku";
    using muutos = void (*)(tilannekuva &, tallenne::otsake &);
    // One spoiled start state: a name for the trace, a change to the snapshot or the header, and
    // the answer expected from palauta_alkutila, where an empty string means accepted.
    struct tapaus {
        const char *mika;
        muutos muuta;
        std::string syy;
    };
    // The first case changes nothing. It shows that a snapshot copied out, hashed again and put
    // back is accepted, so the refusals after it come from the change itself.
    const tapaus tapaukset[] = {
        {"as recorded", [](tilannekuva &, tallenne::otsake &) {}, ""},
        {"a heading past 255", [](tilannekuva &k, tallenne::otsake &) { k.kone[0].suunta = 300; }, EI_VOI},
        {"a shot's heading past 257", [](tilannekuva &k, tallenne::otsake &) { k.ammukset[1][0].suunta = 258; }, EI_VOI},
        {"a shot's heading below -3", [](tilannekuva &k, tallenne::otsake &) { k.ammukset[2][4].suunta = -4; }, EI_VOI},
        {"the next shot past the table",
         [](tilannekuva &k, tallenne::otsake &) { k.kone[3].ammuspaikka = AMMUKSIA; }, EI_VOI},
        {"the smoke's next slot past the table", [](tilannekuva &k, tallenne::otsake &) { k.s = SAVUJA + 1; }, EI_VOI},
        {"the generator's place past its ring", [](tilannekuva &k, tallenne::otsake &) { k.arpa.etu = 31; }, EI_VOI},
        {"the generator's places not three apart",
         [](tilannekuva &k, tallenne::otsake &) { k.arpa.taka = (k.arpa.taka + 1) % 31; }, EI_VOI},
        {"a position that is no number", [](tilannekuva &k, tallenne::otsake &) { k.kone[2].paikkax = std::numeric_limits<double>::quiet_NaN(); }, EI_VOI},
        {"smoke far off the field", [](tilannekuva &k, tallenne::otsake &) { k.savu[1][0].y = 1e12; }, EI_VOI},
        {"a shot's flag 2", [](tilannekuva &k, tallenne::otsake &) { k.ammukset[0][3].kaytossa = 2; }, EI_VOI},
        {"a bomb of type 10", [](tilannekuva &k, tallenne::otsake &) { k.o[3] = 10; }, EI_VOI},
        {"the bomb's step grown", [](tilannekuva &k, tallenne::otsake &) { k.o[6] = 2; }, EI_VOI},
        {"a cloud moved", [](tilannekuva &k, tallenne::otsake &) { k.pilv[0].x += 1; }, EI_VOI},
        {"five players in the state and the settings",
         [](tilannekuva &k, tallenne::otsake &o) { k.pelaajia = o.arvot[1] = 5; }, EI_VOI},
        {"players other than the settings'", [](tilannekuva &k, tallenne::otsake &) { k.pelaajia = 2; }, EI_VOI},
        {"a screen mode other than the recording's", [](tilannekuva &k, tallenne::otsake &) { k.gmoodi = 3; }, EI_VOI},
        {"a plane type other than the settings'",
         [](tilannekuva &k, tallenne::otsake &) { k.kone[1].konetyyppi ^= 1; }, EI_VOI},
        {"a kept speed past the settings' bound",
         [](tilannekuva &k, tallenne::otsake &) { k.kone[0].perusnopeus = LENTORAJA + 3; }, EI_VOI},
        {"a negative kept turn", [](tilannekuva &k, tallenne::otsake &) { k.kone[2].peruskaantyvyys = -1; }, EI_VOI},
        {"a turn past the settings' bound in both",
         [](tilannekuva &k, tallenne::otsake &o) {
             // The plane and the header get the same value, so they agree and only the bound can
             // refuse it. Index 8 + 3 follows the order of the settings: eight general values,
             // then the energy, type, speed and turn rate of player 1.
             k.kone[0].kaantyvyys = k.kone[0].peruskaantyvyys = o.arvot[8 + 3] = LENTORAJA + 5;
         },
         EI_VOI},
    };
    for (const tapaus &c : tapaukset) {
        SCOPED_TRACE(c.mika);
        tallenne::otsake o = alkuperainen.o;
        tilannekuva k;
        std::memcpy(&k, o.alkutila.data(), sizeof k);
        c.muuta(k, o);
        const auto *tavut = reinterpret_cast<const std::uint8_t *>(&k);
        o.alkutila.assign(tavut, tavut + sizeof k);
        // The hash is made again over the changed bytes. Without this each case would be refused
        // for its hash and the checks of the content would not be reached.
        o.alku = tiiviste(k);

        testi::kaynnista_tyhjana();
        lentajat::aseta(1, lentajat::IHMINEN);
        tallenne::ota_otsake(o);
        ASSERT_EQ(platform::aseta_tila(o.leveys, o.korkeus), 0);
        laukaisu();
        peli_alku();
        // The state of the fresh launch, kept so that a refused restore can be shown to have
        // changed nothing.
        const std::uint64_t laukaistu = tilan_tiiviste();
        EXPECT_EQ(tallenne::palauta_alkutila(o), c.syy);
        if (c.syy.empty()) EXPECT_EQ(tilan_tiiviste(), o.alku);
        else EXPECT_EQ(tilan_tiiviste(), laukaistu) << "nothing of a refused state is restored";
        lopeta_ottelu();
    }

    // Bytes the hash does not fit, and a state not one snapshot long.
    tallenne::otsake o = alkuperainen.o;
    // The header's hash stays as recorded, so one flipped bit is enough for a mismatch.
    o.alkutila[100] ^= 1;
    EXPECT_EQ(tallenne::palauta_alkutila(o), "alkutila ei täsmää tiivisteeseensä");
    // The hash is still wrong as well, so getting the other message shows that the length is
    // tested before the hash.
    o.alkutila.pop_back();
    EXPECT_EQ(tallenne::palauta_alkutila(o), "alkutila ei ole tämän pelin ottelun tila");
}

TEST_F(Tallennin, WhereTheRecordingGoes) {
    // Off in kaarto.cfg: nothing is written.
    ASSERT_EQ(lisat::aseta_ajoksi("tallenne", "automaattinen", "0"), "");
    pelaa_tallentaen(30);
    EXPECT_FALSE(fs::exists(tallenne::KANSIO));
    // Drops the setting made for this run, which would otherwise keep the next matches from being
    // recorded.
    lisat::unohda();

    // --tallenna: the first match into that file, the next one into the folder.
    char ohjelma[] = "kaarto", valinta[] = "--tallenna=nimetty.ktl";
    char *argv[] = {ohjelma, valinta, nullptr};
    ASSERT_EQ(lisat::lue_komentorivi(2, argv), -1);
    testing::internal::CaptureStderr();
    pelaa_tallentaen(30);
    const std::string kerrottu = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(fs::exists("nimetty.ktl"));
    EXPECT_NE(kerrottu.find("nimetty.ktl"), std::string::npos) << kerrottu;
    EXPECT_TRUE(kansiossa().empty());
    pelaa_tallentaen(30);
    EXPECT_EQ(kansiossa().size(), 1u);
}

TEST_F(Tallennin, ARecordingThatCannotBeWrittenIsToldOnceAndTheGameGoesOn) {
    // The temporary stream closes at the end of this statement, so the file is in place before the
    // match starts. A folder cannot be made under a name that a plain file holds.
    std::ofstream(tallenne::KANSIO) << "a file where the folder should be";
    testing::internal::CaptureStderr();
    pelaa_tallentaen(200);
    const std::string kerrottu = testing::internal::GetCapturedStderr();
    EXPECT_EQ(kerrottu.find("kaarto: ottelua ei tallennettu"), 0u) << kerrottu;
    // One line break in the whole output of 200 frames and the end of the match means the failure
    // was reported once and not again in each frame.
    EXPECT_EQ(std::count(kerrottu.begin(), kerrottu.end(), '\n'), 1) << kerrottu;
    // The next match plays as any other.
    aloita_ottelu();
    EXPECT_FALSE(ruutuja(10));
    lopeta_ottelu();
}

}  // namespace
}  // namespace kaarto
