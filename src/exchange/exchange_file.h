#pragma once
// "vnokwing.dat": the text file through which single wingmen move between pilots.
#include "roster/game_folder.h"

// Creates the exchange file empty when there is none; an existing file is never read or changed.
void ensureExchangeFile(const GameFolder& folder);
