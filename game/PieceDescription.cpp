// Piece descriptions for a screen reader: kinds, turns, colour names and groups.
#include "game/PieceDescription.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "platform/Translate.h"

namespace morcel {

namespace {

// The base colours, in French source text; the shades below add "clair" or "foncé".
constexpr std::array kBaseNames = {
    TrNoop("noir"),      TrNoop("gris"),  TrNoop("blanc"),  TrNoop("rouge"),
    TrNoop("orange"),    TrNoop("jaune"), TrNoop("brun"),   TrNoop("vert"),
    TrNoop("turquoise"), TrNoop("bleu"),  TrNoop("violet"), TrNoop("rose"),
};
// The values index kBaseNames and so must keep its order. They also number the counters in
// DominantColourNames.
enum Base {
    kBlack,
    kGrey,
    kWhite,
    kRed,
    kOrange,
    kYellow,
    kBrown,
    kGreen,
    kTurquoise,
    kBlue,
    kPurple,
    kPink
};
// Three shades to a base: DominantColourNames packs the pair as base * 3 + shade, so these must
// stay 0 to 2.
enum Shade { kPlain, kLight, kDark };
// NameOf appends these suffixes and ColourText strips them again, leading space included.
constexpr std::string_view kLightSuffix = " clair";
constexpr std::string_view kDarkSuffix = " foncé";

struct ColourClass {
    int base = kGrey;
    int shade = kPlain;
};

// The tests run from black, white and grey to hue. Whatever reaches the hue has a chroma of 28 or
// more, so the divisions there can't be by zero.
ColourClass Classify(TColor colour) {
    const int r = int((colour >> 16) & 0xFF);
    const int g = int((colour >> 8) & 0xFF);
    const int b = int(colour & 0xFF);
    const int high = std::max({r, g, b});
    const int low = std::min({r, g, b});
    const int chroma = high - low;
    const int lightness = (high + low) / 2;
    // Judged by the strongest channel alone: (50, 0, 0) is black, however pure its red.
    if (high < 60) return {kBlack, kPlain};
    // Comes before the chroma test, so that a faint tint such as (225, 240, 255), with chroma 30,
    // is white and not light blue.
    if (low > 220) return {kWhite, kPlain};
    if (chroma < 28) {
        if (lightness < 100) return {kGrey, kDark};
        if (lightness < 165) return {kGrey, kPlain};
        return {kGrey, kLight};
    }
    // The hue in degrees, 0 red, 120 green, 240 blue.
    int hue = 0;
    // With red strongest and more blue than green the quotient is negative, hence the added 360:
    // (200, 50, 100) gives -20, so 340, which is red.
    if (high == r)
        hue = (60 * (g - b) / chroma + 360) % 360;
    else if (high == g)
        hue = 60 * (b - r) / chroma + 120;
    else
        hue = 60 * (r - g) / chroma + 240;
    int base = kRed;
    if (hue < 15 || hue >= 335)
        base = kRed;
    else if (hue < 40)
        base = kOrange;
    else if (hue < 70)
        base = kYellow;
    else if (hue < 160)
        base = kGreen;
    else if (hue < 195)
        base = kTurquoise;
    else if (hue < 255)
        base = kBlue;
    else if (hue < 290)
        base = kPurple;
    else
        base = kPink;
    // Dark oranges and yellows, and greyish dark reds, are browns.
    if ((base == kOrange || base == kYellow) && lightness < 110) base = kBrown;
    // The chroma limit keeps pure dark reds red: (100, 40, 40) turns brown, while (150, 0, 0),
    // about as dark, stays a dark red.
    if (base == kRed && lightness < 80 && chroma < 100) base = kBrown;
    // Brown is dark already: only the darkest is "brun foncé".
    if (base == kBrown) return {base, lightness < 50 ? kDark : kPlain};
    // For example (120, 180, 250) has hue 213 and lightness 185, so it is a light blue.
    const int shade = lightness < 90 ? kDark : lightness > 175 ? kLight : kPlain;
    return {base, shade};
}

// The result is untranslated French and serves as a key that ColourText takes apart.
std::string NameOf(const ColourClass& c) {
    std::string name = kBaseNames[std::size_t(c.base)];
    if (c.shade == kLight) name += kLightSuffix;
    if (c.shade == kDark) name += kDarkSuffix;
    return name;
}

bool EndsWith(std::string_view text, std::string_view end) {
    // The strict comparison refuses a text that is nothing but the suffix, so a base name always
    // remains. It also keeps the start of substr in range.
    return text.size() > end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

// Pieces are numbered from 1, row by row: with 5 columns, piece 8 is in row 1, column 2, both from
// 0. An empty grid answers Inner before the division.
PieceKind KindOfPiece(int n, int columns, int rows) {
    if (columns <= 0 || rows <= 0) return PieceKind::Inner;
    const int row = (n - 1) / columns;
    const int column = (n - 1) % columns;
    const bool top = row == 0, bottom = row == rows - 1;
    const bool left = column == 0, right = column == columns - 1;
    if ((top || bottom) && (left || right)) return PieceKind::Corner;
    if (top || bottom || left || right) return PieceKind::Edge;
    return PieceKind::Inner;
}

std::string ColourNameOf(TColor colour) {
    return NameOf(Classify(colour));
}

// The shade is translated as a pattern around the base name, so a language may put its word before
// or after: "bleu clair" becomes "bleu" in "%1 clair".
std::string ColourText(const std::string& name) {
    std::string_view base = name;
    const char* shade = nullptr;
    if (EndsWith(base, kLightSuffix)) {
        base.remove_suffix(kLightSuffix.size());
        shade = Tr("%1 clair");
    } else if (EndsWith(base, kDarkSuffix)) {
        base.remove_suffix(kDarkSuffix.size());
        shade = Tr("%1 foncé");
    }
    // The shortened view has no terminator after the base name, so it is copied. The copy must
    // live until the return, because a name not in the list is passed on from it untranslated.
    const std::string plain(base);
    const char* translated = plain.c_str();
    for (const char* known : kBaseNames)
        if (plain == known) translated = Tr(known);
    return shade != nullptr ? Fill(shade, {translated}) : std::string(translated);
}

std::vector<std::string> DominantColourNames(const Bitmap& frame, const Bitmap& mask, int width,
                                             int height) {
    // Cut down to what both bitmaps hold, so that the row reads below stay inside them.
    width = std::min({width, frame.Width(), mask.Width()});
    height = std::min({height, frame.Height(), mask.Height()});
    if (width <= 0 || height <= 0) return {};
    // About 4,096 pixels are enough to tell the colours of any piece.
    const int step = std::max(1, int(std::lround(std::sqrt(double(width) * height / 4096.0))));
    std::array<int, kBaseNames.size() * 3> counts{};
    int opaque = 0;
    // Both directions skip by the step: a 200 x 200 frame gives step 3, so 67 x 67 samples.
    for (int y = 0; y < height; y += step) {
        const std::uint32_t* pixels = frame.Row(y);
        const std::uint32_t* cover = mask.Row(y);
        for (int x = 0; x < width; x += step) {
            // The mask is black where the piece is.
            if ((cover[x] & 0xFFFFFF) != 0) continue;
            const ColourClass c = Classify(pixels[x] & 0xFFFFFF);
            ++counts[std::size_t(c.base * 3 + c.shade)];
            ++opaque;
        }
    }
    if (opaque == 0) return {};
    std::array<int, counts.size()> order{};
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    // Stable, so colours with equal counts keep their slot order and a piece gets the same names
    // each time.
    std::stable_sort(order.begin(), order.end(), [&counts](int a, int b) {
        return counts[std::size_t(a)] > counts[std::size_t(b)];
    });
    // Undoes the packing: slot 28 is base 9, blue, with shade 1, light.
    auto name = [](int slot) { return NameOf({slot / 3, slot % 3}); };
    std::vector<std::string> names{name(order[0])};
    // Of 1,000 samples the second needs 200. Shades are counted apart, so the two names may share
    // a base. With a single colour the second count is 0 and fails, as opaque is above 0 here.
    if (counts[std::size_t(order[1])] * 5 >= opaque) names.push_back(name(order[1]));
    return names;
}

// The parts follow in a fixed order, joined by commas: kind, placed, turn, colours, group.
std::string DescribePiece(const PieceTraits& piece) {
    std::string text;
    switch (piece.kind) {
        case PieceKind::Corner:
            text = Tr("Pièce de coin");
            break;
        case PieceKind::Edge:
            text = Tr("Pièce de bord");
            break;
        case PieceKind::Inner:
            text = Tr("Pièce intérieure");
            break;
    }
    auto add = [&text](std::string_view part) {
        text += ", ";
        text += part;
    };
    if (piece.placed) add(Tr("posée"));
    // The mask folds a count outside 0 to 3 into a full turn: 5 reads as one quarter.
    switch (piece.turns & 3) {
        case 0:
            if (piece.turnsShown) add(Tr("à l'endroit"));
            break;
        case 1:
            add(Tr("un quart de tour"));
            break;
        case 2:
            add(Tr("un demi-tour"));
            break;
        case 3:
            add(Tr("trois quarts de tour"));
            break;
    }
    for (const std::string& colour : piece.colours) add(ColourText(colour));
    // A group of one is a lone piece and isn't mentioned.
    if (piece.groupSize > 1)
        add(Fill(Tr("dans un groupe de %1 pièces"), {std::to_string(piece.groupSize)}));
    return text;
}

}  // namespace morcel
