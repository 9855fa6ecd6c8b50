// The album: background and work bitmaps, the frame strips by name and the pools of sprites.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Bitmap.h"
#include "sprites/Pool.h"
#include "sprites/Toon.h"

namespace morcel {

class TAlbum {
  public:
    // target: the board's canvas (not owned). picture: copied into Background and Work.
    TAlbum(Canvas& target, const Bitmap& picture);
    // Frees the pools, then the strips, then the bitmaps.
    ~TAlbum();
    TAlbum(const TAlbum&) = delete;
    TAlbum& operator=(const TAlbum&) = delete;

    // Frees all pools (erasing their sprites from the screen first), then all strips.
    void Clear();
    TPool* NewPool(int capacity);
    Bitmap& Background() { return *background_; }
    Bitmap& Work() { return *work_; }
    const Bitmap& Background() const { return *background_; }
    const Bitmap& Work() const { return *work_; }
    Canvas& TargetCanvas() { return target_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Shows the background on the target canvas inside r, pixel for pixel, and removes all
    // sprites from Work.
    void DrawBackground(const Rect& r);
    // The board changed size: Background and Work become width x height, keeping the pixels
    // that stay inside (new ones are black until the caller paints the background again), and
    // the pools' sprites wrap no nearer than before, so a piece lying where the board no
    // longer reaches stays where it is.
    void Resize(int width, int height);
    // Cuts a strip and registers it under the upper-cased name (a name may be registered twice).
    void AddStrip(const std::string& name, const Bitmap& source, int count, int rows, int columns,
                  int frameWidth, int frameHeight, int spacing, TColor transparentColor);
    // Registers a strip cut already (a toon of its own may be cut on any thread).
    void AddToon(const std::string& name, std::unique_ptr<TToon> strip);
    // The first strip of that name, without regard to case; nullptr when none.
    TToon* FindStrip(const std::string& name) const;
    void SetStripOffset(const std::string& name, int x, int y);

    const std::vector<std::pair<std::string, std::unique_ptr<TToon>>>& Strips() const {
        return strips_;
    }
    const std::vector<std::unique_ptr<TPool>>& Pools() const { return pools_; }

  private:
    Canvas& target_;
    std::unique_ptr<Bitmap> background_;
    std::unique_ptr<Bitmap> work_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::pair<std::string, std::unique_ptr<TToon>>> strips_;
    std::vector<std::unique_ptr<TPool>> pools_;
    // Upper-cased name -> the first strip registered under it, for constant-time lookups.
    std::unordered_map<std::string, TToon*> firstByName_;
};

}  // namespace morcel
