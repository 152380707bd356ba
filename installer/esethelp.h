#pragma once
// The help-line table of the installer's main window.
namespace inst {

constexpr int kHelpEntries = 7, kHelpLines = 4, kHelpWidth = 60;
constexpr int kGeneralHelp = 6;  // the entry shown at start-up; 0-5 belong to the items

// Each line is kHelpWidth characters, filled with spaces.
extern const char* const onlinehelp[kHelpEntries][kHelpLines];

}  // namespace inst
