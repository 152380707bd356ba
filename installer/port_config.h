#pragma once
// The port the user chooses, written into the unpacked configuration file's "LPT =" lines.
namespace inst {

// The port dialog over a fresh help box, then the rewrite in Install_path (with its "\").
void select_port();

// Rewrites every line of dir + "inkdesk.cfg" that holds "LPT =" for the port, through a
// temporary file, so that a failed write leaves the old file whole under its name. 0 done,
// 1 no configuration file or no temporary file (nothing written), 2 the rewrite failed.
int write_port(const char* dir, int port);

}  // namespace inst
