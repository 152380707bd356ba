/*
 * Holds the result texts as const arrays; the header's extern declarations give them external
 * linkage, which a const at namespace scope lacks by default, so the include must stay.
 */
#include "panel/printer/outcomes.h"

namespace panel {

const char MSG_Result_SetOK[] = "Printer setting OK ";
const char MSG_Result_BidiSet[] = "Choose the number of the best pattern ";
const char MSG_Result_BidiOK[] = "Bi-di alignment setting OK";
const char MSG_Result_Notready[] = "Printer is not ready !";
const char MSG_Result_UnknownInk[] = "Invalid Ink cartridge or ink cartridge is not installed!";
const char MSG_Result_UnknownSet[] = "Current settings are not available.";
const char MSG_Result_PortNotSupport[] = "LPT %d was not found on your PC.";

}  // namespace panel
