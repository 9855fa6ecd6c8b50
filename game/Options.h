// The option values that the two option dialogs edit, with their values of a first run.
#pragma once

#include "game/Layout.h"
#include "platform/Colour.h"

namespace morcel {

// "Attraction forte" snaps within this many logical pixels, "Attraction faible" within the
// weak one; the strong one is also the distance of a first run.
inline constexpr int kStrongSnapDistance = 12;
inline constexpr int kWeakSnapDistance = 4;
// "Moyenne", the glide speed of a first run.
inline constexpr int kDefaultSpeed = 1;

// The game options dialog (Form2, "Options du jeu").
struct GameOptions {
    // RadioGroup1 "Jeu": 0 Difficile, 1 Moyen, 2 Normal, 3 Facile, 4 the chosen count
    int PieceSize = 2;
    int ChosenCount = kDefaultChosenCount;  // the pieces asked for with item 4: 12..5,000
    int CutShade = 0;           // RadioGroup2 "Découpes": 0 Gris foncé, 1 Gris clair, -1 none
    bool RotatePieces = false;  // CheckBox1 "Rotation des pièces"
    int Cut = 0;                // "Découpe": the cut's place in its list, 0 the classic cut
};

// The options dialog (Form4, "Puzzle - Options").
struct PlayOptions {
    int PictureDisplay = 1;  // RadioGroup1: 0 Taille normale, 1 Taille réduite, 2 Ne pas afficher
    int MagneticGrid = 0;    // RadioGroup2: 0 Attraction forte, 1 Attraction faible
    int Speed = kDefaultSpeed;  // RadioGroup3: 0 Lente, 1 Moyenne, 2 Grande, 3 Instantanée
    int RotationItem = 0;       // RadioGroup4: 0 Sans rotation, 1 Avec rotation
    bool AutoPlace = true;      // CheckBox1: Ctrl/Shift click placement permitted
    bool AutoSolution = true;   // CheckBox2: automatic solution permitted
    bool Chronometer = true;    // CheckBox3: chronometer shown
    bool EdgesFirst = true;     // CheckBox4: "Commencer par les bords" (not stored)
    // Aids at the table, both off in a first run.
    bool Sounds = false;             // "Sons": snap, join and completion sounds
    bool CustomTableColour = false;  // "Couleur de la table": off, the button face
    TColor TableColour = clBtnFaceDefault;
    // CheckBox5 "Pause automatique": the game pauses when its window is minimized, and the
    // chronometer stops while the help panel or a dialog is open.
    bool AutoPause = false;
    // "Déplacer par clics": a click takes a piece up, the next one drops it; off, a press and
    // drag moves pieces.
    bool ClickToMove = false;

    friend bool operator==(const PlayOptions&, const PlayOptions&) = default;
};

// The "&Pièces" menu's two options; both start off, and then the game plays as without them.
struct PieceMenuOptions {
    bool JoinNeighbours = false;  // "&Assembler les pièces voisines": matching pieces join
    bool LockPlaced = false;      // "&Fixer les pièces placées": a press skips placed pieces
    bool EdgesOnly = false;       // "&Montrer seulement les bords": loose inner pieces hidden
    bool Ghost = false;           // "Fantôme de l'&image": the picture faint in the frame

    friend bool operator==(const PieceMenuOptions&, const PieceMenuOptions&) = default;
};

// The rules of play in force: the options dialog's choices once confirmed (the speed also as
// the settings file gives it).
struct RulesInForce {
    int SnapDistance = kStrongSnapDistance;  // logical pixels
    bool AutoPlaceAllowed = true;
    int SolutionSpeed = kDefaultSpeed;
    friend bool operator==(const RulesInForce&, const RulesInForce&) = default;
};

// The colour the table is drawn in: the chosen one, or the window's button face.
constexpr TColor TableColourOf(const PlayOptions& options, TColor buttonFace) {
    return options.CustomTableColour ? options.TableColour : buttonFace;
}

// Every option value the game plays by: both dialogs', the "&Pièces" menu's and the rules in
// force. The game owns one; its parts read and write it by reference.
struct OptionValues {
    GameOptions Form2;
    PlayOptions Form4;
    PieceMenuOptions PiecesMenu;
    RulesInForce Rules;
};

}  // namespace morcel
