// tambrel-tool save show FILE   prints the state held by a save file as JSON
// tambrel-tool save write FILE  reads such JSON from stdin and writes the file as the game saves it
//
// The JSON has the members of stavHry by name in declaration order; "hraci" is an object with the members
// of jHraci, whose "hraci" is an array of exactly ten entries, each a player object or null. Input is
// validated strictly: any unknown, missing or repeated field, wrong type, number out of range or
// inconsistent roster is one error line and exit status 1, and no file is written.

#include "model/save_file.h"
#include "tools/state_json/state_json.h"
#include "tools/tambrel_tool/command.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

// The file's own namespace: the CI build compiles the tool's commands as one file, and each keeps its
// own helpers.
namespace cmd_save {

namespace {

using Json = nlohmann::ordered_json;

struct Invalid {
    std::string message;
};

// Reads the fields of one JSON object, each exactly once, and refuses any it was not asked for.
class Fields {
public:
    Fields(const Json& j, std::string path) : j_(j), path_(std::move(path)) {
        if (!j.is_object()) {
            throw Invalid{where() + "must be an object"};
        }
    }

    const Json& at(const char* name) {
        seen_.insert(name);
        auto it = j_.find(name);
        if (it == j_.end()) {
            throw Invalid{"missing field \"" + pathOf(name) + "\""};
        }
        return *it;
    }
    bool boolean(const char* name) {
        const Json& v = at(name);
        if (!v.is_boolean()) {
            throw Invalid{"field \"" + pathOf(name) + "\" must be true or false"};
        }
        return v.get<bool>();
    }
    std::int32_t int32(const char* name) {
        const Json& v = at(name);
        bool ok = false;
        if (v.is_number_unsigned()) {
            ok = v.get<std::uint64_t>() <=
                 static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
        } else if (v.is_number_integer()) {
            auto x = v.get<std::int64_t>();
            ok = x >= std::numeric_limits<std::int32_t>::min() &&
                 x <= std::numeric_limits<std::int32_t>::max();
        }
        if (!ok) {
            throw Invalid{"field \"" + pathOf(name) + "\" must be an integer from -2147483648 to 2147483647"};
        }
        return static_cast<std::int32_t>(v.get<std::int64_t>());
    }
    float single(const char* name) {
        const Json& v = at(name);
        if (!v.is_number() || std::fabs(v.get<double>()) > std::numeric_limits<float>::max()) {
            throw Invalid{"field \"" + pathOf(name) + "\" must be a number within the range of a float"};
        }
        return static_cast<float>(v.get<double>());
    }
    std::string text(const char* name) {
        const Json& v = at(name);
        if (!v.is_string()) {
            throw Invalid{"field \"" + pathOf(name) + "\" must be a string"};
        }
        return v.get<std::string>();
    }
    // Call after reading every field.
    void noOthers() const {
        for (const auto& [key, value] : j_.items()) {
            if (seen_.count(key) == 0) {
                throw Invalid{"unknown field \"" + pathOf(key) + "\""};
            }
        }
    }
    std::string pathOf(const std::string& name) const { return path_.empty() ? name : path_ + "." + name; }

private:
    std::string where() const { return path_.empty() ? "the state " : "\"" + path_ + "\" "; }

    const Json& j_;
    std::string path_;
    std::set<std::string> seen_;
};

Hrac playerFrom(const Json& j, const std::string& path) {
    Fields f(j, path);
    Hrac h(f.text("meno"), 0);
    h.body = f.int32("body");
    h.maxPlatnyHod = f.int32("maxPlatnyHod");
    h.maxNeplatnyHod = f.int32("maxNeplatnyHod");
    h.pocHodov = f.int32("pocHodov");
    h.pocNulovychHodov = f.int32("pocNulovychHodov");
    h.pocBankrotov = f.int32("pocBankrotov");
    h.typHraca = f.int32("typHraca");
    f.noOthers();
    return h;
}

stavHry stateFrom(const Json& j) {
    Fields f(j, "");
    stavHry s;
    s.povolenyBankrot = f.boolean("povolenyBankrot");
    s.bodovaHranica = f.int32("bodovaHranica");
    s.prehravatZvuky = f.boolean("prehravatZvuky");
    s.rychlostAutomatuSec = f.single("rychlostAutomatuSec");
    {
        Fields r(f.at("hraci"), "hraci");
        s.hraci.pocHracov = r.int32("pocHracov");
        s.hraci.aktualHrac = r.int32("aktualHrac");
        const Json& slots = r.at("hraci");
        if (!slots.is_array()) {
            throw Invalid{"field \"hraci.hraci\" must be an array of exactly 10 entries (a player or null)"};
        }
        if (slots.size() != static_cast<std::size_t>(jHraci::maxPocHracov)) {
            throw Invalid{"field \"hraci.hraci\" has " + std::to_string(slots.size()) +
                          " entries; it must have exactly 10 (a player or null each)"};
        }
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (!slots[i].is_null()) {
                s.hraci.hraci[i] = playerFrom(slots[i], "hraci.hraci[" + std::to_string(i) + "]");
            }
        }
        s.hraci.mojIndex = r.int32("mojIndex");
        r.noOthers();
    }
    s.cisloKola = f.int32("cisloKola");
    s.koniecHry = f.boolean("koniecHry");
    s.indexJazyka = f.int32("indexJazyka");
    s.logAutomatu = f.text("logAutomatu");
    s.pomTexty = f.boolean("pomTexty");
    s.Grafika = f.single("Grafika");
    s.nalogovany = f.boolean("nalogovany");
    f.noOthers();
    if (auto problem = model::checkState(s)) {
        throw Invalid{"inconsistent state: " + *problem};
    }
    return s;
}

// Parses JSON and refuses a key repeated within one object, which the parser would silently collapse.
Json parseStrict(const std::string& text) {
    std::vector<std::set<std::string>> keys;
    std::string repeated;
    auto callback = [&](int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
        case Json::parse_event_t::object_start:
            keys.emplace_back();
            break;
        case Json::parse_event_t::object_end:
            keys.pop_back();
            break;
        case Json::parse_event_t::key:
            if (!keys.back().insert(parsed.get<std::string>()).second && repeated.empty()) {
                repeated = parsed.get<std::string>();
            }
            break;
        default:
            break;
        }
        return true;
    };
    Json j;
    try {
        j = Json::parse(text, callback);
    } catch (const Json::exception& e) {
        throw Invalid{std::string("malformed JSON: ") + e.what()};
    }
    if (!repeated.empty()) {
        throw Invalid{"field \"" + repeated + "\" is given more than once"};
    }
    return j;
}

int show(const std::string& file) {
    auto read = model::readStateFile(file);
    if (!read.state) {
        return tool::fail(read.error);
    }
    std::cout << tool::stateToJson(*read.state) << '\n';
    return 0;
}

int write(const std::string& file) {
    std::string input(std::istreambuf_iterator<char>(std::cin), {});
    stavHry state;
    try {
        state = stateFrom(parseStrict(input));
    } catch (const Invalid& e) {
        return tool::fail(e.message);
    }
    if (auto problem = model::writeStateFile(file, state)) {
        return tool::fail(*problem);
    }
    return 0;
}

int run(const tool::Args& args) {
    if (args.size() == 2 && args[0] == "show") {
        return show(args[1]);
    }
    if (args.size() == 2 && args[0] == "write") {
        return write(args[1]);
    }
    return tool::fail("usage: tambrel-tool save show FILE | tambrel-tool save write FILE < JSON");
}

const tool::CommandRegistrar registrar({"save", "save show FILE | save write FILE < JSON", run});

} // namespace

} // namespace cmd_save
