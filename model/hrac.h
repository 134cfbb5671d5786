#pragma once
// One player of a game: name, who plays (person or computer), banked points and statistics.
// Plain data: callers read and write the members directly as well as through the accessors.

#include <cstdint>
#include <limits>
#include <string>

namespace model {
// a + b, held at the ends of the int32 range instead of wrapping: counters that the game keeps adding to
// stop at their largest value.
inline std::int32_t saturatingAdd(std::int32_t a, std::int32_t b) {
    std::int32_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
    }
    return sum;
}
} // namespace model

class Hrac {
public:
    // Members in declaration order, which is also their order in the save file.
    std::string meno;
    std::int32_t body = 0;
    std::int32_t maxPlatnyHod = 0;     // highest turn total banked
    std::int32_t maxNeplatnyHod = 0;   // highest turn total lost to a zero throw or a bankruptcy
    std::int32_t pocHodov = 0;         // throws made
    std::int32_t pocNulovychHodov = 0; // zero throws that were not bankruptcies
    std::int32_t pocBankrotov = 0;
    std::int32_t typHraca = 0; // 0 a person, 1 the computer

    Hrac(std::string meno, std::int32_t typ) : meno(std::move(meno)), typHraca(typ) {}

    // Zeroes the points and the five statistics counters; keeps name and type.
    void vynulujHraca() {
        body = maxPlatnyHod = maxNeplatnyHod = pocHodov = pocNulovychHodov = pocBankrotov = 0;
    }

    std::int32_t getBody() const { return body; }
    void setBody(std::int32_t b) { body = b; }
    void addBody(std::int32_t b) { body = model::saturatingAdd(body, b); }
    const std::string& getMeno() const { return meno; }
    void setMeno(std::string m) { meno = std::move(m); }
    std::int32_t getMaxPlatnyHod() const { return maxPlatnyHod; }
    void setMaxPlatnyHod(std::int32_t b) { maxPlatnyHod = b; }
    std::int32_t getMaxNeplatnyHod() const { return maxNeplatnyHod; }
    void setMaxNeplatnyHod(std::int32_t b) { maxNeplatnyHod = b; }
    std::int32_t getPocHodov() const { return pocHodov; }
    std::int32_t getPocNulovychHodov() const { return pocNulovychHodov; }
    std::int32_t getPocBankrotov() const { return pocBankrotov; }
    void priratajHod() { pocHodov = model::saturatingAdd(pocHodov, 1); }
    void priratajPocetNulovych() { pocNulovychHodov = model::saturatingAdd(pocNulovychHodov, 1); }
    void priratajPocetBankrotov() { pocBankrotov = model::saturatingAdd(pocBankrotov, 1); }
    std::int32_t getTypHraca() const { return typHraca; }
    void setTypHraca(std::int32_t typ) { typHraca = typ; }

    bool operator==(const Hrac&) const = default;
};
