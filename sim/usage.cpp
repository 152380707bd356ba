#include "sim/usage.h"

#include "ink_version.h"
#include "sim/server.h"

namespace sim {

util::HelpDoc daemon_help(const std::string& default_socket) {
  util::HelpDoc d;
  d.name = "tessasim";
  d.version = INK_VERSION;
  d.summary = "the simulated printer as a daemon";
  d.synopsis = {"tessasim [--socket PATH] [--output DIR] [--state FILE] [--words WORDS]...",
                "tessasim ctl [--socket PATH] WORDS", "tessasim --help | --version"};
  d.description = "Runs the simulated Color Tessavolen 2740 on a Unix socket (default " +
                  default_socket +
                  ") for panels whose port endpoint is sim:PATH; ctl sends state and fault words "
                  "to it.";
  d.term_column = 18;
  const util::HelpSection options{
      "Options",
      "",
      {
          {"--socket PATH", "the socket; its folder must belong to this user alone"},
          {"--output DIR", "where printed jobs go, one text file a job"},
          {"--state FILE",
           "where the printer keeps its settings and ink levels between runs, as a real one "
           "does (without it, nothing is kept); a factory reset starts afresh"},
          {"--words WORDS", "words applied at start (one a line), e.g. \"cartridge black\""},
          {"-h, --help", "show this text"},
          {"--version", "show the version"},
      }};
  const util::HelpSection connections{
      "Connections",
      "Each connection is a port of its own on the one printer: a reply goes only to the client "
      "that asked, every client gets the status packets sent unasked, and a new connection "
      "starts as on a printer just switched on (the restart packet waits). Up to " +
          std::to_string(Server::kMaxClients) +
          " clients at once; a newcomer to a full table takes the place of the one silent "
          "longest; a client with more than " +
          std::to_string(Server::kMaxPending >> 10) + " KB of answers unread is dropped, one " +
          "silent for " + std::to_string(Server::kIdleTimeoutMs / 1000) +
          " s is closed.\nStarted by a service manager with a listening socket (LISTEN_FDS and "
          "LISTEN_PID, as a systemd socket unit passes it), tessasim serves that socket instead "
          "of --socket and leaves it in place when it ends.",
      {}};
  const util::HelpSection words{
      "Words",
      "paper in|out, jam on|off, offline on|off, busy on|off, not-ready on|off, port-error "
      "on|off, error <hex byte>|clear, cartridge none|black|colour, ink <black> [<cyan> "
      "<magenta> <yellow>], reply normal|none|late <n>|short|garbled, mute "
      "status-reports|cartridge|ink|options|none, id default|<text>, power-cycle, reset, seed "
      "<n>, status, jobs.",
      {}};
  d.sections = {options, connections, words};
  return d;
}

}  // namespace sim
