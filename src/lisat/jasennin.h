// The extras file's own format, read and written by the same rules so that
// whatever the bytes, a read never hangs or loses a line and a value written
// always reads back:
// - lines end at "\n"; a "\r" just before it (or at the end of the file)
//   belongs to the line end; any other byte, NUL or a lone CR too, is text;
// - spaces and tabs around a line, a name and a value do not count;
// - a line that is blank or starts with '#' is a comment;
// - "[osio]" opens a section; a '#' comment may follow the ']'. A line that
//   starts with '[' but is not that (no ']', other text after it, an empty
//   name) is damaged and the section it would open is none: its rows are not
//   read;
// - "nimi = arvo" (the first '=' splits; a '#' after it is part of the value);
//   any other line is damaged;
// - sections and names are compared without regard to ASCII case, and a
//   section may come back later in the file: the first row of a name counts.
// Unknown and damaged lines are kept as they are when the file is written.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kaarto::lisat {

struct tiedostorivi {
    enum laji_t { KOMMENTTI, OSIO, ARVO, RIKKI } laji = KOMMENTTI;
    std::string teksti;  // the line without its end
    std::string loppu;   // "\n", "\r\n", "\r" or "" at the end of the file
    // The section the line is in (for OSIO the one it opens), lower case;
    // empty before the first section line.
    std::string osio;
    bool otsikko = false;     // starts with '[': a section line, good or damaged
    bool osio_rikki = false;  // in the "section" of a damaged section line
    std::string nimi;         // ARVO: lower case
    std::string arvo;         // ARVO: as written, without the spaces around it
    const char *vika = "";    // RIKKI: what is wrong, for the message
};

std::vector<tiedostorivi> jasenna(const std::string &sisalto);
std::string kokoa(const std::vector<tiedostorivi> &rivit);

// The row that counts for [osio] nimi (lower case), or -1.
long voimassa(const std::vector<tiedostorivi> &rivit, const std::string &osio, const std::string &nimi);

// Sets [osio] nimi = arvo: the row that counts is replaced; else a row is
// added after the last row of the first such section, or a new section at the
// end. osio and nimi are lower case; the value must be fit to write
// (arvo_kirjoitettavissa).
void muuta(std::vector<tiedostorivi> &rivit, const std::string &osio, const std::string &nimi, const std::string &arvo);

// True when the value reads back as itself: no control byte, no space or
// tab at either end.
bool arvo_kirjoitettavissa(const std::string &arvo);

std::string pienella(std::string s);

}  // namespace kaarto::lisat
