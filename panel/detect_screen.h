#pragma once
// The start-up detection as the user sees it: the loading box over the main window's place and,
// when a step fails, the dialog that names the failure and offers Retry, Ignore or Cancel.
namespace panel {

extern const char MSG_Loading[];
extern const char MSG_Retry[], MSG_Ignore[], MSG_Cancel[];
extern const char MSG_Ignore_Cap[], MSG_Cancel_Cap[];
extern const char* const MSG_Init_Cause_Err[3];

// Loading screen, the detection, the error dialog; sets port, STATUS and, after an ignored driver
// error, BIDI_DRV 0. Cancel in the dialog ends the program.
void initialize();

// The error dialog: 1 Retry, 0 Ignore; Cancel, Esc and Alt-X end the program with status 0.
int disp_printer_error(int code);

}  // namespace panel
