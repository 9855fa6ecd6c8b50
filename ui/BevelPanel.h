// A panel drawn with the classic 3D bevels: an outer and an inner bevel, an optional thin frame and
// a centred caption.
#pragma once

#include <QString>
#include <QWidget>

namespace morcel {

enum class Bevel { None, Lowered, Raised };

class BevelPanel : public QWidget {
  public:
    explicit BevelPanel(QWidget* parent);

    void SetBevels(Bevel outer, Bevel inner, int width = 1);
    // A one-pixel dark frame around everything (a "single" border, not three-dimensional).
    void SetSingleBorder(bool on);
    void SetText(const QString& text);
    const QString& Text() const { return text_; }
    // Pixels taken by the frame and bevels on each side; children fill what is inside.
    int Inset() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Bevel outer_ = Bevel::None;
    Bevel inner_ = Bevel::None;
    int width_ = 1;
    bool border_ = false;
    QString text_;
};

// A separator line: a shadow line along the top edge with a highlight line under it.
class BevelLine : public QWidget {
  public:
    explicit BevelLine(QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace morcel
