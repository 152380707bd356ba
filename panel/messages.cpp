// Texts are laid out to fixed widths: a shorter line printed over a longer one must erase it.
#include "panel/messages.h"

#include "panel/panel.h"

namespace panel {

const char MSG_Title[] = "Remote Control Panel for Color Tessavolen 2740";
const char MSG_Ver[] = "Version 1.0";
const char MSG_Status[] = "STATUS";
const char MSG_Inklevel[] = "INK LEVEL";
const char MSG_Options[] = "OPTIONS";
const char MSG_Settings[] = "SETTINGS";
const char MSG_Indicater[] = "Low              Full";
const char MSG_Help[] = "=Help";
const char MSG_Current[] = "=Current Settings";
const char MSG_F1[] = "F1";
const char MSG_F2[] = "F2";
const char MSG_Wait[] = "Please..wait";
const char MSG_Graphics_Mode_Err[] = "This program runs ONLY ON STANDARD VGA MONITORS!";
const char MSG_Out_Of_Memory[] = "Out of memory!";

const char MSG_Result_Clear[] = "                                                        ";
const char MSG_Result_Filenot[] = "File not found !";
const char MSG_Result_LinesRange[] = "Lines per Page range is 5 to 128 !";

const char* const m_menu[4] = {
    " ~Printer Settings ",
    " Print ~Setup      ",
    " Print ~Cartridge  ",
    " ~Exit       Alt-X ",
};

const char* const s_menu[5][8] = {
    {
        " ~Default Setting    ",
        " Print ~Quality      ",
        " ~Bidirectional print",
        " ~Paper Size         ",
        " Set Top ~Margin     ",
        " Ink ~Saver          ",
        " Print Self-~Test    ",
        "                     ",
    },
    {
        " ~Transparency       ",
        " ~Font               ",
        " ~Orientation        ",
        " ~Autowrap Around    ",
        " CR ~Definition      ",
        " L~Ines per Page     ",
        " Symbol ~Set         ",
        "                     ",
    },
    {
        " ~Clean Cartridge    ",
        " Re~Set Ink counter  ",
        " ~Alignment          ",
        "                     ",
        "                     ",
        "                     ",
        "                     ",
        "                     ",
    },
    {
        "                     ",
        "                     ",
        "                     ",
        "                     ",
        "                     ",
        "                     ",
        "                     ",
        "                     ",
    },
    {
        " Hex Print ~Mode     ",
        " ~Print Sample Text  ",
        "                     ",
        "                     ",
        "                     ",
        "                     ",
        "                     ",
        "                     ",
    },
};

const char* const onlinehelp[4][2] = {
    {
        "Select this option to change printer settings.          ",
        "                                                        ",
    },
    {
        "Sets DOS printing functions.                            ",
        "                                                        ",
    },
    {
        "Allows you to clean and maintain the print cartridge.",
        "                                                        ",
    },
    {
        "Exit to DOS prompt.                                     ",
        "                                                        ",
    },
};

const char* const onlinehelp_com[7][4] = {
    {
        "If you select Factory Defaults, the printer settings will",
        "be reset to their original settings. Select User Defaults",
        "to make your last printer settings the defaults.         ",
        "                                                         ",
    },
    {
        "Sets Letter Quality or Draft printing. Letter Quality    ",
        "produces the best results, but takes longer to print.    ",
        "Setting Print Quality to Draft will disable Transparency ",
        "mode.                                                    ",
    },
    {
        "Choosing OFF produces the best results, but takes longer ",
        "to print. Choose ON for faster printing with lower       ",
        "Quality.                                                 ",
        "                                                         ",
    },
    {
        "Sets the paper size. The paper size you choose must      ",
        "match the paper size loaded in the printer.If you are    ",
        "using thick paper, envelopes, or other special media, see",
        "the DOS-Read.me for help loading special media.          ",
    },
    {
        "Sets the distance from the top of the page to the point  ",
        "where printing begins.                                   ",
        "                                                         ",
        "                                                         ",
    },
    {
        "Determines how much ink the printer uses. Choose No      ",
        "Savings for darkest print, Medium Savings for lighter    ",
        "printing and to use less ink, or Maximum Savings for     ",
        "lightest printing and the least amount of ink.           ",
    },
    {
        "Select this option to print a self-test.                 ",
        "                                                         ",
        "                                                         ",
        "                                                         ",
    },
};

const char* const onlinehelp_pcl[7][4] = {
    {
        "Choose Yes to print on transparencies. Choose No to     ",
        "print on other media. Setting Transparency mode ON      ",
        "sets Print Quality to LQ.  See the DOS-Read.me for help ",
        "loading special media.                                  ",
    },
    {
        "Set the number of characters that print in one inch of  ",
        "space. A higher setting produces smaller print.         ",
        "                                                        ",
        "                                                        ",
    },
    {
        "Orientation defines the way that the image is printed   ",
        "on the paper. Portrait is tall and landscape is wide.   ",
        "                                                        ",
        "                                                        ",
    },
    {
        "With Autowrap on, text beyond the right margin is       ",
        "automatically printed on the next line.                 ",
        "                                                        ",
        "                                                        ",
    },
    {
        "Determines whether a line feed is appended to each      ",
        "carriage return.                                        ",
        "                                                        ",
        "                                                        ",
    },
    {
        "Sets the number of lines that print on one page.        ",
        "( Range is 5 to 128 )                                   ",
        "                                                        ",
        "                                                        ",
    },
    {
        "Determines the symbol set.                              ",
        "                                                        ",
        "                                                        ",
        "                                                        ",
    },
};

const char* const onlinehelp_car[3][2] = {
    {
        "Clean the print cartridge.                              ",
        "                                                        ",
    },
    {
        "If you have installed a new print cartridge, select this",
        "option to reset the ink counter.                        ",
    },
    {
        "Checks the status of bidirectional alignment and        ",
        "adjusts it.                                             ",
    },
};

const char* const onlinehelp_rep[2][2] = {
    {
        "Change to hex print mode.                               ",
        "                                                        ",
    },
    {
        "Print a sample text file.                               ",
        "                                                        ",
    },
};

}  // namespace panel
