// The desktop icon: player 1's red monoplane climbing through the sky with
// its shots ahead of it, on a rounded square of the game's own sky and grass,
// in the game's palette. Written as PNG (RGBA, stored deflate blocks: no
// compression library needed) in the sizes the desktop looks for.
#include <allegro.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "gen.h"

namespace gen {
namespace {

uint32_t crc_taulu[256];

void tee_crc_taulu() {
    for (uint32_t n = 0; n < 256; n++) {
        uint32_t c = n;
        for (int k = 0; k < 8; k++) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        crc_taulu[n] = c;
    }
}

uint32_t crc32(const std::vector<uint8_t>& d, size_t alku) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = alku; i < d.size(); i++) c = crc_taulu[(c ^ d[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void iso32(std::vector<uint8_t>& d, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) d.push_back(uint8_t(v >> s));
}

void lohko(std::vector<uint8_t>& png, const char* tyyppi, const std::vector<uint8_t>& sisalto) {
    iso32(png, uint32_t(sisalto.size()));
    size_t alku = png.size();
    png.insert(png.end(), tyyppi, tyyppi + 4);
    png.insert(png.end(), sisalto.begin(), sisalto.end());
    iso32(png, crc32(png, alku));
}

// RGBA rows to a PNG file.
bool kirjoita_png(const std::string& polku, int w, int h, const std::vector<uint8_t>& rgba) {
    tee_crc_taulu();
    std::vector<uint8_t> raaka;  // each row after its filter byte 0
    for (int y = 0; y < h; y++) {
        raaka.push_back(0);
        raaka.insert(raaka.end(), rgba.begin() + size_t(y) * w * 4, rgba.begin() + size_t(y + 1) * w * 4);
    }
    std::vector<uint8_t> z = {0x78, 0x01};  // zlib header, no compression
    for (size_t i = 0; i < raaka.size(); i += 65535) {
        size_t n = std::min<size_t>(65535, raaka.size() - i);
        z.push_back(i + n == raaka.size() ? 1 : 0);
        z.push_back(uint8_t(n));
        z.push_back(uint8_t(n >> 8));
        z.push_back(uint8_t(~n));
        z.push_back(uint8_t(~n >> 8));
        z.insert(z.end(), raaka.begin() + i, raaka.begin() + i + n);
    }
    uint32_t a = 1, b = 0;
    for (uint8_t c : raaka) a = (a + c) % 65521, b = (b + a) % 65521;
    iso32(z, (b << 16) | a);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    iso32(ihdr, uint32_t(w));
    iso32(ihdr, uint32_t(h));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filters, no interlace
    lohko(png, "IHDR", ihdr);
    lohko(png, "IDAT", z);
    lohko(png, "IEND", {});
    std::FILE* f = std::fopen(polku.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    return std::fclose(f) == 0 && ok;
}

// One icon of koko x koko pixels; index 0 is see-through.
BITMAP* piirra_kuvake(int koko) {
    BITMAP* b = uusi(koko, koko);
    const int maa = koko - koko / 6, r = koko / 6;
    for (int y = 0; y < koko; y++)
        for (int x = 0; x < koko; x++) {
            // Rounded corners: outside the quarter circles stays see-through.
            int dx = x < r ? r - x : (x >= koko - r ? x - (koko - 1 - r) : 0);
            int dy = y < r ? r - y : (y >= koko - r ? y - (koko - 1 - r) : 0);
            if (dx * dx + dy * dy > r * r) continue;
            int c = y < maa ? ramppi_dither(vari::taivas, 14, float(y) / maa, x, y)
                            : ramppi_dither(vari::ruoho, 16, 0.7f - 0.5f * float(y - maa) / (koko - maa), x, y);
            putpixel(b, x, y, c);
        }
    // The plane, nearest neighbour, nose up about 20 degrees.
    BITMAP* kone = kone_kuva(0, 0);
    const float skaala = koko / 32.0f, kulma = -20.0f * 3.14159265f / 180.0f;
    const int cx = koko * 8 / 20, cy = koko * 12 / 20;
    pivot_scaled_sprite(b, kone, cx, cy, kone->w / 2, kone->h / 2, ftofix(kulma * 128.0 / 3.14159265),
                        ftofix(skaala));
    // Three shots streaming ahead of the nose.
    for (int i = 0; i < 3; i++) {
        float d = kone->w * skaala * (0.56f + 0.09f * i);
        int x = cx + int(std::cos(kulma) * d), y = cy + int(std::sin(kulma) * d);
        int s = std::max(1, koko / 32);
        rectfill(b, x - s, y - s, x + s, y + s, vari::tuli + 13);
    }
    destroy_bitmap(kone);
    return b;
}

}  // namespace

bool tee_kuvakkeet(const std::string& kansio) {
    for (int koko : {48, 128}) {
        BITMAP* b = piirra_kuvake(koko);
        std::vector<uint8_t> rgba;
        for (int y = 0; y < koko; y++)
            for (int x = 0; x < koko; x++) {
                int c = getpixel(b, x, y);
                // The palette is 6-bit per channel.
                rgba.push_back(uint8_t(paletti[c].r * 255 / 63));
                rgba.push_back(uint8_t(paletti[c].g * 255 / 63));
                rgba.push_back(uint8_t(paletti[c].b * 255 / 63));
                rgba.push_back(c == 0 ? 0 : 255);
            }
        destroy_bitmap(b);
        std::string polku = kansio + "/kaarto-" + std::to_string(koko) + ".png";
        if (!kirjoita_png(polku, koko, koko, rgba)) {
            std::fprintf(stderr, "cannot write %s\n", polku.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace gen
