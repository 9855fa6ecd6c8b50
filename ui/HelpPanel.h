// The help panel (Panel3): the help text in an editable rich-text view over a strip holding the
// "Fermer" button.
#pragma once

#include <functional>

#include "ui/BevelPanel.h"

class QPushButton;
class QTextEdit;

namespace morcel {

struct RichDocument;

class HelpPanel : public BevelPanel {
  public:
    explicit HelpPanel(QWidget* parent);

    // Shows doc within the layout bounds (BoundForLayout): sizes clamped, or the French reason
    // why a document past them is not shown.
    void SetDocument(const RichDocument& doc);
    // Gives the panel its place (parent coordinates) and lays out what it holds.
    void Place(int left, int top, int width, int height);

    QTextEdit* RichEdit1() const { return richEdit_; }
    BevelPanel* Panel4() const { return strip_; }
    QPushButton* BitBtn3() const { return close_; }

    std::function<void()> onClose;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Arrange();

    QTextEdit* richEdit_;
    BevelPanel* strip_;
    QPushButton* close_;
};

}  // namespace morcel
