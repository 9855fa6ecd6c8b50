// The English game shows no French: scripted games played with the English catalogue, every text
// that reaches the window (menus, status bar, congratulation, messages, questions, the chooser's
// size) checked against the French source texts that the catalogue translates.
#include <gtest/gtest.h>
#include <locale.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/tests/ShellHelpers.h"
#include "platform/Translate.h"

namespace morcel {
namespace {

const std::string kEnglishCatalogue =
    std::string(MORCEL_CATALOGUE_DIR) + "/en/LC_MESSAGES/morcel.mo";

// One entry of a compiled catalogue: the source texts (singular, plural) and the translations.
struct CatalogueEntry {
    std::vector<std::string> french;
    std::vector<std::string> translations;
};

std::vector<std::string> SplitOnNul(const std::string& s) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t nul = s.find('\0', from);
        parts.push_back(s.substr(from, nul == std::string::npos ? std::string::npos : nul - from));
        if (nul == std::string::npos) return parts;
        from = nul + 1;
    }
}

// The entries of a .mo file (little-endian, as msgfmt writes it here); empty when unreadable.
std::vector<CatalogueEntry> ReadCatalogue(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto word = [&](std::size_t at) -> std::uint32_t {
        if (at + 4 > data.size()) return 0;
        std::uint32_t w;
        std::memcpy(&w, data.data() + at, 4);
        return w;
    };
    const auto text = [&](std::size_t table, std::uint32_t i) -> std::string {
        const std::uint32_t length = word(table + 8 * i), offset = word(table + 8 * i + 4);
        if (offset > data.size() || length > data.size() - offset) return {};
        return data.substr(offset, length);
    };
    std::vector<CatalogueEntry> entries;
    if (word(0) != 0x950412deu) return entries;
    const std::uint32_t count = word(8), originals = word(12), translations = word(16);
    for (std::uint32_t i = 0; i < count && i < 100000; ++i) {
        CatalogueEntry e{SplitOnNul(text(originals, i)), SplitOnNul(text(translations, i))};
        if (!e.french.empty() && !e.french[0].empty()) entries.push_back(std::move(e));
    }
    return entries;
}

std::string WithoutAmpersands(std::string s) {
    std::erase(s, '&');
    return s;
}

constexpr const char* kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// What gives a text away as French: the pieces of the source texts between their %1 .. %9
// markers that hold a letter and are absent from the translation (an entry translated by
// itself, "OK" or "Normal", gives nothing away).
std::vector<std::string> FrenchClues(const std::vector<CatalogueEntry>& catalogue) {
    std::vector<std::string> clues;
    for (const CatalogueEntry& entry : catalogue) {
        for (const std::string& french : entry.french) {
            std::string piece;
            const auto keep = [&] {
                const std::size_t first = piece.find_first_not_of(' ');
                const std::size_t last = piece.find_last_not_of(' ');
                const std::string trimmed =
                    first == std::string::npos ? "" : piece.substr(first, last - first + 1);
                bool translated =
                    trimmed.size() < 2 || trimmed.find_first_of(kLetters) == std::string::npos;
                for (const std::string& t : entry.translations)
                    translated = translated || t.find(trimmed) != std::string::npos;
                if (!translated) clues.push_back(trimmed);
                piece.clear();
            };
            for (std::size_t i = 0; i < french.size(); ++i) {
                if (french[i] == '%' && i + 1 < french.size() && french[i + 1] >= '1' &&
                    french[i + 1] <= '9') {
                    keep();
                    ++i;
                } else {
                    piece += french[i];
                }
            }
            keep();
        }
    }
    return clues;
}

// Every text the fake window was given, with where it was shown.
struct Shown {
    std::string where;
    std::string text;
};

void Record(std::vector<Shown>& shown, const ShellGame& s, const std::string& script) {
    const FakeWindow& w = s.window;
    for (int i = 0; i < kMenuItemCount; ++i) {
        shown.push_back({script + ", menu " + std::to_string(i), w.menuCaption[i]});
        shown.push_back({script + ", game menu " + std::to_string(i),
                         Internals(s.game).Menu(MenuItem(i)).caption});
    }
    shown.push_back({script + ", time", w.timeText});
    shown.push_back({script + ", pieces", w.piecesText});
    shown.push_back({script + ", congratulation", w.congratulation});
    for (const std::string& m : w.messages) shown.push_back({script + ", message", m});
    for (const std::string& q : w.questions) shown.push_back({script + ", question", q});
    shown.push_back({script + ", chooser size", s.game.Form3().SizeText});
    // Shown where the thumbnail would be.
    shown.push_back({script + ", chooser refusal", s.game.Form3().Refusal});
}

// The scripted games: a whole game from the choice of a picture to the congratulation, a restart,
// a saved game continued and one refused, a settings file that is not one, a picture too large, a
// drive that is not ready, and a settings file that cannot be written.
std::vector<Shown> PlayScriptedGames() {
    std::vector<Shown> shown;
    WorkFolder folder;
    WritePicture(folder / "photo.bmp", 400, 300);
    {
        ShellGame s;
        std::vector<std::string> sizes;
        s.window.onChooser = [&] {
            s.game.Form3().Files = ListFiles(s.game.Form3().Directory, {".bmp"});
            if (s.game.Form3().SelectFile("photo.bmp")) s.game.Form3().FileListBox1Click();
            sizes.push_back(s.game.Form3().SizeText);
            return ModalResult::Ok;
        };
        s.game.FormActivate();
        Record(shown, s, "new game");
        s.clock.AdvanceSeconds(3600 + 2 * 60 + 5);
        s.game.Timer1Timer();
        Record(shown, s, "chronometer");
        s.game.VoirImageClick();
        Record(shown, s, "picture shown");
        s.game.VoirImageClick();
        s.game.Options().Rules.SolutionSpeed = 3;  // instantaneous
        s.game.SolutionClick();
        Record(shown, s, "solution");
        s.game.RecommencerClick();
        Record(shown, s, "restart");
        s.game.Apropos1Click();
        s.game.Afficherlaide1Click();
        s.game.QuitterClick();
        Record(shown, s, "quit");
        for (const std::string& size : sizes) shown.push_back({"chooser", size});
    }
    {
        ShellGame s;  // the game saved above, continued
        s.ChooserPicks("photo.bmp");
        s.window.answerYes = true;
        s.game.FormActivate();
        Record(shown, s, "continued");
    }
    {
        ShellGame s(900, 600);  // another board: the saved game no longer fits
        s.ChooserPicks("photo.bmp");
        s.window.answerYes = true;
        s.game.FormActivate();
        Record(shown, s, "refused");
    }
    WriteFile(folder / "Morcel.ini", "not a settings file\r\n");
    {
        ShellGame s;
        s.ChooserPicks("photo.bmp");
        s.game.FormActivate();
        Record(shown, s, "incorrect settings");
    }
    {
        // A picture whose header announces more pixels than the game reads.
        std::string bmp = EncodeBmp24(*MakeTestPicture(4, 4));
        const std::int32_t side = 2000000;
        std::memcpy(bmp.data() + 18, &side, 4);
        std::memcpy(bmp.data() + 22, &side, 4);
        WriteFile(folder / "huge.bmp", bmp);
        ShellGame s;
        s.ChooserPicks("huge.bmp");
        s.game.FormActivate();
        s.game.Form3().Drive = "";  // a drive that does not answer
        s.game.Form3().DriveComboBox1Click();
        Record(shown, s, "huge picture and missing drive");
    }
    std::filesystem::remove(folder / "Morcel.ini");
    std::filesystem::create_directory(folder / "Morcel.ini");
    {
        ShellGame s;
        s.ChooserPicks("photo.bmp");
        s.game.FormActivate();
        s.game.QuitterClick();
        Record(shown, s, "settings not written");
    }
    return shown;
}

// A clue shorter than a word ("mn") counts only as a whole word, so that a random file name
// does not hold it by chance.
bool HoldsClue(const std::string& text, const std::string& clue) {
    if (clue.size() >= 4) return text.find(clue) != std::string::npos;
    const auto letter = [](char c) { return std::strchr(kLetters, c) != nullptr && c != '\0'; };
    for (std::size_t at = text.find(clue); at != std::string::npos; at = text.find(clue, at + 1)) {
        const std::size_t end = at + clue.size();
        if ((at == 0 || !letter(text[at - 1])) && (end == text.size() || !letter(text[end])))
            return true;
    }
    return false;
}

// The recorded texts that hold a French clue, one line each.
std::string FrenchTexts(const std::vector<Shown>& shown, const std::vector<std::string>& clues) {
    std::string found;
    for (const Shown& s : shown) {
        const std::string plain = WithoutAmpersands(s.text);
        for (const std::string& clue : clues) {
            if (HoldsClue(s.text, clue) || HoldsClue(plain, WithoutAmpersands(clue))) {
                found += s.where + ": \"" + s.text + "\" (\"" + clue + "\")\n";
                break;
            }
        }
    }
    return found;
}

class EnglishTexts : public ::testing::Test {
  protected:
    void SetUp() override {
        catalogue_ = ReadCatalogue(kEnglishCatalogue);
        ASSERT_FALSE(catalogue_.empty()) << kEnglishCatalogue;
        clues_ = FrenchClues(catalogue_);
    }
    void TearDown() override { SetUpTranslation(MORCEL_CATALOGUE_DIR, {}); }

    std::vector<CatalogueEntry> catalogue_;
    std::vector<std::string> clues_;
};

// The test runs with LANG=en_US.UTF-8: the program's own way to its language.
TEST_F(EnglishTexts, ScriptedGamesShowNoFrench) {
    ::setlocale(LC_ALL, "");
    SetUpTranslation(MORCEL_CATALOGUE_DIR);
    ASSERT_EQ(TranslationLanguage(), "en") << "LANG=en_US.UTF-8 should choose English";
    const std::vector<Shown> shown = PlayScriptedGames();
    EXPECT_EQ(FrenchTexts(shown, clues_), "");
}

// The same games in French give the check something to find: it is not blind.
TEST_F(EnglishTexts, TheCheckSeesTheFrenchGame) {
    SetUpTranslation(MORCEL_CATALOGUE_DIR, {});
    const std::vector<Shown> shown = PlayScriptedGames();
    const std::string french = FrenchTexts(shown, clues_);
    for (const char* expected :
         {"&Quitter", "Félicitations", "pièces", "Taille ", "Voulez-vous",
          "Morcel.ini : fichier incorrect", "Image trop grande", "Lecteur de CD-ROM",
          "Impossible d'enregistrer", " mn", "beaucoup triché"}) {
        EXPECT_NE(french.find(expected), std::string::npos) << expected << " in\n" << french;
    }
}

// The texts themselves, in English as the catalogue words them: the count's plural form, the
// chronometer's units, the congratulation with its verdict, the question with its picture.
TEST_F(EnglishTexts, ScriptedGamesSpeakEnglish) {
    SetUpTranslation(MORCEL_CATALOGUE_DIR, {"en"});
    const std::vector<Shown> shown = PlayScriptedGames();
    const auto text = [&](const std::string& where) {
        for (const Shown& s : shown)
            if (s.where == where) return s.text;
        return "(nothing at " + where + ")";
    };
    EXPECT_EQ(text("new game, game menu 0"), "&Quit");
    EXPECT_EQ(text("picture shown, menu 4"), "H&ide picture");
    EXPECT_EQ(text("chronometer, time"), " 1 h 2 min 5 s.");
    EXPECT_EQ(text("new game, chooser size"), "Size 400 x 300");
    EXPECT_EQ(text("solution, congratulation").rfind("Congratulations, puzzle solved in ", 0), 0u)
        << text("solution, congratulation");
    EXPECT_NE(text("solution, congratulation").find(".  But you cheated a lot."), std::string::npos)
        << text("solution, congratulation");
    const std::string pieces = text("restart, pieces");
    EXPECT_TRUE(pieces.ends_with(" pieces") && pieces.find('/') == std::string::npos) << pieces;
    EXPECT_EQ(text("continued, question"),
              "Do you want to continue the game \"photo.bmp\" left unfinished last time?");
    EXPECT_EQ(text("incorrect settings, message"), "Morcel.ini: incorrect file");
}

// A count takes the form its language gives it: one piece, several pieces.
TEST_F(EnglishTexts, PieceCountsTakeTheLanguagesPluralForm) {
    struct Case {
        std::vector<std::string> languages;
        unsigned long n;
        const char* count;
        const char* placed;
    };
    const Case cases[] = {
        {{}, 1, "1 pièce", "0 / 1 pièce"},       {{}, 2, "2 pièces", "0 / 2 pièces"},
        {{}, 0, "0 pièces", "0 / 0 pièces"},     {{"en"}, 1, "1 piece", "0 / 1 piece"},
        {{"en"}, 2, "2 pieces", "0 / 2 pieces"}, {{"en"}, 0, "0 pieces", "0 / 0 pieces"},
    };
    for (const Case& c : cases) {
        SetUpTranslation(MORCEL_CATALOGUE_DIR, c.languages);
        const std::string n = std::to_string(c.n);
        EXPECT_EQ(Fill(TrN("%1 pièce", "%1 pièces", c.n), {n}), c.count);
        EXPECT_EQ(Fill(TrN("%1 / %2 pièce", "%1 / %2 pièces", c.n), {"0", n}), c.placed);
    }
}

// The game reads the help file of its language, from the start folder or the data folder, and
// the French one where that language has none.
TEST_F(EnglishTexts, HelpFileFollowsTheLanguageWithTheFrenchFallback) {
    struct Case {
        const char* name;
        std::vector<std::string> languages;
        std::vector<std::string> files;  // under the start folder
        const char* shown;
    };
    const Case cases[] = {
        {"English beside French", {"en"}, {"Morcel.rtf", "Morcel.en.rtf"}, "English"},
        {"English without its file", {"en"}, {"Morcel.rtf"}, "Français"},
        {"French beside English", {}, {"Morcel.rtf", "Morcel.en.rtf"}, "Français"},
        {"English in the data folder", {"en"}, {"Morcel.rtf", "data/Morcel.en.rtf"}, "English"},
        {"French in the data folder", {"en"}, {"data/Morcel.rtf"}, "Français"},
        {"a language without a catalogue", {"de"}, {"Morcel.rtf", "Morcel.en.rtf"}, "Français"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpTranslation(MORCEL_CATALOGUE_DIR, c.languages);
        WorkFolder folder;
        std::filesystem::create_directory(folder / "data");
        for (const std::string& file : c.files) {
            const bool english = file.find(".en.") != std::string::npos;
            WriteFile(folder / file, std::string("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 ") +
                                         (english ? "English" : "Fran\\'e7ais") + "\\par}");
        }
        FakeWindow window;
        FakeClock clock;
        Game game(window, clock);
        game.SetDataFolder(folder / "data");
        game.FormCreate();
        ASSERT_TRUE(Internals(game).HelpLoaded());
        ASSERT_FALSE(game.HelpDocument().paragraphs.empty());
        ASSERT_FALSE(game.HelpDocument().paragraphs[0].runs.empty());
        EXPECT_EQ(game.HelpDocument().paragraphs[0].runs[0].text, c.shown);
    }
}

}  // namespace
}  // namespace morcel
