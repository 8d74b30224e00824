// Where the game's files are. Started in a folder that holds sk.dat (as from
// the build's run folder) everything is in that folder, as it always was.
// Else the data (sk.dat, l.pcx, patches.dat) is looked for beside the binary
// (the build's run folder, started from elsewhere: it plays there as if
// started in it), then in the installed data folder (share/kaarto beside the
// bin folder), which keeps vuoka.rsc, kaarto.cfg and snapshot.pcx in a folder
// of the user's own: $XDG_DATA_HOME/kaarto, else ~/.local/share/kaarto, made
// on the first start. --kansio always plays in the folder it names.
#pragma once

#include <string>
#include <vector>

namespace kaarto::lisat {

struct kansiot {
    std::string data;  // the folder of sk.dat, l.pcx, patches.dat; empty: the current folder
    std::string oma;   // the user's folder to make and move into; empty: stay where we are
    std::vector<std::string> etsitty;  // the folders looked in for sk.dat, in order, up to the one used
};

// The choice, from the binary's own path (empty when unknown), whether
// --kansio moved us already (then the current folder is the one to play in),
// and $XDG_DATA_HOME and $HOME (null when unset). Looks for sk.dat in the
// current folder, beside the binary and in the installed data folder.
kansiot valitse_kansiot(const std::string &ohjelma, bool kansio_annettu, const char *xdg_data_home,
                        const char *home);

// The user's folder from $XDG_DATA_HOME (used only when absolute) or $HOME;
// empty when neither can be used.
std::string oma_kansio(const char *xdg_data_home, const char *home);

// The installed data folder of a binary at `ohjelma` (its real path when it
// exists); empty when the binary's place is unknown.
std::string asennettu_datakansio(const std::string &ohjelma);

// mkdir -p. Returns an empty string, or why the folder cannot be made.
std::string tee_kansio(const std::string &polku);

// At start-up, after --kansio: chooses the folders, makes the user's folder
// and moves into it. Returns an empty string, or the message to stop with.
std::string ota_kansiot_kayttoon(bool kansio_annettu);

// The path to open a data file by: the name alone when the data is in the
// current folder.
std::string datatiedosto(const char *nimi);

// The folders looked in for the data at start-up, quoted and in order, for
// the message of a missing data file.
std::string etsityt_kansiot();

// Tells the library's MIDI synth where patches.dat is when it is not beside
// the binary (after allegro_init, before install_sound).
void kerro_soittimet();

// Tests: sets the folders in use as ota_kansiot_kayttoon would.
void aseta_kansiot(const kansiot &k);

}  // namespace kaarto::lisat
