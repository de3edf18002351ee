#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace dorimo {

// The environment variables that name the language, as gettext reads them. Each starts empty
// (unset), so that a designated initializer may name only those that are set.
struct LocaleVariables {
    std::string language{};    // LANGUAGE: a list "de:en" of languages to try in order
    std::string lcAll{};       // LC_ALL
    std::string lcMessages{};  // LC_MESSAGES
    std::string lang{};        // LANG
};
LocaleVariables ReadLocaleVariables();

// The languages asked for, best first, in gettext's order: the message locale is the first of
// LC_ALL, LC_MESSAGES and LANG that is set; while it is C or POSIX only that counts, otherwise
// LANGUAGE's list, when set, comes in its place. Unlike gettext, LANGUAGE alone (no locale set at
// all) counts too. The variables are read as they are: whether the locale is generated on the
// machine does not matter.
std::vector<std::string> RequestedLanguages(const LocaleVariables& variables);

// Where the catalogues are: share/locale beside the program's bin/ folder, each language's as
// LANGUAGE/LC_MESSAGES/dorimo.mo, the Linux convention. A catalogue put there is found at the
// next start.
std::filesystem::path TranslationsFolder();
std::filesystem::path CatalogueFile(const std::filesystem::path& folder,
                                    const std::string& language);

// Chooses the language and shows every ScreenText in it from now on: Japanese, the program's
// own texts, for ja…, C and POSIX; otherwise the first language asked for that has a catalogue
// in `folder`; English for every other language. Returns the language chosen ("ja", "en",
// or the name of the catalogue's folder).
std::string UseLanguage(const LocaleVariables& variables, const std::filesystem::path& folder);
// Each program at start, before its first text: the environment's language.
void UseLanguageOfEnvironment();
// Back to the program's own Japanese texts.
void UseJapanese();

// Whether the texts shown are the Japanese source texts (pictures drawn in two languages
// are chosen by this).
bool ShowsJapanese();

}  // namespace dorimo
