#pragma once
// The roster: up to ten players in playing order, the current player and the signed-in user's slot.
// Players are only ever appended; the whole roster is emptied at once.

#include "model/hrac.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <optional>
#include <string>

class jHraci {
public:
    // Capacity of every roster; not part of an instance and not saved.
    static constexpr std::int32_t maxPocHracov = 10;
    using Sloty = std::array<std::optional<Hrac>, maxPocHracov>;

    // Members in declaration order, which is also their order in the save file.
    std::int32_t pocHracov = 0;
    std::int32_t aktualHrac = 0;
    Sloty hraci{};              // slots 0 to pocHracov - 1 are filled, the rest empty
    std::int32_t mojIndex = -1; // slot of the signed-in user, -1 when none

    // Appends a new player; a full roster stays as it is.
    void pridajHraca(std::string meno, std::int32_t typ) {
        if (pocHracov < maxPocHracov) {
            hraci[static_cast<std::size_t>(pocHracov)].emplace(std::move(meno), typ);
            ++pocHracov;
        }
    }

    void setMojIndex(std::int32_t cislo) { mojIndex = cislo; }
    std::int32_t getMojIndex() const { return mojIndex; }

    // The per-slot accessors require a filled slot: 0 <= index < pocHracov.
    Hrac& getHrac(std::int32_t poradie) { return slot(poradie); }
    const Hrac& getHrac(std::int32_t poradie) const { return const_cast<jHraci*>(this)->slot(poradie); }
    const std::string& getMeno(std::int32_t poradie) const { return getHrac(poradie).meno; }
    const std::string& getMeno() const { return getMeno(aktualHrac); }
    std::int32_t getBody() const { return getHrac(aktualHrac).body; }
    void setBody(std::int32_t body) { slot(aktualHrac).body = body; }
    void setBody(std::int32_t body, std::int32_t indexHraca) { slot(indexHraca).body = body; }
    void addBody(std::int32_t body) { slot(aktualHrac).addBody(body); }

    void setAktualnehoHraca(std::int32_t index) { aktualHrac = index; }
    // The turn passes on only here; wrapping to 0 is where the table counts a new round.
    void nextHrac() {
        ++aktualHrac;
        if (aktualHrac >= pocHracov) {
            aktualHrac = 0;
        }
    }
    void previousHrac() {
        --aktualHrac;
        if (aktualHrac < 0) {
            aktualHrac = pocHracov > 0 ? pocHracov - 1 : 0;
        }
    }
    std::int32_t getPocetHracov() const { return pocHracov; }
    static std::int32_t getMaxPocetHracov() { return maxPocHracov; }
    std::int32_t getAktualHrac() const { return aktualHrac; }

    // Drops every player: ten new empty slots, no current player, no signed-in user.
    void zrusAllHracov() {
        hraci = Sloty{};
        pocHracov = 0;
        aktualHrac = 0;
        mojIndex = -1;
    }
    // Zeroes every player's points and statistics; names, types, turn and mojIndex stay.
    void vynulujAllHracov() {
        for (std::int32_t i = 0; i < pocHracov; ++i) {
            slot(i).vynulujHraca();
        }
    }

    bool operator==(const jHraci&) const = default;

private:
    Hrac& slot(std::int32_t i) {
        assert(i >= 0 && i < maxPocHracov && hraci[static_cast<std::size_t>(i)].has_value());
        return *hraci[static_cast<std::size_t>(i)];
    }
};
