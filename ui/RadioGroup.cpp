// Radio groups: buttons spread evenly over the group's area, column by column.
#include "ui/RadioGroup.h"

#include <QFontMetrics>
#include <QRadioButton>
#include <algorithm>

namespace morcel {

// Makes one radio button per item and tiles them over the group, filling a column from top to
// bottom before starting the next. The buttons alone hold the selection, and ItemIndex reads it
// back from them. A change reaches onSelect through the toggled signal unless SetItemIndex has
// raised quiet_ around its own changes.
RadioGroup::RadioGroup(const QString& caption, const QStringList& items, int columns,
                       QWidget* parent)
    : QGroupBox(caption, parent), columns_(std::max(1, columns)) {
    // A screen reader names the group by its own caption, whatever group holds it.
    setAccessibleName(caption.simplified());
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        buttons_.push_back(button);
        connect(button, &QRadioButton::toggled, this, [this, i](bool checked) {
            // One choice toggles two buttons, the old one off and the new one on; testing checked
            // reports it once.
            if (checked && !quiet_ && onSelect) onSelect(i);
        });
    }
    Arrange();
}

int RadioGroup::ItemIndex() const {
    for (int i = 0; i < buttons_.size(); ++i)
        if (buttons_[i]->isChecked()) return i;
    return -1;
}

void RadioGroup::SetItemIndex(int index) {
    quiet_ = true;
    for (int i = 0; i < buttons_.size(); ++i) {
        // Auto-exclusive buttons refuse to uncheck the checked one directly.
        buttons_[i]->setAutoExclusive(false);
        buttons_[i]->setChecked(i == index);
        buttons_[i]->setAutoExclusive(true);
    }
    quiet_ = false;
}

void RadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    Arrange();
}

void RadioGroup::Arrange() {
    // Without buttons perColumn would be 0 and the divisions by it would fail.
    if (buttons_.isEmpty()) return;
    // Rounded up: 5 items in 2 columns give (5 + 1) / 2 = 3, so columns of 3 and 2.
    const int perColumn = (int(buttons_.size()) + columns_ - 1) / columns_;
    const int buttonWidth = (width() - 10) / columns_;
    const int textHeight = QFontMetrics(font()).height();
    const int room = std::max(0, height() - textHeight - 5);
    const int buttonHeight = room / perColumn;
    const int topMargin = textHeight + 1 + (room % perColumn) / 2;
    for (int i = 0; i < buttons_.size(); ++i) {
        buttons_[i]->setGeometry((i / perColumn) * buttonWidth + 8,
                                 (i % perColumn) * buttonHeight + topMargin, buttonWidth,
                                 buttonHeight);
    }
}

}  // namespace morcel
