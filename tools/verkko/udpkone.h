// One machine of a headless network match over the real transport, as the
// tools run it: the lobby, then the real match in real time at 60 frames a
// second with the computer pilots in this machine's seats. kaarto_verkkoajo
// --udp (every machine a process on 127.0.0.1) and kaarto_ydinkone (one in
// each network namespace) both play it, so their figures come from one loop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "verkko/aula.h"
#include "verkko/istunto.h"
#include "verkko/kuljetus.h"

namespace kaarto::verkko::udp {

// The monotonic clock, and sleeping on it.
std::int64_t nyt_us();
void nuku_us(std::int64_t us);

struct aulan_ehdot {
    std::string versio;  // said in the hello: every machine of a run says the same
    int koneita = 2;     // the host starts once this many machines fill the seats
    int viive = 2;       // the least input delay
    int aulan_s = 20;    // the lobby gives up after this long
};

// This machine's lobby: the host seats its own person in seat 0 and the
// joining machines in the others, and starts once they are full; a joining
// machine waits for the start. False with the reason when the lobby ends
// or has not started in time.
bool aula(kuljetus &k, bool isanta, const aulan_ehdot &e, ottelun_sopimus &sopimus, std::string &syy);

// The match, until it ends (the host ends it once frame `ruutuja` is played)
// or `ruutuja` + 20 s of ticks have gone. Each tick this machine's own seats'
// switches, as the pilots read its match, go to the session; between its
// frames the host hears the others every 2 ms and passes their switches on.
// tikin_jalkeen, when given, after each tick.
void pelaa(istunto &s, bool isanta, const ottelun_sopimus &sopimus, int ruutuja,
           const std::function<void()> &tikin_jalkeen = nullptr);

}  // namespace kaarto::verkko::udp
