// The closing credits: the picture scrolls up one line a frame from y = 480
// to y = -1679, and Space, Enter or Esc held after a frame ends it there.
#include "kiinnike.h"
#include "kuvat.h"
#include "shell/shell.h"

namespace kaarto::testi {
namespace {

constexpr int KAIKKI = 2160;  // frames of a whole scroll, y = 480 .. -1679

class Lopputekstit : public Peli {
   protected:
    void TearDown() override {
        platform::paaton_ruudun_jalkeen(nullptr);
        Peli::TearDown();
    }

    // Runs the credits with `nappi` pressed once frame `painetaan` has been
    // shown (0: never); returns the frames shown.
    static int rullaa(int nappi = 0, int painetaan = 0) {
        int ruutuja = 0;
        platform::paaton_ruudun_jalkeen([&] {
            if (++ruutuja == painetaan) key[nappi] = 1;
        });
        lopputekstit();
        platform::paaton_ruudun_jalkeen(nullptr);
        irrota_napit();
        return ruutuja;
    }

    // The screen as a frame with the credits picture at y shows it.
    static kuva_ptr tekstit_kohdassa(int y) {
        kuva_ptr k = uusi_kuva(640, 480, 0);
        draw_rle_sprite(k.get(), rle(LOPPUTEKSTIT), 0, y);
        return k;
    }

    static int eroja_naytolla(BITMAP *odotettu) {
        BITMAP *naytto = platform::paaton_naytto();
        int n = 0;
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++) n += getpixel(naytto, x, y) != getpixel(odotettu, x, y);
        return n;
    }
    static int eroja(BITMAP *a, BITMAP *b) {
        int n = 0;
        for (int y = 0; y < 480; y++)
            for (int x = 0; x < 640; x++) n += getpixel(a, x, y) != getpixel(b, x, y);
        return n;
    }
};

TEST_F(Lopputekstit, ScrollRunsFrom480UpToMinus1679) {
    // Picture rows around the end differ, so one line too far or too short shows.
    kuva_ptr loppu = tekstit_kohdassa(-1679);
    ASSERT_GT(eroja(loppu.get(), tekstit_kohdassa(-1678).get()), 0);
    ASSERT_GT(eroja(loppu.get(), tekstit_kohdassa(-1680).get()), 0);

    EXPECT_EQ(rullaa(), KAIKKI);
    EXPECT_EQ(eroja_naytolla(loppu.get()), 0);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->w, 640);
    EXPECT_EQ(buffer->h, 640);
}

TEST_F(Lopputekstit, SpaceEnterAndEscEachEndItAfterTheFrameShown) {
    struct rivi {
        const char *nimi;
        int nappi, painetaan;
    };
    const rivi rivit[] = {
        {"Space", KEY_SPACE, 700},
        {"Enter", KEY_ENTER, 1},
        {"Esc", KEY_ESC, 1500},
    };
    for (const rivi &r : rivit) {
        SCOPED_TRACE(r.nimi);
        EXPECT_EQ(rullaa(r.nappi, r.painetaan), r.painetaan);
        kuva_ptr nyt = tekstit_kohdassa(480 - (r.painetaan - 1));
        EXPECT_EQ(eroja_naytolla(nyt.get()), 0);
    }
    // Other keys do not end it.
    for (int nappi : {KEY_Q, KEY_UP, KEY_ENTER_PAD}) {
        SCOPED_TRACE(nappi);
        EXPECT_EQ(rullaa(nappi, 300), KAIKKI);
    }
}

}  // namespace
}  // namespace kaarto::testi
