// The order of names in the chooser's lists: case, accents, numbers, the locale's collation.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <clocale>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/NaturalOrder.h"
#include "platform/tests/TempFolder.h"

namespace morcel {
namespace {

// One expected order, used both as the data to shuffle and as the answer to compare with, so its
// names must be distinct and already sorted.
struct OrderCase {
    const char* what;
    // For x1, x02, x2, x3, x010 the values are 1, 2, 2, 3, 10, and the zero decides only between
    // x02 and x2.
    std::vector<std::string> sorted;
};

// Orders that hold in every locale; each is checked from shuffled starts.
const OrderCase kCases[] = {
    {"numbers by value", {"IMG_1.jpg", "IMG_2.jpg", "IMG_10.jpg", "IMG_100.jpg"}},
    {"numbers inside names", {"a2a", "a2b", "a10a", "b1"}},
    {"leading zeros count only between equal values", {"x1", "x02", "x2", "x3", "x010"}},
    {"numbers longer than any integer",
     {"n99", "n123456789012345678901234", "n123456789012345678901235"}},
    {"case does not come first", {"apple.png", "Banana.png", "cherry.png", "Date.png"}},
    {"a lower-case name before an upper-case one", {"base.png", "IMG_0001.JPG", "zoo.bmp"}},
    {"accented letters with their plain ones", {"abc", "ete", "été", "étés", "zèbre", "Zoé"}},
    {"a capital accent as its letter", {"Eau", "Écran", "Eden"}},
    {"other Latin letters", {"Ångström", "cote", "cz", "öl", "straße", "Zürich"}},
    {"a Latin-1 name as its letters", {"ete", "\xE9t\xE9 1998", "f"}},
    {"digits before letters", {"1.jpg", "9.jpg", "a.jpg"}},
    {"numbers before what follows them", {"photo 2 b", "photo 10 a"}},
};

// Reads the process-wide locale as it stands, so the caller sets it first. The fixed seed gives
// the same shuffles at each call.
void CheckCases() {
    std::mt19937 random(5);
    for (const OrderCase& c : kCases) {
        for (int round = 0; round < 6; ++round) {
            std::vector<std::string> names = c.sorted;
            std::shuffle(names.begin(), names.end(), random);
            SortNaturally(names);
            EXPECT_EQ(names, c.sorted) << c.what;
        }
        // A sort can give the right list by luck, so neighbours are also compared directly, in
        // both directions: a tie would fail the first check, a reversed pair both. Writing i + 1 <
        // size keeps an empty list from wrapping below zero.
        for (std::size_t i = 0; i + 1 < c.sorted.size(); ++i) {
            EXPECT_TRUE(NaturalLess(c.sorted[i], c.sorted[i + 1])) << c.what << ": " << i;
            EXPECT_FALSE(NaturalLess(c.sorted[i + 1], c.sorted[i])) << c.what << ": " << i;
        }
    }
}

// Sorting needs a strict weak order: checked over every triple of awkward names, bad bytes
// and names equal but for case or zeros among them.
void CheckStrictWeakOrder() {
    // Among these, \xE1 is a lone Latin-1 byte, \xC3 a UTF-8 lead byte with nothing after it, and
    // the last two of that row are é composed and é as e plus a combining accent.
    const std::vector<std::string> names = {
        "",    "a",   "A",   "á",    "Á",    "a1",       "a01",      "A1",
        "a 1", "a1b", "a10", "\xE1", "\xC3", "\xFF\xFE", "\xC3\xA9", "e\xCC\x81",
        "1",   "01",  "001", "_",    ".x",   "0",        "00"};
    for (const std::string& a : names) {
        EXPECT_FALSE(NaturalLess(a, a)) << a;
        for (const std::string& b : names) {
            // Stricter than a weak order: two different strings may not tie, so 1, 01 and 001 each
            // need a fixed place.
            if (a != b) {
                EXPECT_NE(NaturalLess(a, b), NaturalLess(b, a)) << a << " " << b;
            }
            for (const std::string& c : names) {
                if (NaturalLess(a, b) && NaturalLess(b, c)) {
                    EXPECT_TRUE(NaturalLess(a, c)) << a << " " << b << " " << c;
                }
            }
        }
    }
}

// Sets LC_COLLATE and LC_CTYPE for one test and puts the old ones back.
class LocaleScope {
  public:
    // A null name only queries the locale. The result is copied into a string because a later
    // setlocale may overwrite its buffer.
    LocaleScope()
        : collate_(std::setlocale(LC_COLLATE, nullptr)),
          ctype_(std::setlocale(LC_CTYPE, nullptr)) {}
    ~LocaleScope() {
        std::setlocale(LC_COLLATE, collate_.c_str());
        std::setlocale(LC_CTYPE, ctype_.c_str());
    }
    // May fail halfway, with the collation changed and the character type not; the destructor
    // restores both either way.
    bool Set(const char* name) {
        return std::setlocale(LC_COLLATE, name) != nullptr &&
               std::setlocale(LC_CTYPE, name) != nullptr;
    }

  private:
    std::string collate_;
    std::string ctype_;
};

TEST(NaturalOrder, WithoutALocaleNamesFollowTheirLetters) {
    LocaleScope scope;
    ASSERT_TRUE(scope.Set("C"));
    CheckCases();
    CheckStrictWeakOrder();
    ASSERT_TRUE(scope.Set("C.UTF-8"));
    CheckCases();
}

// A French player's locale, where the system has one (or can make one for the test).
TEST(NaturalOrder, AFrenchLocaleCollatesTheNames) {
    LocaleScope scope;
    TempFolder made;
    if (!scope.Set("fr_FR.UTF-8")) {
        const std::string command =
            "localedef -i fr_FR -f UTF-8 '" + (made / "fr_FR.UTF-8") + "' >/dev/null 2>&1";
        // LOCPATH points the C library at the folder just built, and only when localedef reported
        // success.
        if (std::system(command.c_str()) == 0) ::setenv("LOCPATH", made.path().c_str(), 1);
    }
    // Repeats the first attempt harmlessly if that one worked. The variable is needed only during
    // this call, so it is removed before any exit from the test.
    const bool french = scope.Set("fr_FR.UTF-8");
    ::unsetenv("LOCPATH");
    if (!french) GTEST_SKIP() << "no French locale here";
    CheckCases();
    CheckStrictWeakOrder();
}

TEST(NaturalOrder, TheFolderListsAreInThatOrder) {
    LocaleScope scope;
    ASSERT_TRUE(scope.Set("C"));
    TempFolder dir;
    const std::vector<std::string> files = {"base.png", "été.jpg", "ete.jpg", "IMG_2.JPG",
                                            "IMG_10.jpg"};
    // Each temporary stream closes at the end of its statement, so the file is complete before the
    // folder is listed.
    for (const std::string& name : files) std::ofstream(dir / name) << "x";
    for (const char* sub : {"Vacances 10", "vacances 9", "Été"}) ::mkdir((dir / sub).c_str(), 0755);
    // IMG_2.JPG must be listed though the filter says .jpg, and it comes before IMG_10.jpg because
    // 2 is less than 10.
    EXPECT_EQ(
        ListFiles(dir.path(), {".png", ".jpg"}),
        (std::vector<std::string>{"base.png", "ete.jpg", "été.jpg", "IMG_2.JPG", "IMG_10.jpg"}));
    EXPECT_EQ(ListDirectories(dir.path()),
              (std::vector<std::string>{"Été", "vacances 9", "Vacances 10"}));
}

}  // namespace
}  // namespace morcel
