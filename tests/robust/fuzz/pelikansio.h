// The scratch folder of a fuzzer that runs the game headless: the run
// folder's sk.dat and l.pcx (KAARTO_RUN_DIR) linked into a new folder under
// /tmp, which is entered, and Allegro started headless there. At exit the
// folder goes with the files named (the links and what the game writes); one
// that holds more (libFuzzer's job logs) stays for reading.
#pragma once

#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace kaarto::fuzz {

struct pelikansio_t {
    std::string kansio;
    std::vector<std::string> tiedostot;
};

inline pelikansio_t &pelikansio() {
    static pelikansio_t k;
    return k;
}

inline void siivoa_pelikansio() {
    const pelikansio_t &k = pelikansio();
    for (const std::string &n : k.tiedostot) std::remove((k.kansio + "/" + n).c_str());
    rmdir(k.kansio.c_str());
}

// nimi: the folder's name after kaarto-; kirjoitetut: what the game may
// write there; lopeta: the fuzzer's own end with a message.
inline void pelikansioon(const char *nimi, std::initializer_list<const char *> kirjoitetut, void (*lopeta)(const char *)) {
    const char *ajo = std::getenv("KAARTO_RUN_DIR");
    if (!ajo) lopeta("KAARTO_RUN_DIR must name the run folder holding sk.dat and l.pcx");
    std::string malli = std::string("/tmp/kaarto-") + nimi + "-XXXXXX";
    if (!mkdtemp(malli.data())) lopeta("no scratch folder");
    pelikansio_t &k = pelikansio();
    k.kansio = malli;
    k.tiedostot = {"sk.dat", "l.pcx"};
    k.tiedostot.insert(k.tiedostot.end(), kirjoitetut.begin(), kirjoitetut.end());
    for (const char *n : {"sk.dat", "l.pcx"}) {
        std::string kohde = std::string(ajo) + "/" + n;
        if (symlink(kohde.c_str(), (k.kansio + "/" + n).c_str()) != 0) lopeta("cannot link sk.dat or l.pcx");
    }
    if (chdir(k.kansio.c_str()) != 0) lopeta("cannot enter the scratch folder");
    std::atexit(siivoa_pelikansio);
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) lopeta("install_allegro failed");
    platform::kayta_paatonta();
}

}  // namespace kaarto::fuzz
