// Asset generator: kaarto_gen <staging folder> <l.pcx path> [icon folder]
// Draws every object of sk.dat into the staging folder with a manifest in index
// order, the loading picture and, given a folder, the desktop icons; the build
// then packs the staging folder with `dat`.
#include <cerrno>
#include <cstdio>

#include "gen.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s <staging folder> <l.pcx> [icon folder]\n", argv[0]);
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "allegro: %s\n", allegro_error);
        return 1;
    }
    set_color_depth(8);
    gen::aloita_staging(argv[1]);
    gen::tee_paletti();
    set_palette_range(gen::paletti, 0, 255, FALSE);
    gen::tallenna_paletti(kaarto::PALETTI);
    gen::tee_koneet();
    gen::tee_pikkukuvat();
    gen::tee_maisemat();
    gen::tee_valikot();
    gen::tee_aanet();
    gen::tee_musiikki();
    gen::tee_lataus(argv[2]);
    if (argc == 4 && !gen::tee_kuvakkeet(argv[3])) return 1;
    return gen::kirjoita_manifesti() ? 0 : 1;
}
