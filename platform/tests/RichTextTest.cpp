// Tests of the RTF reader on snippets, hostile input and the game's own help file.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/RichText.h"

namespace morcel {
namespace {

// A compact picture of a document: paragraphs joined by " / ", each "L|", "C|" or "R|" then
// its runs, each "[formatting]text".
std::string Describe(const RichDocument& doc) {
    // Only what departs from the default is written, so unformatted text gives "[]". For example
    // bold text at \fs40 gives "[b,fs40]".
    std::string out;
    for (std::size_t p = 0; p < doc.paragraphs.size(); ++p) {
        const Paragraph& para = doc.paragraphs[p];
        if (p > 0) out += " / ";
        out += para.alignment == Alignment::Centre  ? "C|"
               : para.alignment == Alignment::Right ? "R|"
                                                    : "L|";
        for (const TextRun& run : para.runs) {
            std::string f;
            // Puts a comma before every entry but the first, so the formats read in the fixed
            // order of the calls below.
            auto add = [&f](const std::string& s) { f += (f.empty() ? "" : ",") + s; };
            if (run.bold) add("b");
            if (run.italic) add("i");
            if (run.underline) add("u");
            // 24 half-points, or 12 points, is the size a document has until \fs changes it, so it
            // is left out.
            if (run.halfPoints != 24) add("fs" + std::to_string(run.halfPoints));
            if (!run.font.empty()) add("f:" + run.font);
            if (run.hasColour) {
                // Six hex digits and the closing NUL need seven bytes. Red sits in the low byte:
                // \red255\green0\blue0 is printed as 0000FF.
                char hex[8];
                std::snprintf(hex, sizeof hex, "%06X", unsigned(run.colour));
                add(std::string("c:") + hex);
            }
            out += "[" + f + "]" + run.text;
        }
    }
    return out;
}

// One input and the text Describe must give for what is read from it.
struct Snippet {
    const char* rtf;
    const char* expected;
};

TEST(RichTextTest, ReadsSnippets) {
    const Snippet cases[] = {
        {R"({\rtf1\ansi Hello world})", "L|[]Hello world"},
        {R"({\rtf1 a\b b\b0 c\i d\i0 e})", "L|[]a[b]b[]c[i]d[]e"},
        {R"({\rtf1 {\b\i x}y})", "L|[b,i]x[]y"},
        {R"({\rtf1 \ul a\ulnone b\ul c\ul0 d})", "L|[u]a[]b[u]c[]d"},
        {R"({\rtf1 \b\i\ul\fs40 a\plain b})", "L|[b,i,u,fs40]a[]b"},
        {R"({\rtf1\pard\qc Title\par\pard Body\par\qr R\par\ql L})",
         "C|[]Title / L|[]Body / R|[]R / L|[]L"},
        {R"({\rtf1 {\qc a\par}b})", "C|[]a / L|[]b"},
        {R"({\rtf1 a\par\par b})", "L|[]a / L| / L|[]b"},
        {R"({\rtf1 a\line b\tab c})", "L|[]a\nb\tc"},
        {"{\\rtf1 a\\\nb}", "L|[]a / L|[]b"},
        {R"({\rtf1\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}{\f1\froman Times New Roman;}})"
         R"(x\f1\fs32 T\plain y})",
         "L|[f:Arial]x[fs32,f:Times New Roman]T[f:Arial]y"},
        {R"({\rtf1{\fonttbl\f0\fnil Courier;\f1 Arial{\*\falt Helv};}\f1 a\f0 b\f7 c})",
         "L|[f:Arial]a[f:Courier]b[]c"},
        {R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green0\blue255;})"
         R"(\cf1 r\cf2 b\cf0 n\cf9 z})",
         "L|[c:0000FF]r[c:FF0000]b[]nz"},
        {R"({\rtf1\ansi\ansicpg1252 caf\'e9 \'80 \'93x\'94 \'E0})",
         "L|[]caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D \xC3\xA0"},
        {"{\\rtf1 caf\xe9}", "L|[]caf\xC3\xA9"},
        {R"({\rtf1\uc1 \u8364?\uc0 \u233 x\uc2 \u233 ab|\u-3 ?})",
         "L|[]\xE2\x82\xAC\xC3\xA9x\xC3\xA9|\xEF\xBF\xBD"},
        {R"({\rtf1 \u-10179?\u-8704?!})", "L|[]\xF0\x9F\x98\x80!"},
        {R"({\rtf1 \u233\'e9 x {\uc0 \u233 y}\u233 z})", "L|[]\xC3\xA9 x \xC3\xA9y\xC3\xA9"},
        {R"({\rtf1 a\\b\{c\}d\~e\-f\_g})",
         "L|[]a\\b{c}d\xC2\xA0"
         "ef\xE2\x80\x91g"},
        {R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})",
         "L|[]"
         "\xE2\x80\x94\xE2\x80\x93\xE2\x80\xA2\xE2\x80\x98\xE2\x80\x99\xE2\x80\x9C\xE2\x80\x9D"},
        {R"({\rtf1{\*\generator Foo;}{\info{\title T}{\author A}}{\stylesheet{\s0 Normal;}})"
         R"({\pict\pngblip 89504e}{\header H}{\footer F}{\*\unknown U}x})",
         "L|[]x"},
        {R"({\rtf1 {\field{\*\fldinst HYPERLINK "u"}{\fldrslt lien}}})", "L|[]lien"},
        {R"({\rtf1 a{\v cach\'e9}b})", "L|[]ab"},
        {R"({\rtf1 x\bin2 ab y{\pict\bin3 }}}b}c})", "L|[]x yc"},
        // Damaged input: what can be read is kept.
        {R"({\rtf1 {\b a)", "L|[b]a"},
        {R"(}}}a{)", "L|[]a"},
        {R"({\rtf1 a\)", "L|[]a"},
        {R"({\rtf1 a\')", "L|[]a"},
        {R"({\rtf1 a\'4)", "L|[]a4"},
        {R"({\rtf1 a\'zz b})", "L|[]azz b"},
        {R"({\rtf1 a\u)", "L|[]a"},
        {R"({\rtf1\fs99999999999999999999 a\cf-99999999999 b\u99999999999 c})",
         "L|[fs3276]ab\xEF\xBF\xBD"},
        {R"({\rtf1\fs-5 a\fs0 b})", "L|[fs1]ab"},
        {R"({\rtf1 \baaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa x})", "L|[]x"},
        {"{\\rtf1 a\x01\x7f\x00z}", "L|[]a"},
        {"", ""},
    };
    // The input is passed as a C string, so it ends at its first NUL: the case with \x00 reaches
    // the reader without its "z}". That is why the NUL check after the loop passes an explicit
    // length.
    for (const Snippet& c : cases) {
        SCOPED_TRACE(c.rtf);
        EXPECT_EQ(Describe(ParseRtf(c.rtf)), c.expected);
    }
    // A NUL byte inside the text is dropped, not an end.
    EXPECT_EQ(Describe(ParseRtf(std::string_view("{a\0b}", 5))), "L|[]ab");
}

TEST(RichTextTest, DeepNestingIsBounded) {
    // 200 levels are read; groups past the limit are skipped whole, and reading goes on after.
    const std::string shallow = std::string(200, '{') + "x" + std::string(200, '}') + "y";
    EXPECT_EQ(Describe(ParseRtf(shallow)), "L|[]xy");
    // The escaped brace lies inside the skipped groups and must not count as a closing one. If it
    // did, the last of the 100,000 braces would close the \b group too early and y would come out
    // plain instead of bold.
    const std::string deep =
        "{\\b " + std::string(100000, '{') + "x\\}" + std::string(100000, '}') + "y}z";
    EXPECT_EQ(Describe(ParseRtf(deep)), "L|[b]y[]z");
    // A million open groups without a character of text leave no paragraph at all, just as empty
    // input does.
    const std::string unclosed(1000000, '{');
    EXPECT_TRUE(ParseRtf(unclosed).paragraphs.empty());
}

TEST(RichTextTest, OutputIsBounded) {
    // Returns the bytes of text and the number of runs, summed over all paragraphs.
    auto size = [](const RichDocument& doc) {
        std::size_t bytes = 0, runs = 0;
        for (const Paragraph& p : doc.paragraphs) {
            runs += p.runs.size();
            for (const TextRun& r : p.runs) bytes += r.text.size();
        }
        return std::make_pair(bytes, runs);
    };
    // One mebibyte more than the ceiling of 8 MiB. The lower limit below shows that the start of
    // the text is kept rather than the whole refused, and since the formatting does not change it
    // all stays in one run.
    const std::string text(9 * 1024 * 1024, 'a');
    const auto [textBytes, textRuns] = size(ParseRtf(text));
    EXPECT_GT(textBytes, 1000000u);
    EXPECT_LE(textBytes, 8u * 1024 * 1024);
    EXPECT_EQ(textRuns, 1u);

    // Every character in a run of its own, every one a paragraph.
    std::string toggles;
    // Each round makes two runs, one paragraph and two bytes of text. By the weights used below
    // that is 2 * 64 + 32 + 2 = 162, so 60,000 rounds would come to 9,720,000, past the 8,388,608
    // allowed, and the reader has to stop before the end.
    for (int i = 0; i < 60000; ++i) toggles += "\\b a\\b0 a\\par ";
    const RichDocument doc = ParseRtf(toggles);
    const auto [bytes, runs] = size(doc);
    EXPECT_GT(runs, 1000u);
    // The last, unfinished paragraph comes on top of the budget.
    EXPECT_LE(runs * 64 + doc.paragraphs.size() * 32 + bytes, 8u * 1024 * 1024 + 32);
}

TEST(RichTextTest, EveryByteValueIsSafe) {
    std::string all;
    // Each round starts in whatever state the bytes of the previous one left behind: open groups,
    // skipped destinations, changed formatting.
    for (int round = 0; round < 4; ++round) {
        // Bytes on their own, which include the two braces and a backslash followed by ']'.
        for (int b = 0; b < 256; ++b) all.push_back(char(b));
        // The same values each after a backslash, in falling order, so that letters make control
        // words and the rest control symbols.
        for (int b = 255; b >= 0; --b) all += std::string("\\") + char(b);
    }
    const RichDocument doc = ParseRtf(all);
    for (const Paragraph& p : doc.paragraphs) {
        for (const TextRun& r : p.runs) EXPECT_EQ(r.text.find('\0'), std::string::npos);
    }
}

// The help file's reproducer of a layout without end: sizes past any screen, alternating, in
// 400,000 runs.
std::string HugeAlternatingSizes() {
    // The groups restore the size at each closing brace, so neighbouring pieces differ in size and
    // cannot share a run. One round is 11 + 8 = 19 bytes, which makes 3.8 million for 200,000
    // rounds.
    std::string rtf = "{\\rtf1 ";
    for (int i = 0; i < 200000; ++i) rtf += "{\\fs3276 W}{\\fs2 i}";
    return rtf + "}";
}

TEST(RichTextTest, LayoutBoundsClampSizesAndRefuseHugeDocuments) {
    // Builds a document of a single paragraph with count runs, all of the same text and size,
    // without going through the RTF reader.
    const auto runsOf = [](int count, int halfPoints, const std::string& text) {
        RichDocument doc;
        doc.paragraphs.emplace_back();
        for (int i = 0; i < count; ++i) {
            TextRun run;
            run.text = text;
            run.halfPoints = halfPoints;
            doc.paragraphs.back().runs.push_back(run);
        }
        return doc;
    };
    // A document and whether BoundForLayout must turn it down.
    struct Case {
        const char* name;
        RichDocument doc;
        bool refused;
    };
    // With its one paragraph, a document of kMaxLayoutRuns - 1 runs passes and one of
    // kMaxLayoutRuns is refused. Characters are summed over the runs: exactly kMaxLayoutCharacters
    // pass, while two runs of half that plus one are refused together.
    const Case cases[] = {
        {"ordinary", runsOf(3, 24, "mot"), false},
        {"sizes past a screen", runsOf(3, 3276, "W"), false},
        {"runs at the bound", runsOf(int(kMaxLayoutRuns) - 1, 24, "a"), false},
        {"runs past the bound", runsOf(int(kMaxLayoutRuns), 24, "a"), true},
        // Characters, not bytes: each of these is three bytes.
        {"characters at the bound",
         runsOf(1, 24,
                [] {
                    // The string holds three times kMaxLayoutCharacters bytes, so a count of bytes
                    // would refuse it.
                    std::string s;
                    for (std::size_t i = 0; i < kMaxLayoutCharacters; ++i) s += "\xE2\x82\xAC";
                    return s;
                }()),
         false},
        {"characters past the bound", runsOf(2, 24, std::string(kMaxLayoutCharacters / 2 + 1, 'x')),
         true},
        {"the 3.8 MB reproducer", ParseRtf(HugeAlternatingSizes()), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LayoutBound bound = BoundForLayout(c.doc);
        // An empty refusal is the sign that the document was accepted.
        EXPECT_EQ(!bound.refusal.empty(), c.refused) << bound.refusal;
        if (c.refused) {
            // With a start of 0, rfind only tries the beginning of the string, so this checks the
            // opening words and leaves what follows them free.
            EXPECT_EQ(bound.refusal.rfind("Le fichier d'aide est trop grand pour être affiché", 0),
                      0u);
            // A refused document is replaced by one paragraph that holds the message, so the
            // caller has something to lay out in either case.
            ASSERT_EQ(bound.document.paragraphs.size(), 1u);
            EXPECT_EQ(bound.document.paragraphs[0].runs.at(0).text, bound.refusal);
            continue;
        }
        ASSERT_EQ(bound.document.paragraphs.size(), c.doc.paragraphs.size());
        // The accepted cases have one paragraph each, so comparing the first compares the whole
        // document.
        const auto& in = c.doc.paragraphs[0].runs;
        const auto& out = bound.document.paragraphs[0].runs;
        ASSERT_EQ(out.size(), in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            EXPECT_EQ(out[i].text, in[i].text);
            // Sizes above the limit come down to it, others stay as they were; text and number of
            // runs are not touched.
            EXPECT_EQ(out[i].halfPoints, std::min(in[i].halfPoints, kMaxLayoutHalfPoints));
        }
    }
}

TEST(RichTextTest, HelpFileReads) {
    std::ifstream file(MORCEL_SOURCE_DIR "/data/Morcel.rtf", std::ios::binary);
    ASSERT_TRUE(file) << "data/Morcel.rtf is missing";
    std::stringstream content;
    content << file.rdbuf();
    const std::string rtf = content.str();
    // Hand-written RTF stays plain ASCII; accents go through the code page.
    for (char c : rtf) ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "non-ASCII byte";

    const RichDocument doc = ParseRtf(rtf);
    // This has to stop the test when it fails, because front() below needs a paragraph.
    ASSERT_GT(doc.paragraphs.size(), 40u);
    // The game's own help is laid out as it is.
    EXPECT_EQ(BoundForLayout(doc).refusal, "");
    const Paragraph& title = doc.paragraphs.front();
    EXPECT_EQ(title.alignment, Alignment::Centre);
    ASSERT_FALSE(title.runs.empty());
    EXPECT_TRUE(title.runs.front().bold);
    EXPECT_GT(title.runs.front().halfPoints, 24);

    std::string all;
    int headings = 0;
    for (const Paragraph& p : doc.paragraphs) {
        // A heading is a paragraph whose first run is bold and above the default size. The title
        // meets this as well, so it is among the six.
        if (!p.runs.empty() && p.runs.front().bold && p.runs.front().halfPoints > 24) ++headings;
        for (const TextRun& r : p.runs) {
            EXPECT_EQ(r.font, "Arial");
            all += r.text;
        }
        // The line break keeps a phrase searched for below from matching across the end of one
        // paragraph and the start of the next.
        all += '\n';
    }
    EXPECT_GE(headings, 6);
    // No RTF leaks into the text: every control word was understood or skipped.
    EXPECT_EQ(all.find_first_of("\\{}"), std::string::npos);
    // Accents are written as UTF-8 bytes. Some literals are cut in two after one because a hex
    // escape takes in all the hex digits that follow: without the cut, the c of "coupes" would
    // become part of \xA9.
    for (const char* phrase :
         {"Choix d'une image", "Options du jeu",
          "D\xC3\xA9"
          "coupes",
          "Rotation des pi\xC3\xA8"
          "ces",
          "Grille magn\xC3\xA9tique", "Placement Automatique", "Affichage du Chronom\xC3\xA8tre",
          "Morcel.ini", "Quitter", "Recommencer", "Voir l'image", "Solution",
          "Taille r\xC3\xA9"
          "duite",
          "Instantan\xC3\xA9"
          "e"}) {
        EXPECT_NE(all.find(phrase), std::string::npos) << phrase;
    }
}

}  // namespace
}  // namespace morcel
