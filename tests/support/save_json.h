#pragma once
// A saved game written for an end-to-end test: the game state as `tambrel-tool save show` prints it, built
// from players, then written as the save file through `tambrel-tool save write`. A test builds with
// TAMBREL_TOOL defined and links nlohmann_json.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tambrel_test {

// A player with no statistics yet; typ 0 a person, 1 the computer.
inline nlohmann::json hracJson(const std::string& meno, int typ, int body = 0) {
    return {{"meno", meno},  {"body", body},          {"maxPlatnyHod", 0}, {"maxNeplatnyHod", 0},
            {"pocHodov", 0}, {"pocNulovychHodov", 0}, {"pocBankrotov", 0}, {"typHraca", typ}};
}

// A game at its first round with `hraci` in seat order and the settings' defaults; the first player is on.
inline nlohmann::json stavJson(const std::vector<nlohmann::json>& hraci) {
    nlohmann::json sloty = nlohmann::json::array();
    for (std::size_t i = 0; i < 10; ++i) {
        sloty.push_back(i < hraci.size() ? hraci[i] : nullptr);
    }
    return {{"povolenyBankrot", true},
            {"bodovaHranica", 10000},
            {"prehravatZvuky", true},
            {"rychlostAutomatuSec", 3.0},
            {"hraci", {{"pocHracov", hraci.size()}, {"aktualHrac", 0}, {"hraci", sloty}, {"mojIndex", -1}}},
            {"cisloKola", 1},
            {"koniecHry", false},
            {"indexJazyka", 1},
            {"logAutomatu", ""},
            {"pomTexty", true},
            {"Grafika", 1.0},
            {"nalogovany", false}};
}

// Writes `stav` as dir/stavhry18.dat; whether the tool took it.
inline bool zapisStav(const std::filesystem::path& dir, const nlohmann::json& stav) {
    const std::filesystem::path json = dir / "stav.json";
    std::ofstream(json) << stav.dump();
    const std::string prikaz = "'" + std::string(TAMBREL_TOOL) + "' save write '" +
                               (dir / "stavhry18.dat").string() + "' < '" + json.string() + "'";
    return std::system(prikaz.c_str()) == 0;
}

} // namespace tambrel_test
