// The installer's help lines: one entry of four lines for each item of the main window, and the
// general help shown at start-up. Every line is 60 characters, so that a line overwrites the one
// it replaces without the help box being cleared.
#include "installer/esethelp.h"

namespace inst {

const char* const onlinehelp[kHelpEntries][kHelpLines] = {
    {
        " When you select this option, the installation program      ",
        " updates the AUTOEXEC.BAT file so the Remote Control        ",
        " Panel is automatically available each time you turn        ",
        " your computer on.                                          ",
    },
    {
        " Installing the portlnk.sys driver enables printer          ",
        " messages to appear on your computer screen.                ",
        " If you do not install this driver, your computer cannot    ",
        " receive messages from the printer.                         ",
    },
    {
        " Choose the directory path where you want to install the    ",
        " Remote Control Panel for DOS. The default directory is     ",
        " C:QX2740. To choose a different directory, click on        ",
        " C: under Install Path, and type the new path.              ",
    },
    {
        " Starts the installation procedure.                         ",
        "                                                            ",
        "                                                            ",
        "                                                            ",
    },
    {
        " Click about install for more information on system         ",
        " requirements, running this installation program,           ",
        " Installing the Portlink.sys DOS driver, and Problem        ",
        " solving.                                                   ",
    },
    {
        " Cancels the installation.                                  ",
        "                                                            ",
        "                                                            ",
        "                                                            ",
    },
    {
        "Each selection on this screen has a highlighted letter.     ",
        "Press the corresponding letter to activate the button.      ",
        "You can also choose options or buttons by clicking  them    ",
        "with a mouse.                                               ",
    },
};

}  // namespace inst
