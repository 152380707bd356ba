#pragma once
// The two check boxes, the path field with its check of what was typed, and the path routines
// the installation uses.
namespace inst {

void path_sel();      // toggles the PATH check box
void bidi_sel();      // toggles the driver check box
void install_path();  // edits Install_path in its field and checks it

// Checks a typed path and makes it the form Install_path keeps (upper case, no trailing "\"), in
// place. False when the path is not accepted: too short, a character DOS or the installer does
// not take, not on a fixed-disk letter C-Z, or not a plain absolute path "X:\DIR[\DIR...]".
bool check_path(char* typed);

// The last component of src (after the last "\", "/" or ":"), at most size - 1 characters.
void extract_last_field(char* dst, int size, const char* src);
// Sets invocation_path to the directory of argv[0], with its trailing separator.
void get_environment(const char* envptr);
// Appends a "\" unless the path ends in one (within its 81 bytes).
void AddBackSlashToPath(char* Path);
// Removes one trailing "\" and makes the path upper case.
void DelBackSlashFromPath(char* Path);

}  // namespace inst
