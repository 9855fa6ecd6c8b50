// The pieces the player selected to move together, and the rubber band that selects them.
// A value of the table's interaction: it holds piece numbers only; the game shows it.
#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/Geometry.h"

namespace morcel {

class Selection {
  public:
    bool Empty() const { return pieces_.empty(); }
    std::size_t Size() const { return pieces_.size(); }
    // In the order they were selected.
    const std::vector<int>& Pieces() const { return pieces_; }
    bool Contains(int n) const {
        return std::find(pieces_.begin(), pieces_.end(), n) != pieces_.end();
    }
    void Add(int n) {
        if (!Contains(n)) pieces_.push_back(n);
    }
    void Remove(int n) {
        pieces_.erase(std::remove(pieces_.begin(), pieces_.end(), n), pieces_.end());
    }
    void Clear() { pieces_.clear(); }

    // The rubber band: from the press to the pointer, while the button is held.
    bool Banding() const { return band_.has_value(); }
    void StartBand(Point at) { band_ = Band{at, at}; }
    void StretchBand(Point to) {
        if (band_) band_->to = to;
    }
    void EndBand() { band_.reset(); }
    // The band's rectangle, its far edges included: a press without a move is one pixel.
    Rect BandRect() const {
        if (!band_) return {};
        return {std::min(band_->from.x, band_->to.x), std::min(band_->from.y, band_->to.y),
                std::max(band_->from.x, band_->to.x) + 1, std::max(band_->from.y, band_->to.y) + 1};
    }
    // Whether the band was stretched at all: a press and release in place is a click.
    bool BandStretched() const { return band_ && !(band_->from == band_->to); }

  private:
    struct Band {
        Point from;
        Point to;
    };
    std::vector<int> pieces_;
    std::optional<Band> band_;
};

}  // namespace morcel
