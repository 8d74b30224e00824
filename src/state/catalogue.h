// The objects of sk.dat by index. The game reaches every picture, sound and
// the tune through these indices only; the datafile must hold them in this order.
#pragma once

#include <allegro.h>

namespace kaarto {

enum objekti : int {
    LAUKAUS1 = 0,                 // SAMPLE
    LAUKAUS2 = 1,                 // SAMPLE
    LAUKAUS3 = 2,                 // SAMPLE
    LAUKAUS4 = 3,                 // SAMPLE
    ASETUSTAUSTA = 4,             // RLE_SPRITE
    PELIASETUSTAUSTA = 5,         // RLE_SPRITE
    PAMPULA = 6,                  // BITMAP
    VARJO1 = 7,                   // BITMAP
    VARJO2 = 8,                   // BITMAP
    VARJO_AUKI = 9,               // BITMAP
    TILA1024 = 10,                // RLE_SPRITE
    VARJO_RIKKI = 11,             // BITMAP
    VOITTOAANI1 = 12,             // SAMPLE
    VOITTOAANI2 = 13,             // SAMPLE
    NUMERO_8 = 14,                // BITMAP
    NUMERO_18 = 15,               // BITMAP
    NUMERO_2 = 16,                // BITMAP
    NUMERO_12 = 17,               // BITMAP
    KONE4B = 18,                  // BITMAP
    KONE4B_HYLKY = 19,            // BITMAP
    KONE4B_VASEN = 20,            // BITMAP
    KONE4A_HYLKY = 21,            // BITMAP
    KONE4A = 22,                  // BITMAP
    TYHJA_23 = 23,                // unused slot, a placeholder keeps later indices
    KONE4A_VASEN = 24,            // BITMAP
    KONE4A_HYLKY_LENTAJA = 25,    // BITMAP
    NUMERO_3 = 26,                // BITMAP
    NUMERO_13 = 27,               // BITMAP
    VOITTAJA1 = 28,               // RLE_SPRITE
    VOITTAJA2 = 29,               // RLE_SPRITE
    VOITTAJA3 = 30,               // RLE_SPRITE
    VOITTAJA4 = 31,               // RLE_SPRITE
    HUUTO1 = 32,                  // SAMPLE
    HUUTO2 = 33,                  // SAMPLE
    HUUTO3 = 34,                  // SAMPLE
    NUMERO_6 = 35,                // BITMAP
    PUU1 = 36,                    // RLE_SPRITE
    NUMERO_16 = 37,               // BITMAP
    NUMERO_10 = 38,               // BITMAP
    MUOTO2 = 39,                  // BITMAP
    BONUSAANI2 = 40,              // SAMPLE
    MUOTO2_TYHJA = 41,            // BITMAP
    MUOTO2_VASEN = 42,            // BITMAP
    TYHJA_43 = 43,                // unused slot, a placeholder keeps later indices
    LOPPUTEKSTIT = 44,            // RLE_SPRITE
    TILA640 = 45,                 // RLE_SPRITE
    BONUSAANI3 = 46,              // SAMPLE
    MUOTO3 = 47,                  // BITMAP
    MUOTO3_VASEN = 48,            // BITMAP
    TILA800 = 49,                 // RLE_SPRITE
    TAUSTAAANI1 = 50,             // SAMPLE
    TAUSTAAANI2 = 51,             // SAMPLE
    MUSIIKKI = 52,                // MIDI
    NUMERO_4 = 53,                // BITMAP
    NUMERO_14 = 54,               // BITMAP
    NUMERO_0 = 55,                // BITMAP
    POIS = 56,                    // RLE_SPRITE
    PAALLA = 57,                  // RLE_SPRITE
    PISTE_0 = 58,                 // RLE_SPRITE
    PISTE_1 = 59,                 // RLE_SPRITE
    PISTE_2 = 60,                 // RLE_SPRITE
    PISTE_3 = 61,                 // RLE_SPRITE
    PISTE_4 = 62,                 // RLE_SPRITE
    PISTE_5 = 63,                 // RLE_SPRITE
    PISTE_6 = 64,                 // RLE_SPRITE
    PISTE_7 = 65,                 // RLE_SPRITE
    PISTE_8 = 66,                 // RLE_SPRITE
    PISTE_9 = 67,                 // RLE_SPRITE
    PALETTI = 68,                 // PALETTE
    KONE1B = 69,                  // BITMAP
    KONE1B_HYLKY = 70,            // BITMAP
    KONE1B_VASEN = 71,            // BITMAP
    NIMI1 = 72,                   // RLE_SPRITE
    NIMI2 = 73,                   // RLE_SPRITE
    NIMI3 = 74,                   // RLE_SPRITE
    NIMI4 = 75,                   // RLE_SPRITE
    RAJAHDYS = 76,                // BITMAP
    KONE1A = 77,                  // BITMAP
    TYHJA_78 = 78,                // unused slot, a placeholder keeps later indices
    KONE1A_VASEN = 79,            // BITMAP
    KONE1A_HYLKY = 80,            // BITMAP
    KONE1A_HYLKY_LENTAJA = 81,    // BITMAP
    PUU2 = 82,                    // RLE_SPRITE
    RAJAHDYSAANI1 = 83,           // SAMPLE
    RAJAHDYSAANI2 = 84,           // SAMPLE
    RAJAHDYSAANI3 = 85,           // SAMPLE
    SAVU1 = 86,                   // BITMAP
    SAVU2 = 87,                   // BITMAP
    SAVU3 = 88,                   // BITMAP
    SAVU4 = 89,                   // BITMAP
    KONE3B = 90,                  // BITMAP
    KONE3B_HYLKY = 91,            // BITMAP
    KONE3B_VASEN = 92,            // BITMAP
    NUMERO_7 = 93,                // BITMAP
    NUMERO_17 = 94,               // BITMAP
    KONE3A = 95,                  // BITMAP
    TYHJA_96 = 96,                // unused slot, a placeholder keeps later indices
    KONE3A_VASEN = 97,            // BITMAP
    KONE3A_HYLKY = 98,            // BITMAP
    KONE3A_HYLKY_LENTAJA = 99,    // BITMAP
    MAA640 = 100,                 // RLE_SPRITE
    MAA800 = 101,                 // RLE_SPRITE
    TAUSTA1024 = 102,             // RLE_SPRITE
    ERIKOIS1 = 103,               // BITMAP
    ERIKOIS2 = 104,               // BITMAP
    ERIKOIS3 = 105,               // BITMAP
    ERIKOIS4 = 106,               // BITMAP
    LENTAJA = 107,                // BITMAP
    LENTAJA_KUOLLUT = 108,        // BITMAP
    ALKUVALIKKO = 109,            // RLE_SPRITE
    OSOITIN_OIKEA = 110,          // BITMAP
    OSOITIN_VASEN = 111,          // BITMAP
    KONE2B = 112,                 // BITMAP
    KONE2B_HYLKY = 113,           // BITMAP
    KONE2B_VASEN = 114,           // BITMAP
    KONE2A = 115,                 // BITMAP
    TYHJA_116 = 116,              // unused slot, a placeholder keeps later indices
    KONE2A_VASEN = 117,           // BITMAP
    KONE2A_HYLKY = 118,           // BITMAP
    KONE2A_HYLKY_LENTAJA = 119,   // BITMAP
    NUMERO_5 = 120,               // BITMAP
    NUMERO_15 = 121,              // BITMAP
    VOITTO = 122,                 // RLE_SPRITE
    NUMERO_9 = 123,               // BITMAP
    NUMERO_19 = 124,              // BITMAP
    NUMERO_1 = 125,               // BITMAP
    NUMERO_11 = 126,              // BITMAP
    OBJEKTEJA = 127
};

// Allegro type of each object; the unused slots hold a small binary placeholder.
inline const int objektityyppi[OBJEKTEJA] = {
    DAT_SAMPLE, DAT_SAMPLE, DAT_SAMPLE, DAT_SAMPLE, DAT_RLE_SPRITE, DAT_RLE_SPRITE,
    DAT_BITMAP, DAT_BITMAP, DAT_BITMAP, DAT_BITMAP, DAT_RLE_SPRITE, DAT_BITMAP,
    DAT_SAMPLE, DAT_SAMPLE, DAT_BITMAP, DAT_BITMAP, DAT_BITMAP, DAT_BITMAP,
    DAT_BITMAP, DAT_BITMAP, DAT_BITMAP, DAT_BITMAP, DAT_BITMAP, DAT_DATA,
    DAT_BITMAP, DAT_BITMAP, DAT_BITMAP, DAT_BITMAP, DAT_RLE_SPRITE, DAT_RLE_SPRITE,
    DAT_RLE_SPRITE, DAT_RLE_SPRITE, DAT_SAMPLE, DAT_SAMPLE, DAT_SAMPLE, DAT_BITMAP,
    DAT_RLE_SPRITE, DAT_BITMAP, DAT_BITMAP, DAT_BITMAP, DAT_SAMPLE, DAT_BITMAP,
    DAT_BITMAP, DAT_DATA, DAT_RLE_SPRITE, DAT_RLE_SPRITE, DAT_SAMPLE, DAT_BITMAP,
    DAT_BITMAP, DAT_RLE_SPRITE, DAT_SAMPLE, DAT_SAMPLE, DAT_MIDI, DAT_BITMAP,
    DAT_BITMAP, DAT_BITMAP, DAT_RLE_SPRITE, DAT_RLE_SPRITE, DAT_RLE_SPRITE, DAT_RLE_SPRITE,
    DAT_RLE_SPRITE, DAT_RLE_SPRITE, DAT_RLE_SPRITE, DAT_RLE_SPRITE, DAT_RLE_SPRITE, DAT_RLE_SPRITE,
    DAT_RLE_SPRITE, DAT_RLE_SPRITE, DAT_PALETTE, DAT_BITMAP, DAT_BITMAP, DAT_BITMAP,
    DAT_RLE_SPRITE, DAT_RLE_SPRITE, DAT_RLE_SPRITE, DAT_RLE_SPRITE, DAT_BITMAP, DAT_BITMAP,
    DAT_DATA, DAT_BITMAP, DAT_BITMAP, DAT_BITMAP, DAT_RLE_SPRITE, DAT_SAMPLE,
    DAT_SAMPLE, DAT_SAMPLE, DAT_BITMAP, DAT_BITMAP, DAT_BITMAP, DAT_BITMAP,
    DAT_BITMAP, DAT_BITMAP, DAT_BITMAP, DAT_BITMAP, DAT_BITMAP, DAT_BITMAP,
    DAT_DATA, DAT_BITMAP, DAT_BITMAP, DAT_BITMAP, DAT_RLE_SPRITE, DAT_RLE_SPRITE,
    DAT_RLE_SPRITE, DAT_BITMAP, DAT_BITMAP, DAT_BITMAP, DAT_BITMAP, DAT_BITMAP,
    DAT_BITMAP, DAT_RLE_SPRITE, DAT_BITMAP, DAT_BITMAP, DAT_BITMAP, DAT_BITMAP,
    DAT_BITMAP, DAT_BITMAP, DAT_DATA, DAT_BITMAP, DAT_BITMAP, DAT_BITMAP,
    DAT_BITMAP, DAT_BITMAP, DAT_RLE_SPRITE, DAT_BITMAP, DAT_BITMAP, DAT_BITMAP,
    DAT_BITMAP,
};

// Menu number pictures for the numbers 0..19.
inline const int numerokuva[20] = {
    NUMERO_0,  NUMERO_1,  NUMERO_2,  NUMERO_3,  NUMERO_4,  NUMERO_5,  NUMERO_6,
    NUMERO_7,  NUMERO_8,  NUMERO_9,  NUMERO_10, NUMERO_11, NUMERO_12, NUMERO_13,
    NUMERO_14, NUMERO_15, NUMERO_16, NUMERO_17, NUMERO_18, NUMERO_19};

}  // namespace kaarto
