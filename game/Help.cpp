// The help panel with its text, and the About box.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/Chronometer.h"
#include "game/WindowModel.h"
#include "platform/Files.h"
#include "platform/Translate.h"

namespace morcel {

namespace {

constexpr int kHelpWidth = 620;
constexpr int kHelpHeight = 460;
constexpr int kHelpTop = 24;

// A help file larger than this is not a help text; the parser would only be kept busy.
constexpr std::size_t kMaxHelpBytes = std::size_t(32) << 20;

// The help file to show: the one in the game's language before the French one, each looked
// for in the start folder, then where the program is installed; "" when there is none.
std::string FindHelpFile(const std::string& startFolder, const std::string& dataFolder) {
    std::vector<std::string> folders{startFolder};
    if (!dataFolder.empty()) folders.push_back(dataFolder);
    const std::string& language = TranslationLanguage();
    if (!language.empty()) {
        for (const std::string& folder : folders) {
            const std::string name = HelpFileName(folder, {language});
            if (name != kHelpFileName) return JoinPath(folder, name);
        }
    }
    for (const std::string& folder : folders) {
        const std::string french = JoinPath(folder, kHelpFileName);
        if (FileExists(french)) return french;
    }
    return {};
}

}  // namespace

void WindowModel::LoadHelp(const std::string& startFolder) {
    helpLoaded_ = false;
    helpText_ = {};
    const std::string help = FindHelpFile(startFolder, dataFolder_);
    if (help.empty()) return;
    try {
        const std::vector<std::uint8_t> bytes = ReadWholeFile(help, kMaxHelpBytes);
        helpText_ =
            ParseRtf(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        helpLoaded_ = true;
    } catch (const FileError&) {
        // A help file that cannot be read counts as none: the help command shows nothing.
    }
}

// "R&ubriques d'aide" in the "&Aide" menu: shows the help panel.
void WindowModel::ShowHelp(Chronometer& chronometer) {
    if (!helpLoaded_) return;
    // Centred; a window narrower than the panel cuts it on both sides.
    const int left = (window_.ClientWidth() - kHelpWidth) / 2;
    window_.ShowHelpPanel(left, kHelpTop, kHelpWidth, kHelpHeight);
    // With "Pause automatique" the clock stands still while the help is read.
    if (!chronometer.HelpHolds()) chronometer.SetHelpHolds(chronometer.HoldClock());
}

// The help panel's close button.
void WindowModel::HideHelp(Chronometer& chronometer) {
    window_.HideHelpPanel();
    if (chronometer.HelpHolds()) {
        chronometer.SetHelpHolds(false);
        chronometer.StartClock();
    }
}

// "&A propos ..." in the "&Aide" menu: the About box.
void WindowModel::ShowAbout(Chronometer& chronometer) {
    const ClockHold hold(chronometer);
    window_.RunAbout();
}

}  // namespace morcel
