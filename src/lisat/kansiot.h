// Where the game's files are. Started in a folder that holds sk.dat (as from
// the build's run folder) everything is in that folder, as it always was.
// Installed, the binary finds sk.dat, l.pcx and patches.dat in its data folder
// (share/kaarto beside its bin folder) and keeps vuoka.rsc, kaarto.cfg and
// snapshot.pcx in a folder of the user's own: $XDG_DATA_HOME/kaarto, else
// ~/.local/share/kaarto, made on the first start.
#pragma once

#include <string>

namespace kaarto::lisat {

struct kansiot {
    std::string data;  // the folder of sk.dat, l.pcx, patches.dat; empty: the current folder
    std::string oma;   // the user's folder to make and move into; empty: stay where we are
};

// The choice, from the binary's own path (empty when unknown), whether
// --kansio moved us already (then the current folder is the one to play in),
// and $XDG_DATA_HOME and $HOME (null when unset). Looks for sk.dat in the
// current folder and in the installed data folder.
kansiot valitse_kansiot(const std::string &ohjelma, bool kansio_annettu, const char *xdg_data_home,
                        const char *home);

// The user's folder from $XDG_DATA_HOME (used only when absolute) or $HOME;
// empty when neither can be used.
std::string oma_kansio(const char *xdg_data_home, const char *home);

// The installed data folder of a binary at `ohjelma`, when it holds sk.dat;
// else empty.
std::string asennettu_datakansio(const std::string &ohjelma);

// mkdir -p. Returns an empty string, or why the folder cannot be made.
std::string tee_kansio(const std::string &polku);

// At start-up, after --kansio: chooses the folders, makes the user's folder
// and moves into it. Returns an empty string, or the message to stop with.
std::string ota_kansiot_kayttoon(bool kansio_annettu);

// The path to open a data file by: the name alone when the data is in the
// current folder.
std::string datatiedosto(const char *nimi);

// Tells the library's MIDI synth where patches.dat is when it is not beside
// the binary (after allegro_init, before install_sound).
void kerro_soittimet();

// Tests: sets the folders in use as ota_kansiot_kayttoon would.
void aseta_kansiot(const kansiot &k);

}  // namespace kaarto::lisat
