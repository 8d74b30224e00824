// The match loop: set-up, one frame in its fixed order, and the end.
#include <cmath>

#include "combat/combat.h"
#include "damage/damage.h"
#include "match/match.h"
#include "ohjaimet/kytkimet.h"
#include "platform/platform.h"
#include "scenery/scenery.h"
#include "state/kulmat.h"
#include "state/pelaajat.h"
#include "state/state.h"

namespace kaarto {

namespace {

// This machine's own, not the match's: the victory sounds have been started.
bool voittoaanet_soivat = false;

void voittajat() {
    const int W = platform::leveys(), H = platform::korkeus();
    for (int i = 0; i < PELAAJIA_MAX; i++) {
        const pelaaja &k = kone[i];
        // The win is kept in voitti, so it stands even if the score later drops below the limit.
        if (loppupist <= k.pistemaara) voitti[i] = true;
        if (!voitti[i]) continue;
        // Each winner takes one from the shared countdown in every frame: from 350, one winner
        // gives 350 frames of victory and two give 175.
        kunpeliloppuu--;
        const pelaajatiedot &t = pelaajat[i];
        const int kuvanro = konekuva_oikea(i, k.konetyyppi);
        if (naytettava) {
            if (kuvanro >= 0) draw_sprite(buffer2, kuva(kuvanro), W / 2 - 170, H / 2 + 5);
            draw_rle_sprite(buffer2, rle(t.voittaja), W / 2 - 150, H / 2);
            draw_rle_sprite(buffer2, rle(VOITTO), W / 2 + 10, H / 2);
        }
        if (aanet == 1 && iloasoi == 0) iloasoi = 1;
        if (kunpeliloppuu < 1) ottelu_ohi = true;
    }
    // The looped victory sounds start in the first shown frame of the victory,
    // also when frames played again unseen reached it first.
    if (naytettava && aanet == 1 && iloasoi == 1 && !voittoaanet_soivat) {
        voittoaanet_soivat = true;
        platform::soita_naytetta(aani(VOITTOAANI1), 160, 128, 1000, 1);
        platform::soita_naytetta(aani(VOITTOAANI2), 160, 128, 1000, 1);
    }
}

}  // namespace

// Both outputs are overwritten in every branch, so the caller may pass variables that hold nothing
// yet.
void resoluutiobonus(int leveys, int &kaantyvyys, int &nopeus) {
    switch (leveys) {
        case 800: kaantyvyys = 1; nopeus = 2; break;
        case 1024: kaantyvyys = 3; nopeus = 4; break;
        default: kaantyvyys = 0; nopeus = 0; break;
    }
}

void lenna(pelaaja &k) {
    k.paikkax += kosini(k.suunta) * k.nopeus / 2.0;
    k.paikkay += sini(k.suunta) * k.nopeus / 2.0;
}

void snapshot() { save_pcx("snapshot.pcx", buffer2, paletti()); }

// The energy the plane has at this moment becomes its perusenergia, so energia must be set before
// this runs.
void laukaisun_arvot() {
    for (int i = 0; i < PELAAJIA_MAX; i++) {
        pelaaja &k = kone[i];
        k.lentaa = 1;
        k.perusenergia = k.energia;
        k.paikkax = 0.0;
        k.paikkay = pelaajat[i].alkuy;
        k.pistemaara = 0;
        k.muoto = 0;
        k.suunta = 0;
        k.pudotettu = 0;
        k.lentajaelossa = 1;
        hyp[i] = 0;
        ampuu[i] = 0;
        soit[i] = 0;
    }
    kunpeliloppuu = 350;
    iloasoi = 0;
}

// The range and the width's bonus are added to the kept values, so a second call adds them again.
// At width 800, a perusnopeus of 4 becomes 6 and ammusnopeus 9.
void alkuarvot(int leveys) {
    for (pelaaja &k : kone) {
        k.kantomatka += 16;
        k.tulitauko = 0;
    }
    int bk, bn;
    resoluutiobonus(leveys, bk, bn);
    for (pelaaja &k : kone) {
        // Without a bonus the current turn rate and speed stay as they are; they are not reset
        // from the base values.
        if (bk || bn) {
            k.peruskaantyvyys += bk;
            k.kaantyvyys = k.peruskaantyvyys;
            k.perusnopeus += bn;
            k.nopeus = k.perusnopeus;
        }
        // Worked out after the bonus, so that shots remain 3 faster than the plane at any width.
        k.ammusnopeus = static_cast<int>(k.nopeus + 3.0);
    }
    for (bool &v : voitti) v = false;
    ottelu_ohi = false;
}

void peli_alku() {
    voittoaanet_soivat = false;
    platform::haivyta_pois(1);

    int w, h;
    if (gmoodin_koko(gmoodi, w, h)) {  // any other value keeps the old buffer
        // The new bitmap is made before the old one is destroyed, so if there is no memory for it
        // the match goes on with the old buffer.
        BITMAP *uusi = create_bitmap(w, h);
        if (uusi) {
            if (buffer2) destroy_bitmap(buffer2);
            buffer2 = uusi;
        }
    }
    clear_bitmap(buffer2);

    alkuarvot(platform::leveys());

    if (pilvlapi == 1) {
        // Weights from a damaged settings file are clamped before Allegro sees them.
        int m = lapimaara < 0 ? 0 : lapimaara > 255 ? 255 : lapimaara;
        create_trans_table(&lapinaky, paletti(), m, m, m, nullptr);
    }
    if (aanet == 1) {
        platform::soita_naytetta(aani(TAUSTAAANI1), 150, 128, 1000, 1);
        if (pelaajia > 2) platform::soita_naytetta(aani(TAUSTAAANI2), 150, 128, 1000, 1);
    }
    // Allegro's translucent drawing finds its blend table through this global pointer, so the
    // table must be filled before the first picture.
    if (pilvlapi == 1) color_map = &lapinaky;

    tausta();
    platform::nayta(buffer2, 0, 0, 0, 0, platform::leveys(), platform::korkeus());
    platform::haivyta_sisaan(paletti(), 1);
}

// The switches are copied out so that askel can work from the record alone, whether it was
// gathered now or earlier.
void keraa(ruudun_syote &s) {
    tayta_kytkimet();
    for (int i = 0; i < PELAAJIA_MAX; i++) s.kytkin[i] = kytkin[i];
    s.lopeta = key[KEY_0] || key[KEY_ESC];
}

bool askel(const ruudun_syote &s, bool nayta) {
    // The steps below read this global to decide whether to draw and sound. It is set back to true
    // at the end, so that code outside a step is not left silent.
    naytettava = nayta;
    for (pelaaja &k : kone)
        if (k.energia < 0) k.energia = 0;

    if (nayta) ruudun_tausta();
    for (int i = 0; i < PELAAJIA_MAX; i++) kytkin[i] = s.kytkin[i];
    ohjaus();

    // ohjaus sets tulitauko to 1 with a shot, and this same frame makes it 2. The next frame makes
    // it 3, and the one after makes it 4 and so 0. The plane can thus fire again in the third
    // frame after the shot.
    for (pelaaja &k : kone) {
        if (k.tulitauko > 0) k.tulitauko++;
        if (k.tulitauko > 3) k.tulitauko = 0;
    }

    // A plane whose lentaa is neither 1 nor 0 is not moved here. tuhoutuu counts players from 1,
    // unlike the arrays.
    for (int i = 0; i < PELAAJIA_MAX; i++) {
        if (!liikkeella(i, pelaajia)) continue;
        if (kone[i].lentaa == 1)
            lenna(kone[i]);
        else if (kone[i].lentaa == 0)
            tuhoutuu(i + 1);
    }

    // The drawing-only steps are skipped whole in a frame played again; the
    // others draw and sound only when naytettava.
    laskuvarjo();
    lentormaus();
    ammustormaus();
    piirtoammus();
    if (nayta) piirtokoneet();
    if (bonusko == 1) pampula();
    if (nayta) puut();
    energiat();
    if (nayta && pilvia > 0) pilvet();
    if (nayta) energiapalkit();

    // The frame is still finished and shown; only the return value tells the caller to stop.
    if (s.lopeta) ottelu_ohi = true;
    // Comes after the collision steps, so points scored in this frame can already decide the
    // match.
    voittajat();
    if (nayta) {
        pisteet();
        platform::nayta(buffer2, 0, 0, 0, 0, platform::leveys(), platform::korkeus());
    }
    naytettava = true;
    return ottelu_ohi;
}

bool peli_ruutu(ottelun_katsoja *katsoja) {
    ruudun_syote s;
    keraa(s);
    if (katsoja) katsoja->ruutu(s);
    const bool ohi = askel(s, true);
    // The snapshot is this machine's own: it saves the picture just shown.
    if (key[KEY_F1]) snapshot();
    return ohi;
}

void peli_loppu() {
    if (aanet == 1) {
        platform::lopeta_naytetta(aani(TAUSTAAANI1));
        platform::lopeta_naytetta(aani(TAUSTAAANI2));
        platform::lopeta_naytetta(aani(VOITTOAANI1));
        platform::lopeta_naytetta(aani(VOITTOAANI2));
    }
    // Closing the window ends the game at once, without the slow fade.
    if (!platform::lopetuspyynto()) platform::haivyta_pois(1);
}

void peli(ottelun_katsoja *katsoja) {
    peli_alku();
    if (katsoja) katsoja->alussa();
    platform::tahti_alkaa();
    for (;;) {
        // The result is kept until after tahti(), so the last frame is also paced. Closing the
        // window is noticed here too, after a whole frame.
        bool ohi = peli_ruutu(katsoja);
        platform::tahti();
        if (ohi || platform::lopetuspyynto()) break;
    }
    // The watcher hears of the end before the sounds stop and the picture fades.
    if (katsoja) katsoja->lopussa();
    peli_loppu();
}

}  // namespace kaarto
