// The game state and every rule of play.
