#pragma once
// Where the emulated PC finds its machine settings and keeps a user's files. The settings come
// from the first of: --config FILE, INKPC_CONFIG, $XDG_CONFIG_HOME/inkdesk/inkpc.ini, the system
// file (a build setting, /etc/inkdesk/inkpc.ini for a package), else the built-in settings,
// which describe the per-user layout: the user's C: in $XDG_DATA_HOME/inkdesk/C, the installed
// distribution disk as the removable A:, LPT1 on the USB printer of this model, and the
// simulated printer's state and printouts in $XDG_STATE_HOME/inkdesk.
#include <string>

namespace pc {

class Settings;

// The installed program's own folders, set when it is built.
struct Installed {
  std::string data_dir;         // <prefix>/share/inkdesk: the disks A and C (the user's C's model)
  std::string libexec_dir;      // <prefix>/lib/inkdesk: programs only the emulated DOS starts
  std::string system_settings;  // the machine settings for every user
  std::string doc_dir;          // <prefix>/share/doc/inkdesk: the read-me and the settings' keys
};
const Installed& installed();

// The settings file a start reads, by the order above; "" for the built-in settings alone. A
// file named by --config or INKPC_CONFIG describes the whole machine (and counts whether or not
// it exists: reading it says why not); the user's or the system's file changes the built-in
// settings key by key (*over_builtin).
// false and *error when XDG_CONFIG_HOME (or HOME) holds a folder that is refused.
bool settings_file(const std::string& config_option, const std::string& system_settings,
                   std::string* file, bool* over_builtin, std::string* error);

// The built-in settings of the per-user layout; c: the user's C: folder to be drive C:, or ""
// for none.
Settings builtin_settings(const Installed& in, const std::string& c);
// The user's C: folder of the per-user layout.
std::string user_disk_folder(std::string* error);

// [sim] state and output where the settings leave them out: printer.state and printer-output/
// in $XDG_STATE_HOME/inkdesk. false and *error when that folder cannot be told.
bool fill_user_state(Settings* s, std::string* error);

// Makes the user's C: (folder) on the first run: a copy of model (the hard disk as the installer
// leaves it) or, model "", a disk with nothing installed (a PC's plain CONFIG.SYS and
// AUTOEXEC.BAT). Made under a temporary name and renamed into place, so
// a run that stops half-way leaves no half-made disk. Only regular files and folders are
// copied. *made tells whether it was made now; false and *error when it could not be.
bool make_user_disk(const std::string& folder, const std::string& model, bool* made,
                    std::string* error);

}  // namespace pc
