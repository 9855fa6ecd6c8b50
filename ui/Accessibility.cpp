// The board's accessible interface, its focused piece, and the status bar's cells.
#include "ui/Accessibility.h"

#include <QAccessible>
#include <QPointer>
#include <QWindow>

#include "ui/BevelPanel.h"
#include "ui/BoardWidget.h"
#include "ui/Texts.h"

namespace morcel {

namespace {

// The piece the cursor is on, as a child of the board; it reads everything from the board.
class PieceAccessible : public QAccessibleInterface {
  public:
    explicit PieceAccessible(BoardWidget* board) : board_(board) {}

    bool isValid() const override { return board_ != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return board_ ? board_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return board_ ? QAccessible::queryAccessibleInterface(board_) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (board_ == nullptr) return {};
        if (t == QAccessible::Name) return board_->PieceCursorDescription();
        if (t == QAccessible::Description) return board_->LastAnnouncement();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (board_ == nullptr) return {};
        const QRect local = board_->PieceCursorRect();
        return QRect(board_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Graphic; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.focusable = true;
        s.selectable = true;
        s.focused = board_ != nullptr && board_->hasFocus();
        return s;
    }

  private:
    QPointer<BoardWidget> board_;
};

// A status bar cell: its name, and the text it shows as value and description.
class CellAccessible : public QAccessibleWidget {
  public:
    explicit CellAccessible(BevelPanel* cell) : QAccessibleWidget(cell, QAccessible::StatusBar) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value || t == QAccessible::Description)
            return static_cast<BevelPanel*>(widget())->Text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
    if (auto* board = dynamic_cast<BoardWidget*>(object)) return new BoardAccessible(board);
    auto* cell = dynamic_cast<BevelPanel*>(object);
    if (cell != nullptr && !cell->accessibleName().isEmpty()) return new CellAccessible(cell);
    return nullptr;
}

// The board's piece child, made and registered on first use, gone with the board.
QAccessibleInterface* PieceOf(BoardWidget* board) {
    QAccessible::Id id = board->PieceAccessibleId();
    if (id == 0) {
        id = QAccessible::registerAccessibleInterface(new PieceAccessible(board));
        board->SetPieceAccessibleId(id);
    }
    return QAccessible::accessibleInterface(id);
}

}  // namespace

BoardAccessible::BoardAccessible(BoardWidget* board)
    : QAccessibleWidget(board, QAccessible::Canvas) {}

BoardWidget* BoardAccessible::Board() const {
    return static_cast<BoardWidget*>(widget());
}

QString BoardAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) return QTr("Table de jeu");
    // With no piece in focus, the board itself carries what was last told.
    if (t == QAccessible::Description && childCount() == 0) return Board()->LastAnnouncement();
    return QAccessibleWidget::text(t);
}

int BoardAccessible::childCount() const {
    return Board()->PieceCursorRect().isEmpty() ? 0 : 1;
}

QAccessibleInterface* BoardAccessible::child(int index) const {
    if (index != 0 || childCount() == 0) return nullptr;
    return PieceOf(Board());
}

int BoardAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return childCount() != 0 && child == PieceOf(Board()) ? 0 : -1;
}

QAccessibleInterface* BoardAccessible::focusChild() const {
    return child(0);
}

QAccessibleInterface* BoardAccessible::childAt(int x, int y) const {
    QAccessibleInterface* piece = child(0);
    return piece != nullptr && piece->rect().contains(x, y) ? piece : nullptr;
}

void InstallBoardAccessibility() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(Factory);
}

namespace {

std::function<void(QAccessibleEvent*)>& Listener() {
    static std::function<void(QAccessibleEvent*)> listener;
    return listener;
}

bool Heard() {
    return QAccessible::isActive() || Listener();
}

void Send(QAccessibleInterface* target, QAccessible::Event type) {
    QAccessibleEvent event(target, type);
    if (Listener()) Listener()(&event);
    QAccessible::updateAccessibility(&event);
}

}  // namespace

void ListenToBoardEvents(std::function<void(QAccessibleEvent*)> listener) {
    Listener() = std::move(listener);
}

void NotifyPieceFocus(BoardWidget* board, bool moved) {
    if (!Heard() || board->PieceCursorRect().isEmpty()) return;
    QAccessibleInterface* piece = PieceOf(board);
    if (moved && board->hasFocus()) Send(piece, QAccessible::Focus);
    Send(piece, QAccessible::NameChanged);
}

void NotifyAnnouncement(BoardWidget* board) {
    if (!Heard()) return;
    QAccessibleInterface* target = board->PieceCursorRect().isEmpty()
                                       ? QAccessible::queryAccessibleInterface(board)
                                       : PieceOf(board);
    if (target != nullptr) Send(target, QAccessible::DescriptionChanged);
}

}  // namespace morcel
