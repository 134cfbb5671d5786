#include "menus/lang.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/xml.h"
#include "menus/nastavenia.h"

#include <algorithm>
#include <optional>
#include <set>

namespace lang_detail {
// The English element of the shipped resource, generated at build time.
extern const std::string_view builtinEnglishXml;
} // namespace lang_detail

namespace {

using engine::xml::Node;
using engine::xml::NodeKind;

// Comments and processing instructions are kept so that a language element holding one can be refused
// instead of silently read past.
constexpr engine::xml::Keep parseOptions = engine::xml::Keep::CommentsAndInstructions;

std::string lineOf(std::string_view xml, std::ptrdiff_t offset) {
    if (offset < 0) {
        return "";
    }
    auto end = xml.begin() + std::min<std::ptrdiff_t>(offset, static_cast<std::ptrdiff_t>(xml.size()));
    return " (line " + std::to_string(1 + std::count(xml.begin(), end, '\n')) + ")";
}

std::string inQuotes(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// All text inside an entry, nested elements included, joined in document order.
void appendInnerText(Node node, std::string& out) {
    for (Node child : node.children()) {
        if (child.kind() == NodeKind::Text || child.kind() == NodeKind::CData) {
            out += child.value();
        } else if (child.kind() == NodeKind::Element) {
            appendInnerText(child, out);
        }
    }
}

// Why a child of a language element is not a string entry, or nothing when it is one.
std::optional<std::string> notAnEntry(Node child) {
    switch (child.kind()) {
    case NodeKind::Element:
        if (!child.attribute("name")) {
            return "an element <" + std::string(child.name()) + "> without a \"name\" attribute";
        }
        return std::nullopt;
    case NodeKind::Comment:
        return std::string("a comment");
    case NodeKind::Instruction:
        return std::string("a processing instruction");
    case NodeKind::Text:
    case NodeKind::CData:
        return std::string("loose text");
    default:
        return std::string("an unexpected node");
    }
}

struct Parsed {
    engine::xml::Document doc;
    std::string error; // empty when the document is well-formed
};

void parse(std::string_view xml, Parsed& out) {
    out.doc = engine::xml::Document::parse(xml, parseOptions);
    if (!out.doc.error().empty()) {
        out.error = "is not well-formed: " + out.doc.error() + lineOf(xml, out.doc.errorOffset());
    } else if (!out.doc.root()) {
        out.error = "has no document element";
    }
}

Node findLanguage(const engine::xml::Document& doc, std::string_view language) {
    for (Node child : doc.root().children()) {
        if (child.kind() == NodeKind::Element && child.name() == language) {
            return child;
        }
    }
    return {};
}

// Each fault line once a run: every scene start loads the resource again, and a broken one would otherwise
// repeat its line at every screen.
bool firstTime(const std::string& line) {
    static std::set<std::string> reported;
    return reported.insert(line).second;
}

void logError(const std::string& line, bool oncePerRun) {
    if (!oncePerRun || firstTime(line)) {
        engine::logError(line);
    }
}

// Where the resource was found, for the error line; its name when it was not found.
std::string fileOfResource() {
    auto path = engine::Resources::resolve(Lang::resourceName, engine::ResourceKind::Text);
    return path ? *path : inQuotes(Lang::resourceName);
}

// The English entries compiled into the game (see lang_english.cpp.in).
const std::unordered_map<std::string, std::string>& builtinEnglish() {
    static const std::unordered_map<std::string, std::string> table = [] {
        std::unordered_map<std::string, std::string> t;
        const engine::xml::Document doc =
            engine::xml::Document::parse(lang_detail::builtinEnglishXml, parseOptions);
        if (doc.error().empty()) {
            for (Node entry : doc.root().firstChild().children()) {
                if (entry.kind() == NodeKind::Element && entry.attribute("name")) {
                    std::string text;
                    appendInnerText(entry, text);
                    t.emplace(*entry.attribute("name"), std::move(text));
                }
            }
        }
        return t;
    }();
    return table;
}

// The whole resource checked once for each text of it that a run reads: one line with every fault.
// Returns whether it has any.
bool reportFaultsOnce(std::string_view xml) {
    static std::set<std::size_t> checked;
    const std::size_t id = std::hash<std::string_view>{}(xml);
    static std::set<std::size_t> faulty;
    if (!checked.insert(id).second) {
        return faulty.count(id) != 0;
    }
    const std::vector<std::string> faults = checkLangResource(
        xml, std::vector<std::string>(std::begin(nastavenia::list), std::end(nastavenia::list)));
    if (faults.empty()) {
        return false;
    }
    faulty.insert(id);
    constexpr std::size_t shown = 5;
    std::string line = "The language resource " + fileOfResource() + ": ";
    for (std::size_t i = 0; i < faults.size() && i < shown; ++i) {
        line += (i ? "; " : "") + faults[i];
    }
    if (faults.size() > shown) {
        line += "; and " + std::to_string(faults.size() - shown) + " more faults";
    }
    logError(line + "; the built-in English texts stand in for what is missing", true);
    return true;
}

} // namespace

const std::array<std::string_view, 74>& Lang::keys() {
    static const std::array<std::string_view, 74> all = {
        // Main menu
        "newGame", "settings", "quit", "continue", "About", "Pravidla", "vyslTabula", "Uspechy", "Politika",
        "Bublina",
        // Player set-up
        "placeHrac", "tlPridaj", "tlVymaz", "tlHraj", "txtNapoveda", "txtUpozornenie",
        // Settings
        "setLista", "setJazyk", "setBody", "setZvuky", "setRychlost", "setBankrot", "PomTxt", "setGrafika",
        // Game table
        "txtHlMeno", "txtHlBody", "txtPopisPoctu", "txtPopisHranice", "txtPopisHod", "tlStatistika", "Lista",
        "Info", "tlZavri", "ListaStat", "txtHlHody", "txtHlNulove", "txtHlBankroty", "txtHlMaxPlatny",
        "txtHlMaxNeplatny", "tlHod", "tlDalsi", "Pauza", "bezReklamy", "GameTime",
        // Values on the settings screen
        "speedFast", "speedNormal", "speedSlow", "txtGrafikaNizka", "txtGrafikaStredna", "txtGrafikaVysoka",
        "bezObmedzenia",
        // Player list
        "clovek", "ja", "addMe",
        // Main menu messages and links
        "Restart", "noConnection", "urlPravidla", "urlPolitikaFree",
        // Table messages
        "Bankrot", "Nic", "Oznacte", "Staci", "Malo", "Hadzem", "Koncim", "Ukoncenie", "Prerusenie", "Ano",
        "Nie",
        // Game log
        "LogHodene", "LogZvolene", "LogNic", "LogBankrot", "LogKoncim"};
    return all;
}

const std::array<std::string_view, 76>& Lang::addedKeys() {
    static const std::array<std::string_view, 76> all = {
        // The dice check, opened from the statistics panel
        "tlKontrola", "KontrolaNadpis", "KontrolaTatoHra", "KontrolaVsetky", "KontrolaSteny",
        "KontrolaNulove", "KontrolaKocky", "KontrolaNamerane", "KontrolaPresne", "KontrolaOK",
        "KontrolaZvlastne", "KontrolaMalo", "KontrolaPHodnota",
        // The hints: their toggle in the settings and the info line at the table
        "setRady", "RadaHadz", "RadaZapis", "RadaDalej", "RadaTeraz",
        // What the table explains on its info lines: hot dice, the last round, a pass that loses the turn's
        // points, and why "Throw" is grey
        "HorucieKocky", "PosledneKolo", "PodLimitom", "Neboduje",
        // The pause curtain's way off the table where the platform has no back key
        "tlOdist",
        // What the table announces over the felt, the notice of an unlocked achievement, and the hints'
        // advice in words
        "OznamNula", "OznamNulaBody", "OznamBankrot", "OznamBankrotBody", "OznamHorucie", "OznamHorucieBody",
        "OznamPostupka", "OznamTriPary", "OznamDveTrojice", "OznamSestRovnakych", "OznamKombinacia",
        "OznamZapis", "OznamZapisSpolu", "OznamPosledneKolo", "OznamEsteHadzu", "OznamVitaz", "OznamVitazi",
        "OznamVitazBody", "UspechOdomknuty", "RadaHadzVeta", "RadaZapisVeta", "RadaZapisLen",
        // The computer toggle of the set-up
        "txtAutomat",
        // The desktop's achievements and leaderboards screens
        "gsUspechy", "gsTabulky", "gsOdomknutych", "gsOdomknuty", "gsZamknuty", "gsZavri", "gsBezSkore",
        "gsSkore", "gsVitazstva",
        // The house ads of the table
        "adPonuka", "adZiskaj", "adZavri", "adOkno", "adEdicia", "adPopis", "adKup",
        // The computer players' strength in the settings
        "setSila", "silaSeed", "silaStrong", "silaExpert",
        // The review of a finished game, opened from the results
        "tlPrehlad", "PrehladNadpis", "PrehladDal", "PrehladNajlepsie", "PrehladNajdrahsie", "PrehladTah",
        "PrehladHodil", "PrehladZapisal", "PrehladStastie", "PrehladZavri"};
    return all;
}

Lang::Lang(const std::string& language) {
    setLanguage(language);
}

void Lang::setLanguage(const std::string& language) {
    engine::Result<std::string> text = engine::Resources::readText(resourceName);
    if (!text) {
        Strings = {};
        reported_ = true;
        std::string where;
        for (const std::string& root : engine::Resources::roots()) {
            where += (where.empty() ? "" : ", ") + root;
        }
        logError("The UI texts cannot be loaded: " + text.error() + " (looked in " + where +
                     "); the built-in English texts are shown",
                 true);
        return;
    }
    // A fault the check reported needs no second line from the load.
    load(*text, language, reportFaultsOnce(*text) ? Report::Never : Report::OncePerRun);
}

void Lang::setLanguageFrom(std::string_view xml, const std::string& language) {
    load(xml, language, Report::EveryTime);
}

void Lang::load(std::string_view xml, const std::string& language, Report report) {
    reported_ = report == Report::Never;
    auto fault = [&](const std::string& line) {
        reported_ = true;
        if (report != Report::Never) {
            logError(line, report == Report::OncePerRun);
        }
    };
    Parsed parsed;
    parse(xml, parsed);
    Strings = {};
    if (!parsed.error.empty()) {
        fault("The language resource " + inQuotes(Lang::resourceName) + " " + parsed.error);
        return;
    }
    Node element = findLanguage(parsed.doc, language);
    if (!element) {
        fault("The specified language does not exist: " + language);
        return;
    }
    // Build the table aside and take it only when the whole language element is sound.
    std::unordered_map<std::string, std::string> table;
    table.reserve(keys().size());
    for (Node child : element.children()) {
        if (auto why = notAnEntry(child)) {
            fault("The language resource " + inQuotes(Lang::resourceName) + " holds " + *why + " inside " +
                  inQuotes(language) + ", where only string entries belong" + lineOf(xml, child.offset()));
            return;
        }
        std::string text;
        appendInnerText(child, text);
        if (!table.emplace(*child.attribute("name"), std::move(text)).second) {
            fault("The language resource " + inQuotes(Lang::resourceName) + " holds the key " +
                  inQuotes(*child.attribute("name")) + " twice in " + inQuotes(language) +
                  lineOf(xml, child.offset()));
            return;
        }
    }
    Strings = std::move(table);
}

const std::string* Lang::builtinText(std::string_view key) {
    const auto& table = builtinEnglish();
    auto it = table.find(std::string(key));
    return it == table.end() ? nullptr : &it->second;
}

std::string Lang::getString(const std::string& name) const {
    auto it = Strings.find(name);
    if (it != Strings.end()) {
        return it->second;
    }
    if (!reported_) {
        engine::logError("The specified string does not exist: " + name);
    }
    const std::string* english = builtinText(name);
    return english ? *english : name;
}

std::vector<std::string> checkLangResource(std::string_view xml, const std::vector<std::string>& languages,
                                           std::vector<std::string>* notes) {
    std::vector<std::string> faults;
    Parsed parsed;
    parse(xml, parsed);
    if (!parsed.error.empty()) {
        faults.push_back("the resource " + parsed.error);
        return faults;
    }
    std::set<std::string_view> known(Lang::keys().begin(), Lang::keys().end());
    known.insert(Lang::addedKeys().begin(), Lang::addedKeys().end());
    std::vector<std::string_view> required(Lang::keys().begin(), Lang::keys().end());
    required.insert(required.end(), Lang::addedKeys().begin(), Lang::addedKeys().end());
    for (const std::string& language : languages) {
        Node element = findLanguage(parsed.doc, language);
        if (!element) {
            faults.push_back("the language " + inQuotes(language) + " is missing");
            continue;
        }
        std::set<std::string> seen;
        for (Node child : element.children()) {
            if (auto why = notAnEntry(child)) {
                faults.push_back(inQuotes(language) + " holds " + *why + lineOf(xml, child.offset()));
                continue;
            }
            std::string key(*child.attribute("name"));
            if (!seen.insert(key).second) {
                faults.push_back(inQuotes(language) + " holds the key " + inQuotes(key) + " twice" +
                                 lineOf(xml, child.offset()));
            } else if (notes != nullptr && known.count(key) == 0) {
                notes->push_back(inQuotes(language) + " holds the key " + inQuotes(key) +
                                 ", which no screen looks up" + lineOf(xml, child.offset()));
            }
        }
        for (std::string_view key : required) {
            if (seen.count(std::string(key)) == 0) {
                faults.push_back(inQuotes(language) + " lacks the key " + inQuotes(key));
            }
        }
        if (notes != nullptr) {
            for (Node other = element.nextSibling(language); other; other = other.nextSibling(language)) {
                notes->push_back("a second element " + inQuotes(language) + " is ignored" +
                                 lineOf(xml, other.offset()));
            }
        }
    }
    return faults;
}
