// The shortcut table and the menus' unaccented accelerators.
#include "ui/Shortcuts.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

namespace morcel {

// Ties keys to the window's actions through their object names, and lets menus answer accented
// accelerators typed without the accent. ApplyShortcuts matches each table row against the names
// of the window's actions, the names that CommandName gives for the game's menu items. The accent
// handling is separate: an event filter on a menu looks at each key press first and either turns
// it into Enter on the matching entry or leaves it to the menu.
const QList<Shortcut>& Shortcuts() {
    static const QList<Shortcut> table = {
        {"NouvelleImage", {QKeySequence(Qt::CTRL | Qt::Key_N)}},
        {"Recommencer", {QKeySequence(Qt::CTRL | Qt::Key_R)}},
        {"Quitter", {QKeySequence(Qt::CTRL | Qt::Key_Q)}},
        {"Options", {QKeySequence(Qt::CTRL | Qt::Key_O)}},
        {"VoirImage", {QKeySequence(Qt::CTRL | Qt::Key_I)}},
        {"AfficherAide", {QKeySequence(Qt::Key_F1)}},
        {"Annuler", {QKeySequence(Qt::CTRL | Qt::Key_Z)}},
        {"Retablir",
         {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}},
        {"Pause", {QKeySequence(Qt::Key_P), QKeySequence(Qt::Key_Pause)}},
    };
    return table;
}

QString CommandName(MenuItem item) {
    switch (item) {
        case MenuItem::Quitter:
            return QStringLiteral("Quitter");
        case MenuItem::NouvelleImage:
            return QStringLiteral("NouvelleImage");
        case MenuItem::Recommencer:
            return QStringLiteral("Recommencer");
        case MenuItem::Options:
            return QStringLiteral("Options");
        case MenuItem::VoirImage:
            return QStringLiteral("VoirImage");
        case MenuItem::Solution:
            return QStringLiteral("Solution");
        case MenuItem::AfficherAide:
            return QStringLiteral("AfficherAide");
        case MenuItem::APropos:
            return QStringLiteral("APropos");
        case MenuItem::Assembler:
            return QStringLiteral("Assembler");
        case MenuItem::Fixer:
            return QStringLiteral("Fixer");
        case MenuItem::Etaler:
            return QStringLiteral("Etaler");
        case MenuItem::TrierBords:
            return QStringLiteral("TrierBords");
        case MenuItem::MontrerBords:
            return QStringLiteral("MontrerBords");
        case MenuItem::Fantome:
            return QStringLiteral("Fantome");
        case MenuItem::Annuler:
            return QStringLiteral("Annuler");
        case MenuItem::Retablir:
            return QStringLiteral("Retablir");
        case MenuItem::Pause:
            return QStringLiteral("Pause");
        case MenuItem::Parties:
            return QStringLiteral("Parties");
    }
    // Reached only by a value outside the enumeration; the name is then empty.
    return {};
}

void ApplyShortcuts(QWidget* window) {
    // The search goes through all descendants, so the actions must already exist and be named. An
    // action created later gets no keys until this runs again.
    const QList<QAction*> actions = window->findChildren<QAction*>();
    for (const Shortcut& s : Shortcuts()) {
        for (QAction* a : actions) {
            if (a->objectName() != QLatin1String(s.command)) continue;
            // Replaces whatever shortcuts the action had, so applying the table twice gives the
            // same result.
            a->setShortcuts(s.keys);
        }
    }
}

namespace {

// The letter after a caption's '&', in upper case; null when there is none.
QChar Accelerator(const QString& caption) {
    // Stops one short of the end, as a final '&' has no letter after it. A doubled '&' is a
    // literal ampersand and is skipped whole: "A && &B" gives 'B'.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (caption[i + 1] != QLatin1Char('&')) return caption[i + 1].toUpper();
        ++i;
    }
    return {};
}

// The letter without its accent ('E' for 'É'); the letter itself when it has none.
QChar Unaccented(QChar letter) {
    // Canonical decomposition puts the base letter first and its combining marks after it, so 'É'
    // becomes 'E' followed by the acute accent.
    const QString decomposed = QString(letter).normalized(QString::NormalizationForm_D);
    return decomposed.isEmpty() ? letter : decomposed[0];
}

// Event filter that belongs to its menu as a child object, so it is destroyed with the menu and
// the pointer stays valid as long as events arrive.
class UnaccentedAccelerators final : public QObject {
  public:
    explicit UnaccentedAccelerators(QMenu* menu) : QObject(menu), menu_(menu) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != menu_ || event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        // Only a single character typed plain or with Shift counts; Ctrl and Alt combinations,
        // arrows and other keys without text go on to the menu.
        if (key->text().size() != 1 || (mods != Qt::NoModifier && mods != Qt::ShiftModifier))
            return false;
        const QChar typed = key->text()[0].toUpper();
        QAction* match = nullptr;
        for (QAction* a : menu_->actions()) {
            const QChar own = Accelerator(a->text());
            if (own.isNull() || !a->isVisible()) continue;
            if (own == typed) return false;  // an entry of its own: the menu answers it
            if (Unaccented(own) == typed && own != typed && a->isEnabled()) {
                // Returning at the second candidate means the whole list must be read before
                // choosing; a later entry may also own the typed letter outright.
                if (match) return false;  // two candidates: the letter says nothing
                match = a;
            }
        }
        if (!match) return false;
        // Chosen as Enter on the entry chooses it, so that the menu closes as it always does.
        menu_->setActiveAction(match);
        // This event passes through the same filter, but it carries no text, so the length test
        // lets it through to the menu instead of looping. The original key press is then
        // swallowed.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(menu_, &enter);
        return true;
    }

  private:
    QMenu* menu_;
};

}  // namespace

void AnswerUnaccentedAccelerators(QMenu* menu) {
    menu->installEventFilter(new UnaccentedAccelerators(menu));
}

}  // namespace morcel
