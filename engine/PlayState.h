#pragma once
// Where a player's playback stands, as the player reports it.

enum class TPlayState { psPlay, psPause, psResume, psStep, psStop, psEnd };
