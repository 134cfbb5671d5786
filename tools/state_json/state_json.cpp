#include "tools/state_json/state_json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace tool {

namespace {

using Json = nlohmann::ordered_json;

// The shortest decimal that reads back as the same float, so that 0.75f shows as 0.75 and not 0.75000...
Json floatJson(float f) {
    if (!std::isfinite(f)) {
        return nullptr;
    }
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
}

Json playerJson(const Hrac& h) {
    Json j;
    j["meno"] = h.meno;
    j["body"] = h.body;
    j["maxPlatnyHod"] = h.maxPlatnyHod;
    j["maxNeplatnyHod"] = h.maxNeplatnyHod;
    j["pocHodov"] = h.pocHodov;
    j["pocNulovychHodov"] = h.pocNulovychHodov;
    j["pocBankrotov"] = h.pocBankrotov;
    j["typHraca"] = h.typHraca;
    return j;
}

Json stateJson(const stavHry& s) {
    Json roster;
    roster["pocHracov"] = s.hraci.pocHracov;
    roster["aktualHrac"] = s.hraci.aktualHrac;
    Json slots = Json::array();
    for (const auto& slot : s.hraci.hraci) {
        slots.push_back(slot ? playerJson(*slot) : Json(nullptr));
    }
    roster["hraci"] = std::move(slots);
    roster["mojIndex"] = s.hraci.mojIndex;

    Json j;
    j["povolenyBankrot"] = s.povolenyBankrot;
    j["bodovaHranica"] = s.bodovaHranica;
    j["prehravatZvuky"] = s.prehravatZvuky;
    j["rychlostAutomatuSec"] = floatJson(s.rychlostAutomatuSec);
    j["hraci"] = std::move(roster);
    j["cisloKola"] = s.cisloKola;
    j["koniecHry"] = s.koniecHry;
    j["indexJazyka"] = s.indexJazyka;
    j["logAutomatu"] = s.logAutomatu;
    j["pomTexty"] = s.pomTexty;
    j["Grafika"] = floatJson(s.Grafika);
    j["nalogovany"] = s.nalogovany;
    return j;
}

} // namespace

// Names and the log are valid UTF-8 wherever they came from (typed text is cleaned where it enters, a save
// file's strings where they are read); should a broken byte slip through all the same, it shows as U+FFFD
// instead of ending the run with an exception.
std::string stateToJson(const stavHry& state) {
    return stateJson(state).dump(2, ' ', false, Json::error_handler_t::replace);
}

} // namespace tool
