// The installer's texts, as they are shown.
#include "installer/messages.h"

namespace inst {

const char MSG_Title[47] = "Remote Control Panel for Color Tessavolen 2740";
const char MSG_Ver[12] = "Version 1.0";
const char MSG_Path[29] = "Update ~Path in AUTOEXEC.BAT";
const char MSG_Bidi[36] = "Update ~Device driver in CONFIG.SYS";
const char MSG_Install[14] = "~Install Path";
const char MSG_Start[15] = "~Start Install";
const char MSG_About[15] = "~About Install";
const char MSG_Cancel[8] = "~Cancel";
const char MSG_Overwrite[11] = "~Overwrite";
const char MSG_Exit[6] = "~Exit";
const char MSG_Video_Mode[37] = "This program runs ONLY STANDARD VGA!";
const char MSG_Installing[28] = " Please wait...Installing !";
const char MSG_Clear[59] = "                                                          ";
const char MSG_Not_Found[54] = " DOS-READ.ME file not found.                         ";
const char MSG_Inval_Dir[54] = " Invalid drive or directory !                        ";
const char MSG_Not_Space[54] = " Not enough space on specfied drive !                ";
const char MSG_Cant_Dir[53] = " Can not create specified directory !               ";
const char MSG_Unzip_Err[59] = " Decompression utility failed. Files can not be Installed.";
const char MSG_Not_Memory[54] = " Not enough memory to run the decompression utility. ";
const char MSG_Path_Err[57] = " The Install program failed to update AUTOEXEC.BAT file.";
const char MSG_Path_OK[54] = " Added path in AUTOEXEC.BAT file.                    ";
const char MSG_Bidi_Err[57] = " The Install program failed to update CONFIG.SYS file.  ";
const char MSG_Bidi_OK[54] = " Added device driver in CONFIG.SYS file.             ";

const char* const MSG_Warning[3] = {
    "WARNING !                       ",
    "This directory has already been ",
    "created.                        ",
};
const char* const MSG_Complete[9] = {
    "Installation complete !                        ",
    "                                               ",
    "Don't forget to install the Windows software.  ",
    "                                               ",
    "To use the Utility :                           ",
    " - Choose EXIT to end the Installation Utility.",
    " - Reboot your computer to complete the        ",
    "   installation.                               ",
    " - Type INKDESK at the DOS prompt.             ",
};
const char* const MSG_Port[4] = {
    "< Printer port selection >           ",
    "  Choose the LPT port your Color     ",
    "  Tessavolen 2740 is connected to.   ",
    "  If unsure, select LPT 1.           ",
};
const char* const MSG_LPT[3] = {
    "LPT ~1",
    "LPT ~2",
    "LPT ~3",
};

}  // namespace inst
