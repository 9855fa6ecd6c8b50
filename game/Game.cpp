// The game object: the shared values and the parts, each given what it shares.
#include "game/Game.h"

namespace morcel {

Game::Game(GameWindow& window, const Clock& clock)
    : chooser_(window),
      model_(window, state_, chooser_),
      moves_(state_, model_, options_),
      chronometer_(window, clock, model_, state_, options_, moves_),
      dealer_(window, state_, model_, options_, chooser_, chronometer_, moves_),
      aids_(window, clock, state_, model_, options_, moves_, dealer_),
      completion_(window, state_, model_, chronometer_, aids_),
      autoPlace_(window, state_, model_, options_, chronometer_, moves_, aids_, completion_,
                 trays_),
      play_(window, state_, model_, options_, chronometer_, moves_, aids_, completion_, autoPlace_,
            dealer_, trays_),
      trays_(window, state_, model_, options_, chronometer_, moves_, aids_, completion_, play_,
             dealer_),
      newGame_(window, state_, model_, options_, chooser_, chronometer_, aids_, autoPlace_, play_,
               dealer_, trays_),
      keyboard_(window, state_, options_, play_, aids_, model_) {}

// Defined here rather than in the header, where KeptGame is only declared: destroying the
// unique_ptr to it needs the complete type from KeptGame.h.
Game::~Game() = default;

// "R&ubriques d'aide" in the "&Aide" menu: shows the help panel.
void Game::Afficherlaide1Click() {
    autoPlace_.StopSolution();
    model_.ShowHelp(chronometer_);
}

// "&A propos ..." in the "&Aide" menu: the About box.
void Game::Apropos1Click() {
    autoPlace_.StopSolution();
    model_.ShowAbout(chronometer_);
}

}  // namespace morcel
