// One network match through the real transport: every machine a process of
// its own with its own ENet host on 127.0.0.1, the joining machines reaching
// the host through kaarto_rele (seeded delay, jitter and loss), each setting
// up through the lobby and playing the real match in real time at 60 frames a
// second with a computer pilot in its seat. What each machine saw comes back
// in files of the run's own folder; the relay counts what crossed each link.
#pragma once

#include <cstdint>
#include <string>

namespace kaarto::verkko::udp {

struct ajon_ehdot {
    int koneita = 2;
    int kierto_ms = 100;   // round trip of each link to the host
    int heilunta_ms = 10;  // each way
    double katoaa = 0;     // each way
    int ruutuja = 3600;
    int viive = 2;         // the least input delay
    unsigned siemen = 1;   // the match's and the relay's
    int vikakone = -1, vikaruutu = -1;
};

// What one machine saw, as it writes it for the run.
struct koneen_tulos {
    int kone = -1;
    int viive = 0;                       // the delay agreed in the lobby
    std::uint64_t ruutuja = 0, odotuksia = 0, tahdistuksia = 0, kelauksia = 0, korjauksia = 0;
    std::uint64_t kelauspituus[33] = {};
    int vahvistettu = 0, loppuruutu = -1;
    int kiertoaika_ms = 0;
    int epatahti = -1, epatahti_nyt = -1;  // the first difference's frame, and this machine's frame then
    int korjaus = -1;                      // the last repair taken
    bool loppui = false;
};

// Plays the match; the machines' files land in `kansio` (kone-K.tulos,
// kone-K.ktl its recording, kone-K.tiivisteet every confirmed frame's hash,
// and for a difference its report). The relay's counters: the bytes of the
// busiest link to the host (ylos) and from it (alas), UDP payload and
// headers, lobby and all, over `sekunteja` from the relay's start until
// every machine was done. False when a process could not be started or a
// machine did not finish.
// aloita sets the match up as every machine of the run sets it up.
bool aja(const ajon_ehdot &e, void (*aloita)(int koneita, unsigned siemen), const std::string &kansio,
         const std::string &rele, double &ylos, double &alas, double &sekunteja, std::string &virhe);

}  // namespace kaarto::verkko::udp
