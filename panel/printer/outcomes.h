#pragma once
// What came of a printer job, in the words the panel's result line uses and inkctl repeats. Each
// text is printed over the one before without clearing, so the lengths matter.
namespace panel {

extern const char MSG_Result_SetOK[];
extern const char MSG_Result_BidiSet[];
extern const char MSG_Result_BidiOK[];
extern const char MSG_Result_Notready[];
extern const char MSG_Result_UnknownInk[];
extern const char MSG_Result_UnknownSet[];
extern const char MSG_Result_PortNotSupport[];  // a format with the port number

}  // namespace panel
