#pragma once
// The printer device "LPT1": on this system, the default destination of the CUPS print server.
#include <string_view>

namespace varnok {

// What became of a print: sent, or why no printer could be reached (nothing was sent then).
enum class PrintOutcome { sent, noPrintServer, noDefaultPrinter };

// Sends bytes unchanged, as one raw job titled title, to the default destination of the print
// server the system names (CUPS_SERVER, client.conf, or the local scheduler). The server and the
// default are looked up afresh on every call. A failure once the server has accepted the
// connection throws IoFailure(WRITE_INCOMPLETE).
PrintOutcome printRaw(std::string_view title, std::string_view bytes);

} // namespace varnok
