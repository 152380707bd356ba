#pragma once
// The installer's texts. Result-line texts are filled with spaces to the lengths they have, so
// that a shorter one overwrites a longer one on the result line.
namespace inst {

extern const char MSG_Title[47];
extern const char MSG_Ver[12];
extern const char MSG_Path[29];
extern const char MSG_Bidi[36];
extern const char MSG_Install[14];
extern const char MSG_Start[15];
extern const char MSG_About[15];
extern const char MSG_Cancel[8];
extern const char MSG_Overwrite[11];
extern const char MSG_Exit[6];
extern const char MSG_Video_Mode[37];
extern const char MSG_Installing[28];
extern const char MSG_Clear[59];
extern const char MSG_Not_Found[54];
extern const char MSG_Inval_Dir[54];
extern const char MSG_Not_Space[54];
extern const char MSG_Cant_Dir[53];
extern const char MSG_Unzip_Err[59];
extern const char MSG_Not_Memory[54];
extern const char MSG_Path_Err[57];
extern const char MSG_Path_OK[54];
extern const char MSG_Bidi_Err[57];
extern const char MSG_Bidi_OK[54];

extern const char* const MSG_Warning[3];
extern const char* const MSG_Complete[9];
extern const char* const MSG_Port[4];
extern const char* const MSG_LPT[3];

}  // namespace inst
