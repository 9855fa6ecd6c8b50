// The player's language and the translation of the program's texts through gettext.
#include "platform/Translate.h"

#include <libintl.h>
#include <locale.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

namespace morcel {

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The language part of an entry: "fr" for "fr_CA.UTF-8@euro".
std::string LanguagePart(const std::string& entry) {
    return entry.substr(0, entry.find_first_of("_.@"));
}

bool IsPlainLocale(const std::string& entry) {
    const std::string language = LanguagePart(entry);
    return language == "C" || language == "POSIX";
}

bool IsFrench(const std::string& entry) {
    return LanguagePart(entry) == "fr";
}

bool IsFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string JoinFolder(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// The translation state: the catalogue's language, "" while the texts are French.
std::string& ActiveLanguage() {
    static std::string language;
    return language;
}

}  // namespace

LocaleVariables CurrentLocaleVariables() {
    return {Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")};
}

std::vector<std::string> RequestedLanguages(const LocaleVariables& variables) {
    std::vector<std::string> entries;
    if (!variables.language.empty()) {
        std::size_t from = 0;
        while (from <= variables.language.size()) {
            std::size_t to = variables.language.find(':', from);
            if (to == std::string::npos) to = variables.language.size();
            if (to > from) entries.push_back(variables.language.substr(from, to - from));
            from = to + 1;
        }
    } else {
        for (const std::string* v : {&variables.lcAll, &variables.lcMessages, &variables.lang}) {
            if (!v->empty()) {
                entries.push_back(*v);
                break;
            }
        }
    }
    std::vector<std::string> languages;
    for (const std::string& entry : entries) {
        if (IsFrench(entry)) break;
        // A name that could leave the catalogue folder is no language.
        if (IsPlainLocale(entry) || LanguagePart(entry).empty() ||
            entry.find('/') != std::string::npos)
            continue;
        languages.push_back(entry);
    }
    return languages;
}

std::vector<std::string> LanguageForms(const std::string& entry) {
    // language[_territory][.codeset][@modifier]
    const std::size_t at = entry.find('@');
    const std::string modifier = at == std::string::npos ? "" : entry.substr(at);
    const std::string base = entry.substr(0, at);
    const std::string withoutCodeset = base.substr(0, base.find('.'));
    const std::string language = LanguagePart(entry);
    std::vector<std::string> forms;
    for (const std::string& form :
         {entry, withoutCodeset + modifier, withoutCodeset, language + modifier, language}) {
        bool seen = form.empty();
        for (const std::string& f : forms) seen = seen || f == form;
        if (!seen) forms.push_back(form);
    }
    return forms;
}

const std::vector<std::string>& PlayerLanguages() {
    static const std::vector<std::string> languages = RequestedLanguages(CurrentLocaleVariables());
    return languages;
}

void SetUpTranslation(const std::string& catalogueFolder,
                      const std::vector<std::string>& languages) {
    std::string found;
    for (const std::string& language : languages) {
        if (IsFrench(language)) break;
        for (const std::string& form : LanguageForms(language)) {
            const std::string catalogue =
                JoinFolder(catalogueFolder, form + "/LC_MESSAGES/" + kTextDomain + ".mo");
            if (IsFile(catalogue)) {
                found = form;
                break;
            }
        }
        if (!found.empty()) break;
    }
    ActiveLanguage() = found;
    if (found.empty()) return;

    // gettext reads LANGUAGE only outside the C locale; C.UTF-8 has the same messages.
    PlayerLanguages();  // read before LANGUAGE changes
    const char* messages = ::setlocale(LC_MESSAGES, nullptr);
    if (messages == nullptr || std::strcmp(messages, "C") == 0 ||
        std::strcmp(messages, "POSIX") == 0) {
        ::setlocale(LC_MESSAGES, "C.UTF-8");
    }
    // The one language found, so that gettext takes the catalogue chosen here and no other.
    ::setenv("LANGUAGE", found.c_str(), 1);
    ::bindtextdomain(kTextDomain, catalogueFolder.c_str());
    // The texts are shown as UTF-8 whatever the locale's own character set.
    ::bind_textdomain_codeset(kTextDomain, "UTF-8");
    // gettext keeps what it looked up until the locale changes: setting it again makes it forget
    // the texts of another language set up before.
    const std::string current = ::setlocale(LC_MESSAGES, nullptr);
    ::setlocale(LC_MESSAGES, current.c_str());
}

void SetUpTranslation(const std::string& catalogueFolder) {
    SetUpTranslation(catalogueFolder, PlayerLanguages());
}

const std::string& TranslationLanguage() {
    return ActiveLanguage();
}

const char* Tr(const char* french) {
    // gettext("") would give the catalogue's header.
    if (ActiveLanguage().empty() || french == nullptr || *french == '\0') return french;
    return ::dgettext(kTextDomain, french);
}

const char* TrN(const char* singular, const char* plural, unsigned long n) {
    if (ActiveLanguage().empty()) return n == 1 ? singular : plural;
    return ::dngettext(kTextDomain, singular, plural, n);
}

std::string Fill(std::string_view text, std::initializer_list<std::string_view> values) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const std::size_t index = std::size_t(text[i + 1] - '1');
            if (index < values.size()) {
                out += values.begin()[index];
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string HelpFileName(const std::string& folder, const std::vector<std::string>& languages) {
    for (const std::string& language : languages) {
        if (IsFrench(language)) break;
        for (const std::string& form : LanguageForms(language)) {
            const std::string name = "Morcel." + form + ".rtf";
            if (IsFile(JoinFolder(folder, name))) return name;
        }
    }
    return "Morcel.rtf";
}

}  // namespace morcel
