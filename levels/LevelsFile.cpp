// The levels file.
