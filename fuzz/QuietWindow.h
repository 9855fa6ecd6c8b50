// A main window that shows nothing and answers every question with No or Cancel, for fuzz
// targets that drive the game without a display. It counts the messages it was asked to show.
#pragma once

#include <cstddef>
#include <string>

#include "game/GameWindow.h"
#include "platform/Clock.h"

namespace morcel {

class QuietWindow final : public GameWindow {
  public:
    std::size_t messages = 0;

    int BoardWidth() const override { return 16; }
    int BoardHeight() const override { return 16; }
    int ScreenWidth() const override { return 640; }
    int ClientWidth() const override { return 16; }
    double DevicePixelRatio() const override { return 1.0; }
    TColor ButtonFace() const override { return clBtnFaceDefault; }
    void InvalidateBoard(const Rect&) override {}
    void RequestBoardRepaint() override {}
    void SetTimeText(const std::string&) override {}
    void SetPiecesText(const std::string&) override {}
    void SetProgressMax(int) override {}
    void SetProgress(int) override {}
    void SetMenuEnabled(MenuItem, bool) override {}
    void SetMenuCaption(MenuItem, const std::string&) override {}
    void SetMenuChecked(MenuItem, bool) override {}
    void ShowCongratulation(const std::string&) override {}
    void HideCongratulation() override {}
    void SetTimerEnabled(bool) override {}
    void SetBusyCursor(bool) override {}
    void ShowMessage(const std::string&) override { ++messages; }
    bool AskYesNo(const std::string&) override { return false; }
    ModalResult RunPictureChooser() override { return ModalResult::Cancel; }
    ModalResult RunGameOptions() override { return ModalResult::Cancel; }
    ModalResult RunOptions() override { return ModalResult::Cancel; }
    void RunAbout() override {}
    void SetPreviewBounds(int, int, int, int) override {}
    void SetPreviewVisible(bool) override {}
    void RepaintPreview() override {}
    void ShowHelpPanel(int, int, int, int) override {}
    void HideHelpPanel() override {}
    void ProcessMessages() override {}
    void Sleep(int) override {}
    void CloseWindow() override {}
};

// A clock that stands still.
class StillClock final : public Clock {
  public:
    double Now() const override { return 45000.5; }
};

}  // namespace morcel
