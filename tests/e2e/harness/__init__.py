"""Driving the real game under an X server from Python: sessions, the display, the game."""
