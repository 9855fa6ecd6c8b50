// The program's texts in the player's language: GNU gettext catalogues over French source texts.
//
// Every text the player sees is written in French in the sources and passed through Tr (or TrN
// for a text with a count); the catalogue of the player's language, po/<language>.po compiled
// to <folder>/<language>/LC_MESSAGES/morcel.mo, gives its translation. French is the default
// and the fallback: with no language asked for, the C or POSIX locale, or a language without a
// catalogue, every text comes back exactly as the source has it.
//
// The language follows the variables gettext reads, in its order: LANGUAGE (a list, most wanted
// first), else LC_ALL, else LC_MESSAGES, else LANG. One difference, on purpose: gettext ignores
// LANGUAGE when the locale is C (a desktop whose locale is not set up, or LANG=C); here LANGUAGE
// is honoured whatever the locale, since a player who names a language wants it.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace morcel {

// The catalogues' name: morcel.mo.
inline constexpr const char* kTextDomain = "morcel";

// The locale variables, as read from the environment; empty when unset.
struct LocaleVariables {
    std::string language;    // LANGUAGE
    std::string lcAll;       // LC_ALL
    std::string lcMessages;  // LC_MESSAGES
    std::string lang;        // LANG
};

// The process's locale variables now.
LocaleVariables CurrentLocaleVariables();

// The languages the variables ask for, most wanted first, as gettext would try them: LANGUAGE's
// entries when it is set, else the first of LC_ALL, LC_MESSAGES, LANG that is set. C, POSIX and
// their variants (C.UTF-8) ask for none; the list ends before its first French entry ("fr",
// "fr_CA.UTF-8"), since French is the source and always at hand. Empty: French.
std::vector<std::string> RequestedLanguages(const LocaleVariables& variables);

// The forms gettext looks for, most particular first: "en_GB.UTF-8@x" gives "en_GB.UTF-8@x",
// "en_GB@x", "en_GB", "en"; an entry without a territory or codeset gives itself alone.
std::vector<std::string> LanguageForms(const std::string& entry);

// The player's languages: RequestedLanguages of the environment as it was at the first call.
const std::vector<std::string>& PlayerLanguages();

// Sets up translation for `languages` with the catalogues of `catalogueFolder` (the folder that
// holds <language>/LC_MESSAGES/morcel.mo). Empty `languages`: French, gettext is not asked.
// Call it after the locale is set up (the Qt application does it), before any text is shown;
// calling it again switches the language. It sets LANGUAGE for gettext and, in the C locale,
// takes C.UTF-8 for messages so that gettext reads it.
void SetUpTranslation(const std::string& catalogueFolder,
                      const std::vector<std::string>& languages);
// The same for the player's languages.
void SetUpTranslation(const std::string& catalogueFolder);

// The language of the catalogue in use, the first of the languages set up whose catalogue is in
// the folder ("en"; the form found, so "en_GB" when that catalogue exists); "" for French.
const std::string& TranslationLanguage();

// The text in the player's language: its translation, or the French text itself. The result
// lives as long as the program (it points into the catalogue or is `french`).
const char* Tr(const char* french);
// The text for a count of n by the language's plural rules: "%1 piece" or "%1 pieces" in
// English. In French (no catalogue) gettext's own rule applies: `singular` for n == 1, `plural`
// for every other n, 0 included.
const char* TrN(const char* singular, const char* plural, unsigned long n);
// Marks a text for translation where it is defined (a table, a constant) without translating
// it; Tr translates it where it is shown.
constexpr const char* TrNoop(const char* french) {
    return french;
}

// The text with %1 .. %9 replaced by values[0] .. values[8], in one pass: a value is never
// searched for markers. A marker without a value, and any other '%', stays as it is.
std::string Fill(std::string_view text, std::initializer_list<std::string_view> values);

// The help file to show from `folder`: "Morcel.<form>.rtf" for the first language (in the
// order of LanguageForms) whose file is in the folder, else "Morcel.rtf". A French entry ends
// the search, as in RequestedLanguages.
std::string HelpFileName(const std::string& folder, const std::vector<std::string>& languages);

}  // namespace morcel
