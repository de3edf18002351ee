/*
 * Picks the language of the program's texts from the locale variables and switches to it.
 * UseLanguage walks the list from RequestedLanguages in order: an entry either means the built-in
 * Japanese texts or is looked up as a catalogue under the folder, from the fullest form of its
 * name down to the bare language. The first hit goes to ShowTextsFrom, where a null catalogue
 * stands for the built-in texts. With no hit, English is tried and then Japanese is used.
 */
#include "platform/Language.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/MessageCatalogue.h"

namespace dorimo {
namespace {

constexpr std::string_view kJapanese = "ja";
constexpr std::string_view kEnglish = "en";

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The program's own texts: Japanese, and the untranslated C locale.
bool UsesSourceTexts(std::string_view language) {
    // The part before the first separator decides: "ja_JP.UTF-8" gives "ja" and "C.UTF-8" gives
    // "C".
    const std::string_view base = language.substr(0, language.find_first_of("_.@"));
    return base == kJapanese || base == "C" || base == "POSIX";
}

// The catalogue names to try for a locale name, as gettext tries them: "de_AT.UTF-8@euro"
// gives de_AT@euro, de_AT, de@euro, de. A name with a slash names no language (it would lead out
// of the translations folder).
std::vector<std::string> CatalogueNames(std::string_view locale) {
    if (locale.find('/') != std::string_view::npos) return {};
    std::string_view modifier;
    // The modifier comes off before the codeset, because it stands after the dot and the next cut
    // would drop it.
    if (const std::size_t at = locale.find('@'); at != std::string_view::npos) {
        modifier = locale.substr(at);
        locale = locale.substr(0, at);
    }
    locale = locale.substr(0, locale.find('.'));
    const std::string_view base = locale.substr(0, locale.find('_'));
    std::vector<std::string> names;
    for (std::string_view name : {locale, base}) {
        for (std::string candidate :
             {std::string(name) + std::string(modifier), std::string(name)}) {
            // Without a modifier both candidates are equal, and without a country both names are,
            // so plain "de" would otherwise be listed four times.
            if (name.empty() || std::find(names.begin(), names.end(), candidate) != names.end()) {
                continue;
            }
            names.push_back(std::move(candidate));
        }
    }
    return names;
}

struct FoundCatalogue {
    std::string language;
    std::unique_ptr<const MessageCatalogue> catalogue;
};

std::optional<FoundCatalogue> FindCatalogue(const std::filesystem::path& folder,
                                            std::string_view locale) {
    for (const std::string& name : CatalogueNames(locale)) {
        if (auto catalogue = MessageCatalogue::Read(CatalogueFile(folder, name))) {
            return FoundCatalogue{name, std::make_unique<MessageCatalogue>(std::move(*catalogue))};
        }
    }
    return std::nullopt;
}

std::string Use(FoundCatalogue found) {
    ShowTextsFrom(std::move(found.catalogue));
    return found.language;
}

std::string UseSourceTexts() {
    UseJapanese();
    return std::string(kJapanese);
}

}  // namespace

LocaleVariables ReadLocaleVariables() {
    return {Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")};
}

std::vector<std::string> RequestedLanguages(const LocaleVariables& variables) {
    std::string locale;
    for (const std::string* name : {&variables.lcAll, &variables.lcMessages, &variables.lang}) {
        if (!name->empty()) {
            locale = *name;
            break;
        }
    }
    if (locale == "C" || locale == "POSIX") return {locale};
    // Filled in only after the test above, so that LANGUAGE still counts when no locale is set.
    if (locale.empty()) locale = "C";
    std::vector<std::string> languages;
    std::string_view list = variables.language;
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        const std::string_view one = list.substr(0, colon);
        // "de::en" gives de and en; a list of colons alone gives nothing, and the locale is used
        // instead.
        if (!one.empty()) languages.emplace_back(one);
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    if (languages.empty()) languages.push_back(locale);
    return languages;
}

std::filesystem::path TranslationsFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    // The first step up drops the program's name, the second its folder: /usr/bin/program gives
    // /usr/share/locale.
    return program.parent_path().parent_path() / "share" / "locale";
}

std::filesystem::path CatalogueFile(const std::filesystem::path& folder,
                                    const std::string& language) {
    return folder / language / "LC_MESSAGES" / "dorimo.mo";
}

std::string UseLanguage(const LocaleVariables& variables, const std::filesystem::path& folder) {
    for (const std::string& language : RequestedLanguages(variables)) {
        // Tested for each entry in turn, so "fr:ja" without a French catalogue ends in Japanese
        // and never reaches the English fallback below.
        if (UsesSourceTexts(language)) return UseSourceTexts();
        if (auto found = FindCatalogue(folder, language)) return Use(std::move(*found));
    }
    // No language asked for has a catalogue of its own: English, where it is installed.
    if (auto english = FindCatalogue(folder, kEnglish)) return Use(std::move(*english));
    return UseSourceTexts();
}

void UseLanguageOfEnvironment() {
    UseLanguage(ReadLocaleVariables(), TranslationsFolder());
}

void UseJapanese() {
    ShowTextsFrom(nullptr);
}

}  // namespace dorimo
