#include "report/pilot_report.h"

// The report is still to come: the main menu returns at once.
void printPilotReport(Console&, const GameFolder&) {}
