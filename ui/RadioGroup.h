// A captioned group of radio buttons laid out in columns, selected by item index.
#pragma once

#include <QGroupBox>
#include <QStringList>
#include <QVector>
#include <functional>

class QRadioButton;

namespace morcel {

class RadioGroup : public QGroupBox {
  public:
    RadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent);

    // -1 when no item is selected.
    int ItemIndex() const;
    // Selects an item (-1: none) without reporting it to onSelect.
    void SetItemIndex(int index);
    QRadioButton* Item(int index) const { return buttons_.value(index); }

    // Called when the player selects another item.
    std::function<void(int)> onSelect;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Arrange();

    QVector<QRadioButton*> buttons_;
    int columns_;
    bool quiet_ = false;
};

}  // namespace morcel
