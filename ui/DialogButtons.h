// The OK and Cancel buttons of the dialogs, with their glyphs and French captions.
#pragma once

class QDialog;
class QPushButton;

namespace morcel {

// "OK" with a check mark: the default button (Enter); accepts the dialog.
QPushButton* MakeOkButton(QDialog* dialog, int left, int top, int width, int height);
// "Annuler" with a cross: rejects the dialog (Escape does the same).
QPushButton* MakeCancelButton(QDialog* dialog, int left, int top, int width, int height);

}  // namespace morcel
