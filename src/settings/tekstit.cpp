// The menus' rippling copy of the help line: whatever is drawn in colour 255
// in the top eleven rows of buffer is copied near the bottom in colour 215,
// each column shifted along a drifting sine wave.
#include <cmath>

#include "settings/settings.h"
#include "state/state.h"

namespace kaarto {

int x = 0;      // destination column of the next step
int e = 0;      // source column; always equal to x
int ss = 0;     // row of the column copy
int p = 0;      // pixel last read
double f = 0.0;   // phase of the next step
double fa = 0.0;  // phase at which the current sweep started
double y = 0.0;   // sine of the current phase

void tekstit_alusta() {
    x = e = ss = p = 0;
    f = fa = y = 0.0;
}

static void maaritaxy() {
    f = f + 0.05;
    y = std::sin(f);
}

static void piirrateksti() {
    for (ss = 0; ss <= 10; ss++) {
        p = getpixel(buffer, e, ss);
        if (p == 255) putpixel(buffer, x, static_cast<int>(12.0 * y + 443.0 + ss), 215);
    }
}

static void tarkistareunat() {
    e = e + 1;
    x = x + 1;
    // A sweep covers columns 0..640; a call does 640 steps, so each frame's
    // seam falls one column further left and the wave travels.
    if (x > 640) {
        x = 0;
        e = 0;
        fa = fa + 0.2;
        f = fa;
    }
}

void tekstit() {
    for (int i = 0; i < 640; i++) {
        maaritaxy();
        piirrateksti();
        tarkistareunat();
    }
}

}  // namespace kaarto
