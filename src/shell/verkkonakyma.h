// The look of the network screens: the main menu's lake with a panel of
// their own over it, a gold heading and lines in the game's font, the help
// line at the top with its wavy copy, centred as the menus are. And the text
// field that asks for an address, a name or a join word.
#pragma once

#include <cstddef>
#include <string>

namespace kaarto {

enum class verkkovari { TEKSTI, KULTA, HUOMIO, HIMMEA };

// The panel's inside, in the 640x480 picture.
constexpr int VERKKO_VASEN = 56, VERKKO_OIKEA = 583, VERKKO_YLA = 88, VERKKO_ALA = 424;

// The backdrop, the panel and the heading, into buffer (the palette set).
void piirra_verkkopohja(const std::string &otsikko);
// Text at (x, y) of the picture with a dark shadow; koko 2 doubles it.
void verkkoteksti(const std::string &t, int x, int y, verkkovari v, int koko = 1);
void verkkoteksti_keskelle(const std::string &t, int y, verkkovari v, int koko = 1);
int verkkotekstin_leveys(const std::string &t, int koko = 1);
// The help line and its wavy copy, then the picture to the screen.
void nayta_verkkoruutu(const char *ohje);

// One key of a text field: merkki is the character typed (Allegro's
// ureadkey), nappi its scancode. Backspace takes the last letter off; any
// other character that is not a control joins the end while the text stays
// within pisin bytes.
void muokkaa(std::string &teksti, int merkki, int nappi, std::size_t pisin);
// What was typed since the last frame, into the field.
void lue_kentta(std::string &teksti, std::size_t pisin);
// Forgets what was typed before the field opened.
void tyhjenna_kirjoitetut();
// The field: its text in a box (stars for a secret), a cursor that blinks by the frame.
void piirra_kentta(const std::string &teksti, int y, bool salainen, int ruutu);

}  // namespace kaarto
