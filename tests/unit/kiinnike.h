// Test fixture: the real game started headless in a scratch folder that holds
// links to the built sk.dat and l.pcx, with the screen a memory bitmap.
#pragma once

#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/arpa.h"
#include "platform/platform.h"
#include "state/state.h"

namespace kaarto::testi {

// Creates the scratch folder, links the built files into it, makes it the
// current folder and starts Allegro headless (once per process).
void valmistele();

// Scratch folder the tests run in.
const std::string &tyokansio();

// Starts the game headless as start-up does: defaults, sk.dat, settings file
// (none unless the test wrote one), screen mode of gmoodi. Fails the test on error.
void kaynnista_tyhjana();

// Every key up.
void irrota_napit();

// Writes a settings file into the scratch folder.
void kirjoita_asetukset(const std::string &sisalto);
std::string lue_tiedosto(const std::string &nimi);

// Draws consumed since kylva(arpa, siemen), judged by the next value of
// arvo(arpa): -1 if it is not among the first 200 of the sequence. Consumes
// one draw.
int arvontoja(unsigned siemen);

// Sound events recorded since the last clear, of one kind and one object.
int soittoja(platform::aanitapahtuma::laji laji, const void *mika);

class Peli : public ::testing::Test {
   protected:
    void SetUp() override;
    void TearDown() override;

    // Launch a match as the main menu does and run its set-up, at a screen size.
    void aloita_ottelu(int leveys = 640, int korkeus = 480);
    // Run n match frames; returns true if the match asked to end in the last one.
    bool ruutuja(int n = 1);
    // Ends the match and restores as the main menu does.
    void lopeta_ottelu();

    static void pida(int k) { key[k] = 1; }
    static void irti(int k) { key[k] = 0; }
    static int pikseli(int x, int y) { return getpixel(buffer2, x, y); }
};

}  // namespace kaarto::testi
