// The natural order of names: keys of digit runs and collated text runs.
#include "platform/NaturalOrder.h"

#include <algorithm>
#include <clocale>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <numeric>
#include <string_view>

namespace morcel {

namespace {

// A name's sort key: its runs in order, each a digit run (its value: the count of significant
// digits, then the digits) or a text run (collation weights), then the whole name's weights for
// names whose runs are equal, then its bytes.
struct Run {
    bool text = false;  // digit runs come before text runs at the same place
    std::wstring weights;
    bool operator<(const Run& o) const {
        if (text != o.text) return !text;
        return weights < o.weights;
    }
    bool operator==(const Run& o) const = default;
};

struct Key {
    std::vector<Run> runs;
    std::wstring whole;
    std::string bytes;
    bool operator<(const Key& o) const {
        if (runs != o.runs)
            return std::lexicographical_compare(runs.begin(), runs.end(), o.runs.begin(),
                                                o.runs.end());
        if (whole != o.whole) return whole < o.whole;
        return bytes < o.bytes;
    }
};

// The code points of a name read as UTF-8; a byte that starts no valid sequence stands for
// the Latin-1 letter of that value, as old archives name their files.
std::u32string Decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int length = 0;
        char32_t c = 0;
        if (b < 0x80) {
            length = 1;
            c = b;
        } else if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            c = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            c = b & 0x07;
        }
        bool valid = length > 0 && i + std::size_t(length) <= s.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto n = static_cast<unsigned char>(s[i + std::size_t(k)]);
            if ((n & 0xC0) != 0x80) valid = false;
            c = (c << 6) | (n & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are no UTF-8.
        if (valid && ((length == 3 && c < 0x800) || (length == 4 && c < 0x10000) ||
                      (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)) {
            valid = false;
        }
        if (!valid) {
            out.push_back(b);
            ++i;
        } else {
            out.push_back(c);
            i += std::size_t(length);
        }
    }
    return out;
}

// The plain lower-case letters of the Latin-1 letters U+00C0..U+00FF and of Latin Extended-A
// U+0100..U+017F; '*' where a letter has its own folding below or none.
constexpr std::string_view kLatin1Plain =
    "aaaaaa*ceeeeiiiidnooooo*ouuuuy**aaaaaa*ceeeeiiiidnooooo*ouuuuy*y";
constexpr std::string_view kExtendedAPlain =
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiii**jjkkklllllll"
    "lllnnnnnnnnnoooooo**rrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";

// Without a locale's collation: upper-case letters as lower-case ones and the accented Latin
// letters as their plain ones (ligatures as their two letters); the rest as they are.
void FoldPlain(char32_t c, std::u32string& out) {
    if (c >= 'A' && c <= 'Z') {
        out.push_back(c - 'A' + 'a');
        return;
    }
    switch (c) {
        case 0xC6:
        case 0xE6:
            out += U"ae";
            return;
        case 0xDF:
            out += U"ss";
            return;
        case 0x132:
        case 0x133:
            out += U"ij";
            return;
        case 0x152:
        case 0x153:
            out += U"oe";
            return;
        case 0xDE:
            out.push_back(0xFE);  // þ
            return;
        default:
            break;
    }
    char plain = '*';
    if (c >= 0xC0 && c <= 0xFF) plain = kLatin1Plain[c - 0xC0];
    if (c >= 0x100 && c <= 0x17F) plain = kExtendedAPlain[c - 0x100];
    out.push_back(plain == '*' ? c : char32_t(plain));
}

// Whether LC_COLLATE holds a collation of its own; the C and POSIX locales (and C.UTF-8)
// order by code point, which puts "Zoé" before "abc" and "été" after "zèbre".
bool LocaleCollates() {
    const char* name = std::setlocale(LC_COLLATE, nullptr);
    if (name == nullptr) return false;
    const std::string_view n(name);
    return !(n == "C" || n == "POSIX" || n.starts_with("C.") || n.starts_with("C@"));
}

std::wstring Widen(const std::u32string& s) {
    return std::wstring(s.begin(), s.end());
}

// The locale's collation weights of s; s itself where the locale cannot collate it.
std::wstring Collated(const std::wstring& s) {
    std::wstring out(s.size() * 4 + 16, L'\0');
    std::size_t n = std::wcsxfrm(out.data(), s.c_str(), out.size());
    if (n == std::size_t(-1)) return s;
    if (n >= out.size()) {
        out.assign(n + 1, L'\0');
        n = std::wcsxfrm(out.data(), s.c_str(), out.size());
        if (n == std::size_t(-1) || n >= out.size()) return s;
    }
    out.resize(n);
    return out;
}

bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

Key MakeKey(const std::string& name, bool collate) {
    Key key;
    key.bytes = name;
    const std::u32string points = Decode(name);
    std::size_t i = 0;
    while (i < points.size()) {
        std::size_t end = i;
        const bool digits = IsDigit(points[i]);
        while (end < points.size() && IsDigit(points[end]) == digits) ++end;
        Run run;
        run.text = !digits;
        if (digits) {
            std::size_t first = i;
            while (first + 1 < end && points[first] == '0') ++first;
            run.weights.push_back(wchar_t(end - first));
            for (std::size_t k = first; k < end; ++k) run.weights.push_back(wchar_t(points[k]));
        } else if (collate) {
            // Case counts only between names otherwise equal: the run is lowered first.
            std::wstring lowered;
            for (std::size_t k = i; k < end; ++k)
                lowered.push_back(wchar_t(std::towlower(std::wint_t(points[k]))));
            run.weights = Collated(lowered);
        } else {
            std::u32string folded;
            for (std::size_t k = i; k < end; ++k) FoldPlain(points[k], folded);
            run.weights = Widen(folded);
        }
        key.runs.push_back(std::move(run));
        i = end;
    }
    key.whole = collate ? Collated(Widen(points)) : Widen(points);
    return key;
}

}  // namespace

bool NaturalLess(const std::string& a, const std::string& b) {
    const bool collate = LocaleCollates();
    return MakeKey(a, collate) < MakeKey(b, collate);
}

void SortNaturally(std::vector<std::string>& names) {
    const bool collate = LocaleCollates();
    std::vector<Key> keys;
    keys.reserve(names.size());
    for (const std::string& name : names) keys.push_back(MakeKey(name, collate));
    std::vector<std::size_t> order(names.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::sort(order.begin(), order.end(),
              [&](std::size_t x, std::size_t y) { return keys[x] < keys[y]; });
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (std::size_t k : order) sorted.push_back(std::move(names[k]));
    names = std::move(sorted);
}

}  // namespace morcel
