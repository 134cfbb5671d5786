#include "dice/dieces.h"

#include <algorithm>

#include "dice/die.h"
#include "engine/audio/audio_source.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace {

// Three of a kind per face index; each further die of the face doubles it.
constexpr std::array<int, 6> trojica = {1000, 200, 300, 400, 500, 600};

// Points of n dice (1..6) of face index f outside any combination.
constexpr int bodyZaSkupinu(int f, int n) {
    if (n >= 3) {
        return trojica[f] << (n - 3);
    }
    if (f == 0) {
        return 100 * n;
    }
    if (f == 4) {
        return 50 * n;
    }
    return 0;
}

enum Textura { Volna = 0, Vybrata = 1 };

} // namespace

Dieces::Dieces(engine::AudioSource* zvukSelectu, engine::AudioSource* zvukDeselectu, engine::AudioSource* zvukTaDa,
               ZvukyZapnute prehravatZvuky)
    : startPoloha{{{25.65f, 3.29f, 11.339f},
                   {28.65f, 3.29f, 11.339f},
                   {31.65f, 3.29f, 11.339f},
                   {34.65f, 3.29f, 11.339f},
                   {37.65f, 3.29f, 11.339f},
                   {40.65f, 3.29f, 11.339f}}},
      odkladaciaPoloha{{{32.1f, -1.0f, 7.3f},
                        {34.1f, -1.0f, 7.3f},
                        {36.1f, -1.0f, 7.3f},
                        {38.1f, -1.0f, 7.3f},
                        {40.1f, -1.0f, 7.3f},
                        {42.1f, -1.0f, 7.3f}}},
      zvTaDa(zvukTaDa), zvSelect(zvukSelectu), zvDeselect(zvukDeselectu), prehravatZvuky(std::move(prehravatZvuky)) {}

bool Dieces::vsetkyHodene() const {
    for (const Die* d : k) {
        if (d->ustalenaHodnotaKocky == -1) {
            return false;
        }
    }
    return true;
}

int Dieces::pocDisabled() const {
    int n = 0;
    for (const Die* d : k) {
        n += d->isEnabled ? 0 : 1;
    }
    return n;
}

int Dieces::pocetVybratychKociek() const { return pocSelected + pocDisabled(); }

bool Dieces::jePostupkaCisiel() const {
    std::array<int, 6> pocet{};
    for (const Die* d : k) {
        int h = d->ustalenaHodnotaKocky;
        if (h < 0 || h > 5) {
            return false;
        }
        ++pocet[h];
    }
    for (int p : pocet) {
        if (p != 1) {
            return false;
        }
    }
    return true;
}

bool Dieces::suTriParyFX() const {
    std::array<int, 6> pocet{};
    for (const Die* d : k) {
        int h = d->ustalenaHodnotaKocky;
        if (!d->isEnabled || h < 0 || h > 5) {
            return false;
        }
        ++pocet[h];
    }
    int pary = 0;
    for (int p : pocet) {
        pary += p == 2 ? 1 : 0;
    }
    return pary == 3;
}

int Dieces::pocetN(int N) const {
    int n = 0;
    for (const Die* d : k) {
        n += (d->isEnabled && d->ustalenaHodnotaKocky + 1 == N) ? 1 : 0;
    }
    return n;
}

int Dieces::vypocBody(int hodnota, int pocet) {
    const auto& c = pocVybratychHodnot;
    const int h = hodnota;
    const bool hPlatna = h >= 0 && h <= 5;

    // The parts of each combination: the other faces of the selection contribute what they would alone
    // (single ones and fives, the other triple), and these parts make up the rest of the combination's value.
    auto postupka = [h] { return h == 0 ? 1950 : h == 4 ? 1900 : 1850; };
    auto triPary = [&c, h] {
        if (h == 4) {
            return 1500 - 100 * c[0];
        }
        if (h == 0) {
            return 1500 - 50 * c[4];
        }
        return 1500 - 100 * c[0] - 50 * c[4];
    };
    auto dveTrojice = [&c, h] {
        int r = 2500;
        for (int f = 0; f < 6; ++f) {
            if (f != h && c[f] == 3) {
                r -= trojica[f];
            }
        }
        return r;
    };
    auto pocetTvari = [&c](int n) {
        int t = 0;
        for (int x : c) {
            t += x == n ? 1 : 0;
        }
        return t;
    };

    if (pocet == 0) {
        return 0;
    }
    if (pocSelected == 6) {
        if (pocetTvari(1) == 6) {
            jePostupka = true;
            return postupka();
        }
        if (pocet == 2 && pocetTvari(2) == 3) {
            suTriPary = true;
            return triPary();
        }
        if (pocet == 3 && pocetTvari(3) == 2) {
            suDveTrojice = true;
            if (hPlatna) {
                return dveTrojice();
            }
        }
    }
    // The first evaluation after a complete selection broke up takes back the part it had handed out.
    if (jePostupka) {
        jePostupka = false;
        return postupka();
    }
    if (pocSelected != 6 && suTriPary) {
        suTriPary = false;
        return triPary();
    }
    if (pocSelected != 6 && suDveTrojice) {
        suDveTrojice = false;
        if (hPlatna) {
            return dveTrojice();
        }
    }
    if (pocet == 6) {
        rovnake6 = true;
    } else if (pocet == 5) {
        rovnake5 = true;
    } else if (pocet == 4) {
        rovnake4 = true;
    }
    if (!hPlatna || pocet < 1 || pocet > 6) {
        return 0;
    }
    return bodyZaSkupinu(h, pocet);
}

void Dieces::SpracujSelekt(int poradie) {
    if (poradie < 0 || poradie > 5 || k[poradie] == nullptr) {
        return;
    }
    Die& kocka = *k[poradie];
    const int h = kocka.ustalenaHodnotaKocky;
    if (!vsetkyHodene()) {
        return;
    }
    // A settled face outside 0..5 cannot come from a die; refusing it keeps the counts in bounds.
    if (h < 0 || h > 5) {
        return;
    }
    jePovolenyHod = true;
    if (!jePovolenySelect) {
        kocka.isSelected = false;
        return;
    }
    auto& c = pocVybratychHodnot;
    if (kocka.isSelected) {
        --pocSelected;
        kocka.isSelected = false;
        kocka.nastavTexturu(textura(Volna));
        prehrajZvuk(zvDeselect);
        const int a = bodyAktualHodu;
        const int stary = c[h];
        c[h] = stary - 1;
        const int b = vypocBody(h, stary);
        bodyAktualHodu = a - b;
        bodyAktualHodu = (a - b) + vypocBody(h, c[h]);
    } else {
        ++pocSelected;
        kocka.isSelected = true;
        kocka.nastavTexturu(textura(Vybrata));
        const int a = bodyAktualHodu;
        ++c[h];
        const int d = vypocBody(h, c[h]);
        bodyAktualHodu = a + d;
        bodyAktualHodu = a + d - vypocBody(h, c[h] - 1);
    }
    // Twos, threes, fours and sixes score only from three on, so one or two of them block throwing again.
    for (int f : {1, 2, 3, 5}) {
        if (c[f] == 1 || c[f] == 2) {
            jePovolenyHod = false;
        }
    }
    if (pocSelected == 0) {
        jePovolenyHod = false;
    }
    if (jePostupka || suTriPary || suDveTrojice) {
        jePovolenyHod = true;
    }
    if (pocSelected + pocDisabled() == 6 && jePovolenyHod) {
        prehrajZvuk(zvTaDa);
    } else {
        prehrajZvuk(zvSelect);
    }
}

void Dieces::prehrajZvuk(engine::AudioSource* zvuk) {
    if (zvuk != nullptr && prehravatZvuky && prehravatZvuky()) {
        zvuk->play();
    }
}

engine::Texture Dieces::textura(int ktora) {
    // Loaded on first use and kept, so a tap costs no resource lookup.
    if (!texturyNacitane[ktora]) {
        textury[ktora] = engine::Resources::texture(ktora == Volna ? Die::texturaVolna : Die::texturaVybrata);
        texturyNacitane[ktora] = true;
    }
    return textury[ktora];
}
