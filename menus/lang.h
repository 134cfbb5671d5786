#pragma once
// The UI texts of one language, read from the language resource "lang".
//
// The resource is an XML document whose document element holds one element per language, named exactly
// as in nastavenia::list ("Slovensky", "English", "Česky", "Deutch"); each child of a language element is
// one string entry, its attribute "name" the key and its inner text the text. A resource that is missing,
// not well-formed, holds a key twice in one language or anything but string entries inside the language
// element is a packaging fault: it leaves the table empty, exactly like a language the resource lacks, so
// a screen never ends up half labelled. The screens then show the English texts compiled into the game
// (the key's own name for a key that has none).
//
// Faults of the resource are reported once a run: the first load checks every language (a key missing in
// one of them is reported even while another is shown) and logs one error line naming the file and what
// is wrong; later loads of the same resource and the lookups on its tables say nothing more.

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Lang {
public:
    // The resource every Lang reads.
    static constexpr std::string_view resourceName = "lang";
    // The keys the screens look up; the resource holds each of them in every language.
    static const std::array<std::string_view, 74>& keys();
    // The keys of the dice check, the hints, what the table explains and announces, the achievements and
    // leaderboards screens, the house ads, the computer players' strength and the review; the resource holds
    // them in every language as well.
    static const std::array<std::string_view, 76>& addedKeys();

    // Key to text of the current language.
    std::unordered_map<std::string, std::string> Strings;

    // An empty table; setLanguage fills it.
    Lang() = default;
    // Loads `language` at once, as setLanguage does.
    explicit Lang(const std::string& language);

    // Reads and parses the resource again and replaces Strings by the texts of `language`. Leaves Strings
    // empty when the language is missing or the resource is unusable; the fault is logged in one error line
    // the first time this run meets it.
    void setLanguage(const std::string& language);
    // The same from a resource text already in hand; logs its fault every time.
    void setLanguageFrom(std::string_view xml, const std::string& language);

    // The text of key `name`. A key the table lacks gives its built-in English text, or the key's name when
    // it has none; that logs an error line only when no fault of the resource has been reported for it.
    std::string getString(const std::string& name) const;

    // The English text compiled into the game for `key`, or nullptr.
    static const std::string* builtinText(std::string_view key);

private:
    enum class Report { EveryTime, OncePerRun, Never };
    void load(std::string_view xml, const std::string& language, Report report);
    // A fault of the resource or of the language was reported: lookups that miss stay quiet.
    bool reported_ = false;
};

// Everything wrong with a language resource, one sentence per fault: not well-formed, a language of
// `languages` missing, anything but string entries in a language element, a key missing or doubled.
// Empty when the resource is sound. Keys outside Lang::keys() and Lang::addedKeys() are not faults; they go
// to `notes`.
std::vector<std::string> checkLangResource(std::string_view xml, const std::vector<std::string>& languages,
                                           std::vector<std::string>* notes = nullptr);
