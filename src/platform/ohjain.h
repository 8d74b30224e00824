// Gamepads, through Allegro's joystick drivers or, in tests, a headless twin
// whose pads the tests set. Only this seam calls Allegro's joystick routines.
#pragma once

#include <allegro.h>

namespace kaarto::platform {

// The most pads and the most sticks and buttons per pad that are looked at.
constexpr int OHJAIMIA_MAX = MAX_JOYSTICKS;
constexpr int TIKKUJA_MAX = MAX_JOYSTICK_STICKS;
constexpr int NAPPEJA_MAX = MAX_JOYSTICK_BUTTONS;

// One pad as last polled. A stick is a pair of axes (a d-pad is one too);
// positions run from -128 (left, up) to 128 (right, down).
struct peliohjain {
    bool kytketty = false;  // attached and still there
    int tikkuja = 0;
    int x[TIKKUJA_MAX] = {};
    int y[TIKKUJA_MAX] = {};
    int nappeja = 0;
    bool nappi[NAPPEJA_MAX] = {};
};

// Starts the joystick driver; call after the keyboard. No pad is fine.
void asenna_ohjaimet();
// Reads every pad's state anew (once per frame).
void kysele_ohjaimet();
// Pads found at start-up.
int ohjaimia();
// Pad n (0-based) as last polled; a detached pad for any n without one.
const peliohjain &ohjain(int n);

// ---- the headless twin

// Puts pad n in the given state (n < OHJAIMIA_MAX); pads up to n count as found.
void paaton_aseta_ohjain(int n, const peliohjain &tila);
// No pads at all, and the poll count back to 0.
void paaton_ei_ohjaimia();
// Polls since the last paaton_ei_ohjaimia().
int paaton_kyselyja();

}  // namespace kaarto::platform
