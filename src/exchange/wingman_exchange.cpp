#include "exchange/wingman_exchange.h"

// The wingman exchange is still to come: the main menu returns at once.
void runWingmanExchange(Program&) {}
