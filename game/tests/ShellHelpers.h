// Helpers for the application shell's tests: a temporary working folder, picture files, and a
// game created as the main window creates it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "game/tests/GameFixture.h"
#include "platform/Files.h"
#include "platform/PictureFile.h"
#include "platform/tests/TempFolder.h"

namespace morcel {

// A fresh folder that is the process's current directory for the test's lifetime.
class WorkFolder {
  public:
    WorkFolder() : previous_(CurrentDirectory()) {
        SetCurrentDirectory(folder_.path());
        path_ = CurrentDirectory();  // as the program sees it (symbolic links resolved)
    }
    ~WorkFolder() {
        if (::chdir(previous_.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << previous_;
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return JoinPath(path_, name); }

  private:
    std::string previous_;
    TempFolder folder_;
    std::string path_;
};

inline void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

inline std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A w x h test picture saved as BMP, or as JPEG when the name ends with ".jpg".
inline void WritePicture(const std::string& path, int w, int h) {
    const auto picture = MakeTestPicture(w, h);
    const bool jpeg = path.size() > 4 && path.substr(path.size() - 4) == ".jpg";
    WriteFile(path, jpeg ? EncodeJpeg(*picture, 90) : EncodeBmp24(*picture));
}

// A game made by the main window's creation handler in the current directory.
struct ShellGame {
    FakeWindow window;
    FakeClock clock;
    Game game{window, clock};

    explicit ShellGame(int boardWidth = 1016, int boardHeight = 650) {
        InitTables(20261222u);
        window.boardWidth = boardWidth;
        window.boardHeight = boardHeight;
        game.FormCreate();
    }

    // The chooser, when shown, picks `name` of the start folder and answers `result`.
    void ChooserPicks(const std::string& name, ModalResult result = ModalResult::Ok) {
        window.onChooser = [this, name, result] {
            PictureChooser& chooser = game.Form3();
            // A file written after the list was filled is found as the player's refresh would.
            if (!chooser.SelectFile(name))
                chooser.Files = ListFiles(chooser.Directory, {".bmp", ".jpg"});
            if (chooser.SelectFile(name)) chooser.FileListBox1Click();
            return result;
        };
    }

    // One whole new-game sequence with `name`, both dialogs confirmed.
    void NewGame(const std::string& name) {
        ChooserPicks(name);
        window.onGameOptions = [] { return ModalResult::Ok; };
        game.Lecture1Click();
    }
};

}  // namespace morcel
