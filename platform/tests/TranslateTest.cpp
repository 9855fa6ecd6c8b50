// The player's language from the locale variables, the texts through the English catalogue of
// the build tree, the filling of markers and the choice of the help file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/RichText.h"
#include "platform/Translate.h"
#include "platform/tests/TempFolder.h"

namespace morcel {
namespace {

using Languages = std::vector<std::string>;

// The four strings of a row stand for LANGUAGE, LC_ALL, LC_MESSAGES and LANG in that order. An
// empty string counts as not set, so the search goes on to the next variable. French gives an
// empty list, because the source texts are French and need no catalogue.
TEST(RequestedLanguages, FollowTheVariablesInGettextsOrderWithFrenchAsTheEnd) {
    struct Case {
        LocaleVariables variables;
        Languages expected;
    };
    const Case cases[] = {
        {{}, {}},
        {{"", "", "", "C"}, {}},
        {{"", "", "", "POSIX"}, {}},
        {{"", "", "", "C.UTF-8"}, {}},
        {{"", "", "", "fr_FR.UTF-8"}, {}},
        {{"", "", "", "en_US.UTF-8"}, {"en_US.UTF-8"}},
        {{"", "", "en_GB.UTF-8", "fr_FR.UTF-8"}, {"en_GB.UTF-8"}},
        {{"", "de_DE.UTF-8", "en_GB.UTF-8", "fr_FR.UTF-8"}, {"de_DE.UTF-8"}},
        {{"", "C", "en_GB.UTF-8", "en_US.UTF-8"}, {}},
        // LANGUAGE, once set, wins over the other three, the C locale included.
        {{"en", "", "", "C"}, {"en"}},
        {{"en", "C", "", ""}, {"en"}},
        {{"en_GB:en", "fr_FR.UTF-8", "", ""}, {"en_GB", "en"}},
        {{"de:en::", "", "", ""}, {"de", "en"}},
        // French ends the list: the languages after it are never reached.
        {{"de:fr:en", "", "", ""}, {"de"}},
        {{"fr_CA:en", "", "", "en_US.UTF-8"}, {}},
        {{":", "", "", "en_US.UTF-8"}, {}},
        {{"C:en", "", "", ""}, {"en"}},
        // Names that would lead out of the catalogue folder are dropped.
        {{"../../tmp/x:.hidden:en", "", "", ""}, {"en"}},
    };
    // Two rows are easily broken by a change. In ":" the variable LANGUAGE is set but holds no
    // name, and it still hides LANG, so the list is empty. In "C:en" the C entry is only skipped,
    // where a French entry would have ended the list.
    for (const Case& c : cases) {
        const LocaleVariables& v = c.variables;
        EXPECT_EQ(RequestedLanguages(v), c.expected)
            << "LANGUAGE=" << v.language << " LC_ALL=" << v.lcAll << " LC_MESSAGES=" << v.lcMessages
            << " LANG=" << v.lang;
    }
}

// The order matters to whoever tries the forms in turn, as the first hit wins. The character set
// goes first, then the modifier, then the territory: en_GB.UTF-8@oxford still gives en@oxford
// before the bare en.
TEST(LanguageForms, GoFromTheMostParticularToTheLanguageAlone) {
    struct Case {
        std::string entry;
        Languages expected;
    };
    const Case cases[] = {
        {"en", {"en"}},
        {"en_GB", {"en_GB", "en"}},
        {"en_GB.UTF-8", {"en_GB.UTF-8", "en_GB", "en"}},
        {"en_GB.UTF-8@oxford", {"en_GB.UTF-8@oxford", "en_GB@oxford", "en_GB", "en@oxford", "en"}},
        {"sr@latin", {"sr@latin", "sr"}},
    };
    for (const Case& c : cases) EXPECT_EQ(LanguageForms(c.entry), c.expected) << c.entry;
}

TEST(Fill, ReplacesTheNumberedMarkersInOnePass) {
    struct Case {
        const char* text;
        // The array behind this list lives as long as the table, since the braces of the aggregate
        // extend its life. A Case with a constructor, or one copied out to outlive the table,
        // would hold a dangling list.
        std::initializer_list<std::string_view> values;
        const char* expected;
    };
    const Case cases[] = {
        {"Taille %1 x %2", {"640", "480"}, "Taille 640 x 480"},
        {"%2 before %1", {"a", "b"}, "b before a"},
        {"%1%1", {"x"}, "xx"},
        {"no marker", {"x"}, "no marker"},
        {"%1 and %3", {"a", "b"}, "a and %3"},
        {"100% %", {"x"}, "100% %"},
        {"%", {}, "%"},
        {"ends with %1", {"%2"}, "ends with %2"},
        {"%1", {""}, ""},
    };
    // "%2" given as a value comes out as "%2": inserted text is not scanned again, so a value that
    // holds a marker cannot pull in another value. A marker numbered past the values, like %3 with
    // two of them, stays in the text.
    for (const Case& c : cases) EXPECT_EQ(Fill(c.text, c.values), c.expected) << c.text;
}

// A file is looked for under each form of a language before the next language is tried:
// en_US.UTF-8 reaches Morcel.en.rtf, while de_DE.UTF-8 finds neither a de_DE nor a de file and
// ends at Morcel.rtf.
TEST(HelpFileName, TakesTheFirstLanguageWhoseFileIsThereElseTheFrenchOne) {
    TempFolder folder;
    for (const char* name : {"Morcel.rtf", "Morcel.en.rtf", "Morcel.de_AT.rtf"})
        std::ofstream(folder / name) << "{\\rtf1 }";
    // An entry with the right name that is a folder must be passed over, which the "it" row below
    // checks.
    std::filesystem::create_directory(folder / "Morcel.it.rtf");  // not a file
    struct Case {
        Languages languages;
        const char* expected;
    };
    const Case cases[] = {
        {{}, "Morcel.rtf"},
        {{"en"}, "Morcel.en.rtf"},
        {{"en_US.UTF-8"}, "Morcel.en.rtf"},
        {{"es", "en_GB"}, "Morcel.en.rtf"},
        {{"de_AT.UTF-8"}, "Morcel.de_AT.rtf"},
        {{"de_DE.UTF-8"}, "Morcel.rtf"},
        {{"it"}, "Morcel.rtf"},
        {{"fr", "en"}, "Morcel.rtf"},
        {{"es"}, "Morcel.rtf"},
    };
    // The row {"fr", "en"} expects the French file although the English one is there: French ends
    // the search, as it does in RequestedLanguages.
    for (const Case& c : cases) {
        EXPECT_EQ(HelpFileName(folder.path(), c.languages), c.expected)
            << ::testing::PrintToString(c.languages);
    }
    // The French name is the answer even when the folder itself does not exist, so a caller cannot
    // take the result as proof that the file is there.
    EXPECT_EQ(HelpFileName(folder.path() + "/missing", {"en"}), "Morcel.rtf");
}

// The catalogues of the build tree; every test leaves the texts French.
class TranslationTest : public ::testing::Test {
  protected:
    // Tr and TrN take no catalogue, so the language set up is state shared by the whole process.
    // Without this reset a later test would start in the language of the one before. It runs after
    // a failed ASSERT too.
    void TearDown() override {
        SetUpTranslation(MORCEL_CATALOGUE_DIR, {});
        EXPECT_EQ(TranslationLanguage(), "");
    }
};

TEST_F(TranslationTest, EnglishCatalogueTranslatesAndFrenchIsTheSourceItself) {
    const char* quit = "&Quitter";
    // EXPECT_EQ on two char pointers compares addresses, not characters, so this asks for the
    // argument itself back. The checks with EXPECT_STREQ compare the characters.
    EXPECT_EQ(Tr(quit), quit);  // nothing set up: French, the very same text

    SetUpTranslation(MORCEL_CATALOGUE_DIR, {"en_US.UTF-8"});
    // The language reported is the form whose catalogue was found, "en", not the entry that was
    // asked for.
    EXPECT_EQ(TranslationLanguage(), "en");
    EXPECT_STREQ(Tr(quit), "&Quit");
    EXPECT_STREQ(Tr("Annuler"), "Cancel");
    // A text the catalogue lacks, and the empty text, come back as they are.
    const char* unknown = "Un texte sans traduction";
    EXPECT_EQ(Tr(unknown), unknown);
    // In gettext the empty text is the key of the catalogue's header, so a plain lookup of it
    // would return the header lines instead of an empty string.
    EXPECT_STREQ(Tr(""), "");

    // An empty list has to drop the English catalogue loaded above, not merely leave things as
    // they are.
    SetUpTranslation(MORCEL_CATALOGUE_DIR, {});
    EXPECT_EQ(Tr(quit), quit);
    // Switching again finds the catalogue again.
    SetUpTranslation(MORCEL_CATALOGUE_DIR, {"en"});
    EXPECT_STREQ(Tr(quit), "&Quit");
}

TEST_F(TranslationTest, LanguagesWithoutCatalogueFallBackToFrench) {
    // In {"fr", "en"} the English catalogue exists but is not reached, as French comes first and
    // needs none.
    for (const Languages& languages :
         {Languages{"de_DE.UTF-8"}, Languages{"fr", "en"}, Languages{"xx"}, Languages{}}) {
        SetUpTranslation(MORCEL_CATALOGUE_DIR, languages);
        EXPECT_EQ(TranslationLanguage(), "") << ::testing::PrintToString(languages);
        EXPECT_STREQ(Tr("&Quitter"), "&Quitter");
    }
    // A language further down the list is taken when the first has no catalogue.
    SetUpTranslation(MORCEL_CATALOGUE_DIR, {"de", "en_GB"});
    EXPECT_EQ(TranslationLanguage(), "en");
    EXPECT_STREQ(Tr("&Quitter"), "&Quit");
    // A folder without catalogues.
    SetUpTranslation("/nonexistent", {"en"});
    // English was in force just before, so this also shows that a set-up which finds nothing does
    // not keep the former catalogue.
    EXPECT_EQ(TranslationLanguage(), "");
    EXPECT_STREQ(Tr("&Quitter"), "&Quitter");
}

// The row for 0 expects the plural in both languages; only 1 takes the singular.
TEST_F(TranslationTest, PluralFormsFollowTheLanguagesRule) {
    struct Case {
        unsigned long n;
        const char* french;
        const char* english;
    };
    const Case cases[] = {
        {0, "0 pièces", "0 pieces"},
        {1, "1 pièce", "1 piece"},
        {2, "2 pièces", "2 pieces"},
        {48, "48 pièces", "48 pieces"},
    };
    for (const Case& c : cases) {
        // Fill takes views of its values, so the digits are kept in a named string that outlives
        // both calls.
        const std::string n = std::to_string(c.n);
        SetUpTranslation(MORCEL_CATALOGUE_DIR, {});
        // The count is used twice: TrN only picks the form and leaves %1 in it, and Fill then puts
        // the number in.
        EXPECT_EQ(Fill(TrN("%1 pièce", "%1 pièces", c.n), {n}), c.french);
        SetUpTranslation(MORCEL_CATALOGUE_DIR, {"en"});
        EXPECT_EQ(Fill(TrN("%1 pièce", "%1 pièces", c.n), {n}), c.english);
    }
}

TEST_F(TranslationTest, TextsStayUtf8WhateverTheLocalesCharacterSet) {
    // A catalogue of its own with characters beyond ASCII, which gettext would turn into '?'
    // for the C locale's ASCII.
    TempFolder folder;
    // This is the layout gettext looks for: language, then LC_MESSAGES, then the catalogue's name
    // with .mo.
    std::filesystem::create_directories(folder / "de/LC_MESSAGES");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the compiler of catalogues reads it. The header entry names the character set, which
    // gettext needs to know what it converts from.
    std::ofstream(folder / "de.po") << "msgid \"\"\n"
                                       "msgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                                       "msgid \"Fermer\"\n"
                                       "msgstr \"Schließen\"\n";
    const std::string compile = std::string(MORCEL_MSGFMT) + " -o " +
                                (folder / "de/LC_MESSAGES/morcel.mo") + " " + (folder / "de.po");
    // An ASSERT, since without the compiled catalogue the checks below would fail for a reason
    // that has nothing to do with character sets.
    ASSERT_EQ(std::system(compile.c_str()), 0) << compile;
    // The entry de_AT.UTF-8 has to be shortened to de to find the folder made above.
    SetUpTranslation(folder.path(), {"de_AT.UTF-8", "en"});
    EXPECT_EQ(TranslationLanguage(), "de");
    // The literal is cut after \x9f because a hex escape takes in every hex digit that follows,
    // and the "e" of "en" is one.
    EXPECT_STREQ(Tr("Fermer"),
                 "Schlie\xc3\x9f"
                 "en");
}

// The help file's text, its spaces (no-break ones too) each one plain space.
std::string HelpText(const std::string& name) {
    std::ifstream in(std::string(MORCEL_SOURCE_DIR) + "/data/" + name, std::ios::binary);
    // The extra parentheses round the first iterator keep the line from being read as the
    // declaration of a function.
    const std::string rtf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text;
    for (const Paragraph& p : ParseRtf(rtf).paragraphs) {
        for (const TextRun& r : p.runs) text += r.text;
        // Runs are joined without a gap, so a phrase may change format midway. The line break
        // stays in the text, as Plain does not count it as a space, so a phrase must lie within
        // one paragraph to be found.
        text += '\n';
    }
    return text;
}

// Both the help text and the phrases go through this before they are compared. It drops the & of
// menu shortcuts and turns each run of spaces into one, so "Clic  +  Ctrl" becomes "Clic + Ctrl".
std::string Plain(std::string text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool space = text[i] == ' ' || text[i] == '\t';
        if (text.compare(i, 2, "\xC2\xA0") == 0 || text.compare(i, 3, "\xE2\x80\xAF") == 0) {
            space = true;
            // Moves to the last byte of the no-break space, two bytes long or three; the loop's
            // own step then leaves it.
            i += text[i] == '\xC2' ? 1 : 2;
        }
        if (text[i] == '&') continue;
        if (space) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += text[i];
        }
    }
    return out;
}

// The help names the menus, dialogs and messages as the game shows them, in French in
// Morcel.rtf and in English in Morcel.en.rtf: a translation changed in one must change in the
// other.
TEST_F(TranslationTest, EachHelpFileNamesTheTextsOfItsLanguage) {
    const auto tr = [](const char* french) { return std::string(Tr(french)); };
    // These are functions, not strings, so that each text is looked up when called, in the
    // language the loop below has just set. Strings would all be fixed in the language in force
    // here.
    const std::vector<std::function<std::string()>> phrases = {
        [&] { return tr("&Quitter"); },
        [&] { return tr("&Nouveau Jeu"); },
        [&] { return tr("&Nouvelle Image"); },
        [&] { return tr("&Recommencer"); },
        [&] { return tr("&Options.."); },
        [&] { return tr("&Pièces"); },
        [&] { return tr("&Assembler les pièces voisines"); },
        [&] { return tr("&Fixer les pièces placées"); },
        [&] { return tr("&Étaler les pièces"); },
        [&] { return tr("&Voir l'image"); },
        [&] { return tr("&Cacher l'image"); },
        [&] { return tr("&Solution"); },
        [&] { return tr("&Stop"); },
        [&] { return tr("&Aide"); },
        [&] { return tr("R&ubriques d'aide"); },
        [&] { return tr("&A propos ..."); },
        [&] { return tr("Choix d'une image"); },
        [&] {
            return Fill(Tr("Taille %1 x %2"), {"640", "480"});
        },
        [&] { return tr("Options du jeu"); },
        [&] { return tr("Jeu"); },
        [&] { return tr("Difficile"); },
        [&] { return tr("Moyen"); },
        [&] { return tr("Facile"); },
        [&] { return tr("Découpes"); },
        [&] { return tr("Gris foncé"); },
        [&] { return tr("Gris clair"); },
        [&] { return tr("Rotation") + " " + tr("des pièces"); },
        [&] { return tr("OK"); },
        [&] { return tr("Annuler"); },
        [&] { return tr("Fermer"); },
        [&] {
            // 48 picks the plural form and also fills %2, giving "12 / 48 pièces" in French. The
            // help files must show these very numbers.
            return Fill(TrN("%1 / %2 pièce", "%1 / %2 pièces", 48), {"12", "48"});
        },
        [&] { return tr("Puzzle - Options"); },
        [&] { return tr("Affichage de l'image"); },
        [&] { return tr("Taille normale"); },
        [&] { return tr("Taille réduite"); },
        [&] { return tr("Ne pas afficher"); },
        [&] { return tr("Grille magnétique"); },
        [&] { return tr("Attraction forte"); },
        [&] { return tr("Attraction faible"); },
        [&] { return tr("Rotation des pièces (clic bouton droit)"); },
        [&] { return tr("Sans rotation"); },
        [&] { return tr("Avec rotation"); },
        [&] { return tr("Placement Automatique"); },
        [&] { return tr("Autorisation d'utiliser") + " " + tr("Clic  +  Ctrl (ou Maj)"); },
        [&] { return tr("Autorisation d'utiliser la") + " " + tr("Solution automatique"); },
        [&] { return tr("Commencer par les bords"); },
        [&] { return tr("Vitesse"); },
        [&] { return tr("Lente"); },
        [&] { return tr("Moyenne"); },
        [&] { return tr("Grande"); },
        [&] { return tr("Instantanée"); },
        [&] { return tr("Affichage du  Chronomètre"); },
        [&] {
            // The leading space is part of the value, because the sentence has none before its %1:
            // the French result ends in "réussi en 5 mn 12 s.".
            const std::string time =
                " " + Fill(Tr("%1 mn"), {"5"}) + " " + Fill(Tr("%1 s."), {"12"});
            return Fill(Tr("Félicitations, Puzzle réussi en%1"), {time});
        },
        [&] { return tr("Mais vous avez un peu triché."); },
        [&] { return tr("Mais vous avez beaucoup triché."); },
        [&] { return tr("P&lateaux"); },
        [&] { return tr("&Nouveau plateau..."); },
        [&] { return tr("&Trier dans des plateaux..."); },
        [&] { return tr("Tout &remettre sur la table"); },
    };
    struct Case {
        const char* file;
        Languages languages;
    };
    for (const Case& c : {Case{"Morcel.rtf", {}}, Case{"Morcel.en.rtf", {"en"}}}) {
        SetUpTranslation(MORCEL_CATALOGUE_DIR, c.languages);
        const std::string help = Plain(HelpText(c.file));
        // A help file that could not be opened or parsed stops the test here with one message,
        // rather than with one for each phrase.
        ASSERT_GT(help.size(), 5000u) << c.file;
        for (const auto& phrase : phrases) {
            const std::string text = Plain(phrase());
            // An EXPECT, so a single run lists all the phrases a file lacks.
            EXPECT_NE(help.find(text), std::string::npos) << c.file << " lacks \"" << text << "\"";
        }
    }
}

}  // namespace
}  // namespace morcel
