#include "platform/ohjain.h"

#include <unistd.h>

#include <cstdio>
#include <initializer_list>
#include <string>

#include "platform/platform.h"

namespace kaarto::platform {

namespace {

peliohjain ohjaimet[OHJAIMIA_MAX];
const peliohjain irti{};  // what a missing pad reads as
int loydetty = 0;
int kyselyt = 0;

// Allegro's Linux driver keeps polling a pad whose device is gone and keeps
// its last state, so a stick held at the moment of unplugging would stay
// held. The device node vanishes on unplugging: watch it. These are the
// places the driver opens (its configuration, then the usual nodes).
std::string laitteet[OHJAIMIA_MAX];

std::string laitepolku(int n) {
    char nimi[32];
    std::snprintf(nimi, sizeof nimi, "joystick_device_%d", n);
    const char *asetettu = get_config_string("joystick", nimi, nullptr);
    if (!asetettu && n == 0) asetettu = get_config_string("joystick", "joystick_device", nullptr);
    if (asetettu && *asetettu) return asetettu;
    for (const char *malli : {"/dev/input/js%d", "/dev/js%d"}) {
        char polku[32];
        std::snprintf(polku, sizeof polku, malli, n);
        if (access(polku, F_OK) == 0) return polku;
    }
    return "";
}

}  // namespace

void asenna_ohjaimet() {
    loydetty = 0;
    if (paaton()) return;
    if (install_joystick(JOY_TYPE_AUTODETECT) != 0) return;
    loydetty = num_joysticks < OHJAIMIA_MAX ? num_joysticks : OHJAIMIA_MAX;
    for (int n = 0; n < loydetty; n++) {
        laitteet[n] = laitepolku(n);
        ohjaimet[n].kytketty = true;
    }
    kysele_ohjaimet();
}

void kysele_ohjaimet() {
    kyselyt++;
    if (paaton() || loydetty == 0) return;
    poll_joystick();
    for (int n = 0; n < loydetty; n++) {
        peliohjain &p = ohjaimet[n];
        if (!p.kytketty) continue;  // once gone, gone for this run
        if (!laitteet[n].empty() && access(laitteet[n].c_str(), F_OK) != 0) {
            p = peliohjain{};
            continue;
        }
        const JOYSTICK_INFO &j = joy[n];
        p.tikkuja = j.num_sticks < TIKKUJA_MAX ? j.num_sticks : TIKKUJA_MAX;
        for (int s = 0; s < p.tikkuja; s++) {
            const JOYSTICK_STICK_INFO &t = j.stick[s];
            p.x[s] = t.num_axis > 0 ? t.axis[0].pos : 0;
            p.y[s] = t.num_axis > 1 ? t.axis[1].pos : 0;
        }
        p.nappeja = j.num_buttons < NAPPEJA_MAX ? j.num_buttons : NAPPEJA_MAX;
        for (int b = 0; b < p.nappeja; b++) p.nappi[b] = j.button[b].b != 0;
    }
}

int ohjaimia() { return loydetty; }

const peliohjain &ohjain(int n) { return n >= 0 && n < loydetty ? ohjaimet[n] : irti; }

void paaton_aseta_ohjain(int n, const peliohjain &tila) {
    if (n < 0 || n >= OHJAIMIA_MAX) return;
    ohjaimet[n] = tila;
    if (loydetty < n + 1) loydetty = n + 1;
}

void paaton_ei_ohjaimia() {
    for (peliohjain &p : ohjaimet) p = peliohjain{};
    loydetty = 0;
    kyselyt = 0;
}

int paaton_kyselyja() { return kyselyt; }

}  // namespace kaarto::platform
