#pragma once
// Main-menu letter B: exporting a pilot's wingmen to the exchange file, or importing one from it.
#include "console/program.h"

void runWingmanExchange(Program& program);
