// The About box: the program's icon, name and version, an author line and the place to report
// problems (the installed documentation folder), drawn engraved.
#pragma once

#include <QDialog>
#include <QFont>
#include <QPoint>
#include <QString>
#include <QVector>

class QLabel;
class QPainter;
class QPushButton;

namespace morcel {

class AboutBox : public QDialog {
  public:
    explicit AboutBox(QWidget* parent);

    QPushButton* OKButton() const { return ok_; }

    static constexpr int kClientWidth = 348;
    static constexpr int kClientHeight = 212;
    // The least room between a caption and the box's right edge.
    static constexpr int kMargin = 8;

    // A caption written on the box's own surface.
    struct Caption {
        QString text;
        QFont font;
        QPoint place;
    };
    const QVector<Caption>& Captions() const { return captions_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void AddCaption(const QString& text, int pixelSize, int left, int top);
    // The caption in textColour with a shadowColour copy offset by (dx, dy) under it.
    void DrawEngraved(QPainter& p, const Caption& c, int dx, int dy, const QColor& shadowColour,
                      const QColor& textColour);

    QVector<Caption> captions_;
    QPushButton* ok_;
};

}  // namespace morcel
