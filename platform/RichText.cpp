// The RTF reader: groups, character and paragraph formatting, font and colour tables, code-page
// and Unicode characters; everything else is skipped.
//
// The reader makes one pass over the input. Nesting deeper than kMaxDepth is skipped, numbers
// are clamped, and the document it builds has a fixed budget; past it, reading stops.
#include "platform/RichText.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

#include "platform/Translate.h"

namespace morcel {
namespace {

// Turns RTF bytes into paragraphs of runs, and bounds such a document for layout. Read takes a
// byte at a time and hands it to a group, control or text handler; characters go through Emit, or
// straight to CurrentRun for plain ASCII stretches, and EndParagraph moves the finished paragraph
// into the document. The handlers share the cursor pos_, the current State with its stack, and one
// budget whose exhaustion sets full_ and ends the loop. Fonts and colours are looked up when a run
// is made, so their tables must come before the text that uses them.
constexpr std::size_t kMaxDepth = 256;
// Bytes of text, plus a fixed cost per run and per paragraph.
constexpr std::size_t kOutputBudget = std::size_t(8) * 1024 * 1024;
constexpr std::size_t kRunCost = 64;
// Charged even for an empty paragraph, so a file made of \par alone stops at 8388608 / 32 = 262144
// paragraphs.
constexpr std::size_t kParagraphCost = 32;
constexpr std::size_t kMaxWordLength = 32;
// Capping after each digit keeps value * 10 + 9 far inside 64 bits, however long the number is.
constexpr std::int64_t kMaxParameter = 0x7FFFFFFF;
constexpr std::size_t kMaxFonts = 1024;
constexpr std::size_t kMaxFontName = 256;
constexpr std::size_t kMaxColours = 1024;
// Half points, so 24 is 12-point text.
constexpr int kDefaultHalfPoints = 24;
constexpr int kMaxHalfPoints = 3276;

// Windows-1252 for 0x80..0x9F; 0 where the code page leaves a byte undefined.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Decides where Emit sends a character: into a run, into a font name, to the colour table (where
// just ';' counts), or nowhere. It is part of State, so the closing brace of a group brings back
// the outer destination.
enum class Destination { Text, FontTable, ColourTable, Skip };

// What a group saves and restores.
struct State {
    Destination destination = Destination::Text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool hidden = false;
    int halfPoints = kDefaultHalfPoints;
    std::int64_t font = -1;  // -1: the document's default font
    std::int64_t colour = 0;
    int fallbackCount = 1;  // \uc: characters that follow each \u for older readers
    Alignment alignment = Alignment::Left;
};

// One slot of the colour table. An undefined slot still takes up an index, so later \cf numbers
// keep their meaning.
struct ColourEntry {
    TColor colour = clBlack;
    bool defined = false;  // false for the "auto" entry
};

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
// Gives -1 for a character that is not a hex digit, which callers must test before combining
// digits.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

// Must keep the same thresholds as AppendUtf8, because Emit pays for this length before it appends
// the bytes.
std::size_t Utf8Length(char32_t c) {
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// Destinations whose content is not part of the visible text.
bool IsSkippedDestination(std::string_view w) {
    static constexpr std::string_view kSkipped[] = {
        "annotation",
        "atnauthor",
        "atnid",
        "author",
        "bkmkend",
        "bkmkstart",
        "buptim",
        "colorschememapping",
        "comment",
        "company",
        "creatim",
        "datastore",
        "doccomm",
        "fldinst",
        "filetbl",
        "footer",
        "footerf",
        "footerl",
        "footerr",
        "footnote",
        "generator",
        "header",
        "headerf",
        "headerl",
        "headerr",
        "info",
        "keywords",
        "latentstyles",
        "listoverridetable",
        "listtable",
        "mmathPr",
        "nonshppict",
        "object",
        "objdata",
        "operator",
        "pgdsctbl",
        "pict",
        "printim",
        "private",
        "revtbl",
        "revtim",
        "rsidtbl",
        "stylesheet",
        "subject",
        "tc",
        "template",
        "themedata",
        "title",
        "txe",
        "xe",
        "xmlnsdecl",
    };
    // An exact, case-sensitive match. A word missing from the list does not hide its group: the
    // code of a field (fldinst) is dropped while its result, fldrslt, is read as ordinary text.
    return std::find(std::begin(kSkipped), std::end(kSkipped), w) != std::end(kSkipped);
}

class RtfReader {
  public:
    // Keeps a view, not a copy, so the input must outlive the reader.
    explicit RtfReader(std::string_view in) : in_(in) {}

    // Meant for one call per reader, since it moves the document out. pos_ is already past c when
    // a handler runs, so handlers look at in_[pos_] for what follows.
    RichDocument Read() {
        while (pos_ < in_.size() && !full_) {
            const char c = in_[pos_++];
            // Tested before the switch, so that nothing inside a group that is too deep can change
            // the state or add text.
            if (overflow_ > 0) {
                SkipDeepToken(c);
                continue;
            }
            switch (c) {
                case '{':
                    OpenGroup();
                    break;
                case '}':
                    CloseGroup();
                    break;
                case '\\':
                    ControlSequence();
                    break;
                case '\r':
                case '\n':
                    break;
                case '\t':
                    Emit(U'\t');
                    break;
                default:
                    if (IsPlain(c)) {
                        EmitPlainText();
                    } else {
                        EmitByte(static_cast<unsigned char>(c));
                    }
                    break;
            }
        }
        // Text after the last \par still forms a paragraph, also when the budget ran out in the
        // middle of it. Without runs nothing is added, so a closing \par leaves no extra blank
        // paragraph.
        if (!paragraph_.runs.empty()) {
            paragraph_.alignment = state_.alignment;
            document_.paragraphs.push_back(std::move(paragraph_));
        }
        return std::move(document_);
    }

  private:
    // The formatting a run was made for; text in the same formatting joins it.
    struct RunKey {
        std::int64_t font = -2;
        std::int64_t colour = 0;
        int halfPoints = 0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool operator==(const RunKey&) const = default;
    };

    struct Control {
        std::string_view word;  // empty for a control symbol
        char symbol = 0;
        bool hasParameter = false;
        std::int64_t parameter = 0;
    };

    // Reads what follows a backslash; false at the end of the input.
    bool ReadControl(Control& control) {
        if (pos_ >= in_.size()) return false;
        if (!IsLetter(in_[pos_])) {
            control.symbol = in_[pos_++];
            return true;
        }
        const std::size_t start = pos_;
        while (pos_ < in_.size() && IsLetter(in_[pos_])) ++pos_;
        // A longer word is still consumed whole; it matches nothing known.
        control.word = in_.substr(start, std::min(pos_ - start, kMaxWordLength + 1));
        bool negative = false;
        // A minus sign belongs to the number just when a digit follows; otherwise it stays in the
        // input as text.
        if (pos_ + 1 < in_.size() && in_[pos_] == '-' && IsDigit(in_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        if (pos_ < in_.size() && IsDigit(in_[pos_])) {
            control.hasParameter = true;
            std::int64_t value = 0;
            while (pos_ < in_.size() && IsDigit(in_[pos_])) {
                value = std::min(value * 10 + (in_[pos_] - '0'), kMaxParameter);
                ++pos_;
            }
            control.parameter = negative ? -value : value;
        }
        // One space ends the control and is not text; a second space would be shown.
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
        return true;
    }

    // Jumps over raw bytes that may contain braces or backslashes, which would otherwise upset the
    // group count. The length is cut to what remains, so pos_ cannot pass the end of the input.
    void SkipBinary(const Control& control) {
        if (control.word == "bin" && control.parameter > 0) {
            pos_ += std::min<std::size_t>(std::size_t(control.parameter), in_.size() - pos_);
        }
    }

    // Inside groups nested too deep: only the braces and binary data matter.
    void SkipDeepToken(char c) {
        if (c == '{') {
            ++overflow_;
        } else if (c == '}') {
            --overflow_;
        } else if (c == '\\') {
            Control control;
            if (ReadControl(control)) SkipBinary(control);
        }
    }

    void OpenGroup() {
        fallbackLeft_ = 0;
        if (stack_.size() >= kMaxDepth) {
            // This group is not pushed on the stack. Its own closing brace takes overflow_ from 1
            // back to 0, and reading resumes with the state unchanged.
            overflow_ = 1;
            return;
        }
        stack_.push_back(state_);
    }

    void CloseGroup() {
        fallbackLeft_ = 0;
        if (stack_.empty()) return;  // an unmatched brace
        // Stores a font name that had no closing ';'. It has to happen before the state is
        // restored, while the destination still says FontTable.
        if (state_.destination == Destination::FontTable) CommitFont();
        state_ = stack_.back();
        stack_.pop_back();
    }

    void ControlSequence() {
        Control control;
        if (!ReadControl(control)) return;
        if (control.word.empty()) {
            Symbol(control.symbol);
            return;
        }
        // Done before the Skip test, because skipped groups such as pictures can hold binary data
        // as well.
        SkipBinary(control);
        // No control word can leave Skip; the destination comes back when the group closes.
        if (state_.destination == Destination::Skip) return;
        Word(control.word, control.hasParameter, control.parameter);
    }

    void Symbol(char c) {
        switch (c) {
            case '\\':
            case '{':
            case '}':
                Emit(char32_t(c));
                break;
            case '~':
                Emit(0x00A0);
                break;
            case '_':
                Emit(0x2011);
                break;
            case '-':  // optional hyphen: nothing to show
                break;
            // Marks the rest of the group as skipped, even when the word after it is one that Word
            // knows, because ControlSequence then returns before calling Word.
            case '*':
                state_.destination = Destination::Skip;
                break;
            case '\'': {
                if (pos_ + 1 < in_.size()) {
                    const int hi = HexValue(in_[pos_]), lo = HexValue(in_[pos_ + 1]);
                    // Both digits must be valid before they are consumed; otherwise they stay in
                    // the input and are read as text. Example: \'92 gives 9 * 16 + 2 = 0x92, which
                    // the table turns into U+2019.
                    if (hi >= 0 && lo >= 0) {
                        pos_ += 2;
                        EmitByte(static_cast<unsigned char>(hi * 16 + lo));
                    }
                }
                break;
            }
            case '\r':
            case '\n':
                EndParagraph();
                break;
            default:
                break;
        }
    }

    // A toggle word alone switches on, as does a nonzero number: \b and \b1 set bold, \b0 clears
    // it.
    static bool On(bool hasParameter, std::int64_t parameter) {
        return !hasParameter || parameter != 0;
    }

    void Word(std::string_view w, bool hasParameter, std::int64_t parameter) {
        State& s = state_;
        if (w == "fonttbl") {
            s.destination = Destination::FontTable;
            fontNumber_ = -1;
            fontName_.clear();
            return;
        }
        if (w == "colortbl") {
            s.destination = Destination::ColourTable;
            colours_.clear();
            pendingColour_ = {};
            return;
        }
        if (IsSkippedDestination(w)) {
            s.destination = Destination::Skip;
            return;
        }
        if (w == "u") {
            std::int64_t code = parameter;
            if (code < 0) code += 65536;
            fallbackLeft_ = 0;
            EmitUnicode(code);
            fallbackLeft_ = s.fallbackCount;
            return;
        }
        if (w == "uc") {
            s.fallbackCount = int(std::clamp<std::int64_t>(hasParameter ? parameter : 1, 0, 16));
            return;
        }
        if (w == "deff") {
            defaultFont_ = parameter;
            return;
        }
        if (s.destination == Destination::FontTable) {
            if (w == "f") {
                // Stores the pending name under the old number before the number changes.
                CommitFont();
                fontNumber_ = parameter;
            }
            return;
        }
        if (s.destination == Destination::ColourTable) {
            // Clamping to one byte keeps a component from spilling into its neighbours.
            const int v = int(std::clamp<std::int64_t>(parameter, 0, 255));
            if (w == "red") {
                // Red is the low byte, green the middle and blue the high one, and each word
                // replaces its own byte: \red255\green128\blue0 gives 0x0080FF.
                pendingColour_.colour = (pendingColour_.colour & ~TColor(0x0000FF)) | TColor(v);
                pendingColour_.defined = true;
            } else if (w == "green") {
                pendingColour_.colour =
                    (pendingColour_.colour & ~TColor(0x00FF00)) | TColor(v << 8);
                pendingColour_.defined = true;
            } else if (w == "blue") {
                pendingColour_.colour =
                    (pendingColour_.colour & ~TColor(0xFF0000)) | TColor(v << 16);
                pendingColour_.defined = true;
            }
            return;
        }

        // Paragraph breaks and special characters.
        if (w == "par" || w == "sect" || w == "page" || w == "row") {
            EndParagraph();
        } else if (w == "line") {
            Emit(U'\n');
        } else if (w == "tab" || w == "cell") {
            Emit(U'\t');
        } else if (w == "emdash") {
            Emit(0x2014);
        } else if (w == "endash") {
            Emit(0x2013);
        } else if (w == "bullet") {
            Emit(0x2022);
        } else if (w == "lquote") {
            Emit(0x2018);
        } else if (w == "rquote") {
            Emit(0x2019);
        } else if (w == "ldblquote") {
            Emit(0x201C);
        } else if (w == "rdblquote") {
            Emit(0x201D);
        } else if (w == "emspace" || w == "enspace" || w == "qmspace") {
            Emit(U' ');
        }
        // Character formatting.
        else if (w == "b") {
            s.bold = On(hasParameter, parameter);
        } else if (w == "i") {
            s.italic = On(hasParameter, parameter);
        } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash" ||
                   w == "ulth" || w == "ulwave") {
            s.underline = On(hasParameter, parameter);
        } else if (w == "ulnone") {
            s.underline = false;
        } else if (w == "v") {
            s.hidden = On(hasParameter, parameter);
        } else if (w == "fs") {
            s.halfPoints = hasParameter
                               ? int(std::clamp<std::int64_t>(parameter, 1, kMaxHalfPoints))
                               : kDefaultHalfPoints;
        } else if (w == "f") {
            s.font = parameter;
        } else if (w == "cf") {
            s.colour = parameter;
        } else if (w == "plain") {
            s.bold = s.italic = s.underline = s.hidden = false;
            s.halfPoints = kDefaultHalfPoints;
            s.font = -1;
            s.colour = 0;
        }
        // Paragraph formatting.
        else if (w == "pard") {
            s.alignment = Alignment::Left;
        } else if (w == "ql" || w == "qj") {
            s.alignment = Alignment::Left;
        } else if (w == "qc") {
            s.alignment = Alignment::Centre;
        } else if (w == "qr") {
            s.alignment = Alignment::Right;
        }
    }

    // Does nothing without a number or a name, so calling it again at the closing brace after ';'
    // is harmless. When the table is full, a known number can still be renamed, but no new one is
    // added.
    void CommitFont() {
        if (fontNumber_ >= 0 && !fontName_.empty() &&
            (fonts_.size() < kMaxFonts || fonts_.count(fontNumber_) > 0)) {
            const std::size_t last = fontName_.find_last_not_of(' ');
            const std::size_t first = fontName_.find_first_not_of(' ');
            // A name made of spaces alone is not stored.
            if (last != std::string::npos) {
                fonts_[fontNumber_] = fontName_.substr(first, last - first + 1);
            }
        }
        fontName_.clear();
    }

    static bool IsPlain(char c) {
        return c >= 0x20 && c < 0x7F && c != '\\' && c != '{' && c != '}';
    }

    // The stretch of plain ASCII text that starts just before pos_, in one go when it
    // goes straight into the current run.
    void EmitPlainText() {
        const std::size_t start = pos_ - 1;
        if (state_.destination != Destination::Text || state_.hidden || fallbackLeft_ > 0 ||
            highSurrogate_ != 0) {
            Emit(char32_t(static_cast<unsigned char>(in_[start])));
            return;
        }
        std::size_t end = pos_;
        while (end < in_.size() && IsPlain(in_[end])) ++end;
        pos_ = end;
        TextRun* run = CurrentRun();
        if (run == nullptr) return;
        std::size_t length = end - start;
        // Plain ASCII is one byte per character, so cutting at the budget cannot split a
        // character.
        if (length > budget_) {
            length = budget_;
            full_ = true;
        }
        budget_ -= length;
        run->text.append(in_.data() + start, length);
    }

    // A byte of text in the document's code page.
    void EmitByte(unsigned char b) {
        if (b >= 0x80 && b < 0xA0) {
            if (kCp1252High[b - 0x80] != 0) {
                Emit(kCp1252High[b - 0x80]);
            } else if (fallbackLeft_ > 0) {
                --fallbackLeft_;  // still a character for the \uc count
            }
            return;
        }
        // From 0xA0 up, Windows-1252 and Unicode agree, so the byte is its own code point.
        Emit(char32_t(b));
    }

    void EmitUnicode(std::int64_t code) {
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (highSurrogate_ != 0) Emit(0xFFFD);
            highSurrogate_ = char32_t(code);
            return;
        }
        if (code >= 0xDC00 && code <= 0xDFFF) {
            if (highSurrogate_ == 0) {
                Emit(0xFFFD);
                return;
            }
            const char32_t high = highSurrogate_;
            // Cleared before Emit, which would otherwise take the pair for a broken one and add
            // U+FFFD. Example: 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            highSurrogate_ = 0;
            Emit(0x10000 + ((high - 0xD800) << 10) + char32_t(code - 0xDC00));
            return;
        }
        Emit(code < 0 || code > 0x10FFFF ? char32_t(0xFFFD) : char32_t(code));
    }

    // One character of text for the current destination.
    void Emit(char32_t c) {
        if (state_.destination == Destination::Skip) return;
        // Comes before the surrogate test, so fallback characters between the two halves of a pair
        // do not break it.
        if (fallbackLeft_ > 0) {
            --fallbackLeft_;
            return;
        }
        if (highSurrogate_ != 0) {
            // Cleared before the nested call, which therefore goes no deeper than one level.
            highSurrogate_ = 0;
            Emit(0xFFFD);
        }
        // Tab and line break are the control characters a run may hold; the others, zero included,
        // are dropped after counting as fallback.
        if ((c < 0x20 && c != U'\t' && c != U'\n') || c == 0x7F) return;
        switch (state_.destination) {
            case Destination::FontTable:
                if (c == U';') {
                    CommitFont();
                } else if (fontName_.size() < kMaxFontName) {
                    AppendUtf8(fontName_, c);
                }
                return;
            case Destination::ColourTable:
                // An entry ends at ';', even with no components before it. A table that starts
                // with ';' thus gets an undefined entry 0, and \cf0 means the view's own colour.
                if (c == U';' && colours_.size() < kMaxColours) {
                    colours_.push_back(pendingColour_);
                    pendingColour_ = {};
                }
                return;
            case Destination::Skip:
                return;
            case Destination::Text:
                break;
        }
        if (state_.hidden) return;
        TextRun* run = CurrentRun();
        if (run == nullptr || !Spend(Utf8Length(c))) return;
        AppendUtf8(run->text, c);
    }

    // Takes the full cost or nothing. A failure also sets full_, so Read stops at its next turn.
    bool Spend(std::size_t cost) {
        if (cost > budget_) {
            full_ = true;
            return false;
        }
        budget_ -= cost;
        return true;
    }

    // The run that takes text in the current formatting, made when the formatting changed.
    TextRun* CurrentRun() {
        const RunKey key{state_.font, state_.colour, state_.halfPoints,
                         state_.bold, state_.italic, state_.underline};
        // The test for no runs is needed because lastKey_ survives EndParagraph: a new paragraph
        // in the same formatting still needs its own first run.
        if (!paragraph_.runs.empty() && key == lastKey_) return &paragraph_.runs.back();
        lastKey_ = key;
        TextRun wanted;
        const std::int64_t number = state_.font >= 0 ? state_.font : defaultFont_;
        if (auto it = fonts_.find(number); it != fonts_.end()) wanted.font = it->second;
        wanted.halfPoints = state_.halfPoints;
        wanted.bold = state_.bold;
        wanted.italic = state_.italic;
        wanted.underline = state_.underline;
        // A number outside the table, or one naming an undefined entry, leaves the run without a
        // colour.
        if (state_.colour >= 0 && std::size_t(state_.colour) < colours_.size() &&
            colours_[std::size_t(state_.colour)].defined) {
            wanted.colour = colours_[std::size_t(state_.colour)].colour;
            wanted.hasColour = true;
        }
        // Different numbers can resolve to the same look, for instance two fonts missing from the
        // table. Joining such text avoids paying for another run.
        if (!paragraph_.runs.empty()) {
            TextRun& last = paragraph_.runs.back();
            if (last.font == wanted.font && last.halfPoints == wanted.halfPoints &&
                last.bold == wanted.bold && last.italic == wanted.italic &&
                last.underline == wanted.underline && last.hasColour == wanted.hasColour &&
                last.colour == wanted.colour) {
                return &last;
            }
        }
        if (!Spend(kRunCost + wanted.font.size())) return nullptr;
        paragraph_.runs.push_back(std::move(wanted));
        return &paragraph_.runs.back();
    }

    // An empty paragraph is kept as a blank line. The alignment is the one in force at the break,
    // so a \qc anywhere in the paragraph centres it whole unless a later word changes it.
    void EndParagraph() {
        if (state_.destination != Destination::Text) return;
        if (!Spend(kParagraphCost)) return;
        paragraph_.alignment = state_.alignment;
        document_.paragraphs.push_back(std::move(paragraph_));
        // A moved-from object has no promised content, so it is replaced to start the next
        // paragraph empty.
        paragraph_ = Paragraph{};
    }

    std::string_view in_;
    std::size_t pos_ = 0;
    State state_;
    std::vector<State> stack_;
    int overflow_ = 0;  // depth inside groups nested past kMaxDepth
    int fallbackLeft_ = 0;
    char32_t highSurrogate_ = 0;
    std::size_t budget_ = kOutputBudget;
    bool full_ = false;

    RichDocument document_;
    Paragraph paragraph_;
    RunKey lastKey_;

    std::map<std::int64_t, std::string> fonts_;
    std::int64_t defaultFont_ = -1;
    std::int64_t fontNumber_ = -1;
    std::string fontName_;
    std::vector<ColourEntry> colours_;
    ColourEntry pendingColour_;
};

}  // namespace

// Counts everything before deciding, as the refusal message quotes both totals. The caller's
// document is left as it is; the result is a copy.
LayoutBound BoundForLayout(const RichDocument& doc) {
    std::size_t runs = 0;
    std::size_t characters = 0;
    for (const Paragraph& p : doc.paragraphs) {
        // The added 1 makes empty paragraphs count too.
        runs += 1 + p.runs.size();
        for (const TextRun& r : p.runs) {
            // Characters, not bytes: every byte but UTF-8's continuation bytes.
            for (const char c : r.text)
                characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        }
    }
    LayoutBound bound;
    // A document exactly at a limit is still accepted.
    if (runs > kMaxLayoutRuns || characters > kMaxLayoutCharacters) {
        bound.refusal =
            Fill(Tr("Le fichier d'aide est trop grand pour être affiché : %1 passages et "
                    "%2 caractères (%3 passages et %4 caractères au plus)."),
                 {std::to_string(runs), std::to_string(characters), std::to_string(kMaxLayoutRuns),
                  std::to_string(kMaxLayoutCharacters)});
        Paragraph reason;
        reason.runs.push_back(TextRun{});
        reason.runs.back().text = bound.refusal;
        bound.document.paragraphs.push_back(std::move(reason));
        return bound;
    }
    bound.document = doc;
    for (Paragraph& p : bound.document.paragraphs) {
        // An upper limit only: 3276 half points become 144, while smaller sizes stay as they are.
        for (TextRun& r : p.runs) r.halfPoints = std::min(r.halfPoints, kMaxLayoutHalfPoints);
    }
    return bound;
}

// No \rtf header is required, so plain text such as "hello" gives one paragraph. The result owns
// its strings and does not refer to the input.
RichDocument ParseRtf(std::string_view rtf) {
    return RtfReader(rtf).Read();
}

}  // namespace morcel
