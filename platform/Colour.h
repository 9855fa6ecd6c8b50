// Colours as 24-bit values blue*65536 + green*256 + red, and the named colours.
#pragma once

#include <cstdint>

namespace morcel {

using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
// The button face until the window layer reports the system's own (GameWindow::ButtonFace).
inline constexpr TColor clBtnFaceDefault = 0xF0F0F0;

inline constexpr TColor RGB(int r, int g, int b) {
    return TColor(r & 0xFF) | (TColor(g & 0xFF) << 8) | (TColor(b & 0xFF) << 16);
}

// Pixels are stored as 0x00RRGGBB words (the layout QImage::Format_RGB32 reads);
// these convert between that and a TColor.
inline constexpr std::uint32_t ColourToPixel(TColor c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline constexpr TColor PixelToColour(std::uint32_t p) {
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

}  // namespace morcel
