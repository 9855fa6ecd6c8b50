// A scripted stand-in for the main window: records what the game shows and answers its
// questions from values and callbacks that a test sets.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/GameWindow.h"
#include "platform/Clock.h"

namespace morcel {

// Time is counted in days, so seconds are divided by 86400: AdvanceSeconds(43200) moves the
// starting 45000.5 to 45001.0. The value stands still between calls, which lets a test check
// elapsed times exactly as it set them.
class FakeClock final : public Clock {
  public:
    double now = 45000.5;  // any date; tests move it by Advance
    double Now() const override { return now; }
    void AdvanceSeconds(double s) { now += s / 86400.0; }
};

// Setters from the game store their last value or append to a log, and the size and colour getters
// hand back fields that a test may change at any moment. Where a method has a script, the call is
// recorded first and the script runs afterwards, so the script already sees its own entry. Nothing
// is drawn, timed or closed here. Logs and counters grow until a test clears them, so clear them
// just before the step under test.
class FakeWindow : public GameWindow {
  public:
    int boardWidth = 1016;
    int boardHeight = 650;
    int screenWidth = 1280;
    // Separate from boardWidth. GameFixture sets the board and screen sizes but leaves this at
    // 1016, so a test with another board width sets it as well if the client width matters.
    int clientWidth = 1016;
    double devicePixelRatio = 1.0;
    TColor buttonFace = clBtnFaceDefault;

    // Records.
    std::string timeText;
    std::string piecesText;
    int progressMax = 100;
    int progress = 0;
    std::vector<int> progressLog;
    // Eighteen values are listed. If kMenuItemCount grows, the added items start false until a
    // value is added here; if it shrinks below eighteen, this no longer compiles.
    bool menuEnabled[kMenuItemCount] = {true, true, true, true, true, true, true, true, true,
                                        true, true, true, true, true, true, true, true, true};
    std::string menuCaption[kMenuItemCount];
    bool menuChecked[kMenuItemCount] = {};
    bool congratulationShown = false;
    std::string congratulation;
    bool timerEnabled = true;  // Timer1 is enabled when created
    bool pauseCovered = false;
    bool busy = false;
    std::vector<std::string> messages;   // every ShowMessage text
    std::vector<std::string> questions;  // every AskYesNo text
    int previewLeft = 12, previewTop = 44, previewWidth = 149, previewHeight = 121;
    bool previewVisible = false;
    int previewRepaints = 0;
    bool helpShown = false;
    int helpLeft = 0, helpTop = 0, helpWidth = 0, helpHeight = 0;
    std::vector<Rect> damage;  // every InvalidateBoard rectangle
    int repaintRequests = 0;
    std::vector<int> sleeps;
    int processCalls = 0;
    bool closed = false;
    int aboutShown = 0;
    int emptyTablePresses = 0;       // left presses that hit no piece
    int wholeTableShown = 0;         // deals and restarts that asked for the whole table
    std::vector<int> feedbackTicks;  // every RequestFeedbackTick delay
    std::vector<GameSound> sounds;
    std::vector<std::string> statuses;  // every ShowStatus text
    int traysChanged = 0;
    std::function<void()> onTraysChanged;
    // Each entry pairs the tray number with the rectangle to repaint, in call order.
    std::vector<std::pair<int, Rect>> trayDamage;  // every InvalidateTray
    // The piece cursor's outline and description as last shown, and every announcement.
    int cursorPiece = 0;
    Rect cursorArea;
    std::string cursorDescription;
    std::vector<std::string> announcements;

    // Scripts.
    bool answerYes = true;
    // The answer may depend on the question text, or on questions.size(), which is already 1
    // during the first question.
    std::function<bool(const std::string&)> onAsk;      // overrides answerYes when set
    std::function<void(const std::string&)> onMessage;  // runs while a message shows
    // This and the next three scripts are called without a check, so replace them with another
    // callable and not with an empty function, which would throw std::bad_function_call.
    std::function<ModalResult()> onChooser = [] { return ModalResult::Ok; };
    std::function<ModalResult()> onGameOptions = [] { return ModalResult::Ok; };
    std::function<ModalResult()> onOptions = [] { return ModalResult::Ok; };
    std::function<std::string()> onGamesInProgress = [] { return std::string(); };
    std::function<void()> onProcessMessages;  // runs inside ProcessMessages
    // The part of the table a view shows; empty: all of it.
    Rect visibleTable{};

    int BoardWidth() const override { return boardWidth; }
    Rect VisibleTable() const override {
        // 1 << 30 is 1073741824, far beyond any board, yet it leaves room in an int to add
        // ordinary offsets without overflow.
        return visibleTable.IsEmpty() ? Rect{0, 0, 1 << 30, 1 << 30} : visibleTable;
    }
    int BoardHeight() const override { return boardHeight; }
    int ScreenWidth() const override { return screenWidth; }
    int ClientWidth() const override { return clientWidth; }
    double DevicePixelRatio() const override { return devicePixelRatio; }
    TColor ButtonFace() const override { return buttonFace; }
    // GameFixture also connects the board canvas's damage listener to this method, so the list
    // mixes rectangles from drawing on the board with those the game reports directly.
    void InvalidateBoard(const Rect& r) override { damage.push_back(r); }
    void PressOnEmptyTable() override { ++emptyTablePresses; }
    void ShowWholeTable() override { ++wholeTableShown; }
    void RequestBoardRepaint() override { ++repaintRequests; }
    void SetTimeText(const std::string& t) override { timeText = t; }
    void SetPiecesText(const std::string& t) override { piecesText = t; }
    void SetProgressMax(int m) override { progressMax = m; }
    // The log keeps the whole sequence, so a test can check that progress rises step by step; the
    // field holds just the last value.
    void SetProgress(int p) override {
        progress = p;
        progressLog.push_back(p);
    }
    // The enum value is the array index, so each MenuItem must lie between 0 and kMenuItemCount -
    // 1.
    void SetMenuEnabled(MenuItem i, bool e) override { menuEnabled[int(i)] = e; }
    void SetMenuCaption(MenuItem i, const std::string& c) override { menuCaption[int(i)] = c; }
    void SetMenuChecked(MenuItem i, bool c) override { menuChecked[int(i)] = c; }
    void ShowCongratulation(const std::string& t) override {
        congratulation = t;
        congratulationShown = true;
    }
    // The text stays in congratulation, so a test can still read it after the panel is hidden.
    void HideCongratulation() override { congratulationShown = false; }
    void SetTimerEnabled(bool e) override { timerEnabled = e; }
    void ShowPauseCover(bool shown) override { pauseCovered = shown; }
    void SetBusyCursor(bool b) override { busy = b; }
    void ShowMessage(const std::string& t) override {
        messages.push_back(t);
        // The script is called in place, not through a copy as in ProcessMessages, so it must not
        // assign to onMessage while it runs.
        if (onMessage) onMessage(t);
    }
    bool AskYesNo(const std::string& t) override {
        questions.push_back(t);
        return onAsk ? onAsk(t) : answerYes;
    }
    ModalResult RunPictureChooser() override { return onChooser(); }
    ModalResult RunGameOptions() override { return onGameOptions(); }
    ModalResult RunOptions() override { return onOptions(); }
    void RunAbout() override { ++aboutShown; }
    std::string RunGamesInProgress() override { return onGamesInProgress(); }
    void SetPreviewBounds(int l, int t, int w, int h) override {
        previewLeft = l;
        previewTop = t;
        previewWidth = w;
        previewHeight = h;
    }
    void SetPreviewVisible(bool v) override { previewVisible = v; }
    void RepaintPreview() override { ++previewRepaints; }
    void ShowHelpPanel(int l, int t, int w, int h) override {
        helpShown = true;
        helpLeft = l;
        helpTop = t;
        helpWidth = w;
        helpHeight = h;
    }
    void HideHelpPanel() override { helpShown = false; }
    void ProcessMessages() override {
        ++processCalls;
        if (onProcessMessages) {
            // Assigning to onProcessMessages would destroy the callable being run along with its
            // captures; the copy keeps them alive, and the replacement takes effect at the next
            // call. The copy also means that a counter captured by value in a mutable lambda
            // starts afresh each time, so capture such state by reference.
            auto script = onProcessMessages;  // a script may replace itself
            script();
        }
    }
    // Returns at once and leaves FakeClock alone. A script or test that needs time to pass calls
    // AdvanceSeconds itself.
    void Sleep(int ms) override { sleeps.push_back(ms); }
    void CloseWindow() override { closed = true; }
    // Just the delay is noted; no tick follows from here, so a test that wants one has to trigger
    // it in the game.
    void RequestFeedbackTick(int ms) override { feedbackTicks.push_back(ms); }
    void PlaySound(GameSound s) override { sounds.push_back(s); }
    void ShowStatus(const std::string& text) override { statuses.push_back(text); }
    void TraysChanged() override {
        ++traysChanged;
        if (onTraysChanged) onTraysChanged();
    }
    void InvalidateTray(int tray, const Rect& r) override { trayDamage.emplace_back(tray, r); }
    // Each call overwrites the last, so earlier cursor positions are lost, unlike announcements,
    // which are all kept.
    void ShowPieceCursor(int piece, const Rect& area, const std::string& description) override {
        cursorPiece = piece;
        cursorArea = area;
        cursorDescription = description;
    }
    void Announce(const std::string& text) override { announcements.push_back(text); }
};

}  // namespace morcel
